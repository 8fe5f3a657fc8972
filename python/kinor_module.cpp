// _kinor: the headless host inside a Python process. One call starts the
// animation window as kinor-render does (the same options, the same model
// open, the same start options), plays actions against it and ends it; the
// messages the module showed and the lines the actions printed come back
// as values instead of text on standard output. The GIL is released while
// the window runs, and the one window a process can have is taken in turn.
#include <dlfcn.h>
#include <png.h>
#include <pthread.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/render/actions.h"
#include "host/render/actions_paint.h"
#include "host/render/options.h"
#include "host/render/render_host.h"
#include "host/render/script.h"
#include "host/render/start.h"
#include "interface/host_application.h"
#include "platform/program_folder.h"
#include "platform/view.h"

namespace py = pybind11;
namespace render = kinor_hosts::render;

namespace {

// The folder of the libkinor_platform.so this process loaded: libkinor.so
// is beside it, in the build tree as in an installed package.
std::string module_folder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&platform::program_folder), &info) == 0 ||
        info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

// A model from arrays, made once and handed to each window that opens it.
struct Arrays {
    kinor::ArrayModelRequest request;
    std::uint64_t serial = 0;  // tells the models apart in the kept window's key
};

// A picture read from the window, 24-bit BGR, bottom row first.
struct Picture {
    std::vector<std::uint8_t> bgr;
    int width = 0;
    int height = 0;
};

struct RunResult {
    bool started = false;
    bool model_opened = true;
    std::optional<std::string> error;  // why the run stopped
    int failed_action = -1;            // index of the action that failed
    std::vector<std::string> messages;
    std::string printed;
    std::string info;  // the view's info report after the actions
    std::optional<Picture> picture;
};

// Drawing leaves this process with state a forked child cannot use: the
// EGL display and context, the rasteriser's and the task scheduler's
// threads (a child has only the thread that forked), and perhaps a window
// lock held by another thread. A child of a process that has drawn is
// marked at the fork and refuses to draw.
std::atomic<bool> drawn{false};
std::atomic<bool> forked_after_drawing{false};

constexpr char forked_message[] =
    "this process was forked from one that had drawn with kinor, and the GL context and "
    "threads of the drawing do not survive a fork: draw in processes started with "
    "multiprocessing's 'spawn' or 'forkserver' method (or fork before the first picture)";

struct KeptWindow;
std::unique_ptr<KeptWindow>& kept_window();

// In the child: the kept window is the parent's; it is let go without its
// destructor, which would end the parent's context.
void on_fork_in_child() {
    if (!drawn.load()) return;
    forked_after_drawing.store(true);
    static_cast<void>(kept_window().release());
}

// The headless backend is one per process: one window at a time.
std::mutex& window_lock() {
    static std::mutex lock;
    return lock;
}

// The window kept open between calls of one model with the same options:
// the next mode is chosen in it as --mode chooses it in a new window (and
// the swing starts again), so a loop over the modes opens the model once.
struct KeptWindow {
    std::vector<std::string> key;  // the arguments without --mode
    int mode = 0;
    std::unique_ptr<render::RenderHost> host;
    RunResult* result = nullptr;  // where the current call's output goes
};

std::unique_ptr<KeptWindow>& kept_window() {
    static std::unique_ptr<KeptWindow> kept;
    return kept;
}

// Opens the model in the new window: from arrays through the view's request,
// else the file of --model as kinor-render opens it. False when it did not
// open, with the reason.
bool open_model(render::RenderHost& host, const render::Options& options, Arrays* arrays,
                std::string& error) {
    if (arrays == nullptr) {
        if (render::open_start_model(host, options)) return true;
        error = "cannot open the model " + options.model_path;
        return false;
    }
    platform::View* view = host.animation_view();
    arrays->request.message.clear();
    if (view != nullptr &&
        view->send_message(kinor::view_arrays_message, 0,
                           reinterpret_cast<std::intptr_t>(&arrays->request)) == 1)
        return true;
    error = "cannot open the model: " + arrays->request.message;
    return false;
}

std::vector<std::string> without_mode(const std::vector<std::string>& args) {
    std::vector<std::string> key;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mode" && i + 1 < args.size()) {
            ++i;
            continue;
        }
        key.push_back(args[i]);
    }
    return key;
}

