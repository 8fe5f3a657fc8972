// Operating shapes, the indicator curves and peak picking on functions built
// from known modes: receptances H(w) = sum phi_i phi_ref / (wr^2 - w^2 +
// 2 i zeta wr w) of three modes of a 40-node beam.
#include "model/measured/measured_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace kinor::measured {
namespace {

// Checks the path from measured functions to shapes and peaks against modes whose frequency,
// damping and shape are known. beam_modes() and beam_functions() make the input, plan_ods()
// selects the functions that belong to one reference, and ods_at(), indicator() and the peak
// functions then work from that plan and the same function list. The fixture builds all of this
// anew for each of its tests. The last two tests use a single small function written by hand,
// where the expected numbers can be worked out directly.
constexpr double pi = std::numbers::pi;
constexpr int nodes = 40;
constexpr double line_step = 0.05;  // Hz
constexpr int lines = 1201;         // 0 .. 60 Hz

struct BuiltMode {
    double hz, zeta;
    std::vector<double> shape;  // z of each node
};

// Mode r has r + 1 half waves over the beam, sampled at the middle of forty equal pieces, so no
// node has a zero caused by the beam's ends.
std::vector<BuiltMode> beam_modes() {
    std::vector<BuiltMode> modes = {{10.0, 0.02, {}}, {23.4, 0.015, {}}, {41.1, 0.01, {}}};
    for (std::size_t r = 0; r < modes.size(); ++r)
        for (int i = 0; i < nodes; ++i)
            modes[r].shape.push_back(std::sin((r + 1) * pi * (i + 0.5) / nodes));
    return modes;
}

// The same node appears as index 5 in beam_functions() and in the sign of the resonance test; the
// three must change together.
constexpr int reference_node = 105;  // label of node 5
int label_of(int i) { return 100 + i; }
// The inverse of label_of(), handed to plan_ods() to look up nodes. A label outside 100 .. 139
// gives -1, which is how the plan learns that a node is unknown.
int index_of(int label) { return label >= 100 && label < 100 + nodes ? label - 100 : -1; }

std::complex<double> receptance(const std::vector<BuiltMode>& modes, int i, int j, double hz) {
    const double w = 2 * pi * hz;
    std::complex<double> h = 0;
    for (const BuiltMode& m : modes) {
        const double wr = 2 * pi * m.hz;
        h += m.shape[static_cast<std::size_t>(i)] * m.shape[static_cast<std::size_t>(j)] /
             std::complex<double>(wr * wr - w * w, 2 * m.zeta * wr * w);
    }
    return h;
}

// One FRF per node, z against the reference; node 7's is written as -z
// with its values negated, which is the same measurement.
std::vector<MeasuredFunction> beam_functions(const std::vector<BuiltMode>& modes) {
    std::vector<MeasuredFunction> out;
    for (int i = 0; i < nodes; ++i) {
        MeasuredFunction f;
        f.type = function_frf;
        f.response_node = label_of(i);
        // Direction -3 and the negated values below cancel, so a plan that ignored the sign would
        // turn node 7 against its neighbours and lower the MAC.
        f.response_direction = i == 7 ? -3 : 3;
        f.reference_node = reference_node;
        f.reference_direction = 3;
        f.complex = true;
        f.start = 0.0;
        f.step = line_step;
        f.abscissa_kind = 18;
        f.ordinate_kind = 8;
        f.ordinate_denominator_kind = 13;
        for (int k = 0; k < lines; ++k) {
            const std::complex<double> h =
                receptance(modes, i, 5, k * line_step) * (i == 7 ? -1.0 : 1.0);
            f.re.push_back(static_cast<float>(h.real()));
            f.im.push_back(static_cast<float>(h.imag()));
        }
        out.push_back(std::move(f));
    }
    return out;
}

// ods_at() writes through plain pointers, so each array must already have one entry per node.
struct Shape {
    std::vector<float> rx, ry, rz, ix, iy, iz;
    explicit Shape(int n) : rx(n), ry(n), rz(n), ix(n), iy(n), iz(n) {}
};

bool ods(const OdsPlan& plan, const std::vector<MeasuredFunction>& f, double hz, Shape& s) {
    return ods_at(plan, f, hz, s.rx.data(), s.ry.data(), s.rz.data(), s.ix.data(), s.iy.data(),
                  s.iz.data());
}

// MAC of a complex shape (z only) against a real one.
double mac(const std::vector<float>& re, const std::vector<float>& im,
           const std::vector<double>& phi) {
    std::complex<double> dot = 0;
    double aa = 0, bb = 0;
    for (std::size_t i = 0; i < phi.size(); ++i) {
        const std::complex<double> v(re[i], im[i]);
        dot += v * phi[i];
        aa += std::norm(v);
        bb += phi[i] * phi[i];
    }
    // std::norm is the squared magnitude, so this is |v . phi|^2 / (|v|^2 |phi|^2). A common
    // complex factor cancels, which lets a shape of any scale and phase be compared with the real
    // mode; 1 means proportional.
    return std::norm(dot) / (aa * bb);
}

double dot(const std::vector<float>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < b.size(); ++i) sum += a[i] * b[i];
    return sum;
}

