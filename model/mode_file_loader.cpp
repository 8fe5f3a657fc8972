#include "model/mode_file_loader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/complex_shapes.h"
#include "model/finished_slots.h"
#include "model/indexed_slot_load.h"
#include "model/mode_file_bytes.h"
#include "model/mode_file_index.h"
#include "model/mode_file_layout.h"
#include "model/mode_read_ahead.h"
#include "model/mode_records.h"
#include "model/model_messages.h"
#include "model/number_scanner.h"
#include "model/result_sources.h"
#include "model/shape_slots.h"
#include "resources/text_files.h"

namespace kinor {

namespace {

// What a load of an indexed file hands on to the end of the load: the plan
// of its slots, and the mode to read ahead once they are read.
struct IndexedLoad {
    SlotPlan plan;
    std::shared_ptr<const ModeFileIndex> index;
    int read_ahead_mode = 0;  // 0: none
    int nodes = 0;
    bool six_numbers = false;
};

// A frequency below zero is no vibration's (a sign lost or added by the
// program that wrote the file): shown as read, but said, naming the first
// such mode and how many there are. Empty when there is none.
std::string negative_frequency_notice(const AnimationModel& model, const std::string& path,
                                      int modes, bool english_ui, bool first_line) {
    int first = 0, count = 0;
    for (int k = 0; k < modes; ++k) {
        if (!(model.mode_frequency[static_cast<std::size_t>(k)] < 0.0)) continue;
        if (count++ == 0) first = k + 1;
    }
    if (count == 0) return {};
    char frequency[32];
    std::snprintf(frequency, sizeof frequency, "%g",
                  model.mode_frequency[static_cast<std::size_t>(first - 1)]);
    return (first_line ? "" : "\n") +
           fill_text(text::negative_frequency, english_ui,
                     {path, std::to_string(first), frequency, std::to_string(count)});
}

// The frequencies and dampings of the layout's `modes` modes; parameters
// the file does not hold keep their values, as the records do.
void take_mode_parameters(AnimationModel& model, const ModeFileLayout& layout, int modes) {
    for (int k = 0; k < modes && k < layout.parameters_read; ++k)
        model.mode_frequency[k] = layout.parameters[k];
    for (int k = 0; k < modes && modes + k < layout.parameters_read; ++k)
        model.mode_damping[k] = layout.parameters[modes + k];
}

// What the file falls short of and its negative frequencies, said once per
// file state, not again on every Next Mode.
void tell_mode_file_notice(AnimationModel& model, const std::string& shortfall,
                           const std::string& path, int modes, const ReaderContext& context) {
    const std::string notice =
        shortfall +
        negative_frequency_notice(model, path, modes, context.english_ui, shortfall.empty());
    if (notice.empty()) {
        model.mode_file_notice.clear();
    } else if (notice != model.mode_file_notice) {
        report(context.sink, notice);
        model.mode_file_notice = notice;
    }
}

// Reads the header, parameters and the kept shapes; false when refused.
// Without an index the whole file is read into memory and scanned from its
// start; with one, the head and then each kept mode's bytes (or, for a mode
// last_load left finished, its slot moved).
bool read_mode_file(AnimationModel& model, ModeFileBytes& file, const std::string& path,
                    const ReaderContext& context, const FinishedSlots* last_load,
                    IndexedLoad& indexed) {
    file.read_head(!mode_file_indexes_used());
    NumberScanner in(file.head_begin(), file.head_end());
    ModeFileHeader header;
    if (!read_mode_header(model, in, path, context, header)) return false;
    int modes = header.modes;
    const bool six_numbers = header.six_numbers;
    const long long node_total = header.node_total;

    ModeFileLayout layout =
        find_mode_layout(model, file, path, context, in, modes, header.numbers_per_mode);
    if (layout.modes == 0) return false;
    modes = layout.modes;
    const std::shared_ptr<const ModeFileIndex> index = layout.index;

    model.mode_count = modes;
    clear_complex_shapes(model);  // the six-number records stay real shapes
    model.current_mode = std::clamp(model.current_mode, 1, modes);
    model.node_count = static_cast<int>(node_total);
    take_mode_parameters(model, layout, modes);

    const int c = model.current_mode;
    const int last = std::min(c + 3, modes);  // modes after it are never read

    // Reads mode q's records into its slot from `from`; false when the
    // reading stops (file ended, or refused for a value that is no number).
    bool refused = false;
    // `base` is the file offset of the byte at `base_at` in from's text.
    auto read_kept = [&](NumberScanner& from, int slot, std::uint64_t base, const char* base_at) {
        const RecordsRead read =
            read_mode_records(model, from, slot, model.node_count, six_numbers);
        if (read == RecordsRead::not_finite) {
            // The slots read so far are no shapes to show: all zero again.
            clear_shape_slots(model);
            const auto offset = base + static_cast<std::uint64_t>(from.position() - base_at);
            refuse_mode_file(
                model, context,
                non_finite_number_text(context.english_ui, path, file.line_at_offset(offset)));
            refused = true;
        }
        return read == RecordsRead::complete;
    };
    if (index) {
        indexed.plan =
            read_indexed_slots(model, file, index, modes, six_numbers, last_load, read_kept);
    } else {
        for (int q = 1; q <= last; ++q) {
            const int slot = slot_of_mode(q, c, modes);
            if (slot < 0) {
                if (read_mode_records(model, in, slot, model.node_count, six_numbers) !=
                    RecordsRead::complete)
                    break;
            } else if (!read_kept(in, slot, 0, file.head_begin())) {
                break;
            }
        }
    }
    if (refused) return false;
    tell_mode_file_notice(model, layout.shortfall, path, modes, context);
    // Next Mode keeps three of these four modes and needs the one after
    // them (mode 1 after the last): read ahead once the slots are read.
    if (index && modes > shape_slot_count) {
        indexed.index = index;
        indexed.read_ahead_mode = (c + shape_slot_count - 1) % modes + 1;
        indexed.nodes = model.node_count;
        indexed.six_numbers = six_numbers;
    }

    repeat_shape_slots(model, modes);
    return true;
}

// Messages kept back until the reading they tell of is the one that counts.
class HeldMessages final : public MessageSink {
  public:
    void show(std::string_view caption, std::string_view text, MessageIcon icon) override {
        held_.push_back({std::string(caption), std::string(text), icon});
    }
    void pass_on(MessageSink* sink) const {
        if (!sink) return;
        for (const Held& m : held_) sink->show(m.caption, m.text, m.icon);
    }