// The window's GL context made current on no thread: the next call may come
// from another thread, which can make it current only then.
void release_context(render::RenderHost& host) {
    if (platform::View* view = host.animation_view())
        if (platform::GlSurface* surface = view->gl_surface()) surface->release_current();
}

// Ends the kept window (the caller holds the window lock).
void close_kept_window() {
    std::unique_ptr<KeptWindow>& kept = kept_window();
    if (!kept) return;
    kept->host->backend().on_message_box(nullptr);
    kept.reset();
}

// The actions the module adds to kinor-render's: the shown picture, and
// the picture nearest a swing angle, read into the result instead of a file.
constexpr char capture_action[] = "capture";
constexpr char capture_at_action[] = "capture-at";

std::optional<std::string> capture(render::RenderHost& host, const render::Action& action,
                                   Picture& picture) {
    if (action.name == capture_at_action) {
        const double degrees =
            action.words.empty() ? 0.0 : std::strtod(action.words[0].c_str(), nullptr);
        // The next call starts the swing again: the rest of this one is not needed.
        return render::picture_at_angle(host, degrees, picture.bgr, picture.width, picture.height,
                                        true);
    }
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    view->update_window();
    platform::GlSurface* surface = view->gl_surface();
    if (surface == nullptr ||
        !render::front_buffer_bgr(*surface, picture.bgr, picture.width, picture.height))
        return std::string("the animation view has no picture");
    return std::nullopt;
}

void run_actions(render::RenderHost& host, const std::vector<render::Action>& parsed,
                 bool want_info, RunResult& result) {
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const render::Action& action = parsed[i];
        std::optional<std::string> failure;
        if (action.name == capture_action || action.name == capture_at_action) {
            result.picture.emplace();
            failure = capture(host, action, *result.picture);
        } else {
            failure = render::run_action(host, action);
        }
        if (failure) {
            result.error = *failure;
            result.failed_action = static_cast<int>(i);
            break;
        }
    }
    if (want_info && !result.error) {
        // The modes are read by the first paint after the open.
        host.backend().pump();
        if (platform::View* view = host.animation_view())
            view->send_message(kinor::view_report_message,
                               static_cast<std::uintptr_t>(kinor::ViewReport::info),
                               reinterpret_cast<std::intptr_t>(&result.info));
    }
}

// The options and actions of a call; false with result.error set.
bool parse_call(const std::vector<std::string>& args, const std::vector<std::string>& actions,
                render::Options& options, std::vector<render::Action>& parsed, RunResult& result) {
    std::string error;
    std::optional<render::Options> read = render::parse_options(args, error);
    if (!read) {
        result.error = error;
        return false;
    }
    options = std::move(*read);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        render::Action action;
        if (!render::parse_action(actions[i], "action " + std::to_string(i + 1), action)) continue;
        if (!render::is_action_name(action.name) && action.name != capture_action &&
            action.name != capture_at_action) {
            result.error = "unknown action '" + action.name + "'";
            result.failed_action = static_cast<int>(i);
            return false;
        }
        parsed.push_back(std::move(action));
    }
    options.module_folder = module_folder();
    return true;
}

// The call in the kept window: the mode chosen again (which starts the
// swing again, as in a new window) and painted, then the actions.
void run_in_kept_window(KeptWindow& kept, int mode, const std::vector<render::Action>& parsed,
                        bool want_info, RunResult& result) {
    result.started = true;
    kept.result = &result;
    render::RenderHost& host = *kept.host;
    platform::View* view = host.animation_view();
    if (view == nullptr ||
        view->send_message(kinor::view_request_message,
                           static_cast<std::uintptr_t>(kinor::ViewRequest::current_mode),
                           mode) != 1) {
        result.error = "--mode " + std::to_string(mode) + ": the view shows no such mode";
    } else {
        // The next paint reads the chosen mode into the slots: the one the
        // first action makes.
        kept.mode = mode;
        run_actions(host, parsed, want_info, result);
    }
    kept.result = nullptr;
}

