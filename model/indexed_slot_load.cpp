#include "model/indexed_slot_load.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "model/mode_record_cache.h"
#include "model/mode_records.h"

namespace kinor {

namespace {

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
bool read_indexed_mode(AnimationModel& model, ModeFileBytes& file,
                       const std::shared_ptr<const ModeFileIndex>& index, int q, int slot,
                       bool six_numbers, const KeptModeReader& read_kept) {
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

// The modes slots 0..3 show when slot 0 shows mode c of m (m >= 4).
std::array<int, shape_slot_count> modes_of_slots(int c, int m) {
    std::array<int, shape_slot_count> modes{};
    for (int s = 0; s < shape_slot_count; ++s)
        modes[static_cast<std::size_t>(s)] = (c - 1 + s) % m + 1;
    return modes;
}

}  // namespace

// The slots of a load of an indexed file of `modes` modes: when they show
// four whole modes, those last_load left finished are moved into their new
// slots; the others are read straight from their starts, and a mode the
// sequential read would have passed over stops the reading where that read
// would have stopped. Returns the plan of the slots (no plan for fewer
// modes or modes cut).
SlotPlan read_indexed_slots(AnimationModel& model, ModeFileBytes& file,
                            const std::shared_ptr<const ModeFileIndex>& index, int modes,
                            bool six_numbers, const FinishedSlots* last_load,
                            const KeptModeReader& read_kept) {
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

}  // namespace kinor
