#include "model/complex_shapes.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/kinor_assert.h"

namespace kinor {

namespace {

using std::numbers::pi;
// Below two pieces' worth of nodes a loop runs on one thread.
constexpr int nodes_per_piece = 16384;

bool valid_slot(int slot) { return slot >= 0 && slot < shape_slot_count; }

std::size_t slot_begin(const AnimationModel& model, int slot) {
    return static_cast<std::size_t>(slot) * static_cast<std::size_t>(model.node_count);
}

// Nodes of one slot that fit the allocated arrays.
int slot_nodes(const AnimationModel& model) {
    return std::clamp(model.node_count, 0, model.allocated_node_count);
}

// Sums of the 2 x 2 moment matrix of the components seen as points in the
// complex plane: xx = sum Re^2, yy = sum Im^2, xy = sum Re Im.
struct Moments {
    double xx = 0.0, yy = 0.0, xy = 0.0;
};

}  // namespace

void clear_complex_shapes(AnimationModel& model) {
    model.slot_complex.fill(0);
    model.mode_complex.fill(0);
    model.mode_phase_collinearity.fill(1.0);
    model.mode_phase_deviation.fill(0.0);
}

int begin_complex_slot(AnimationModel& model, int slot) {
    KINOR_ASSERT(valid_slot(slot));
    if (slot_nodes(model) <= 0) return 0;
    if (!allocate_imaginary_arrays(model)) return 0;
    const std::size_t begin = slot_begin(model, slot);
    const std::size_t n = static_cast<std::size_t>(slot_nodes(model));
    for (float* a : {model.shape_imag_x.get(), model.shape_imag_y.get(), model.shape_imag_z.get()})
        std::fill(a + begin, a + begin + n, 0.0f);
    model.slot_complex[static_cast<std::size_t>(slot)] = 1;
    return 1;
}

bool slot_is_complex(const AnimationModel& model, int slot) {
    KINOR_ASSERT(valid_slot(slot));
    return model.slot_complex[static_cast<std::size_t>(slot)] == 1 && model.shape_imag_x &&
           model.shape_imag_y && model.shape_imag_z &&
           model.imaginary_node_count == model.allocated_node_count;
}

void copy_shape_slot(AnimationModel& model, int from, int to) {
    KINOR_ASSERT(valid_slot(from) && valid_slot(to));
    if (from == to) return;
    const std::size_t n = static_cast<std::size_t>(slot_nodes(model));
    const std::size_t a = slot_begin(model, from), b = slot_begin(model, to);
    for (float* s : {model.shape_x.get(), model.shape_y.get(), model.shape_z.get()})
        std::copy(s + a, s + a + n, s + b);
    const bool complex = slot_is_complex(model, from);
    model.slot_complex[static_cast<std::size_t>(to)] = complex ? 1 : 0;
    if (!complex) return;
    for (float* s : {model.shape_imag_x.get(), model.shape_imag_y.get(), model.shape_imag_z.get()})
        std::copy(s + a, s + a + n, s + b);
}

PhaseQuality phase_quality(const float* re_x, const float* re_y, const float* re_z,
                           const float* im_x, const float* im_y, const float* im_z, int nodes) {
    const float* re[3] = {re_x, re_y, re_z};
    const float* im[3] = {im_x, im_y, im_z};
    Moments m;
    for (int d = 0; d < 3; ++d) {
        if (!re[d]) continue;
        for (int i = 0; i < nodes; ++i) {
            const double r = re[d][i], j = im[d] ? im[d][i] : 0.0;
            m.xx += r * r;
            m.yy += j * j;
            m.xy += r * j;
        }
    }
    PhaseQuality q;
    const double total = m.xx + m.yy;
    if (!(total > 0.0) || !std::isfinite(total)) return q;  // a zero shape counts as real
    // The eigenvalues l1 >= l2 of the moment matrix give
    // MPC = ((l1 - l2) / (l1 + l2))^2 = ((xx - yy)^2 + 4 xy^2) / (xx + yy)^2.
    const double spread = (m.xx - m.yy) * (m.xx - m.yy) + 4.0 * m.xy * m.xy;
    q.collinearity = std::clamp(spread / (total * total), 0.0, 1.0);

    // Best-fit line through the origin: the principal axis at angle psi.
    // Each component deviates from it by an angle in 0..90 degrees; the mean
    // is weighted by the component's magnitude.
    const double psi = 0.5 * std::atan2(2.0 * m.xy, m.xx - m.yy);
    const double cp = std::cos(psi), sp = std::sin(psi);
    double weighted = 0.0, weights = 0.0;
    for (int d = 0; d < 3; ++d) {
        if (!re[d]) continue;
        for (int i = 0; i < nodes; ++i) {
            const double r = re[d][i], j = im[d] ? im[d][i] : 0.0;
            const double magnitude = std::hypot(r, j);
            if (magnitude == 0.0) continue;
            const double along = std::fabs(r * cp + j * sp);  // |Re(phi e^{-i psi})|
            weighted += magnitude * std::acos(std::min(1.0, along / magnitude));
            weights += magnitude;
        }
    }
    q.deviation_degrees = weights > 0.0 ? weighted / weights * 180.0 / pi : 0.0;
    return q;
}

PhaseQuality phase_quality_of_slot(const AnimationModel& model, int slot) {
    KINOR_ASSERT(valid_slot(slot));
    if (!model.shape_x || !model.shape_y || !model.shape_z) return {};
    const std::size_t b = slot_begin(model, slot);
    const int n = slot_nodes(model);
    if (!slot_is_complex(model, slot))
        return phase_quality(model.shape_x.get() + b, model.shape_y.get() + b,
                             model.shape_z.get() + b, nullptr, nullptr, nullptr, n);
    return phase_quality(model.shape_x.get() + b, model.shape_y.get() + b, model.shape_z.get() + b,
                         model.shape_imag_x.get() + b, model.shape_imag_y.get() + b,
                         model.shape_imag_z.get() + b, n);
}

void set_mode_phase_quality(AnimationModel& model, int mode, const PhaseQuality& quality) {
    KINOR_ASSERT(mode >= 1 && mode <= max_modes);
    model.mode_phase_collinearity[static_cast<std::size_t>(mode - 1)] = quality.collinearity;
    model.mode_phase_deviation[static_cast<std::size_t>(mode - 1)] = quality.deviation_degrees;
}

void realise_shape_slot(AnimationModel& model, int slot) {
    if (!slot_is_complex(model, slot)) return;
    const std::size_t b = slot_begin(model, slot);
    const std::size_t n = static_cast<std::size_t>(slot_nodes(model));
    float* re[3] = {model.shape_x.get() + b, model.shape_y.get() + b, model.shape_z.get() + b};
    float* im[3] = {model.shape_imag_x.get() + b, model.shape_imag_y.get() + b,
                    model.shape_imag_z.get() + b};
    // The largest component sets the turn; the first of equal ones wins.
    double largest = -1.0, turn_c = 1.0, turn_s = 0.0;
    for (int d = 0; d < 3; ++d)
        for (std::size_t i = 0; i < n; ++i) {
            const double magnitude = std::hypot(double(re[d][i]), double(im[d][i]));
            if (magnitude > largest) {
                largest = magnitude;
                turn_c = magnitude > 0.0 ? re[d][i] / magnitude : 1.0;
                turn_s = magnitude > 0.0 ? -im[d][i] / magnitude : 0.0;
            }
        }
    for (int d = 0; d < 3; ++d)
        for (std::size_t i = 0; i < n; ++i) {
            const double r = re[d][i], j = im[d][i];
            const double turned_real = r * turn_c - j * turn_s;  // Re(phi e^{-i arg phi_max})
            const double magnitude = std::hypot(r, j);
            re[d][i] = static_cast<float>(turned_real < 0.0 ? -magnitude : magnitude);
            im[d][i] = 0.0f;
        }
    model.slot_complex[static_cast<std::size_t>(slot)] = 0;
}

void complex_displacement(const AnimationModel& model, int slot_offset, double c, double s,
                          float* out_x, float* out_y, float* out_z) {
    const int n = slot_nodes(model);
    if (n <= 0 || !model.shape_x || slot_offset < 0 ||
        static_cast<long long>(slot_offset) + n >
            static_cast<long long>(shape_slot_count) * model.allocated_node_count)
        return;
    const int slot = model.node_count > 0 ? slot_offset / model.node_count : 0;
    const float* re[3] = {model.shape_x.get() + slot_offset, model.shape_y.get() + slot_offset,
                          model.shape_z.get() + slot_offset};
    float* out[3] = {out_x, out_y, out_z};
    const bool complex = slot_is_complex(model, slot);
    const float* im[3] = {complex ? model.shape_imag_x.get() + slot_offset : nullptr,
                          complex ? model.shape_imag_y.get() + slot_offset : nullptr,
                          complex ? model.shape_imag_z.get() + slot_offset : nullptr};
    // Every node's value is its own, so large slots are worked on all cores.
    const auto over = [&](int begin, int end) {
        for (int d = 0; d < 3; ++d) {
            if (!complex) {
                for (int i = begin; i < end; ++i) out[d][i] = static_cast<float>(re[d][i] * c);
                continue;
            }
            for (int i = begin; i < end; ++i)
                out[d][i] = static_cast<float>(re[d][i] * c - im[d][i] * s);
        }
    };
    if (n < 2 * nodes_per_piece) {
        over(0, n);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<int>(0, n, nodes_per_piece),
                      [&](const tbb::blocked_range<int>& r) { over(r.begin(), r.end()); });
}

}  // namespace kinor
