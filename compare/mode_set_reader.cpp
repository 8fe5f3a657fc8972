/*
 * Opens a model without a window and copies its nodes and all its modes into a ModeSet. Both
 * read_mode_set() overloads run read_unguarded(), which opens the file, saves the positions, finds
 * the mode count and then fills the shapes by one of two ways: mode by mode from a universal file,
 * or slot by slot through the model's own loader. The loaders work on module-wide scales, so a
 * guard object holds the old ones for the whole read. Results are built in a local set and handed
 * over only when everything has been read.
 */
#include "compare/mode_set_reader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <string_view>

#include "model/complex_shapes.h"
#include "model/message_sink.h"
#include "model/mode_shape_loader.h"
#include "model/model_open.h"
#include "model/module_state.h"
#include "model/uff/uff_file.h"
#include "model/uff/uff_messages.h"
#include "model/uff/uff_model.h"
#include "model/uff/uff_source.h"
#include "resources/text_compare.h"
#include "resources/text_model.h"

namespace kinor::compare {

namespace {

// Adds nothing to ViewHooks: the opening call takes a hooks object, and no window stands behind
// this model.
struct NoViewHooks final : ViewHooks {};

// The sink is optional; without one the text is dropped and the caller has only the return value.
void tell(const ReaderContext& context, const std::string& text) {
    if (context.sink != nullptr) context.sink->show("", text, MessageIcon::warning);
}

// The module-wide scales the readers set on a first load, put back when
// the set has been read: the open windows keep theirs.
class KeptScales {
  public:
    // The old scales are copied before the body resets them, so this read starts from default
    // scales as a first load does.
    KeptScales() : kept_(module_state().scales) { module_state().scales = ModuleScales{}; }
    // Runs on every early return and also when an exception unwinds the read.
    ~KeptScales() { module_state().scales = kept_; }
    // A copy would put the scales back a second time, at a moment of its own.
    KeptScales(const KeptScales&) = delete;
    KeptScales& operator=(const KeptScales&) = delete;

