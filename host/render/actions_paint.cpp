/*
 * Takes pictures out of the animation view, either through the program's own save and copy
 * commands or by reading the GL front buffer while the virtual clock plays the swing. Save and
 * copy run the command first and then look at what it left behind, a file or a clipboard picture.
 * The frame actions bring the window up to date, make sure that the swing timer runs, ask for the
 * frames per half swing and then go from paint to paint, so they need an animation that is already
 * running.
 */
#include "host/render/actions_paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "host/render/write_failure.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/atomic_file.h"
#include "platform/clipboard.h"
#include "platform/gl_surface.h"
#include "render/bitmap_save_path.h"
#include "render/bmp_file.h"
#include "render/png_file.h"

namespace kinor_hosts::render {
namespace {

using Result = std::optional<std::string>;

constexpr unsigned copy_graph_command = kinor::cmd::copy_graph;
constexpr unsigned save_bitmap_command = kinor::cmd::save_bitmap;
constexpr unsigned swing_timer = 1;
constexpr std::int32_t pixels_per_metre = 2952;  // 75 dots per inch, as the module's captures
// A tick longer than this means the clock stopped.
constexpr int longest_tick_ms = 10000;

// The text of the first message box shown since `before` boxes had been.
std::optional<std::string> message_since(RenderHost& host, std::size_t before) {
    const auto& boxes = host.backend().message_boxes();
    if (boxes.size() <= before) return std::nullopt;
    return boxes[before].text;
}

Result write_front_buffer(platform::GlSurface& surface, const std::string& path) {
    std::vector<std::uint8_t> bgr;
    int width = 0, height = 0;
    if (!front_buffer_bgr(surface, bgr, width, height))
        return std::string("the animation view has no picture");
    // OpenGL reads the bottom row first, as a BgrPicture holds it.
    const kinor::BgrPicture picture{bgr.data(), width, height, static_cast<std::size_t>(width) * 3};
    if (const int error = kinor::write_bgr_bmp_file(path, picture, pixels_per_metre); error != 0)
        return cannot_write(path, error);
    return std::nullopt;
}

// The view's frames per half swing, as the view tells its host.
Result frames_per_half_swing(platform::View& view, int& frames) {
    const std::intptr_t value =
        view.send_message(kinor::view_value_message,
                          static_cast<std::uintptr_t>(kinor::ViewValue::frames_per_half_swing), 0);
    // Checked while still at pointer width, because the cast to int below could cut a larger
    // value. Callers use the count as a loop limit, and 0 would leave them without a single frame.
    if (value < 1 || value > std::numeric_limits<int>::max())
        return std::string("the model has no frames per half swing");
    frames = static_cast<int>(value);
    return std::nullopt;
}

// Lets the virtual clock run until the view has been painted once more.
bool run_to_next_paint(RenderHost& host, platform::View& view) {
    const int before = host.backend().paints_delivered();
    // The clock goes in steps of 1 ms so that it halts at the very step that brought the paint; a
    // longer step could run past several frames. The timer is tested on each round, so a stopped
    // swing is noticed at once and not after 10000 rounds.
    for (int ms = 0; ms < longest_tick_ms; ++ms) {
        if (!host.backend().has_timer(view.id(), swing_timer)) return false;
        host.backend().advance(1);
        if (host.backend().paints_delivered() != before) return true;
    }
    return false;
}

}  // namespace

// Copies the front buffer as BGR without alpha, in the row order in which it was read. When the
// read fails, the caller's buffer and sizes stay as they were.
bool front_buffer_bgr(platform::GlSurface& surface, std::vector<std::uint8_t>& bgr, int& width,
                      int& height) {
    std::vector<std::uint8_t> rgba;
    if (!surface.read_front_rgba(rgba)) return false;
    const int full_width = surface.width();
    height = surface.height();
    // Cuts the width down to a multiple of 8 by dropping pixels at the right edge: 645 becomes
    // 640. A row then has 640 * 3 = 1920 bytes, a multiple of 4, as BMP rows need, so no padding
    // has to be added.
    width = full_width & ~7;
    bgr.assign(static_cast<std::size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The source row is as long as the surface and the target row as long as the cut
            // width, so each needs its own factor. With a single one the picture would slant as
            // soon as the widths differ.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * full_width + x) * 4];
            std::uint8_t* q = &bgr[(static_cast<std::size_t>(y) * width + x) * 3];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    return true;
}

Result do_save(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: save FILE.bmp");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    // Both counts are taken before the command runs, so that answers and message boxes from
    // earlier actions are not mistaken for results of this one.
    const std::size_t answers = host.backend().queued_file_dialog_answers();
    const std::size_t messages = host.backend().message_boxes().size();
    host.backend().queue_file_dialog_answer(a.rest);
    host.main_frame().execute_command(save_bitmap_command);
    // A dialog takes one answer off the queue. With none waiting before, the count is 1 after
    // queueing and back to 0 once the dialog was shown; a higher count than before means that it
    // never came up.
    if (host.backend().queued_file_dialog_answers() > answers) {
        // Save Bitmap showed no dialog (the animation is running): drop the answer again.
        host.backend().queue_file_dialog_answer(std::nullopt);
        return std::string("Save Bitmap does nothing while the animation runs");
    }
    // Lets a due paint happen before the message boxes are looked at, so a failure reported during
    // that paint is found too.
    view->update_window();
    if (const auto failure = message_since(host, messages))
        return "Save Bitmap failed: " + *failure;
    // The dialog's answer (with its default extension added), then the
    // module's own rule: the last character becomes a p.
    const auto& dialog = host.backend().file_dialogs().back();
    const std::optional<std::string> saved =
        dialog.answer ? kinor::bitmap_save_path_for(*dialog.answer) : std::nullopt;
    if (!saved) return std::string("no file name was chosen");
    std::error_code error;
    // The derived name is looked up, not the one in the script, since the two can differ. The
    // error argument makes a failed lookup count as no file instead of throwing.
    if (!std::filesystem::is_regular_file(*saved, error))
        return "no picture was saved at " + *saved;
    host.print("saved: " + *saved + "\n");
    return std::nullopt;
}

Result do_copy(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: copy FILE.bmp");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    platform::Clipboard& clipboard = platform::clipboard();
    // Emptied first, so that a picture from an earlier copy can't pass for the result of this
    // command.
    clipboard.open_and_empty();
    host.main_frame().execute_command(copy_graph_command);
    view->update_window();
    const auto dib = clipboard.get(platform::ClipboardFormat::dib);
    // A packed DIB begins with an info header of 40 bytes; anything shorter can't hold a picture.
    if (!dib || dib->size() < 40) return std::string("the clipboard holds no picture");
    if (const int error = kinor::write_packed_dib_file(a.rest, *dib); error != 0)
        return cannot_write(a.rest, error);
    return std::nullopt;
}

Result do_frames(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: frames DIR");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    std::error_code error;
    // A folder that already exists is no error, and pictures in it with the same names are written
    // anew.
    std::filesystem::create_directories(a.rest, error);
    if (error) return "cannot make the folder " + a.rest;
    // A paint that is due may restart the swing and start its timer.
    view->update_window();
    if (!host.backend().has_timer(view->id(), swing_timer))
        return std::string("frames needs the running animation (command 32830)");
    int half_swing = 0;
    if (Result e = frames_per_half_swing(*view, half_swing)) return e;
    platform::GlSurface* surface = view->gl_surface();
    if (surface == nullptr) return std::string("the animation view has no GL surface");
    // Covers four half swings, which is two whole ones. With 10 frames per half swing this gives
    // 40 files, frame0001.bmp to frame0040.bmp.
    for (int frame = 1; frame <= 4 * half_swing; ++frame) {
        // Pictures written before the animation stopped stay in the folder.
        if (!run_to_next_paint(host, *view)) return std::string("the animation stopped");
        char name[32];
        std::snprintf(name, sizeof name, "frame%04d.bmp", frame);
        if (Result e =
                write_front_buffer(*surface, (std::filesystem::path(a.rest) / name).string()))
            return e;
    }
    return std::nullopt;
}

// Plays up to four half swings and keeps the picture of the frame painted nearest to the wanted
// angle; bgr is overwritten whenever a nearer one turns up. Without stop_at_exact the clock runs
// through all those frames even after an exact hit.
Result picture_at_angle(RenderHost& host, double degrees, std::vector<std::uint8_t>& bgr,
                        int& width, int& height, bool stop_at_exact) {
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    view->update_window();
    if (!host.backend().has_timer(view->id(), swing_timer))
        return std::string("frame-at needs the running animation (command 32830)");
    int half_swing = 0;
    if (Result e = frames_per_half_swing(*view, half_swing)) return e;
    platform::GlSurface* surface = view->gl_surface();
    if (surface == nullptr) return std::string("the animation view has no GL surface");
    // The wanted angle in (-180, 180], in the view's thousandths of a degree.
    double wanted = std::fmod(degrees, 360.0);
    if (wanted > 180.0) wanted -= 360.0;
    if (wanted <= -180.0) wanted += 360.0;
    wanted *= 1000.0;
    double best_distance = std::numeric_limits<double>::infinity();
    for (int frame = 1; frame <= 4 * half_swing; ++frame) {
        if (!run_to_next_paint(host, *view)) return std::string("the animation stopped");
        const auto angle = static_cast<double>(view->send_message(
            kinor::view_value_message,
            static_cast<std::uintptr_t>(kinor::ViewValue::painted_swing_angle), 0));
        double distance = std::fabs(angle - wanted);
        // Measures the shorter way round the circle. From 179 to -179 degrees the plain difference
        // is 358000 thousandths, and 360000 - 358000 leaves the true 2000.
        distance = std::min(distance, 360000.0 - distance);
        // Skips the costly read of the buffer for frames that are no better, and keeps the first
        // of two equally near ones. The first frame gets through because the best distance starts
        // at infinity.
        if (distance >= best_distance) continue;
        best_distance = distance;
        if (!front_buffer_bgr(*surface, bgr, width, height))
            return std::string("the animation view has no picture");
        // No later frame comes nearer than the angle itself.
        if (stop_at_exact && distance == 0.0) break;
    }
    return std::nullopt;
}

Result do_frame_at(RenderHost& host, const Action& a) {
    if (a.words.size() < 2) return std::string("usage: frame-at DEGREES FILE");
    const std::string& degrees_text = a.words[0];
    char* end = nullptr;
    const double degrees = std::strtod(degrees_text.c_str(), &end);
    if (degrees_text.empty() || end != degrees_text.c_str() + degrees_text.size() ||
        !std::isfinite(degrees))
        return "frame-at takes an angle in degrees, not '" + degrees_text + "'";
    // The path is cut from the raw line and not from the words, so blanks inside it survive: "90
    // my pic.png" leaves " my pic.png", and the next line drops the leading blank. At least two
    // words are known to exist, so that search finds a character.
    const std::string path = a.rest.substr(a.rest.find(degrees_text) + degrees_text.size());
    const std::string file = path.substr(path.find_first_not_of(" \t"));
    std::vector<std::uint8_t> best;
    int width = 0, height = 0;
    if (Result e = picture_at_angle(host, degrees, best, width, height)) return e;
    // OpenGL reads the bottom row first, as a BgrPicture holds it.
    const kinor::BgrPicture picture{best.data(), width, height,
                                    static_cast<std::size_t>(width) * 3};
    // Just these two spellings choose PNG, and a name must stand before the ending; anything else,
    // .Png included, is written as BMP.
    const bool png = file.size() > 4 && (file.compare(file.size() - 4, 4, ".png") == 0 ||
                                         file.compare(file.size() - 4, 4, ".PNG") == 0);
    if (png) {
        std::string why;
        // The picture is encoded in memory first, so a failure here leaves a file of that name
        // untouched.
        const auto encoded = kinor::encode_png(picture, why);
        if (!encoded) return "cannot encode " + file + ": " + why;
        if (kinor::write_file_atomically(file, encoded->data(), encoded->size()) != 0)
            return "cannot write " + file;
        return std::nullopt;
    }
    if (kinor::write_bgr_bmp_file(file, picture, pixels_per_metre) != 0)
        return "cannot write " + file;
    return std::nullopt;
}

}  // namespace kinor_hosts::render
