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
// parts together): a maximum, so the same on any number of threads.
float longest_length(const float* x, const float* y, const float* z, const float* ix,
                     const float* iy, const float* iz, int n) {
    const auto over = [&](int begin, int end, float largest) {
        for (int i = begin; i < end; ++i) {
            float squares = x[i] * x[i] + y[i] * y[i] + z[i] * z[i];
            if (ix != nullptr) squares += ix[i] * ix[i] + iy[i] * iy[i] + iz[i] * iz[i];
            const float length = std::sqrt(squares);
            if (largest < length) largest = length;
        }
        return largest;
    };
    return reduce_node_ranges(n, 0.0f, over, [](float a, float b) { return std::max(a, b); });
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
    const float largest = longest_length(x, y, z, ix, iy, iz, static_cast<int>(n));
    // Squares of values beyond 1e19 overflow a float (which used to scale
    // the whole slot to nothing) and those below 1e-19 underflow to zero:
    // such a slot is measured and scaled in double.
    const auto nonzero = [](float v) { return v != 0.0f; };
    bool wide = !std::isfinite(largest);
    for (int k = 0; k < part_count && largest == 0.0f && !wide; ++k)
        wide = std::any_of(parts[k], parts[k] + n, nonzero);
    SlotScaling scaling;
    if (wide) {
        double widest = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            double squares = 0.0;
            for (int k = 0; k < part_count; ++k) squares += double{parts[k][i]} * parts[k][i];
            widest = std::max(widest, std::sqrt(squares));
        }
        const double factor = target_shape_amplitude / widest;
        scaling = {static_cast<float>(std::min<double>(widest, FLT_MAX)), true,
                   static_cast<float>(std::min<double>(factor, FLT_MAX))};
        apply_slot_scaling(model, scaling);
        for (int k = 0; k < part_count; ++k)
            for (std::size_t i = 0; i < n; ++i)
                parts[k][i] = static_cast<float>(parts[k][i] * factor);
        return scaling;
    }
    if (largest == 0.0f) {
        scaling = {largest, false, 0.0f};
        apply_slot_scaling(model, scaling);
        return scaling;
    }
    const float factor = target_shape_amplitude / largest;
    scaling = {largest, true, factor};
    apply_slot_scaling(model, scaling);
    for_node_ranges(static_cast<int>(n), [&](int begin, int end) {
        for (int k = 0; k < part_count; ++k)
            for (int i = begin; i < end; ++i) parts[k][i] *= factor;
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
