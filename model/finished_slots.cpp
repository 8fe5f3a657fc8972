#include "model/finished_slots.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/complex_shapes.h"
#include "model/model_files.h"
#include "model/node_ranges.h"

namespace kinor {

namespace {

SlotInputs::FileStamp stamp_of(const std::string& path) {
    SlotInputs::FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return stamp;
    stamp.found = true;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.mtime_seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.mtime_nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

// Copies slot `from`'s shape and signs into slot `to` (n nodes each).
void move_slot(AnimationModel& model, int from, int to) {
    const std::size_t n = static_cast<std::size_t>(model.node_count);
    const std::size_t a = static_cast<std::size_t>(from) * n;
    const std::size_t b = static_cast<std::size_t>(to) * n;
    float* const arrays[] = {model.shape_x.get(), model.shape_y.get(), model.shape_z.get(),
                             model.shape_sign.get()};
    copy_node_arrays<float, 4>(model.node_count,
                               {arrays[0] + a, arrays[1] + a, arrays[2] + a, arrays[3] + a},
                               {arrays[0] + b, arrays[1] + b, arrays[2] + b, arrays[3] + b});
}

}  // namespace

SlotInputs slot_inputs_of(const AnimationModel& model) {
    SlotInputs inputs;
    inputs.base_path = model.base_path;
    inputs.node_count = model.node_count;
    inputs.allocated_node_count = model.allocated_node_count;
    inputs.part_count = model.part_count;
    inputs.show_realised_shape = model.show_realised_shape;
    inputs.part_coord_type = model.part_coord_type;
    inputs.part_node_count = model.part_node_count;
    inputs.part_matrix = model.part_matrix;
    for (int p = 0; p < model.part_count && p < max_parts; ++p) {
        const int type = model.part_coord_type[static_cast<std::size_t>(p)];
        if (type == coord_cylindrical || type == coord_spherical)
            inputs.curved_part_files.push_back(
                stamp_of(part_coordinate_path(model.base_path, p + 1)));
    }
    return inputs;
}

SlotPlan move_finished_slots(AnimationModel& model, const FinishedSlots* last,
                             std::shared_ptr<const ModeFileIndex> index,
                             const std::array<int, shape_slot_count>& modes) {
    SlotPlan plan;
    plan.index = std::move(index);
    plan.inputs = slot_inputs_of(model);
    plan.modes = modes;
    if (last == nullptr || !plan.index || last->index != plan.index ||
        !(last->inputs == plan.inputs))
        return plan;
    for (int s = 0; s < shape_slot_count; ++s)
        for (int j = 0; j < shape_slot_count; ++j)
            if (last->slots[static_cast<std::size_t>(j)].mode == modes[static_cast<std::size_t>(s)])
                plan.from[static_cast<std::size_t>(s)] = j;
    // Each move copies a slot whose old content no move still to come needs;
    // a ring of moves (four modes turned round) loses one of them.
    std::array<bool, shape_slot_count> pending{};
    for (int s = 0; s < shape_slot_count; ++s) pending[static_cast<std::size_t>(s)] = plan.moved(s);
    for (;;) {
        int next = -1;
        bool any = false;
        for (int s = 0; s < shape_slot_count && next < 0; ++s) {
            if (!pending[static_cast<std::size_t>(s)]) continue;
            any = true;
            bool needed = false;
            for (int t = 0; t < shape_slot_count; ++t)
                needed = needed || (t != s && pending[static_cast<std::size_t>(t)] &&
                                    plan.from[static_cast<std::size_t>(t)] == s);
            if (!needed) next = s;
        }
        if (!any) break;
        if (next < 0) {  // only a ring is left: its first slot is read again
            for (int s = 0; s < shape_slot_count && next < 0; ++s)
                if (pending[static_cast<std::size_t>(s)]) next = s;
            pending[static_cast<std::size_t>(next)] = false;
            plan.from[static_cast<std::size_t>(next)] = -1;
            continue;
        }
        const int from = plan.from[static_cast<std::size_t>(next)];
        if (from != next) move_slot(model, from, next);
        pending[static_cast<std::size_t>(next)] = false;
    }
    return plan;
}

std::shared_ptr<const FinishedSlots> finish_planned_slots(AnimationModel& model,
                                                          const SlotPlan& plan,
                                                          const FinishedSlots* last) {
    auto record = std::make_shared<FinishedSlots>();
    record->index = plan.index;
    record->inputs = plan.inputs;
    // The scaling first, then the signs, as finish_shape_slots does.
    for (int s = 0; s < shape_slot_count; ++s) {
        FinishedSlot& slot = record->slots[static_cast<std::size_t>(s)];
        slot.mode = plan.modes[static_cast<std::size_t>(s)];
        if (plan.moved(s)) {
            slot = last->slots[static_cast<std::size_t>(plan.from[static_cast<std::size_t>(s)])];
            apply_slot_scaling(model, slot.scaling);
            continue;
        }
        if (model.show_realised_shape == 1) realise_shape_slot(model, s);
        slot.scaling = scale_shape_slot(model, s);
    }
    PartNumbers numbers;
    int direction = 1;  // carried from slot to slot
    for (int s = 0; s < shape_slot_count; ++s) {
        FinishedSlot& slot = record->slots[static_cast<std::size_t>(s)];
        // A moved slot's signs stand unless they depended on a direction
        // that is now another.
        const bool signs_stand = plan.moved(s) && (!slot.signs.uses_direction_in ||
                                                   slot.signs.direction_in == direction);
        if (!signs_stand) slot.signs = assign_slot_signs(model, s, direction, numbers);
        direction = slot.signs.direction_out;
    }
    if (!plan.whole) return nullptr;
    return record;
}

}  // namespace kinor
