// The four shape slots once a reader has filled them: repeated, realised,
// scaled to the shape amplitude, signed.
#include "model/shape_slots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/complex_shapes.h"
#include "model/kinor_assert.h"
#include "model/module_state.h"
#include "model/node_ranges.h"
#include "model/shape_signs.h"

namespace kinor {

namespace {

// The length of the longest displacement of a slot (real and imaginary
// parts together), measured in double: a float's square overflows beyond
// 1.8e19 and loses its precision below 1.1e-19, where it is subnormal (3e-22
// measured 0.2 % short and scaled the slot past the target). A maximum, so
// the same on any number of threads.
double longest_length(const float* const* parts, bool complex, int n) {
    const auto square = [](float v) { return double{v} * double{v}; };
    const float *x = parts[0], *y = parts[1], *z = parts[2];
    const float *ix = parts[3], *iy = parts[4], *iz = parts[5];
    const auto over = [&](int begin, int end, double largest) {
        for (int i = begin; i < end; ++i) {
            double squares = square(x[i]) + square(y[i]) + square(z[i]);
            if (complex) squares += square(ix[i]) + square(iy[i]) + square(iz[i]);
            largest = std::max(largest, squares);
        }
        return largest;
    };
    const double squares =
        reduce_node_ranges(n, 0.0, over, [](double a, double b) { return std::max(a, b); });
    return std::sqrt(squares);
}

}  // namespace

void clear_shape_slots(AnimationModel& model) {
    const std::size_t all = static_cast<std::size_t>(shape_slot_count) *
                            static_cast<std::size_t>(model.allocated_node_count);
    for (float* a : {model.shape_x.get(), model.shape_y.get(), model.shape_z.get()})
        std::fill(a, a + all, 0.0f);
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

SlotScaling scale_shape_slot(AnimationModel& model, int s) {
    KINOR_ASSERT(s >= 0 && s < shape_slot_count);
    const std::size_t n = static_cast<std::size_t>(model.node_count);
    float* x = model.shape_x.get() + s * n;
    float* y = model.shape_y.get() + s * n;
    float* z = model.shape_z.get() + s * n;
    const bool complex = slot_is_complex(model, s);
    float* ix = complex ? model.shape_imag_x.get() + s * n : nullptr;
    float* iy = complex ? model.shape_imag_y.get() + s * n : nullptr;
    float* iz = complex ? model.shape_imag_z.get() + s * n : nullptr;
    float* const parts[6] = {x, y, z, ix, iy, iz};
    const int part_count = complex ? 6 : 3;
    const double largest = longest_length(parts, complex, static_cast<int>(n));
    if (largest == 0.0) {
        const SlotScaling scaling{0.0f, false, 0.0f};
        apply_slot_scaling(model, scaling);
        return scaling;
    }
    // The factor stays in double: for a slot of subnormal values it passes
    // the float range, and rounding it to float would move the largest
    // displacement off the target.
    const double factor = target_shape_amplitude / largest;
    const SlotScaling scaling{static_cast<float>(std::min<double>(largest, FLT_MAX)), true,
                              static_cast<float>(std::min<double>(factor, FLT_MAX))};
    apply_slot_scaling(model, scaling);
    for_node_ranges(static_cast<int>(n), [&](int begin, int end) {
        for (int k = 0; k < part_count; ++k)
            for (int i = begin; i < end; ++i)
                parts[k][i] = static_cast<float>(parts[k][i] * factor);
    });
    return scaling;
}

void apply_slot_scaling(AnimationModel& model, const SlotScaling& scaling) {
    model.slot_max_amplitude = scaling.amplitude;
    if (scaling.sets_scale) module_state().scales.shape_scale = scaling.scale;
}

void scale_shape_slots(AnimationModel& model) {
    for (int s = 0; s < shape_slot_count; ++s) scale_shape_slot(model, s);
}

}  // namespace kinor
