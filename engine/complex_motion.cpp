#include "engine/complex_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/deform_nodes.h"
#include "model/complex_shapes.h"

namespace kinor {

namespace {

using std::numbers::pi;

}  // namespace

SwingFactor swing_factor_at(double theta) {
    // Exact values where the fixed views sit; elsewhere the library's.
    if (theta == 0.0) return {1.0, 0.0};
    if (theta == pi || theta == -pi) return {-1.0, 0.0};
    if (theta == pi / 2.0) return {0.0, 1.0};
    if (theta == -pi / 2.0) return {0.0, -1.0};
    return {std::cos(theta), std::sin(theta)};
}

SwingFactor swing_factor_at_degrees(double degrees) {
    if (!std::isfinite(degrees)) return rest_factor;
    double turn = std::fmod(degrees, 360.0);  // exact
    if (turn < 0.0) turn += 360.0;
    if (turn == 0.0) return {1.0, 0.0};
    if (turn == 90.0) return {0.0, 1.0};
    if (turn == 180.0) return {-1.0, 0.0};
    if (turn == 270.0) return {0.0, -1.0};
    const double theta = turn * pi / 180.0;
    return {std::cos(theta), std::sin(theta)};
}

double swing_angle(const AnimationModel& model, const SwingClock& clock) {
    switch (model.view_mode) {
        case view_positive_shape:
            return 0.0;
        case view_two_direction_shape:
            return pi / 2.0;
        case view_trace:
        case view_negative_shape:
            return pi;
        default:
            break;
    }
    const int frames = model.frames_per_half_swing > 0 ? model.frames_per_half_swing : 1;
    const int frame =
        model.view_mode <= view_node_numbers ? model.frames_per_half_swing : model.swing_frame;
    const double a = (frame - frames) * swing_pi / (2.0 * frames);
    return clock.swing_rising == 1 ? a - pi / 2.0 : pi / 2.0 - a;
}

SwingFactor swing_factor(AnimationModel& model, const SwingClock& clock) {
    const double phase = swing_phase(model);
    if (model.view_mode <= view_node_numbers) return rest_factor;
    switch (model.view_mode) {
        case view_positive_shape:
        case view_two_direction_shape:
        case view_trace:
        case view_negative_shape:
            return swing_factor_at(swing_angle(model, clock));
        default:
            return {phase, std::sin(swing_angle(model, clock))};
    }
}

long painted_angle_thousandths(SwingFactor z) {
    return std::lround(std::atan2(z.s, z.c) * 180000.0 / pi);
}

void swing_to_nearest_angle(AnimationModel& model, SwingClock& clock, double wanted) {
    const int steps = 4 * std::max(model.frames_per_half_swing, 1);
    SwingClock walk = clock;
    int best_frame = model.swing_frame;
    int best_rising = clock.swing_rising;
    double best_distance = std::numeric_limits<double>::infinity();
    for (int k = 0; k < steps; ++k) {
        swing_step(model, walk);
        const auto angle =
            static_cast<double>(painted_angle_thousandths(swing_factor(model, walk)));
        double distance = std::fabs(angle - wanted);
        distance = std::min(distance, 360000.0 - distance);
        if (distance >= best_distance) continue;
        best_distance = distance;
        best_frame = model.swing_frame;
        best_rising = walk.swing_rising;
    }
    model.swing_frame = best_frame;
    clock.swing_rising = best_rising;
}

bool complex_slot_at(const AnimationModel& model, int slot_offset) {
    if (model.node_count <= 0 || slot_offset < 0 || slot_offset % model.node_count != 0)
        return false;
    return slot_is_complex(model, slot_offset / model.node_count);
}

void deform_nodes_at(AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                     double amplitude_exponent, SwingFactor z, int slot_offset, float* out_x,
                     float* out_y, float* out_z) {
    if (z == rest_factor || !complex_slot_at(model, slot_offset)) {
        deform_nodes(model, scales, zoom_exponent, amplitude_exponent, z.c, slot_offset, out_x,
                     out_y, out_z);
        return;
    }
    deform_complex_nodes(model, scales, zoom_exponent, amplitude_exponent, z.c, z.s, slot_offset,
                         out_x, out_y, out_z);
}

void deform_nodes_at(AnimationModel& model, double zoom_exponent, double amplitude_exponent,
                     SwingFactor z, int slot_offset, float* out_x, float* out_y, float* out_z) {
    deform_nodes_at(model, module_state().scales, zoom_exponent, amplitude_exponent, z, slot_offset,
                    out_x, out_y, out_z);
}

}  // namespace kinor