// A new window with the call's options and model; false with the reason in
// result when it could not start or open the model.
bool start_window(KeptWindow& window, const render::Options& options, Arrays* arrays,
                  RunResult& result) {
    window.host = std::make_unique<render::RenderHost>(options);
    render::RenderHost& host = *window.host;
    KeptWindow* sink = &window;
    host.set_printer([sink](const std::string& text) {
        if (sink->result != nullptr) sink->result->printed += text;
    });
    std::string error;
    if (!host.start(error)) {
        result.error = error;
        return false;
    }
    result.started = true;
    for (const auto& box : host.backend().message_boxes())
        result.messages.push_back(box.caption + ": " + box.text);
    host.backend().on_message_box([sink](const platform::headless::RecordedMessageBox& box) {
        if (sink->result != nullptr)
            sink->result->messages.push_back(box.caption + ": " + box.text);
    });
    result.model_opened = open_model(host, options, arrays, error);
    std::optional<std::string> failure =
        result.model_opened ? render::apply_start_options(host, options) : error;
    if (failure) {
        result.error = *failure;
        host.backend().on_message_box(nullptr);
        return false;
    }
    return true;
}

RunResult run_window(const std::vector<std::string>& args, const std::vector<std::string>& actions,
                     bool want_info, bool keep, Arrays* arrays) {
    RunResult result;
    render::Options options;
    std::vector<render::Action> parsed;
    if (!parse_call(args, actions, options, parsed, result)) return result;
    std::vector<std::string> key = without_mode(args);
    if (arrays != nullptr) key.push_back("arrays:" + std::to_string(arrays->serial));

    if (forked_after_drawing.load()) {
        result.error = forked_message;
        return result;
    }
    std::lock_guard<std::mutex> hold(window_lock());
    drawn.store(true);
    std::unique_ptr<KeptWindow>& kept = kept_window();
    if (keep && kept && kept->key == key && options.start_mode > 0 && kept->mode > 0) {
        run_in_kept_window(*kept, options.start_mode, parsed, want_info, result);
        if (result.error || !result.messages.empty())
            close_kept_window();
        else
            release_context(*kept->host);
        return result;
    }
    close_kept_window();
    auto window = std::make_unique<KeptWindow>();
    window->key = std::move(key);
    window->mode = options.start_mode;
    window->result = &result;
    if (!start_window(*window, options, arrays, result)) return result;
    run_actions(*window->host, parsed, want_info, result);
    window->result = nullptr;
    // Only a window that showed no message is kept: the next call's
    // messages are then its own.
    if (keep && !result.error && result.messages.empty() && window->mode > 0) {
        release_context(*window->host);
        kept = std::move(window);
    } else {
        window->host->backend().on_message_box(nullptr);
    }
    return result;
}

void close_window() {
    if (forked_after_drawing.load()) return;
    std::lock_guard<std::mutex> hold(window_lock());
    close_kept_window();
}

// One row of `width` pixels from B, G, R to R, G, B.
void bgr_to_rgb(const std::uint8_t* from, std::uint8_t* to, int width) {
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    for (std::size_t k = 0; k < bytes; k += 3) {
        to[k] = from[k + 2];
        to[k + 1] = from[k + 1];
        to[k + 2] = from[k];
    }
}

// A window's picture as an (h, w, 3) RGB array, top row first.
py::array_t<std::uint8_t> picture_array(const Picture& picture) {
    const int width = picture.width, height = picture.height;
    py::array_t<std::uint8_t> out(
        {static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width), py::ssize_t{3}});
    std::uint8_t* to = out.mutable_data();
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    py::gil_scoped_release unlocked;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from =
            picture.bgr.data() + row * static_cast<std::size_t>(height - 1 - y);
        bgr_to_rgb(from, to + row * static_cast<std::size_t>(y), width);
    }
    return out;
}

// A PNG file as an (h, w, 3) array of bytes (8-bit RGB; other PNG kinds
// are converted by libpng's transforms).
py::array_t<std::uint8_t> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    {
        py::gil_scoped_release unlocked;
        if (png_image_begin_read_from_file(&image, path.c_str()) != 0) {
            image.format = PNG_FORMAT_RGB;
            pixels.resize(PNG_IMAGE_SIZE(image));
            if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
                pixels.clear();
        }
    }
    if (pixels.empty()) {
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot read the picture " + path + ": " + why);
    }
    const auto h = static_cast<py::ssize_t>(image.height);
    const auto w = static_cast<py::ssize_t>(image.width);
    py::array_t<std::uint8_t> out({h, w, py::ssize_t{3}});
    std::memcpy(out.mutable_data(), pixels.data(), pixels.size());
    return out;
}

