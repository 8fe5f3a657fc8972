#include "model/mode_records.h"

#include <cmath>

#include "model/kinor_assert.h"

namespace kinor {

ShapeTarget slot_target(AnimationModel& model, int slot) {
    KINOR_ASSERT(slot >= 0 && slot < shape_slot_count);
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

// Slot of mode q when slot 0 holds mode c of m modes; -1 for a mode not kept.
int slot_of_mode(int q, int c, int m) {
    const int slot = ((q - c) % m + m) % m;
    return slot < shape_slot_count ? slot : -1;
}

}  // namespace kinor