class BeamFunctions : public ::testing::Test {
  protected:
    // Members are initialised in the order of declaration and each needs the one before it, so
    // this order must stay.
    std::vector<BuiltMode> modes = beam_modes();
    std::vector<MeasuredFunction> functions = beam_functions(modes);
    // The two empty lists mean that no node has a local coordinate system: direction 3 is global
    // z.
    OdsPlan plan = plan_ods(functions, {reference_node, 3}, nodes, index_of, {}, {});
};

TEST_F(BeamFunctions, OdsAtAResonanceIsTheModeAndMovesInQuadratureAroundIt) {
    // One entry per node shows that no function was dropped, node 7's with its negative direction
    // included.
    ASSERT_EQ(plan.entries.size(), static_cast<std::size_t>(nodes));
    for (const BuiltMode& m : modes) {
        Shape at(nodes), below(nodes), above(nodes);
        ASSERT_TRUE(ods(plan, functions, m.hz, at));
        EXPECT_GT(mac(at.rz, at.iz, m.shape), 0.99) << m.hz;
        // At the resonance the response lags the force by a quarter period.
        double re2 = 0, im2 = 0;
        for (int i = 0; i < nodes; ++i) {
            re2 += at.rz[static_cast<std::size_t>(i)] * at.rz[static_cast<std::size_t>(i)];
            im2 += at.iz[static_cast<std::size_t>(i)] * at.iz[static_cast<std::size_t>(i)];
        }
        EXPECT_LT(re2, 0.05 * im2) << m.hz;
        // A little below it moves with the force (the reference's sign),
        // a little above against it.
        ASSERT_TRUE(ods(plan, functions, m.hz * (1 - 3 * m.zeta), below));
        // Three times zeta is well outside the resonance's narrow peak yet close enough for the
        // mode to dominate: 9.4 and 10.6 Hz for the 10 Hz mode.
        ASSERT_TRUE(ods(plan, functions, m.hz * (1 + 3 * m.zeta), above));
        // The response is scaled by the mode's value at the reference node, so a negative value
        // there would swap the two expectations. It is positive in all three modes built here.
        const double sign = m.shape[5] > 0 ? 1.0 : -1.0;
        EXPECT_GT(sign * dot(below.rz, m.shape), 0.0) << m.hz;
        EXPECT_LT(sign * dot(above.rz, m.shape), 0.0) << m.hz;
        for (int i = 0; i < nodes; ++i) EXPECT_EQ(at.rx[static_cast<std::size_t>(i)], 0.0f);
    }
}

TEST_F(BeamFunctions, OdsBetweenLinesIsInterpolatedAndOutsideTheBandRefused) {
    Shape s(nodes);
    ASSERT_TRUE(ods(plan, functions, 12.025, s));  // half-way between two lines
    const auto& f = functions[3];
    EXPECT_NEAR(s.rz[3], 0.5 * (f.re[240] + f.re[241]), 1e-6 * std::fabs(f.re[240]) + 1e-12);
    EXPECT_NEAR(s.iz[3], 0.5 * (f.im[240] + f.im[241]), 1e-6 * std::fabs(f.im[240]) + 1e-12);
    // The last line is 1200 * 0.05 = 60 Hz. NaN needs its own case because every ordered
    // comparison with it is false, so a check written as "below start or above end" would let it
    // through.
    for (double outside : {-0.01, 60.01, std::nan("")})
        EXPECT_FALSE(ods(plan, functions, outside, s)) << outside;
    // The call at 12.025 Hz filled this array, so the zeros show that a refused call clears the
    // old shape and does not leave it standing.
    for (float v : s.rz) EXPECT_EQ(v, 0.0f);
}

TEST_F(BeamFunctions, PeaksFindTheBuiltResonancesWithinALineAndTheirDamping) {
    const Indicator sum = indicator(plan, functions, IndicatorKind::sum);
    ASSERT_EQ(sum.frequency.size(), static_cast<std::size_t>(lines));
    const std::vector<Peak> peaks = pick_peaks(sum, 3);
    ASSERT_EQ(peaks.size(), modes.size());
    for (std::size_t r = 0; r < modes.size(); ++r) {
        // Comparing by position also requires the peaks in order of frequency, not of height.
        EXPECT_NEAR(peaks[r].frequency, modes[r].hz, line_step) << r;
        EXPECT_NEAR(peaks[r].damping, modes[r].zeta, 0.3 * modes[r].zeta) << r;
        // Starts six lines above the resonance, so returning the nearest line instead of the peak
        // would fail.
        EXPECT_NEAR(snap_to_peak(sum, modes[r].hz + 0.3), modes[r].hz, line_step) << r;
    }
    // Asking for fewer keeps the highest: the first mode's.
    const std::vector<Peak> one = pick_peaks(sum, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].frequency, modes[0].hz, line_step);
    // The mode indicator dips at each mode and stays high between them.
    const Indicator mif = indicator(plan, functions, IndicatorKind::mif);
    for (const BuiltMode& m : modes)
        EXPECT_LT(mif.value[static_cast<std::size_t>(std::lround(m.hz / line_step))], 0.2);
    EXPECT_GT(mif.value[static_cast<std::size_t>(std::lround(16.0 / line_step))], 0.8);
}