  private:
    struct Held {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };
    std::vector<Held> held_;
};

// What a mode load changes in the model besides the slots, as it was before.
class ModelBeforeLoad {
  public:
    explicit ModelBeforeLoad(const AnimationModel& model)
        : view_mode_(model.view_mode),
          current_mode_(model.current_mode),
          mode_count_(model.mode_count),
          node_count_(model.node_count),
          frequency_(model.mode_frequency),
          damping_(model.mode_damping),
          notice_(model.mode_file_notice) {}
    void restore(AnimationModel& model) const {
        model.view_mode = view_mode_;
        model.current_mode = current_mode_;
        model.mode_count = mode_count_;
        model.node_count = node_count_;
        model.mode_frequency = frequency_;
        model.mode_damping = damping_;
        model.mode_file_notice = notice_;
    }

  private:
    int view_mode_;
    int current_mode_;
    int mode_count_;
    int node_count_;
    std::array<double, max_modes> frequency_;
    std::array<double, max_modes> damping_;
    std::string notice_;
};

}  // namespace

int load_mode_file_shapes(AnimationModel& model, int selected_source,
                          const ReaderContext& context) {
    std::string path;
    if (!mode_shape_file_for(model, selected_source, path)) {
        report(context.sink, text::invalid_source, context.english_ui);
        return 1;
    }
    // A file cut while it is read (another program rewriting it) is read
    // once more from its new state, so the load and its messages are those
    // of the file as it is then; what the first reading said is dropped.
    const ModelBeforeLoad before(model);
    // Only a load of an indexed file that reads four whole modes leaves a
    // record: any other load may leave the slots otherwise.
    std::shared_ptr<const FinishedSlots> last = std::move(model.finished_slots);
    model.finished_slots.reset();
    IndexedLoad indexed;
    bool read = false;
    for (int attempt = 1;; ++attempt) {
        ModeFileBytes file;
        if (!file.open(path)) {
            report_unopened(context.sink, context.english_ui, file.refusal(), path, nullptr);
            model.view_mode = view_node_numbers;
            ModeFileBytes::trim_buffers();
            return 1;
        }
        HeldMessages messages;
        indexed = IndexedLoad{};
        read =
            read_mode_file(model, file, path, {&messages, context.english_ui}, last.get(), indexed);
        if (file.cut_short() && attempt < 2) {
            // What the cut reading put in the slots came from a file that is
            // no more: cleared, as after a refused value (and nothing left
            // to move).
            before.restore(model);
            clear_shape_slots(model);
            last.reset();
            continue;
        }
        messages.pass_on(context.sink);
        break;
    }
    ModeFileBytes::trim_buffers();
    if (!read) return 1;
    if (indexed.plan.index)
        model.finished_slots = finish_planned_slots(model, indexed.plan, last.get());
    else
        finish_shape_slots(model);
    // Left for after the slots are finished (and the paint): a read ahead's
    // tasks would hold the threads their scaling and signs are spread over.
    if (indexed.read_ahead_mode != 0)
        read_mode_ahead(path, indexed.index, indexed.read_ahead_mode, indexed.nodes,
                        indexed.six_numbers);
    return 1;
}

}  // namespace kinor