  private:
    ModuleScales kept_;
};

// Copies shape slot `slot` of the model into mode `mode` of the set.
void copy_slot(const AnimationModel& model, int slot, int mode, ModeSet& set) {
    const std::size_t n = static_cast<std::size_t>(set.nodes);
    // Slots lie one after another with n values each, x, y and z in separate arrays, while the set
    // keeps the three together. With 100 nodes, slot 2 starts at 200, and mode 2, node 5 goes to
    // (200 + 5) * 3 = 615.
    const std::size_t from = static_cast<std::size_t>(slot) * n;
    const bool complex = slot_is_complex(model, slot);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t to = set.offset(mode, static_cast<int>(i));
        set.real[to] = model.shape_x[from + i];
        set.real[to + 1] = model.shape_y[from + i];
        set.real[to + 2] = model.shape_z[from + i];
        // In a set that mixes real and complex modes, a real one keeps the zeros that resize()
        // wrote into its imaginary part.
        if (complex) {
            set.imag[to] = model.shape_imag_x[from + i];
            set.imag[to + 1] = model.shape_imag_y[from + i];
            set.imag[to + 2] = model.shape_imag_z[from + i];
        }
    }
}

// A universal file's modes, read one by one as the file gives them.
bool read_uff_modes(const AnimationModel& model, const ReaderContext& context,
                    const std::string& path, ModeSet& set) {
    const UffSource& source = *model.uff_source;
    const int n = set.nodes;
    // One set of buffers serves all the modes. The imaginary ones are passed as null for a real
    // mode, so what an earlier complex mode left in them is not copied.
    std::vector<float> x(static_cast<std::size_t>(n)), y(x), z(x), ix(x), iy(x), iz(x);
    for (int m = 0; m < set.modes; ++m) {
        const bool complex = source.modes[static_cast<std::size_t>(m)].complex;
        uff::Error error;
        if (!uff::read_mode(source, m, n, x.data(), y.data(), z.data(),
                            complex ? ix.data() : nullptr, complex ? iy.data() : nullptr,
                            complex ? iz.data() : nullptr, error)) {
            tell(context, uff::error_text(context.english_ui, path, error));
            // Leaves the set half filled; read_unguarded() then drops it and `out` stays
            // untouched.
            return false;
        }
        for (int i = 0; i < n; ++i) {
            const std::size_t at = set.offset(m, i), k = static_cast<std::size_t>(i);
            set.real[at] = x[k];
            set.real[at + 1] = y[k];
            set.real[at + 2] = z[k];
            if (complex) {
                set.imag[at] = ix[k];
                set.imag[at + 1] = iy[k];
                set.imag[at + 2] = iz[k];
            }
        }
    }
    return true;
}

// A native model's modes, four at a time through the shape slots (each
// load scales its slots, which a MAC does not see).
bool read_native_modes(AnimationModel& model, int selected_source, const ReaderContext& context,
                       ModeSet& set) {
    // Mode numbers start at 1 and set indices at 0. With four slots and six modes, the pass at
    // first = 1 fills indices 0 to 3 and the pass at first = 5 fills 4 and 5, where the inner
    // bound stops before the two slots left over.
    for (int first = 1; first <= set.modes; first += shape_slot_count) {
        model.current_mode = first;
        model.view_mode = view_animation;
        load_mode_shapes(model, selected_source, context);
        // The loader returns nothing here, so a view mode it has changed is taken as failure. A
        // different mode count would no longer fit the arrays sized from the first load.
        if (model.view_mode != view_animation || model.mode_count != set.modes) return false;
        for (int s = 0; s < shape_slot_count && first + s <= set.modes; ++s)
            copy_slot(model, s, first - 1 + s, set);
    }
    return true;
}

// Does the reading for both overloads and lets std::bad_alloc pass to them. `geometry` may be null
// when the caller does not want the model.
bool read_unguarded(const std::string& path, int selected_source, const ReaderContext& context,
                    ModeSet& out, std::unique_ptr<AnimationModel>* geometry) {
    // Must come before the opening and live to the end of the function, since both the opening and
    // the mode loads may change the scales.
    KeptScales kept_scales;
    auto opened = std::make_unique<AnimationModel>();
    AnimationModel& model = *opened;
    // A mode load fits the nodes into the view, and with no window to give its size, fixed half
    // sizes stand in.
    model.ortho_half_width = 1.0f;
    model.ortho_half_height = 1.0f;
    HostNames host;
    host.english_ui = context.english_ui;
    NoViewHooks hooks;
    if (!open_chosen_file(model, path, host, nullptr, context.sink, hooks, text::out_of_memory))
        return false;
    ModeSet set;
    set.path = path;
    // The smaller count keeps the copies below within the allocated nodes.
    const int n = std::min(model.node_count, model.allocated_node_count);
    // The positions as the geometry gave them, before a mode load fits
    // them into the view.
    std::vector<double> x(static_cast<std::size_t>(n)), y(x), z(x);
    for (int i = 0; i < n; ++i) {
        x[static_cast<std::size_t>(i)] = model.node_x[static_cast<std::size_t>(i)];
        y[static_cast<std::size_t>(i)] = model.node_y[static_cast<std::size_t>(i)];
        z[static_cast<std::size_t>(i)] = model.node_z[static_cast<std::size_t>(i)];
    }
    const bool uff_model = model.uff_source != nullptr;
    int modes = 0;
    bool complex = false;
    if (uff_model) {
        modes = static_cast<int>(model.uff_source->modes.size());
        for (const UffSource::Mode& m : model.uff_source->modes) {
            // One complex mode is enough to give the whole set an imaginary array.
            complex = complex || m.complex;
            set.file_values_per_node = std::max(set.file_values_per_node, m.values_per_node);
        }
    } else {
        // The first load says how many modes the file holds.
        model.current_mode = 1;
        model.view_mode = view_animation;
        load_mode_shapes(model, selected_source, context);
        if (model.view_mode != view_animation) return false;
        modes = model.mode_count;
        // The clamp keeps the scan within the max_modes flags, and a count of 0 gives an empty
        // range, hence not complex.
        complex = std::ranges::any_of(model.mode_complex.begin(),
                                      model.mode_complex.begin() + std::clamp(modes, 0, max_modes),
                                      [](int c) { return c != 0; });
    }
    if (n < 1 || modes < 1) {
        tell(context, fill_text(text::compare_no_modes, context.english_ui, {path}));
        return false;
    }
    // Has to come before the moves below, because it sets x, y and z to zeros.
    set.resize(n, modes, complex);
    set.x = std::move(x);
    set.y = std::move(y);
    set.z = std::move(z);
    // Labels are taken for all nodes or not at all: with fewer labels than nodes the set stays
    // unlabelled, and match_nodes() then treats it as numbered by order.
    if (static_cast<int>(model.node_labels.size()) >= n)
        set.labels.assign(model.node_labels.begin(), model.node_labels.begin() + n);
    for (int m = 0; m < modes; ++m) {
        set.frequency[static_cast<std::size_t>(m)] =
            uff_model ? model.uff_source->modes[static_cast<std::size_t>(m)].frequency
                      : model.mode_frequency[static_cast<std::size_t>(m)];
        set.damping[static_cast<std::size_t>(m)] =
            uff_model ? model.uff_source->modes[static_cast<std::size_t>(m)].damping
                      : model.mode_damping[static_cast<std::size_t>(m)];
    }
    const bool read = uff_model ? read_uff_modes(model, context, path, set)
                                : read_native_modes(model, selected_source, context, set);
    if (!read) return false;
    set.units = declared_units(path);
    // From here on nothing can fail, which is why `out` and `geometry` change only now. `model`
    // refers to the object `opened` owns, so the pointer is given away last.
    out = std::move(set);
    if (geometry != nullptr) *geometry = std::move(opened);
    return true;
}

// Returns a view into the caller's text, which must outlive it. The '\r' is what std::getline
// leaves of a Windows line end in a file opened as binary.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// The universal file's path comes first when it is set; otherwise the extension is added to
// base_path.
std::string model_file_path(const AnimationModel& model) {
    if (!model.uff_path.empty()) return model.uff_path;
    return model.base_path + ".mdp";
}

// Turns a lack of memory into a message and false; other exceptions pass through. By the time the
// handler runs, the scales are back and the opened model is freed.
bool read_mode_set(const std::string& path, int selected_source, const ReaderContext& context,
                   ModeSet& out) {
    try {
        return read_unguarded(path, selected_source, context, out, nullptr);
    } catch (const std::bad_alloc&) {
        tell(context, text::out_of_memory.pick(context.english_ui));
        return false;
    }
}

bool read_mode_set(const std::string& path, int selected_source, const ReaderContext& context,
                   ModeSet& out, std::unique_ptr<AnimationModel>& geometry) {
    try {
        return read_unguarded(path, selected_source, context, out, &geometry);
    } catch (const std::bad_alloc&) {
        tell(context, text::out_of_memory.pick(context.english_ui));
        return false;
    }
}

std::string declared_units(const std::string& path) {
    if (!uff::is_uff_path(path)) return {};
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // A dataset starts after a line of "-1"; its number is on the next line.
    bool after_delimiter = false;
    bool in_units = false;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        if (in_units) {
            // Columns 1-10 the units code, 11-30 its description.
            const std::string_view all(line);
            // Cut from the untrimmed line, because leading blanks count as columns. A "1" in
            // column 10 followed by "SI" from column 11 gives "1 SI".
            const std::string_view code =
                trimmed(all.substr(0, std::min<std::size_t>(10, all.size())));
            const std::string_view description =
                all.size() > 10 ? trimmed(all.substr(10, 20)) : std::string_view();
            std::string units(code);
            if (!description.empty()) units += " " + std::string(description);
            return units;
        }
        if (after_delimiter) {
            after_delimiter = false;
            const int dataset = std::atoi(std::string(text).c_str());
            if (dataset == 164) {
                in_units = true;
                continue;
            }
            // Units come before the data they describe.
            if (dataset == 15 || dataset == 2411 || dataset == 55 || dataset == 2414) return {};
            continue;
        }
        if (text == "-1") after_delimiter = true;
    }
    return {};
}

}  // namespace kinor::compare