// A 24-bit BMP file (as kinor's captures are written) as an (h, w, 3) RGB
// array, top row first.
py::array_t<std::uint8_t> read_bmp(const std::string& path) {
    std::vector<std::uint8_t> file;
    std::string why;
    int width = 0, height = 0;
    std::size_t offset = 0;
    bool top_down = false;
    {
        py::gil_scoped_release unlocked;
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (in == nullptr) {
            why = std::strerror(errno);
        } else {
            std::uint8_t chunk[1 << 16];
            std::size_t got = 0;
            while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
                file.insert(file.end(), chunk, chunk + got);
            std::fclose(in);
            const auto u32 = [&](std::size_t at) {
                return static_cast<std::uint32_t>(file[at]) | file[at + 1] << 8 |
                       file[at + 2] << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
            };
            if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
                why = "not a BMP file";
            } else {
                offset = u32(10);
                width = static_cast<int>(u32(18));
                const auto signed_height = static_cast<std::int32_t>(u32(22));
                top_down = signed_height < 0;
                height = top_down ? -signed_height : signed_height;
                const int bits = file[28] | file[29] << 8;
                const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
                if (bits != 24 || width <= 0 || height <= 0 ||
                    offset + row * static_cast<std::size_t>(height) > file.size())
                    why = "not a whole 24-bit BMP file";
            }
        }
    }
    if (!why.empty()) throw std::runtime_error("cannot read the picture " + path + ": " + why);
    py::array_t<std::uint8_t> out(
        {static_cast<py::ssize_t>(height), static_cast<py::ssize_t>(width), py::ssize_t{3}});
    std::uint8_t* to = out.mutable_data();
    const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    {
        py::gil_scoped_release unlocked;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* from =
                file.data() + offset +
                row * static_cast<std::size_t>(top_down ? y : height - 1 - y);
            bgr_to_rgb(from, to + static_cast<std::size_t>(y) * width * 3, width);
        }
    }
    return out;
}

// Numbers as text for the native files: the shortest text that reads back
// as the same float (the files are read as single precision).
void append_number(std::string& out, double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    if (ec != std::errc()) throw std::runtime_error("a number could not be written");
    out.append(buffer, end);
}

// Writes `header` and then the rows of a C-contiguous 2-D float array, each
// row on its line, to `path`. The GIL is released while the text is made.
void write_rows(const std::string& path, const std::string& header,
                const py::array_t<double, py::array::c_style | py::array::forcecast>& values) {
    if (values.ndim() != 2) throw std::invalid_argument("write_rows needs a 2-D array");
    const double* data = values.data();
    const auto rows = static_cast<std::size_t>(values.shape(0));
    const auto cols = static_cast<std::size_t>(values.shape(1));
    bool written = false;
    {
        py::gil_scoped_release unlocked;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr) {
            std::string text = header;
            text.reserve(1 << 20);
            bool ok = true;
            for (std::size_t r = 0; r < rows && ok; ++r) {
                for (std::size_t c = 0; c < cols; ++c) {
                    if (c != 0) text.push_back(' ');
                    append_number(text, data[r * cols + c]);
                }
                text.push_back('\n');
                if (text.size() >= (1u << 20)) {
                    ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
                    text.clear();
                }
            }
            if (ok && !text.empty())
                ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
            written = (std::fclose(file) == 0) && ok;
        }
    }
    if (!written) throw std::runtime_error("cannot write " + path);
}

template <class T>
using Dense = py::array_t<T, py::array::c_style | py::array::forcecast>;

std::vector<int> int_vector(const Dense<std::int64_t>& values) {
    std::vector<int> out(static_cast<std::size_t>(values.size()));
    const std::int64_t* from = values.data();
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = static_cast<int>(from[k]);
    return out;
}

template <class T>
std::vector<T> flat_vector(const Dense<T>& values) {
    return {values.data(), values.data() + values.size()};
}

