#include "engine/complex_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "engine/deform_nodes.h"
#include "model/complex_shapes.h"

namespace kinor {
namespace {

using std::numbers::pi;

struct Output {
    std::vector<float> x, y, z;
    explicit Output(int n) : x(n), y(n), z(n) {}
};

// One part of `type` with n nodes (local coordinates c[i]); slot 0 holds
// re + i im per node, slot 1 the same real part without imaginary part.
struct MotionModel {
    AnimationModel model;
    ModuleScales scales{1.0f, 1.0f};

    MotionModel(int type, const std::vector<std::array<float, 3>>& c,
                const std::vector<std::array<std::complex<float>, 3>>& shape) {
        const int n = static_cast<int>(c.size());
        model.layout = layout_single;
        model.slot_max_amplitude = 1.0f;
        model.part_count = 1;
        model.part_coord_type[0] = type;
        model.part_node_count[0] = n;
        for (int k = 0; k < 3; ++k) model.part_matrix[k][k][0] = 1.0f;
        model.node_count = n;
        EXPECT_EQ(allocate_node_arrays(model), 1);
        EXPECT_EQ(begin_complex_slot(model, 0), 1);
        for (int i = 0; i < n; ++i) {
            model.local_c1[i] = c[i][0];
            model.local_c2[i] = c[i][1];
            model.local_c3[i] = c[i][2];
            float* re[3] = {model.shape_x.get(), model.shape_y.get(), model.shape_z.get()};
            float* im[3] = {model.shape_imag_x.get(), model.shape_imag_y.get(),
                            model.shape_imag_z.get()};
            for (int d = 0; d < 3; ++d) {
                re[d][i] = re[d][n + i] = shape[i][d].real();
                im[d][i] = shape[i][d].imag();
            }
        }
    }
    Output at(SwingFactor z, int slot = 0) {
        Output out(model.node_count);
        deform_nodes_at(model, scales, 0.0, 0.0, z, slot * model.node_count, out.x.data(),
                        out.y.data(), out.z.data());
        return out;
    }
};

using C = std::complex<float>;

TEST(SwingAngle, RunsOnceRoundOverOneSweepAndKeepsTheClocksPhase) {
    AnimationModel model;
    model.view_mode = view_animation;
    model.frames_per_half_swing = 15;
    SwingClock clock;
    // Rising from frame 0 to 30, then falling back: theta from -pi up to pi.
    double previous = -10.0;
    for (int step = 0; step <= 60; ++step) {
        const bool rising = step <= 30;
        model.swing_frame = rising ? step : 60 - step;
        clock.swing_rising = rising ? 1 : 0;
        const double theta = swing_angle(model, clock);
        EXPECT_GT(theta, previous) << step;
        previous = theta;
        const double phase = swing_phase(model);
        const SwingFactor z = swing_factor(model, clock);
        EXPECT_EQ(z.c, phase) << step;  // bit for bit: real modes move as before
        EXPECT_NEAR(std::cos(theta), phase, 1e-12) << step;
        EXPECT_NEAR(z.s, std::sin(theta), 1e-15) << step;
    }
    model.swing_frame = 0;
    clock.swing_rising = 1;
    EXPECT_NEAR(swing_angle(model, clock), -pi, 1e-6);
    clock.swing_rising = 0;
    EXPECT_NEAR(swing_angle(model, clock), pi, 1e-6);
}

TEST(SwingAngle, StaticViewsKeepTheirFixedPhases) {
    struct Case {
        int view_mode;
        SwingFactor z;
    };
    const Case cases[] = {
        {view_trace, {-1.0, 0.0}},         {view_two_direction_shape, {0.0, 1.0}},
        {view_positive_shape, {1.0, 0.0}}, {view_negative_shape, {-1.0, 0.0}},
        {view_structure, rest_factor},     {view_node_numbers, rest_factor},
    };
    for (const Case& c : cases) {
        AnimationModel model;
        model.view_mode = c.view_mode;
        model.swing_frame = 7;
        SwingClock clock;
        const SwingFactor z = swing_factor(model, clock);
        EXPECT_EQ(z, c.z) << c.view_mode;
        EXPECT_EQ(z.c, swing_phase(model)) << c.view_mode;
    }
}

// Where the swing goes for an angle: the frame of the coming swing nearest
// it, the first of two equally near in the order the clock reaches them.
TEST(SwingAngle, GoesToTheFrameOfTheComingSwingNearestTheAngle) {
    struct Case {
        int half_swing, frame, rising;
        double wanted;  // thousandths of a degree
        int to_frame, to_rising;
    };
    const Case cases[] = {
        {15, 3, 1, 0.0, 30, 1},        // the top is reached rising only
        {15, 3, 1, 90000.0, 15, 0},    // falling frame 15
        {15, 3, 1, -90000.0, 15, 1},   // rising frame 15
        {15, 3, 1, 180000.0, 0, 0},    // the bottom is reached falling only
        {15, 3, 1, 44500.0, 23, 0},    // 42 degrees is nearer than 48
        {15, 3, 1, 45000.0, 23, 0},    // 42 and 48 alike: falling frame 23 comes first
        {15, 3, 1, -45000.0, 22, 1},   // -48 and -42 alike: rising frame 22 comes first
        {15, 25, 0, -45000.0, 22, 1},  // the same from a falling start
        {15, 20, 1, 45000.0, 23, 0},   // and from a later rising start
        {15, 3, 1, -162000.0, 3, 1},   // the frame it stands at, a whole swing on
        {2, 1, 1, 90000.0, 2, 0},      // two frames a half swing
        {2, 1, 1, -135000.0, 1, 1},    //   (45 degrees a frame)
    };
    for (const Case& c : cases) {
        AnimationModel model;
        model.view_mode = view_animation;
        model.frames_per_half_swing = c.half_swing;
        model.swing_frame = c.frame;
        SwingClock clock;
        clock.swing_rising = c.rising;
        swing_to_nearest_angle(model, clock, c.wanted);
        EXPECT_EQ(model.swing_frame, c.to_frame) << c.wanted << " from " << c.frame;
        EXPECT_EQ(clock.swing_rising, c.to_rising) << c.wanted << " from " << c.frame;
        const long painted = painted_angle_thousandths(swing_factor(model, clock));
        const double off = std::fabs(static_cast<double>(painted) - c.wanted);
        EXPECT_LE(std::min(off, 360000.0 - off), c.half_swing == 15 ? 3000.0 : 22500.0);
    }
}

// The three part types with a node each and a displacement in every direction.
struct PartCase {
    const char* name;
    int type;
    std::array<float, 3> c;
};
const PartCase part_cases[] = {
    {"cartesian", coord_cartesian, {1.0f, 2.0f, 0.5f}},
    {"cylindrical", coord_cylindrical, {2.0f, 30.0f, 1.0f}},
    {"spherical", coord_spherical, {2.0f, 60.0f, 40.0f}},
};

TEST(ComplexMotion, ARealSlotMovesExactlyAsBefore) {
    for (const PartCase& p : part_cases) {
        MotionModel m(p.type, {p.c}, {{C(0.3f, 0.9f), C(-0.2f, 0.1f), C(0.4f, -0.5f)}});
        for (double phase : {-1.0, -0.37, 0.0, 0.81, 1.0}) {
            Output before(1);
            deform_nodes(m.model, m.scales, 0.0, 0.0, phase, 1, before.x.data(), before.y.data(),
                         before.z.data());
            // Slot 1 is real: whatever Im z says, only the phase moves it.
            const Output now = m.at({phase, 0.6}, 1);
            EXPECT_EQ(now.x[0], before.x[0]) << p.name << " " << phase;
            EXPECT_EQ(now.y[0], before.y[0]) << p.name << " " << phase;
            EXPECT_EQ(now.z[0], before.z[0]) << p.name << " " << phase;
        }
    }
}

TEST(ComplexMotion, RestIsTheRestShapeForEveryPartType) {
    for (const PartCase& p : part_cases) {
        MotionModel m(p.type, {p.c}, {{C(0.3f, 0.9f), C(-0.2f, 0.1f), C(0.4f, -0.5f)}});
        Output rest(1);
        deform_nodes(m.model, m.scales, 0.0, 0.0, 0.0, 0, rest.x.data(), rest.y.data(),
                     rest.z.data());
        const Output now = m.at(rest_factor);
        EXPECT_EQ(now.x[0], rest.x[0]) << p.name;
        EXPECT_EQ(now.z[0], rest.z[0]) << p.name;
    }
}

TEST(ComplexMotion, AnImaginaryShapeLagsItsRealTwinByAQuarterTurn) {
    // phi = i psi moves at theta as psi does at theta + pi/2, for every part type.
    for (const PartCase& p : part_cases) {
        MotionModel imaginary(p.type, {p.c}, {{C(0.0f, 0.3f), C(0.0f, -0.2f), C(0.0f, 0.4f)}});
        MotionModel real(p.type, {p.c}, {{C(0.3f, 0.0f), C(-0.2f, 0.0f), C(0.4f, 0.0f)}});
        for (double theta : {-2.5, -1.0, 0.2, 1.3, 2.9}) {
            const Output a = imaginary.at(swing_factor_at(theta));
            const Output b = real.at(swing_factor_at(theta + pi / 2.0));
            EXPECT_NEAR(a.x[0], b.x[0], 1e-5) << p.name << " " << theta;
            EXPECT_NEAR(a.y[0], b.y[0], 1e-5) << p.name << " " << theta;
            EXPECT_NEAR(a.z[0], b.z[0], 1e-5) << p.name << " " << theta;
        }
    }
    // A Cartesian node of the real twin sits where the real swing puts it.
    MotionModel real(coord_cartesian, {{1.0f, 2.0f, 0.5f}}, {{C(0.3f), C(-0.2f), C(0.4f)}});
    Output before(1);
    deform_nodes(real.model, real.scales, 0.0, 0.0, std::cos(1.3), 1, before.x.data(),
                 before.y.data(), before.z.data());
    EXPECT_NEAR(real.at(swing_factor_at(1.3)).x[0], before.x[0], 1e-6);
}

TEST(ComplexMotion, CartesianNodeFollowsRealPartOfPhiTimesEToTheITheta) {
    const C phi[3] = {C(0.3f, 0.9f), C(-0.2f, 0.1f), C(0.4f, -0.5f)};
    MotionModel m(coord_cartesian, {{1.0f, 2.0f, 0.5f}}, {{phi[0], phi[1], phi[2]}});
    m.scales.scene_scale = 2.0f;
    for (double theta : {-3.0, -1.5, 0.0, 0.7, 2.2}) {
        const Output out = m.at(swing_factor_at(theta));
        const std::complex<double> e = std::polar(1.0, theta);
        // out = g (c + k Re(phi e^{i theta})) with g = 2 and k = 1 / 2.
        EXPECT_NEAR(out.x[0], 2.0 * (1.0 + 0.5 * (std::complex<double>(phi[0]) * e).real()), 1e-5);
        EXPECT_NEAR(out.y[0], 2.0 * (2.0 + 0.5 * (std::complex<double>(phi[1]) * e).real()), 1e-5);
        EXPECT_NEAR(out.z[0], 2.0 * (0.5 + 0.5 * (std::complex<double>(phi[2]) * e).real()), 1e-5);
    }
}

TEST(ComplexMotion, TravellingWaveCarriesItsPeakRoundTheRing) {
    // A ring of N nodes in a cylindrical part, radial shape e^{i 2 pi n / N}:
    // the node furthest out moves one node back each 1/N of a period.
    constexpr int count = 12;
    std::vector<std::array<float, 3>> c;
    std::vector<std::array<C, 3>> shape;
    for (int n = 0; n < count; ++n) {
        const double a = 2.0 * pi * n / count;
        const std::complex<double> w = std::polar(0.2, a);
        c.push_back({10.0f, static_cast<float>(n * 360.0 / count), 0.0f});
        // Radial direction (cos a, sin a) in x and y.
        shape.push_back({C(static_cast<float>(w.real() * std::cos(a)),
                           static_cast<float>(w.imag() * std::cos(a))),
                         C(static_cast<float>(w.real() * std::sin(a)),
                           static_cast<float>(w.imag() * std::sin(a))),
                         C(0.0f)});
    }
    MotionModel m(coord_cylindrical, c, shape);
    for (int j = 0; j < count; ++j) {
        const Output out = m.at(swing_factor_at(-2.0 * pi * j / count));
        int peak = 0;
        double largest = -1.0;
        for (int n = 0; n < count; ++n) {
            const double r = std::hypot(out.x[n], out.y[n]);
            if (r > largest) {
                largest = r;
                peak = n;
            }
        }
        EXPECT_EQ(peak, j);
        EXPECT_NEAR(largest, 10.2, 1e-4);
    }
}

}  // namespace
}  // namespace kinor
