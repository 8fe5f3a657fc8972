#include "model/complex_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "model/mode_shape_loader.h"
#include "model/shape_slots.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using std::numbers::pi;
using Complex = std::complex<double>;

struct ComplexNode {
    Complex x, y, z;
};

// A one-part Cartesian model of the given nodes along x whose slot 0 holds
// the complex shape `nodes`.
struct ComplexModel {
    AnimationModel model;

    explicit ComplexModel(const std::vector<ComplexNode>& nodes) {
        test::reset_module_scales();
        const int n = static_cast<int>(nodes.size());
        model.part_count = 1;
        model.part_coord_type[0] = coord_cartesian;
        model.part_node_count[0] = n;
        for (int k = 0; k < 3; ++k) model.part_matrix[k][k][0] = 1.0f;
        model.node_count = n;
        EXPECT_EQ(allocate_node_arrays(model), 1);
        for (int i = 0; i < n; ++i) model.local_c1[i] = model.node_x[i] = static_cast<float>(i);
        set_slot(0, nodes);
    }
    void set_slot(int slot, const std::vector<ComplexNode>& nodes) {
        EXPECT_EQ(begin_complex_slot(model, slot), 1);
        const std::size_t b = static_cast<std::size_t>(slot) * nodes.size();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            model.shape_x[b + i] = static_cast<float>(nodes[i].x.real());
            model.shape_y[b + i] = static_cast<float>(nodes[i].y.real());
            model.shape_z[b + i] = static_cast<float>(nodes[i].z.real());
            model.shape_imag_x[b + i] = static_cast<float>(nodes[i].x.imag());
            model.shape_imag_y[b + i] = static_cast<float>(nodes[i].y.imag());
            model.shape_imag_z[b + i] = static_cast<float>(nodes[i].z.imag());
        }
    }
    ComplexNode at(int slot, int i) const {
        const std::size_t k = static_cast<std::size_t>(slot * model.node_count + i);
        return {{model.shape_x[k], model.shape_imag_x[k]},
                {model.shape_y[k], model.shape_imag_y[k]},
                {model.shape_z[k], model.shape_imag_z[k]}};
    }
};

// phi_n = e^{i 2 pi n / N} in x: a wave travelling round N nodes.
std::vector<ComplexNode> ring_wave(int count) {
    std::vector<ComplexNode> nodes;
    for (int n = 0; n < count; ++n) nodes.push_back({std::polar(1.0, 2.0 * pi * n / count), 0, 0});
    return nodes;
}

TEST(PhaseQuality, RealShapesAreCollinearWhateverTheirCommonPhase) {
    // A standing wave stays standing when the whole shape is turned by a
    // common phase (as a fitting method may deliver it).
    for (double turn : {0.0, 0.4, pi / 2.0, 2.5}) {
        const Complex w = std::polar(1.0, turn);
        ComplexModel m({{w * 1.0, w * -2.0, 0.0}, {w * 0.5, 0.0, w * 3.0}});
        const PhaseQuality q = phase_quality_of_slot(m.model, 0);
        EXPECT_NEAR(q.collinearity, 1.0, 1e-6) << turn;
        EXPECT_NEAR(q.deviation_degrees, 0.0, 0.05) << turn;
    }
}

TEST(PhaseQuality, TravellingWaveOnARingHasNoCollinearity) {
    ComplexModel m(ring_wave(8));
    const PhaseQuality q = phase_quality_of_slot(m.model, 0);
    EXPECT_NEAR(q.collinearity, 0.0, 1e-6);
    // Phases spread evenly: the mean distance from any line is 45 degrees.
    EXPECT_NEAR(q.deviation_degrees, 45.0, 0.01);
}

TEST(PhaseQuality, TwoNodesMatchTheClosedForm) {
    // phi = (1, e^{i b}): xx = 1 + cos^2 b, yy = sin^2 b, xy = cos b sin b,
    // so MPC = cos^2 b. Both components deviate by b/2 from the line between them.
    for (double b : {0.0, 0.3, pi / 4.0, 1.2, pi / 2.0}) {
        ComplexModel m({{1.0, 0.0, 0.0}, {std::polar(1.0, b), 0.0, 0.0}});
        const PhaseQuality q = phase_quality_of_slot(m.model, 0);
        EXPECT_NEAR(q.collinearity, std::cos(b) * std::cos(b), 1e-6) << b;
        EXPECT_NEAR(q.deviation_degrees, b / 2.0 * 180.0 / pi, 0.01) << b;
    }
}

