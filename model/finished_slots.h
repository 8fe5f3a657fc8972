// What each shape slot holds once a mode load of an indexed file has scaled
// and signed it. The next load of the same file (Next Mode, Previous Mode)
// moves the modes it shows again into their new slots, with their scaling
// and signs, instead of converting, scaling and signing them anew; only the
// modes new to the view are finished in full. A record holds while the file
// is unchanged (its index), and the model's parts and the coordinate files
// of its curved parts are those it was made with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/mode_file_index.h"
#include "model/shape_signs.h"
#include "model/shape_slots.h"

namespace kinor {

// What the scaling and the signs of a slot depend on besides its mode.
struct SlotInputs {
    std::string base_path;
    int node_count = 0;
    int allocated_node_count = 0;
    int part_count = 0;
    int show_realised_shape = 0;
    std::array<int, max_parts> part_coord_type{};
    std::array<int, max_parts> part_node_count{};
    std::array<std::array<std::array<float, max_parts>, 3>, 3> part_matrix{};
    // The coordinate files the sign pass reads (curved parts only).
    struct FileStamp {
        bool found = false;
        std::uint64_t size = 0, device = 0, inode = 0;
        std::int64_t mtime_seconds = 0, mtime_nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::vector<FileStamp> curved_part_files;
    bool operator==(const SlotInputs&) const = default;
};

// The inputs of the model as it is now (the curved parts' files looked at).
SlotInputs slot_inputs_of(const AnimationModel& model);

struct FinishedSlot {
    int mode = 0;  // 1-based; 0 when the slot holds nothing to move
    SlotScaling scaling;
    SlotSigns signs;
};

struct FinishedSlots {
    std::shared_ptr<const ModeFileIndex> index;  // the file's state the modes came from
    SlotInputs inputs;
    std::array<FinishedSlot, shape_slot_count> slots{};
};

// A load of four modes of an indexed file: slot s shows mode modes[s]; from[s]
// is the slot of the last load it was moved from (-1: read from the file).
struct SlotPlan {
    std::shared_ptr<const ModeFileIndex> index;  // null: no plan
    SlotInputs inputs;
    std::array<int, shape_slot_count> modes{};
    std::array<int, shape_slot_count> from{-1, -1, -1, -1};
    bool whole = true;  // false when a slot not moved was not read whole

    bool moved(int s) const { return from[static_cast<std::size_t>(s)] >= 0; }
};

// Plans a load of `modes` (four distinct complete modes of index) and moves
// every mode the last load left finished, for this index and these inputs,
// into its new slot (shape, signs; a move that would overwrite a slot still
// to be moved is left out, and its mode read again).
SlotPlan move_finished_slots(AnimationModel& model, const FinishedSlots* last,
                             std::shared_ptr<const ModeFileIndex> index,
                             const std::array<int, shape_slot_count>& modes);

// Finishes a planned load once the slots not moved are read: scales and
// signs those, and leaves in the model what the moved ones left, in slot
// order, so the model ends as if every slot had been finished anew. Returns
// the record for the next load (null when a slot was not read whole).
std::shared_ptr<const FinishedSlots> finish_planned_slots(AnimationModel& model,
                                                          const SlotPlan& plan,
                                                          const FinishedSlots* last);

}  // namespace kinor