// The checked arrays of a model as the view's request holds them: per part
// its system, node count, frame (origin then the 3x3 rotation, row-major)
// and line entries; every node's local coordinates; the lines between
// parts; the planes as (colour, corners); the modes' parameters and
// shapes (modes, nodes, 3). Node numbers are from 1.
std::unique_ptr<Arrays> make_arrays(
    const std::string& name, const Dense<std::int64_t>& systems, const Dense<std::int64_t>& counts,
    const Dense<float>& frames, const std::vector<Dense<std::int64_t>>& part_lines,
    const Dense<float>& coordinates, const Dense<std::int64_t>& extra_lines,
    const std::vector<std::pair<std::uint32_t, Dense<std::int64_t>>>& planes,
    const Dense<double>& frequency, const Dense<double>& damping, const Dense<float>& shapes) {
    const auto parts = static_cast<std::size_t>(systems.size());
    if (static_cast<std::size_t>(counts.size()) != parts || part_lines.size() != parts ||
        static_cast<std::size_t>(frames.size()) != parts * 12)
        throw std::invalid_argument("the part tables differ in length");
    static std::uint64_t serials = 0;
    auto arrays = std::make_unique<Arrays>();
    arrays->serial = ++serials;
    kinor::ArrayModelRequest& r = arrays->request;
    r.name = name;
    const float* frame = frames.data();
    for (std::size_t p = 0; p < parts; ++p) {
        kinor::ArrayModelRequest::Part part;
        part.system = static_cast<int>(systems.data()[p]);
        part.nodes = static_cast<int>(counts.data()[p]);
        std::copy(frame + 12 * p, frame + 12 * p + 3, part.origin.begin());
        std::copy(frame + 12 * p + 3, frame + 12 * p + 12, part.axes.begin());
        part.lines = int_vector(part_lines[p]);
        r.parts.push_back(std::move(part));
    }
    r.coordinates = flat_vector(coordinates);
    r.extra_lines = int_vector(extra_lines);
    for (const auto& [color, corners] : planes) r.planes.push_back({color, int_vector(corners)});
    r.frequency = flat_vector(frequency);
    r.damping = flat_vector(damping);
    r.shapes = flat_vector(shapes);
    return arrays;
}

}  // namespace

PYBIND11_MODULE(_kinor, m) {
    m.doc() = "kinor's headless host inside Python (use the kinor package, not this module)";
    m.def(
        "run_window",
        [](const std::vector<std::string>& args, const std::vector<std::string>& actions,
           bool want_info, bool keep, Arrays* arrays) {
            RunResult result;
            {
                py::gil_scoped_release unlocked;
                result = run_window(args, actions, want_info, keep, arrays);
            }
            py::dict out;
            out["started"] = result.started;
            out["model_opened"] = result.model_opened;
            out["error"] = result.error ? py::cast(*result.error) : py::none();
            out["failed_action"] = result.failed_action;
            out["messages"] = result.messages;
            out["printed"] = result.printed;
            out["info"] = result.info;
            out["picture"] =
                result.picture ? py::object(picture_array(*result.picture)) : py::none();
            return out;
        },
        py::arg("args"), py::arg("actions"), py::arg("want_info") = false, py::arg("keep") = false,
        py::arg("arrays") = nullptr,
        "Starts kinor-render's window with the command-line ARGS and plays ACTIONS; with KEEP "
        "the window stays open for the next call with the same ARGS but for --mode. With "
        "ARRAYS the window opens that model instead of a file.");
    py::class_<Arrays>(m, "Arrays", "A model from arrays as the module takes it.")
        .def(py::init(&make_arrays), py::arg("name"), py::arg("systems"), py::arg("counts"),
             py::arg("frames"), py::arg("part_lines"), py::arg("coordinates"),
             py::arg("extra_lines"), py::arg("planes"), py::arg("frequency"), py::arg("damping"),
             py::arg("shapes"));
    m.def(
        "close_window",
        []() {
            py::gil_scoped_release unlocked;
            close_window();
        },
        "Ends the window kept open, if any.");
    m.def("read_png", &read_png, py::arg("path"), "A PNG file as an (h, w, 3) uint8 array.");
    m.def("read_bmp", &read_bmp, py::arg("path"), "A 24-bit BMP file as an (h, w, 3) uint8 array.");
    m.def("write_rows", &write_rows, py::arg("path"), py::arg("header"), py::arg("values"),
          "Writes HEADER and the rows of a 2-D float array as text to PATH.");
    m.def("module_folder", &module_folder, "The folder libkinor.so is loaded from.");
    m.def(
        "forked_after_drawing", [] { return forked_after_drawing.load(); },
        "True in a process forked from one that had drawn (it cannot draw).");
    pthread_atfork(nullptr, nullptr, &on_fork_in_child);
}