TEST(PhaseQuality, ZeroAndRealSlots) {
    ComplexModel m({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
    EXPECT_DOUBLE_EQ(phase_quality_of_slot(m.model, 0).collinearity, 1.0);
    // A real slot ignores whatever the imaginary arrays hold.
    m.set_slot(1, ring_wave(2));
    m.model.slot_complex[1] = 0;
    EXPECT_DOUBLE_EQ(phase_quality_of_slot(m.model, 1).collinearity, 1.0);
}

TEST(ComplexSlots, ScalingCountsBothPartsOfTheLargestComponent) {
    // |6 + 8i| = 10 is the largest displacement, though 9 is the largest real part.
    ComplexModel m({{{6.0, 8.0}, 0.0, 0.0}, {{9.0, 0.0}, 0.0, 0.0}});
    scale_shape_slots(m.model);
    EXPECT_NEAR(m.at(0, 0).x.real(), 3.0, 1e-5);
    EXPECT_NEAR(m.at(0, 0).x.imag(), 4.0, 1e-5);
    EXPECT_NEAR(m.at(0, 1).x.real(), 4.5, 1e-5);
    EXPECT_FLOAT_EQ(module_state().scales.shape_scale, 0.5f);
}

TEST(ComplexSlots, RepeatedSlotsCarryTheImaginaryPart) {
    ComplexModel m(ring_wave(3));
    repeat_shape_slots(m.model, 1);
    for (int s = 1; s < shape_slot_count; ++s) {
        EXPECT_TRUE(slot_is_complex(m.model, s)) << s;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.at(s, i).x, m.at(0, i).x) << s << " " << i;
    }
    // A real slot copied over a complex one makes it real.
    m.model.slot_complex[0] = 0;
    repeat_shape_slots(m.model, 1);
    EXPECT_FALSE(slot_is_complex(m.model, 2));
}

TEST(ComplexSlots, RealisedShapeTurnsTheLargestComponentReal) {
    // (1, -2, 0.5) turned by a common phase: the realised shape undoes the
    // turn up to the sign that makes the largest component positive.
    const Complex w = std::polar(1.0, 0.7);
    ComplexModel m({{w * 1.0, w * -2.0, w * 0.5}, {{0.0, 0.0}, w * Complex(0.0, 1.0), 0.0}});
    realise_shape_slot(m.model, 0);
    EXPECT_FALSE(slot_is_complex(m.model, 0));
    const float expected[2][3] = {{-1.0f, 2.0f, -0.5f}, {0.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(m.model.shape_x[i], expected[i][0], 1e-5) << i;
        EXPECT_NEAR(m.model.shape_y[i], expected[i][1], 1e-5) << i;
        EXPECT_NEAR(m.model.shape_z[i], expected[i][2], 1e-5) << i;
    }
}

TEST(ComplexSlots, RealisedShapeOfATravellingComponentKeepsItsMagnitude) {
    // 1 and 0.6 e^{i 100 deg}: the second lies more than 90 degrees from the
    // first, so its realised value is -0.6.
    ComplexModel m({{1.0, 0.0, 0.0}, {std::polar(0.6, 100.0 * pi / 180.0), 0.0, 0.0}});
    realise_shape_slot(m.model, 0);
    EXPECT_NEAR(m.model.shape_x[0], 1.0, 1e-6);
    EXPECT_NEAR(m.model.shape_x[1], -0.6, 1e-6);
}

TEST(ComplexSlots, FinishingRealisesTheSlotsOnlyWhenAsked) {
    const std::vector<ComplexNode> wave = ring_wave(6);
    ComplexModel asked(wave), not_asked(wave);
    asked.model.show_realised_shape = 1;
    finish_shape_slots(asked.model);
    finish_shape_slots(not_asked.model);
    EXPECT_FALSE(slot_is_complex(asked.model, 0));
    EXPECT_TRUE(slot_is_complex(not_asked.model, 0));
    // Node 0 is the largest (the first of equals), so the turn is none:
    // phases 0, 60, ..., 300 degrees realise to the signs of their cosines,
    // all of magnitude 1, then scaled to 5.
    const float expected[6] = {5.0f, 5.0f, -5.0f, -5.0f, -5.0f, 5.0f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(asked.model.shape_x[i], expected[i], 1e-4) << i;
}

TEST(ComplexSlots, ComplexDisplacementIsTheRealPartOfPhiTimesZ) {
    ComplexModel m(std::vector<ComplexNode>{{{1.0, 2.0}, {0.5, -1.0}, {0.0, 3.0}}});
    std::vector<float> x(1), y(1), z(1);
    for (double theta : {0.0, 0.5, 2.0, -1.2}) {
        complex_displacement(m.model, 0, std::cos(theta), std::sin(theta), x.data(), y.data(),
                             z.data());
        const Complex e = std::polar(1.0, theta);
        EXPECT_NEAR(x[0], (Complex(1.0, 2.0) * e).real(), 1e-6) << theta;
        EXPECT_NEAR(y[0], (Complex(0.5, -1.0) * e).real(), 1e-6) << theta;
        EXPECT_NEAR(z[0], (Complex(0.0, 3.0) * e).real(), 1e-6) << theta;
    }
}

// A slot large enough to be worked on several threads: every node, those at
// the pieces' seams too, gets its own Re(phi z), in every slot.
TEST(ComplexSlots, LargeSlotsGiveEveryNodeItsOwnDisplacement) {
    constexpr int count = 70001;
    std::vector<ComplexNode> nodes(count);
    for (int i = 0; i < count; ++i)
        nodes[static_cast<std::size_t>(i)] = {
            {0.001 * i, -1.0}, {std::sin(0.01 * i), 0.5}, {2.0, 0.0002 * (i % 977)}};
    ComplexModel m(nodes);
    m.set_slot(2, nodes);
    std::vector<float> x(count), y(count), z(count);
    const double c = std::cos(0.9), s = std::sin(0.9);
    for (int slot : {0, 2}) {
        complex_displacement(m.model, slot * count, c, s, x.data(), y.data(), z.data());
        for (int i : {0, 1, 16383, 16384, 16385, 32767, 32768, 50000, count - 1}) {
            const ComplexNode phi = m.at(slot, i);
            EXPECT_EQ(x[i], static_cast<float>(phi.x.real() * c - phi.x.imag() * s)) << i;
            EXPECT_EQ(y[i], static_cast<float>(phi.y.real() * c - phi.y.imag() * s)) << i;
            EXPECT_EQ(z[i], static_cast<float>(phi.z.real() * c - phi.z.imag() * s)) << i;
        }
    }
}

TEST(ComplexSlots, WithoutGeometryNothingIsAllocated) {
    AnimationModel model;
    EXPECT_EQ(begin_complex_slot(model, 0), 0);
    EXPECT_FALSE(slot_is_complex(model, 0));
    EXPECT_FALSE(model.shape_imag_x);
}

TEST(ComplexSlots, ReleasingTheGeometryReleasesTheImaginaryPart) {
    ComplexModel m(ring_wave(3));
    release_node_arrays(m.model);
    EXPECT_FALSE(m.model.shape_imag_x);
    EXPECT_FALSE(m.model.motion_x);
    EXPECT_FALSE(slot_is_complex(m.model, 0));
}

TEST(ComplexSlots, AModeFileLeavesEverySlotReal) {
    // A model that showed a complex result reads a native file: its six-number
    // records keep their meaning and the slots become real.
    test::ScratchFolder folder;
    ComplexModel m(ring_wave(2));
    m.model.mode_complex[0] = 1;
    m.model.mode_phase_collinearity[0] = 0.0;
    m.model.base_path = folder.file("m");
    m.model.ortho_half_width = m.model.ortho_half_height = 100.0f;
    m.model.view_mode = view_animation;
    folder.write("m.mdp", "1 -2\n10\n0.01\n1 7 0 8 0 9\n2 7 0 8 0 9\n");
    test::RecordingSink sink;
    load_mode_shapes(m.model, -1, {&sink, true});
    EXPECT_TRUE(sink.texts.empty());
    for (int s = 0; s < shape_slot_count; ++s) EXPECT_FALSE(slot_is_complex(m.model, s)) << s;
    EXPECT_EQ(m.model.mode_complex[0], 0);
    EXPECT_DOUBLE_EQ(m.model.mode_phase_collinearity[0], 1.0);
    EXPECT_NEAR(m.model.shape_x[1], 5.0, 1e-5);
    EXPECT_EQ(m.model.shape_y[1], 0.0f);  // the second number is not y
}

}  // namespace
}  // namespace kinor