TEST_F(BeamFunctions, PlanLeavesOutUnknownNodesRotationsOtherUnitsRepeatsAndOtherReferences) {
    std::vector<MeasuredFunction> more = functions;
    // Each variant starts as a copy of a function the plan accepts and is then changed so that one
    // rule rejects it. The counters below can therefore each be exactly 1.
    MeasuredFunction unknown = functions[0], rotation = functions[0], other_unit = functions[0],
                     repeat = functions[0], other_reference = functions[0],
                     coherence = functions[0];
    unknown.response_node = 999;
    rotation.response_direction = 4;
    // Node 1 already has a function in this direction, so this one must be counted for its unit
    // and not as a second repeat.
    other_unit.response_node = label_of(1);
    other_unit.ordinate_kind = 12;
    // The opposite sign is still the same node and axis, hence a repeat.
    repeat.response_direction = -3;
    other_reference.reference_node = 110;
    coherence.type = function_coherence;
    for (const auto& f : {unknown, rotation, other_unit, repeat, other_reference, coherence})
        more.push_back(f);
    const OdsPlan p = plan_ods(more, {reference_node, 3}, nodes, index_of, {}, {});
    EXPECT_EQ(p.entries.size(), static_cast<std::size_t>(nodes));
    EXPECT_EQ(p.unknown_nodes, 1);
    EXPECT_EQ(p.rotations_left, 1);
    EXPECT_EQ(p.other_units, 1);
    EXPECT_EQ(p.repeated, 1);
    const auto references = shape_references(more);
    // The coherence and the other variants share the reference 105, so only the one moved to 110
    // adds an entry, after the first.
    ASSERT_EQ(references.size(), 2u);
    EXPECT_EQ(references[1], (FunctionReference{110, 3}));
}

TEST(MeasuredFunctions, NodesInLocalSystemsAreTurnedIntoGlobalDirections) {
    // Node 0's system is turned 90 degrees about z: its local x is global y.
    MeasuredFunction f;
    f.type = function_frf;
    f.response_node = 100;
    f.response_direction = 1;
    f.reference_node = 100;
    f.reference_direction = 1;
    f.step = 1.0;
    f.re = {1.0f, 2.0f};
    f.im = {0.5f, 0.5f};
    // The nine numbers are read row by row: the first column, (0, 1, 0), is local x in global
    // axes. Read by columns, the result would be -1.5 in y.
    const std::vector<std::array<float, 9>> rotations = {{0, -1, 0, 1, 0, 0, 0, 0, 1}};
    // Node 0 takes entry 0 of the rotations; -1 leaves node 1 without a local system.
    const OdsPlan p = plan_ods({f}, {100, 1}, 2, index_of, {0, -1}, rotations);
    Shape s(2);
    ASSERT_TRUE(ods_at(p, {f}, 0.5, s.rx.data(), s.ry.data(), s.rz.data(), s.ix.data(), s.iy.data(),
                       s.iz.data()));
    EXPECT_FLOAT_EQ(s.rx[0], 0.0f);
    // Half-way between the lines at 0 and 1 the value is (1 + 2) / 2 = 1.5, found in y though it
    // was measured along local x.
    EXPECT_FLOAT_EQ(s.ry[0], 1.5f);
    EXPECT_FLOAT_EQ(s.iy[0], 0.5f);
    const std::vector<unsigned char> measured = measured_directions(p);
    // The flags are grouped by direction, not by node: x of nodes 0 and 1, then y, then z. The
    // third is therefore y of node 0.
    EXPECT_EQ(measured, (std::vector<unsigned char>{0, 0, 1, 0, 0, 0}));
}

TEST(MeasuredFunctions, UnevenAbscissaIsInterpolatedBetweenItsOwnLines) {
    MeasuredFunction f;
    f.abscissa = {1.0, 2.0, 4.0, 8.0};
    // Each value is its abscissa less one, so a right interpolation returns the same relation: at
    // 6, half-way from 4 to 8, it is 3 + 0.5 * (7 - 3) = 5.
    f.re = {0.0f, 1.0f, 3.0f, 7.0f};
    struct Case {
        double at;
        bool ok;
        double value;
    };
    // Both end lines belong to the range, and beyond them the value is refused, not extrapolated.
    for (const Case& c : {Case{1.0, true, 0.0}, Case{3.0, true, 2.0}, Case{6.0, true, 5.0},
                          Case{8.0, true, 7.0}, Case{0.5, false, 0.0}, Case{8.5, false, 0.0}}) {
        std::complex<double> v;
        ASSERT_EQ(f.value_at(c.at, v), c.ok) << c.at;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v.real(), c.value) << c.at;
        }
    }
}

}  // namespace
}  // namespace kinor::measured
