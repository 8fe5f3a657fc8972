#include "model/mode_shape_loader.h"

#include <fcntl.h>
#include <tbb/parallel_for.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/complex_shapes.h"
#include "model/finished_slots.h"
#include "model/measured/measured_model.h"
#include "model/mode_file_bytes.h"
#include "model/mode_file_index.h"
#include "model/mode_record_cache.h"
#include "model/model_messages.h"
#include "model/number_scanner.h"
#include "model/result_sources.h"
#include "model/uff/uff_model.h"

namespace kinor {

namespace {

enum class RecordsRead { complete, file_ended, not_finite };

// Where one mode's x, y and z of node 0 go.
struct ShapeTarget {
    float* x;
    float* y;
    float* z;
};

ShapeTarget slot_target(AnimationModel& model, int slot) {
    const std::size_t base =
        static_cast<std::size_t>(slot) * static_cast<std::size_t>(model.node_count);
    return {model.shape_x.get() + base, model.shape_y.get() + base, model.shape_z.get() + base};
}

// Reads nodes [first, end) of one mode's node records into target (or passes
// over them without converting when target is null). Stops where the file
// runs out or at a value that is NaN or infinite (those would blank the
// whole view).
RecordsRead read_mode_records(NumberScanner& in, const ShapeTarget* target, int first, int end,
                              bool six_numbers) {
    if (target == nullptr) {
        const long long numbers = static_cast<long long>(end - first) * (six_numbers ? 6 : 3);
        for (long long k = 0; k < numbers; ++k)
            if (!in.skip_float()) return RecordsRead::file_ended;
        return RecordsRead::complete;
    }
    float* x = target->x;
    float* y = target->y;
    float* z = target->z;
    // Each value is checked as it is read: one at the very end of the file
    // counts as much as any other.
    RecordsRead status = RecordsRead::complete;
    const auto read = [&](float& value) {
        if (!in.read_float(value)) {
            status = RecordsRead::file_ended;
            return false;
        }
        if (!std::isfinite(value)) {
            status = RecordsRead::not_finite;
            return false;
        }
        return true;
    };
    const auto skip = [&] {
        if (in.skip_float()) return true;
        status = RecordsRead::file_ended;
        return false;
    };
    for (int i = first; i < end; ++i) {
        const bool whole =
            six_numbers ? read(x[i]) && skip() && read(y[i]) && skip() && read(z[i]) && skip()
                        : read(x[i]) && read(y[i]) && read(z[i]);
        if (!whole) return status;
    }
    return RecordsRead::complete;
}

// One mode's records into the model's slot (or passed over for slot -1).
RecordsRead read_mode_records(AnimationModel& model, NumberScanner& in, int slot, int nodes,
                              bool six_numbers) {
    if (slot < 0) return read_mode_records(in, nullptr, 0, nodes, six_numbers);
    const ShapeTarget target = slot_target(model, slot);
    return read_mode_records(in, &target, 0, nodes, six_numbers);
}

// Reads a complete mode of `nodes` nodes in pieces on several threads, from
// the marks of its index; false when a piece stops early. text_of(at, to)
// gives the text a piece's scanner reads, from file offset `at` (where its
// first number starts) up to at least `to` (where the next piece's starts;
// the mode's end for the last), or an empty span when it cannot be had.
template <class TextOf>
bool read_mode_pieces(const std::vector<std::size_t>& marks, std::size_t start,
                      std::uint64_t mode_end, const ShapeTarget& target, int nodes,
                      bool six_numbers, const TextOf& text_of) {
    const int per_mark =
        static_cast<int>(ModeFileIndex::numbers_between_marks / (six_numbers ? 6 : 3));
    const int pieces = static_cast<int>(marks.size()) + 1;
    // Pieces of several marks each, so a thread's share is worth its start.
    constexpr int marks_per_task = 8;
    const int tasks = (pieces + marks_per_task - 1) / marks_per_task;
    std::atomic<bool> stopped{false};
    const auto read_task = [&](int task) {
        const int first_piece = task * marks_per_task;
        const int next_piece = first_piece + marks_per_task;
        const std::uint64_t at =
            first_piece == 0 ? start : marks[static_cast<std::size_t>(first_piece - 1)];
        const std::uint64_t to =
            task + 1 == tasks ? mode_end : marks[static_cast<std::size_t>(next_piece - 1)];
        const std::span<const char> text = at <= to ? text_of(at, to) : std::span<const char>();
        if (text.empty()) {
            stopped.store(true, std::memory_order_relaxed);
            return;
        }
        NumberScanner in(text.data(), text.data() + text.size());
        const int first = first_piece * per_mark;
        const int end = std::min(nodes, next_piece * per_mark);
        if (read_mode_records(in, &target, first, end, six_numbers) != RecordsRead::complete)
            stopped.store(true, std::memory_order_relaxed);
    };
    // One task is read here: a small mode is not worth waking threads for.
    if (tasks == 1)
        read_task(0);
    else
        tbb::parallel_for(0, tasks, read_task);
    return !stopped.load();
}

// read_mode_pieces over `bytes`, which holds the file's bytes from offset
// `base` on (marks and start are offsets in the file). The caller reads the
// mode again in one run when a piece stops early, which stops where the
// sequential read does: at a value that is no number, where every slot is
// cleared anyway (a count the scanner can pass over but not convert does
// not occur in a complete mode).
bool read_marked_mode(std::span<const char> bytes, std::size_t base,
                      const std::vector<std::size_t>& marks, std::size_t start,
                      const ShapeTarget& target, int nodes, bool six_numbers) {
    const std::uint64_t bytes_end = base + bytes.size();
    return read_mode_pieces(marks, start, bytes_end, target, nodes, six_numbers,
                            [&](std::uint64_t at, std::uint64_t) {
                                if (at < base || at > bytes_end) return std::span<const char>();
                                return bytes.subspan(static_cast<std::size_t>(at - base));
                            });
}

// The bytes [at, to) of the open file `fd` into `into` (the text of file
// offset `from` on); an empty span when they cannot all be read.
std::span<const char> read_file_piece(int fd, std::uint64_t from, std::uint64_t at,
                                      std::uint64_t to, char* into) {
    char* const piece = into + (at - from);
    const auto size = static_cast<std::size_t>(to - at);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, piece + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        done += static_cast<std::size_t>(n);
    }
    return {piece, size};
}

// Reads complete mode q of the file at `path` into the kept modes, on a
// thread of its own once the view has painted (defer_reading_ahead), while
// the view shows the picture or writes it out: the Next Mode after this load
// then finds every mode it needs converted. Each piece's bytes are read by
// the task that converts them, so the copy out of the file is spread over
// the cores and the text is converted while it is still in the cache. A
// file that changed since its index was built is not found under that
// index, whatever this reads.
void read_ahead(const std::string& path, const std::shared_ptr<const ModeFileIndex>& index, int q,
                int nodes, bool six_numbers) {
    if (q > index->complete_modes || is_kept_mode(index, q, nodes)) return;
    defer_reading_ahead([path, index, q, nodes, six_numbers] {
        // The mode's bytes and a little after them, so that its last number
        // ends as it does in the whole file.
        constexpr std::uint64_t after_mode = 4096;
        const std::size_t k = static_cast<std::size_t>(q - 1);
        const std::uint64_t from = index->mode_offset[k];
        const std::uint64_t to = std::min<std::uint64_t>(
            index->size,
            (k + 1 < index->mode_offset.size() ? index->mode_offset[k + 1] : index->size) +
                after_mode);
        if (from > to) return;
        std::vector<float> xyz;
        std::unique_ptr<char[]> bytes;
        try {
            xyz.resize(3 * static_cast<std::size_t>(nodes));
            // Not cleared first: every byte a piece reads is read from the file.
            bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(to - from));
        } catch (const std::bad_alloc&) {
            return;  // reading ahead is an optimisation only
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        const auto n = static_cast<std::size_t>(nodes);
        const ShapeTarget target{xyz.data(), xyz.data() + n, xyz.data() + 2 * n};
        const bool read =
            read_mode_pieces(index->mode_marks[k], static_cast<std::size_t>(from), to, target,
                             nodes, six_numbers, [&](std::uint64_t at, std::uint64_t piece_end) {
                                 return read_file_piece(fd, from, at, piece_end, bytes.get());
                             });
        ::close(fd);
        if (read) keep_mode(index, q, nodes, std::move(xyz));
    });
}

// Every slot all zero again.
void clear_shape_slots(AnimationModel& model) {
    const std::size_t all = static_cast<std::size_t>(shape_slot_count) *
                            static_cast<std::size_t>(model.allocated_node_count);
    for (float* a : {model.shape_x.get(), model.shape_y.get(), model.shape_z.get()})
        std::fill(a, a + all, 0.0f);
}

// Slot of mode q when slot 0 holds mode c of m modes; -1 for a mode not kept.
int slot_of_mode(int q, int c, int m) {
    const int slot = ((q - c) % m + m) % m;
    return slot < shape_slot_count ? slot : -1;
}

struct ModesHeld {
    int modes;        // 0: the file is refused
    int whole_modes;  // of those, the modes whose parameters and records are all there
};

// How many modes a mode-shape file holds the data of, when its header
// announces `announced` modes of numbers_per_mode shape numbers each and
// `numbers` numbers follow the header. A file that ends on the last number of
// fewer modes laid out as a file of that many (their frequencies, their
// damping ratios, their records) holds those: its header overstates the
// count. Any other short file is read as its header says as far as it goes.
// Text among the header's parameters leaves nothing to read.
ModesHeld modes_held(int announced, long long numbers_per_mode, long long numbers,
                     bool text_in_parameters) {
    if (text_in_parameters) return {0, 0};
    const long long per_mode = 2 + numbers_per_mode;
    if (numbers >= announced * per_mode) return {announced, announced};
    if (numbers > 0 && numbers % per_mode == 0) {
        const auto held = static_cast<int>(numbers / per_mode);
        return {held, held};
    }
    const long long records = std::max(0LL, numbers - 2LL * announced);
    return {announced, static_cast<int>(records / numbers_per_mode)};
}

// Refuses a file whose header does not fit the model: a message, and the
// view falls back to the structure with node numbers as for a missing file.
void refuse(AnimationModel& model, const ReaderContext& context, const std::string& text) {
    report(context.sink, text);
    model.view_mode = view_node_numbers;
}

// The end of the bytes mode q's reading needs: the end of its last number
// for a complete mode; for the mode the records stop in, a little past the
// place they stop, so that the text there is refused as in the whole file.
std::uint64_t mode_bytes_end(const ModeFileIndex& index, int q, std::uint64_t file_size) {
    if (q <= index.complete_modes)
        return static_cast<std::size_t>(q) < index.mode_offset.size()
                   ? index.mode_offset[static_cast<std::size_t>(q)]
                   : index.complete_end;
    constexpr std::uint64_t past_stop = 4096;
    return std::min<std::uint64_t>(file_size, index.scan_stop + past_stop);
}

// Mode q of an indexed file into its slot: from the kept modes, else its
// bytes read and converted in pieces on several threads (and kept), else (a
// piece stopped early) read in one run from its start by read_kept, which
// stops where the sequential read does. False when the reading stops.
template <class ReadKept>
bool read_indexed_mode(AnimationModel& model, ModeFileBytes& file,
                       const std::shared_ptr<const ModeFileIndex>& index, int q, int slot,
                       bool six_numbers, const ReadKept& read_kept) {
    const ModeFileIndex& layout = *index;
    const std::size_t start = layout.mode_offset[static_cast<std::size_t>(q - 1)];
    const bool complete = q <= layout.complete_modes;
    const int n = model.node_count;
    const ShapeTarget t = slot_target(model, slot);
    if (complete && copy_kept_mode(index, q, n, t.x, t.y, t.z)) return true;
    const std::span<const char> bytes =
        file.read_range(start, mode_bytes_end(layout, q, file.size()));
    if (complete &&
        read_marked_mode(bytes, start, layout.mode_marks[static_cast<std::size_t>(q - 1)], start, t,
                         n, six_numbers)) {
        keep_mode(index, q, n, t.x, t.y, t.z);
        return true;
    }
    NumberScanner from(bytes.data(), bytes.data() + bytes.size());
    if (!read_kept(from, slot, start, bytes.data())) return false;
    if (complete && !file.cut_short()) keep_mode(index, q, n, t.x, t.y, t.z);
    return true;
}

// The file offset where scanner `in` over the file's head stands.
std::uint64_t records_offset(const ModeFileBytes& file, const NumberScanner& in) {
    return static_cast<std::uint64_t>(in.position() - file.head_begin());
}

// The modes a mode-shape file holds the data of, their frequencies and
// damping ratios, and the index of their records.
struct ModeFileLayout {
    int modes = 0;  // 0: the file was refused (and the user told)
    std::array<double, std::size_t{2} * max_modes> parameters{};
    int parameters_read = 0;  // those beyond it keep the model's values
    std::shared_ptr<const ModeFileIndex> index;
    // What the file lacks, told once its records are read (a refusal of
    // them says enough on its own).
    std::string shortfall;
};

// Reads the parameters after a header announcing `modes` modes and finds
// how many modes the file holds; `in` is left where their records start.
ModeFileLayout find_mode_layout(AnimationModel& model, const ModeFileBytes& file,
                                const std::string& path, const ReaderContext& context,
                                NumberScanner& in, int modes, long long numbers_per_mode) {
    // The frequencies and damping ratios the header announces, then how many
    // numbers follow them: together they tell how many modes the file really
    // holds the data of.
    const char* const header_end = in.position();
    ModeFileLayout layout;
    int& parameters_read = layout.parameters_read;
    while (parameters_read < 2 * modes && in.read_double(layout.parameters[parameters_read]))
        ++parameters_read;
    // Text among them (not the file's end) leaves nothing to read.
    const bool text_in_parameters = parameters_read < 2 * modes && in.position() != file.head_end();
    std::shared_ptr<const ModeFileIndex>& index = layout.index;
    long long numbers_after_header = parameters_read;
    if (parameters_read == 2 * modes) {
        if (mode_file_indexes_used())
            index = mode_file_index(path, file.file(), records_offset(file, in), modes,
                                    numbers_per_mode);
        numbers_after_header +=
            index ? index->record_numbers : count_record_numbers(in.position(), file.head_end());
    }
    const ModesHeld held =
        modes_held(modes, numbers_per_mode, numbers_after_header, text_in_parameters);
    if (held.modes == 0) {
        refuse(model, context,
               mode_parameter_unreadable_text(context.english_ui, path,
                                              line_at(file.head_begin(), in.position())));
        return layout;
    }
    if (held.modes < modes) {
        layout.shortfall = modes_beyond_file_text(context.english_ui, path, modes, held.modes);
        // The records follow the parameters of the modes the file holds.
        NumberScanner records(header_end, file.head_end());
        for (int k = 0; k < 2 * held.modes; ++k) records.skip_float();
        in = records;
        index = mode_file_indexes_used()
                    ? mode_file_index(path, file.file(), records_offset(file, in), held.modes,
                                      numbers_per_mode)
                    : nullptr;
    }
    if (parameters_read < 2 * held.modes)
        layout.shortfall = mode_parameters_cut_text(context.english_ui, path, modes);
    else if (held.whole_modes < held.modes)
        layout.shortfall = mode_records_cut_text(context.english_ui, path, held.whole_modes + 1);
    layout.modes = held.modes;
    return layout;
}

// The modes slots 0..3 show when slot 0 shows mode c of m (m >= 4).
std::array<int, shape_slot_count> modes_of_slots(int c, int m);

// The slots of a load of an indexed file of `modes` modes: when they show
// four whole modes, those last_load left finished are moved into their new
// slots; the others are read straight from their starts, and a mode the
// sequential read would have passed over stops the reading where that read
// would have stopped. Returns the plan of the slots (no plan for fewer
// modes or modes cut).
template <class ReadKept>
SlotPlan read_indexed_slots(AnimationModel& model, ModeFileBytes& file,
                            const std::shared_ptr<const ModeFileIndex>& index, int modes,
                            bool six_numbers, const FinishedSlots* last_load,
                            const ReadKept& read_kept) {
    // A mode read ahead after the last load is kept before this one looks.
    finish_reading_ahead();
    const int c = model.current_mode;
    const int last = std::min(c + 3, modes);  // modes after it are never read
    SlotPlan plan;
    const std::array<int, shape_slot_count> shown = modes_of_slots(c, modes);
    if (modes >= shape_slot_count && std::ranges::all_of(shown, [&](int q) {
            return q <= index->complete_modes && index->has_start_of(q);
        }))
        plan = move_finished_slots(model, last_load, index, shown);
    for (int q = 1; q <= last; ++q) {
        const int slot = slot_of_mode(q, c, modes);
        if (slot < 0) {
            if (q > index->complete_modes) break;
            continue;
        }
        if (plan.index && plan.moved(slot)) continue;
        if (!index->has_start_of(q) ||
            !read_indexed_mode(model, file, index, q, slot, six_numbers, read_kept)) {
            plan.whole = false;
            break;
        }
    }
    // A file cut while it was read leaves nothing for the next load.
    if (file.cut_short()) plan.whole = false;
    return plan;
}

// The modes slots 0..3 show when slot 0 shows mode c of m (m >= 4).
std::array<int, shape_slot_count> modes_of_slots(int c, int m) {
    std::array<int, shape_slot_count> modes{};
    for (int s = 0; s < shape_slot_count; ++s)
        modes[static_cast<std::size_t>(s)] = (c - 1 + s) % m + 1;
    return modes;
}

// What a load of an indexed file hands on to the end of the load: the plan
// of its slots, and the mode to read ahead once they are read.
struct IndexedLoad {
    SlotPlan plan;
    std::shared_ptr<const ModeFileIndex> index;
    int read_ahead_mode = 0;  // 0: none
    int nodes = 0;
    bool six_numbers = false;
};

// Reads the header, parameters and the kept shapes; false when refused.
// Without an index the whole file is read into memory and scanned from its
// start; with one, the head and then each kept mode's bytes (or, for a mode
// last_load left finished, its slot moved).
bool read_mode_file(AnimationModel& model, ModeFileBytes& file, const std::string& path,
                    const ReaderContext& context, const FinishedSlots* last_load,
                    IndexedLoad& indexed) {
    file.read_head(!mode_file_indexes_used());
    NumberScanner in(file.head_begin(), file.head_end());
    // The header's counts start cleared: a file without them is refused
    // rather than read with the previous model's counts.
    int modes = 0;
    int nodes = 0;
    if (!in.read_int(modes)) {
        refuse(model, context, unreadable_count_text(context.english_ui, path, CountKind::modes));
        return false;
    }
    if (!in.read_int(nodes)) {
        refuse(model, context,
               unreadable_count_text(context.english_ui, path, CountKind::mode_nodes));
        return false;
    }
    if (modes < 1 || modes > max_modes) {
        refuse(model, context,
               count_range_text(context.english_ui, path, CountKind::modes, modes, 1, max_modes));
        return false;
    }
    const bool six_numbers = nodes < 0;
    const long long node_total = six_numbers ? -static_cast<long long>(nodes) : nodes;
    if (node_total < 1 || node_total > model.allocated_node_count) {
        refuse(model, context,
               count_range_text(context.english_ui, path, CountKind::mode_nodes, node_total, 1,
                                model.allocated_node_count));
        return false;
    }
    const long long numbers_per_mode = node_total * (six_numbers ? 6 : 3);

    ModeFileLayout layout =
        find_mode_layout(model, file, path, context, in, modes, numbers_per_mode);
    if (layout.modes == 0) return false;
    modes = layout.modes;
    const std::shared_ptr<const ModeFileIndex> index = layout.index;

    model.mode_count = modes;
    clear_complex_shapes(model);  // the six-number records stay real shapes
    model.current_mode = std::clamp(model.current_mode, 1, modes);
    model.node_count = static_cast<int>(node_total);
    // Parameters the file does not hold keep their values, as the records do.
    for (int k = 0; k < modes && k < layout.parameters_read; ++k)
        model.mode_frequency[k] = layout.parameters[k];
    for (int k = 0; k < modes && modes + k < layout.parameters_read; ++k)
        model.mode_damping[k] = layout.parameters[modes + k];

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
            refuse(model, context,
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
    // Said once per file state, not again on every Next Mode.
    if (layout.shortfall.empty()) {
        model.mode_file_notice.clear();
    } else if (layout.shortfall != model.mode_file_notice) {
        report(context.sink, layout.shortfall);
        model.mode_file_notice = layout.shortfall;
    }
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

}  // namespace

namespace {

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

int load_mode_shapes_unguarded(AnimationModel& model, int selected_source,
                               const ReaderContext& context) {
    if (!has_node_arrays(model)) return 1;
    normalise_scene(model);
    if (model.view_mode <= view_node_numbers) return 1;
    if (measured::load_measured_slots(model, context)) return 1;
    if (model.uff_source) {
        uff::load_mode_slots(model, context);
        return 1;
    }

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
        read_ahead(path, indexed.index, indexed.read_ahead_mode, indexed.nodes,
                   indexed.six_numbers);
    return 1;
}

}  // namespace

int load_mode_shapes(AnimationModel& model, int selected_source, const ReaderContext& context) {
    try {
        return load_mode_shapes_unguarded(model, selected_source, context);
    } catch (const std::bad_alloc&) {
        // Memory ran out on the way (the sign pass's part numbers, a message
        // text): no shapes are shown, the structure stays with its node
        // numbers as after a refused file, and the user is told.
        if (has_node_arrays(model)) {
            const std::size_t all = static_cast<std::size_t>(shape_slot_count) *
                                    static_cast<std::size_t>(model.allocated_node_count);
            for (float* a : {model.shape_x.get(), model.shape_y.get(), model.shape_z.get()})
                std::fill(a, a + all, 0.0f);
        }
        model.view_mode = view_node_numbers;
        report_out_of_memory(context.sink, context.english_ui, text::out_of_memory);
        return 1;
    }
}

void repeat_shape_slots(AnimationModel& model, int modes) {
    for (int d = 0; d + modes < shape_slot_count; ++d) copy_shape_slot(model, d, modes + d);
}

void finish_shape_slots(AnimationModel& model) {
    if (model.show_realised_shape == 1)
        for (int s = 0; s < shape_slot_count; ++s) realise_shape_slot(model, s);
    scale_shape_slots(model);
    assign_shape_signs(model);
}

}  // namespace kinor
