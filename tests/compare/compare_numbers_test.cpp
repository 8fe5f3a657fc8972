// The comparison's numbers: MAC, AutoMAC, pairing, node matching, CoMAC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "compare/comac.h"
#include "compare/comparison.h"
#include "compare/mac.h"
#include "compare/mode_pairing.h"
#include "compare/node_matching.h"
#include "tests/compare/compare_fixtures.h"

namespace kinor::compare {
namespace {

using testing::mac_by_definition;
using testing::random_set;
using testing::set_value;
using testing::value;

// Both ways of taking the products must give the same numbers.
class MacByMethod : public ::testing::TestWithParam<ProductMethod> {};

// Each TEST_P below runs once per value listed here and reads it through GetParam(). A new product
// method has to be added to this list to be held to the same numbers.
INSTANTIATE_TEST_SUITE_P(Products, MacByMethod,
                         ::testing::Values(ProductMethod::matrix_product,
                                           ProductMethod::plain_loop));

// The reference is mac_by_definition, a plain double sum that shares no code with the products
// under test. The tolerance of 1e-12 holds only if the float shapes are summed in double; sums
// kept in float would miss it.
TEST_P(MacByMethod, SetAgainstItselfHasUnitDiagonalAndMatchesTheDefinition) {
    // 1300 nodes: several blocks of the product, summed over the cores.
    for (const bool complex : {false, true}) {
        SCOPED_TRACE(complex ? "complex" : "real");
        const ModeSet set = random_set(1300, 6, complex);
        const MacMatrix mac = automac(set, GetParam());
        // The size is asserted first because the loops below index the matrix up to 6 by 6.
        ASSERT_EQ(mac.rows, 6);
        ASSERT_EQ(mac.cols, 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(mac.at(i, i), 1.0, 1e-12);
            for (int j = 0; j < 6; ++j) {
                EXPECT_NEAR(mac.at(i, j), mac_by_definition(set, i, set, j), 1e-12);
                // Swapping the two shapes only conjugates phi^H psi, which leaves its modulus, so
                // the matrix of a set with itself is symmetric.
                EXPECT_NEAR(mac.at(i, j), mac.at(j, i), 1e-12);
            }
        }
    }
}

TEST_P(MacByMethod, KnownValues) {
    // One node, shapes given by their three values.
    using C = std::complex<double>;
    struct Case {
        const char* name;
        std::vector<C> phi, psi;
        double mac;
    };
    const C i{0.0, 1.0};
    // The MAC is |phi^H psi|^2 / (|phi|^2 |psi|^2), so a factor on one shape cancels. For (1, 2,
    // 3) against (-4, -8, -12): the product is -56, squared 3136, and 14 * 224 = 3136 as well,
    // giving 1. With the factor 2 + 3i the product is 14 (2 + 3i), its squared modulus 196 * 13 =
    // 2548, and 14 * 182 = 2548.
    const std::vector<Case> cases = {
        {"orthogonal real", {1, 0, 0}, {0, 1, 0}, 0.0},
        {"orthogonal in two directions", {1, 1, 0}, {1, -1, 0}, 0.0},
        {"same real", {1, 2, 3}, {1, 2, 3}, 1.0},
        {"scaled and flipped real", {1, 2, 3}, {-4, -8, -12}, 1.0},
        {"any complex factor",
         {1, 2, 3},
         {(2.0 + 3.0 * i) * 1.0, (2.0 + 3.0 * i) * 2.0, (2.0 + 3.0 * i) * 3.0},
         1.0},
        {"half way", {1, 0, 0}, {1, 1, 0}, 0.5},
        // phi = (1, i, 0) against its real part (1, 0, 0): |1|^2 / (2 * 1).
        {"complex against its real part", {1, i, 0}, {1, 0, 0}, 0.5},
        // phi^H psi = conj(1+i) * 1 + conj(2) * i = 1 + i; |.|^2 = 2;
        // |phi|^2 = 2 + 4 = 6, |psi|^2 = 2.
        {"complex pair", {1.0 + i, 2, 0}, {1, i, 0}, 2.0 / 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeSet a, b;
        // Both sets are complex even for the real cases, whose imaginary parts are then 0, so one
        // table serves them all.
        a.resize(1, 1, true);
        b.resize(1, 1, true);
        for (int d = 0; d < 3; ++d) {
            set_value(a, 0, 0, d, c.phi[static_cast<std::size_t>(d)]);
            set_value(b, 0, 0, d, c.psi[static_cast<std::size_t>(d)]);
        }
        const MacMatrix mac = mac_matrix(a, b, all_nodes(a), GetParam());
        EXPECT_NEAR(mac.at(0, 0), c.mac, 1e-7);
        // MAC(phi, psi) = MAC(psi, phi).
        EXPECT_NEAR(mac_matrix(b, a, all_nodes(a), GetParam()).at(0, 0), c.mac, 1e-7);
    }
}

// A factor f multiplies |phi^H psi|^2 and |psi|^2 by the same |f|^2, 25 for -3 + 4i, so the
// quotient stays. The factors cover a turn, a change of sign and a very small size.
TEST_P(MacByMethod, ComplexFactorOnEveryShapeLeavesTheMatrix) {
    const ModeSet a = random_set(700, 5, true, 3);
    ModeSet b = a;
    const std::complex<double> factors[] = {
        {2.0, 0.0}, {0.0, -1.0}, {-3.0, 4.0}, {1e-3, 1e-3}, {-1.0, 0.0}};
    for (int m = 0; m < 5; ++m)
        for (int k = 0; k < b.nodes; ++k)
            for (int d = 0; d < 3; ++d) set_value(b, m, k, d, value(a, m, k, d) * factors[m]);
    // The matrix of A with itself is the reference. The tolerance is wider here than for a set
    // against itself because set_value rounds each product to float, so B is not an exact multiple
    // of A.
    const MacMatrix original = automac(a, GetParam());
    const MacMatrix scaled = mac_matrix(a, b, all_nodes(a), GetParam());
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_NEAR(scaled.at(i, j), original.at(i, j), 1e-5);
}

TEST_P(MacByMethod, ComplexSetAgainstItsRealPartsFollowsTheDefinition) {
    const ModeSet a = random_set(900, 4, true, 11);
    ModeSet b = a;
    // Without imaginary values B is a real set, so this test covers the product of a complex set
    // with a real one.
    b.imag.clear();
    // For a shape with real part R and imaginary part I, drawn alike and independently, the MAC
    // with R alone is near |R|^2 / (|R|^2 + |I|^2), about one half. That is why a bound of 0.9 on
    // the first mode is wide enough.
    const MacMatrix mac = mac_matrix(a, b, all_nodes(a), GetParam());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(mac.at(i, j), mac_by_definition(a, i, b, j), 1e-6);
    // A random complex shape is far from its real part.
    EXPECT_LT(mac.at(0, 0), 0.9);
}

// The fill runs from the start of mode 1 to the start of mode 2, which is the whole of the second
// shape. Its norm is 0 and the quotient 0 / 0, so its row and its column must both be NaN; a 0
// would read as orthogonal. The other modes keep their values.
TEST(Mac, ShapeWithoutMotionHasNoValue) {
    ModeSet a = random_set(10, 3, false);
    std::fill(a.real.begin() + static_cast<std::ptrdiff_t>(a.offset(1, 0)),
              a.real.begin() + static_cast<std::ptrdiff_t>(a.offset(2, 0)), 0.0f);
    const MacMatrix mac = automac(a);
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(std::isnan(mac.at(1, j)));
        EXPECT_TRUE(std::isnan(mac.at(j, 1)));
    }
    EXPECT_NEAR(mac.at(0, 0), 1.0, 1e-6);
}

// On the first five nodes B is twice A, which gives 1 when only those pairs are summed: the factor
// 2 cancels. Over all ten nodes the unrelated values of the second seed pull the MAC down.
TEST(Mac, OnlyMatchedNodesCount) {
    // The shapes agree on nodes 0..4 and differ wildly on 5..9.
    ModeSet a = random_set(10, 1, false, 1);
    ModeSet b = random_set(10, 1, false, 2);
    for (int k = 0; k < 5; ++k)
        for (int d = 0; d < 3; ++d) set_value(b, 0, k, d, value(a, 0, k, d) * 2.0);
    std::vector<NodePair> first_five;
    for (int k = 0; k < 5; ++k) first_five.push_back({k, k});
    EXPECT_NEAR(mac_matrix(a, b, first_five).at(0, 0), 1.0, 1e-6);
    EXPECT_LT(mac_matrix(a, b, all_nodes(a)).at(0, 0), 0.9);
}

TEST(Pairing, AssignmentBeatsTheGreedyChoice) {
    struct Case {
        const char* name;
        int rows, cols;
        // Row by row: the value of row i and column j stands at i * cols + j.
        std::vector<double> values;
        // One entry per row, holding the column given to it, or -1 for a row that gets none.
        std::vector<int> assignment;
    };
    // The sum over all pairs decides, not the largest single value. In the wide case 0.8 + 0.85 =
    // 1.65 beats 0.9 + 0.3 = 1.2. In the tall case 0.9 + 0.85 = 1.75 beats 0.9 + 0.8 = 1.7, so the
    // middle row is left out. With NaN on the diagonal only 0.5 + 0.4 remains.
    const std::vector<Case> cases = {
        // Greedy takes 0.9 and is left with 0.1; the best sum is 0.8 + 0.85.
        {"square", 2, 2, {0.9, 0.8, 0.85, 0.1}, {1, 0}},
        {"wide", 2, 3, {0.2, 0.9, 0.8, 0.1, 0.85, 0.3}, {2, 1}},
        {"tall", 3, 2, {0.2, 0.9, 0.8, 0.1, 0.85, 0.3}, {1, -1, 0}},
        {"undefined values count as none", 2, 2, {NAN, 0.5, 0.4, NAN}, {1, 0}},
        {"identity", 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacMatrix mac;
        mac.rows = c.rows;
        mac.cols = c.cols;
        mac.values = c.values;
        EXPECT_EQ(best_assignment(mac), c.assignment);
    }
}

TEST(Pairing, PermutedScaledPerturbedCopyIsPairedBack) {
    const int n = 400, m = 12;
    const ModeSet a = random_set(n, m, false, 5);
    // The test reads this permutation back when it checks the pairs, so it does not depend on
    // which order the shuffle yields.
    std::vector<int> order(m);
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(9);
    std::shuffle(order.begin(), order.end(), random);
    std::normal_distribution<double> noise(0.0, 0.02);
    // Mode k of B is mode order[k] of A, scaled by k - 5.5, with noise, at a
    // frequency 1 % + k * 0.1 % higher and a damping 0.2 percentage points higher.
    ModeSet b = random_set(n, m, false, 6);
    // Every shape value, frequency and damping of B is overwritten here, so its own seed plays no
    // part. The scale k - 5.5 is never 0; at its smallest, 0.5, the values are about 0.29 in size
    // against noise of 0.02, and the MAC is still near 0.995.
    for (int k = 0; k < m; ++k) {
        const int from = order[static_cast<std::size_t>(k)];
        for (int i = 0; i < n; ++i)
            for (int d = 0; d < 3; ++d)
                set_value(b, k, i, d, value(a, from, i, d).real() * (k - 5.5) + noise(random));
        b.frequency[static_cast<std::size_t>(k)] =
            a.frequency[static_cast<std::size_t>(from)] * (1.01 + 0.001 * k);
        b.damping[static_cast<std::size_t>(k)] = a.damping[static_cast<std::size_t>(from)] + 0.002;
    }
    const MacMatrix mac = mac_matrix(a, b, all_nodes(a));
    const Pairing pairing = pair_modes(mac, a, b);
    // A missing pair stops the test here; the loop below checks only the pairs that are there.
    ASSERT_EQ(pairing.pairs.size(), static_cast<std::size_t>(m));
    EXPECT_TRUE(pairing.unpaired_a.empty());
    EXPECT_TRUE(pairing.unpaired_b.empty());
    for (const ModePair& p : pairing.pairs) {
        SCOPED_TRACE("mode A " + std::to_string(p.a + 1));
        EXPECT_EQ(order[static_cast<std::size_t>(p.b)], p.a);
        // The error is relative to A's frequency, in percent: mode 3 of B counted from 0 has the
        // factor 1.013 and so 1.3 %. The damping difference is in percentage points, 0.002 * 100 =
        // 0.2.
        EXPECT_NEAR(p.frequency_error_percent, 1.0 + 0.1 * p.b, 1e-9);
        EXPECT_NEAR(p.damping_difference_percent, 0.2, 1e-9);
        EXPECT_GT(p.mac, 0.95);
        EXPECT_DOUBLE_EQ(p.frequency_a, a.frequency[static_cast<std::size_t>(p.a)]);
        EXPECT_DOUBLE_EQ(p.frequency_b, b.frequency[static_cast<std::size_t>(p.b)]);
    }
}

TEST(Pairing, ModesLeftOverAreListed) {
    struct Case {
        const char* name;
        int modes_b;
        std::vector<int> b_of_a;  // -1 unpaired
        std::vector<int> unpaired_b;
    };
    // B holds the first modes_b modes of A in reverse order, then modes
    // orthogonal to all of A's.
    const std::vector<Case> cases = {
        {"B has fewer modes", 2, {1, 0, -1, -1}, {}},
        {"B has more modes", 6, {3, 2, 1, 0}, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode m of A moves node m only; modes of B beyond A's move nodes A
        // never moves.
        ModeSet a;
        // The test relies on values that are 0 after resize: with one value set per mode, each MAC
        // is exactly 1 or 0.
        a.resize(8, 4, false);
        for (int m = 0; m < 4; ++m) set_value(a, m, m, 0, 1.0);
        ModeSet b;
        b.resize(8, c.modes_b, false);
        // The first common modes of B are A's in reverse. With two modes in B, its mode 0 moves
        // node 1 and its mode 1 node 0, so A's modes 0 and 1 pair with 1 and 0, while A's modes 2
        // and 3 stay alone. With six, modes 4 and 5 move nodes 4 and 5.
        const int common = std::min(c.modes_b, 4);
        for (int k = 0; k < c.modes_b; ++k)
            set_value(b, k, k < common ? common - 1 - k : k, 0, 1.0);
        const Pairing pairing = pair_modes(mac_matrix(a, b, all_nodes(a)), a, b);
        std::vector<int> b_of_a(4, -1);
        for (const ModePair& p : pairing.pairs) b_of_a[static_cast<std::size_t>(p.a)] = p.b;
        EXPECT_EQ(b_of_a, c.b_of_a);
        EXPECT_EQ(pairing.unpaired_b, c.unpaired_b);
        // Each mode of A must be in exactly one place: either in a pair or once in unpaired_a,
        // never in both and never twice.
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(std::ranges::count(pairing.unpaired_a, m),
                      b_of_a[static_cast<std::size_t>(m)] < 0 ? 1 : 0);
    }
}

TEST(Pairing, WeakPairsAreDropped) {
    MacMatrix mac;
    mac.rows = 2;
    mac.cols = 2;
    // The best assignment is the diagonal, but the second pair's 0.05 lies below the threshold of
    // 0.1 passed to pair_modes. Both of its modes must then go to the unpaired lists.
    mac.values = {0.95, 0.0, 0.0, 0.05};
    ModeSet a, b;
    // The matrix is given by hand, so the sets supply only frequencies and damping. Nothing sets
    // the frequencies, and they are 0.
    a.resize(1, 2, false);
    b.resize(1, 2, false);
    const Pairing pairing = pair_modes(mac, a, b, 0.1);
    ASSERT_EQ(pairing.pairs.size(), 1u);
    EXPECT_EQ(pairing.pairs[0].a, 0);
    EXPECT_EQ(pairing.unpaired_a, std::vector<int>{1});
    EXPECT_EQ(pairing.unpaired_b, std::vector<int>{1});
    // A frequency of 0 Hz gives no frequency error.
    EXPECT_TRUE(std::isnan(pairing.pairs[0].frequency_error_percent));
}

// Pairs of (node of A, node of B) a match found.
std::vector<std::pair<int, int>> pairs_of(const NodeMatch& match) {
    std::vector<std::pair<int, int>> out;
    for (const NodePair& p : match.pairs) out.emplace_back(p.a, p.b);
    return out;
}

TEST(NodeMatching, ByLabelsOrderAndPosition) {
    struct Case {
        const char* name;
        std::vector<int> labels_a, labels_b;
        std::vector<double> x_a, x_b;  // positions along x (y = z = 0)
        MatchOptions options;
        MatchMethod method;
        // Pairs as indices into the sets, not labels, in rising order of A's node. The comparison
        // below is sensitive to that order.
        std::vector<std::pair<int, int>> pairs;
        int unmatched_a, unmatched_b;
    };
    // With the automatic rule, labels go first when both sets have them, then the order when the
    // counts agree, then the position. In the first case label 10 is node 0 of A and node 3 of B,
    // and B's positions, all 9, have no say. Where A stands at 0 and 0.3 and B at 0.25 and 0.45,
    // B's first node is 0.05 from A's second and 0.25 from its first, so the second takes it; A's
    // first goes to 0.45, within 0.5. At 0.6 it would be too far and stays alone.
    const std::vector<Case> cases = {
        {"labels, in another order, one each side alone",
         {10, 20, 30, 40},
         {40, 30, 99, 10},
         {0, 1, 2, 3},
         {9, 9, 9, 9},
         {},
         MatchMethod::labels,
         {{0, 3}, {2, 1}, {3, 0}},
         1,
         1},
        {"order when the counts agree and a set has no labels",
         {10, 20, 30},
         {},
         {0, 1, 2},
         {5, 6, 7},
         {},
         MatchMethod::order,
         {{0, 0}, {1, 1}, {2, 2}},
         0,
         0},
        {"position when the counts differ",
         {},
         {},
         {0, 1, 2, 3},
         {3.001, 0.002, 50, 1.0, 7},
         {MatchRule::automatic, 0.01},
         MatchMethod::position,
         {{0, 1}, {1, 3}, {3, 0}},
         1,
         2},
        {"position: a node of B beyond the tolerance stays alone",
         {},
         {},
         {0, 1},
         {0.0, 1.2, 7},
         {MatchRule::automatic, 0.1},
         MatchMethod::position,
         {{0, 0}},
         1,
         2},
        {"position: the nearer node of A takes a node of B both stand near, the other its next",
         {},
         {},
         {0, 0.3},
         {0.25, 0.45},
         {MatchRule::position, 0.5},
         MatchMethod::position,
         {{0, 1}, {1, 0}},
         0,
         0},
        {"position: ... or none when its next lies beyond the tolerance",
         {},
         {},
         {0, 0.3},
         {0.25, 0.6},
         {MatchRule::position, 0.5},
         MatchMethod::position,
         {{1, 0}},
         1,
         1},
        {"position asked for although the counts agree",
         {},
         {},
         {0, 1, 2},
         {2, 1, 0},
         {MatchRule::position, 0.1},
         MatchMethod::position,
         {{0, 2}, {1, 1}, {2, 0}},
         0,
         0},
        {"labels asked for, one set has none",
         {1, 2},
         {},
         {0, 1},
         {0, 1},
         {MatchRule::labels, 0},
         MatchMethod::none,
         {},
         2,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeSet a, b;
        // The positions set the node count, since labels may be empty.
        a.resize(static_cast<int>(c.x_a.size()), 1, false);
        b.resize(static_cast<int>(c.x_b.size()), 1, false);
        a.x = c.x_a;
        b.x = c.x_b;
        a.labels = c.labels_a;
        b.labels = c.labels_b;
        const NodeMatch match = match_nodes(a, b, c.options);
        EXPECT_EQ(match.method, c.method);
        EXPECT_EQ(pairs_of(match), c.pairs);
        EXPECT_EQ(match.unmatched_a, c.unmatched_a);
        EXPECT_EQ(match.unmatched_b, c.unmatched_b);
    }
}

TEST(NodeMatching, PositionMatchOfAShuffledCloud) {
    // A 3-D cloud of 2000 nodes against the same nodes shuffled, moved by
    // under a tenth of the tolerance.
    ModeSet a = random_set(2000, 1, false, 4);
    std::mt19937 random(12);
    // The wiggle is at most 1e-4 along each axis, so no node moves by more than about 1.7e-4, well
    // inside the tolerance of 1e-3. Nodes spread over a cube of side 20 stand so far apart that
    // another one within reach is very unlikely.
    std::uniform_real_distribution<double> place(-10.0, 10.0), wiggle(-1e-4, 1e-4);
    for (int i = 0; i < a.nodes; ++i) {
        a.x[static_cast<std::size_t>(i)] = place(random);
        a.y[static_cast<std::size_t>(i)] = place(random);
        a.z[static_cast<std::size_t>(i)] = place(random);
    }
    std::vector<int> order(2000);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    // One node more than A: with equal counts and no labels the automatic rule would match by
    // order and never look at positions.
    ModeSet b = random_set(2001, 1, false, 4);
    for (int k = 0; k < 2000; ++k) {
        const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
        b.x[static_cast<std::size_t>(k)] = a.x[from] + wiggle(random);
        b.y[static_cast<std::size_t>(k)] = a.y[from] + wiggle(random);
        b.z[static_cast<std::size_t>(k)] = a.z[from] + wiggle(random);
    }
    b.x[2000] = 100.0;  // far from everything
    const NodeMatch match = match_nodes(a, b, {MatchRule::automatic, 1e-3});
    EXPECT_EQ(match.method, MatchMethod::position);
    ASSERT_EQ(match.pairs.size(), 2000u);
    // ASSERT rather than EXPECT, so that a wrong match reports one failure and not up to two
    // thousand.
    for (const NodePair& p : match.pairs) ASSERT_EQ(order[static_cast<std::size_t>(p.b)], p.a);
    EXPECT_EQ(match.unmatched_a, 0);
    EXPECT_EQ(match.unmatched_b, 1);
}

TEST(NodeMatching, DefaultToleranceIsAHundredthOfTheDiagonal) {
    ModeSet a, b;
    a.resize(2, 1, false);
    b.resize(1, 1, false);
    // A spans 3 by 4, a diagonal of 5, and a hundredth of it is 0.05. B's single node lies at the
    // origin, a corner of A's box, and adds nothing.
    a.x = {0.0, 3.0};
    a.y = {0.0, 4.0};
    b.x = {0.0};
    EXPECT_DOUBLE_EQ(default_position_tolerance(a, b), 0.05);
    // A single point has a diagonal of 0, which would allow no distance at all; the default is
    // then 1.
    ModeSet point;
    point.resize(1, 1, false);
    EXPECT_DOUBLE_EQ(default_position_tolerance(point, point), 1.0);
    // A tolerance that is no positive number takes the default.
    for (const double tolerance : {0.0, -1.0, std::nan("")}) {
        const NodeMatch match = match_nodes(a, b, {MatchRule::position, tolerance});
        EXPECT_DOUBLE_EQ(match.tolerance, 0.05);
    }
}

// CoMAC rates each node over all paired modes, so a node wrong in every mode must show as the
// lowest value while the others stay near 1, for real and for complex shapes.
TEST(Comac, CorruptedSensorStandsOut) {
    for (const bool complex : {false, true}) {
        SCOPED_TRACE(complex ? "complex" : "real");
        const ModeSet a = random_set(60, 8, complex, 21);
        ModeSet b = a;
        // B scales each mode as it likes and turns it by a complex factor;
        // node 17's sensor reads another direction than A's in every mode.
        for (int m = 0; m < 8; ++m) {
            // A different factor for each mode: in the complex case mode 3 gets size 3.5 and an
            // angle of 0.9 radians, in the real case the factors alternate between 3 and -2.
            // Values above 0.99 need these factors taken out mode by mode.
            const std::complex<double> factor =
                complex ? std::polar(0.5 + m, 0.3 * m) : std::complex<double>(m % 2 ? -2.0 : 3.0);
            for (int k = 0; k < b.nodes; ++k)
                for (int d = 0; d < 3; ++d) {
                    // Node 17 reads y for x, z for y and x for z. Its motion keeps its size, so
                    // only the direction tells it apart.
                    const int from_d = k == 17 ? (d + 1) % 3 : d;
                    set_value(b, m, k, d, value(a, m, k, from_d) * factor);
                }
        }
        // The same match feeds the products and the CoMAC, and the MAC is formed from those
        // products rather than summed again. Products from other node pairs would not fit the
        // match passed to comac.
        const NodeMatch match = match_nodes(a, b);
        const ShapeProducts products = shape_products(a, b, match.pairs);
        const Pairing pairing = pair_modes(mac_from_products(products), a, b);
        // All eight modes have to be paired, as the bounds below are meant for a CoMAC over the
        // full set.
        ASSERT_EQ(pairing.pairs.size(), 8u);
        const std::vector<double> values = comac(a, b, match, pairing, products);
        ASSERT_EQ(values.size(), 60u);
        const auto lowest = std::ranges::min_element(values) - values.begin();
        EXPECT_EQ(lowest, 17);
        EXPECT_LT(values[17], 0.6);
        for (int k = 0; k < 60; ++k)
            if (k != 17) {
                EXPECT_GT(values[static_cast<std::size_t>(k)], 0.99) << "node " << k;
            }
    }
}

// Node 2 is still in both modes, so its quotient is 0 / 0 and its value NaN, while the other
// nodes, compared with themselves, give 1. With an empty Pairing there is no mode to sum over, and
// no node has a value.
TEST(Comac, NodeWithoutMotionHasNoValueAndNoPairsGiveNone) {
    ModeSet a = random_set(5, 2, false, 8);
    for (int m = 0; m < 2; ++m)
        for (int d = 0; d < 3; ++d) set_value(a, m, 2, d, 0.0);
    const NodeMatch match = match_nodes(a, a);
    const ShapeProducts products = shape_products(a, a, match.pairs);
    const Pairing pairing = pair_modes(mac_from_products(products), a, a);
    const std::vector<double> values = comac(a, a, match, pairing, products);
    EXPECT_TRUE(std::isnan(values[2]));
    EXPECT_NEAR(values[0], 1.0, 1e-9);
    const std::vector<double> none = comac(a, a, match, Pairing{}, products);
    EXPECT_TRUE(std::ranges::all_of(none, [](double v) { return std::isnan(v); }));
}

TEST(Comparison, BadInputIsRefusedOrNoted) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing; each one
        // alters two sets that start out equal.
        void (*change)(ModeSet& a, ModeSet& b);
        bool usable;
        std::string message_part;  // in the refusal, or in one of the notes
        std::string absent = {};   // in neither
    };
    // The sets are four nodes at x = 0 to 3, so a factor of 1000 on B gives lengths of 3000 and 3.
    // In the zero shape case the first 12 values are 4 nodes times 3 directions, the whole first
    // mode, told as A 1. By position, five nodes against four rule out matching by order, and 3 /
    // 0.003 is again 1000. A factor of 3 is not noted, nor is one of 1000 when both sets declare
    // the same units.
    const std::vector<Case> cases = {
        {"no matched nodes",
         [](ModeSet& a, ModeSet& b) {
             a.labels = {1, 2, 3, 4};
             b.labels = {5, 6, 7, 8};
         },
         false, "No node of a.unv matches a node of b.unv (by labels)"},
        {"different units",
         [](ModeSet& a, ModeSet& b) {
             a.units = "1 SI - mks (Newton)";
             b.units = "5 IN - in-lbf";
         },
         false, "different units"},
        {"same units", [](ModeSet& a, ModeSet& b) { a.units = b.units = "1 SI"; }, true, ""},
        {"B without modes", [](ModeSet&, ModeSet& b) { b.resize(4, 0, false); }, false,
         "b.unv: the file holds no mode shapes"},
        {"zero shape",
         [](ModeSet& a, ModeSet&) { std::fill(a.real.begin(), a.real.begin() + 12, 0.0f); }, true,
         "no motion at the matched nodes and take no part in the MAC: A 1"},
        {"rotations in the file", [](ModeSet&, ModeSet& b) { b.file_values_per_node = 6; }, true,
         "b.unv holds rotations"},
        {"unmatched nodes counted",
         [](ModeSet& a, ModeSet& b) {
             a.labels = {1, 2, 3, 4};
             b.labels = {1, 2, 3, 9};
         },
         true, "Nodes matched by labels: 3; left out: 1 of a.unv, 1 of b.unv."},
        // Sizes far apart without declared units (say millimetres against
        // metres) are told; matched by position they match nothing.
        {"sizes a thousand apart",
         [](ModeSet&, ModeSet& b) {
             for (double& x : b.x) x *= 1000.0;
         },
         true, "b.unv is 1000 times the size of a.unv"},
        {"a thousand apart, by position",
         [](ModeSet& a, ModeSet&) {
             // Five nodes 0.003 long, away from B's four, 3 long.
             a.resize(5, 3, false);
             for (int i = 0; i < 5; ++i) a.x[static_cast<std::size_t>(i)] = 10.0 + 0.00075 * i;
             a.real.assign(a.real.size(), 1.0f);
         },
         false, "(by position): nothing to compare.\nb.unv is 1000 times the size of a.unv"},
        {"a few times apart",
         [](ModeSet&, ModeSet& b) {
             for (double& x : b.x) x *= 3.0;
         },
         true, "", "times the size"},
        {"declared alike, a thousand apart",
         [](ModeSet& a, ModeSet& b) {
             a.units = b.units = "1 SI";
             for (double& x : b.x) x *= 1000.0;
         },
         true, "", "times the size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeSet a = random_set(4, 3, false, 1), b = random_set(4, 3, false, 1);
        // The messages name a.unv and b.unv without the folder, so the paths here have one.
        a.path = "/data/a.unv";
        b.path = "/data/b.unv";
        c.change(a, b);
        const Comparison result = compare_sets(a, b, {}, true);
        EXPECT_EQ(result.usable, c.usable) << result.refusal;
        // Refusal and notes are joined by line breaks, so an expected part may run from the end of
        // the refusal into the first note.
        std::string all = result.refusal;
        for (const std::string& note : result.notes) all += "\n" + note;
        EXPECT_NE(all.find(c.message_part), std::string::npos) << all;
        // Cases that leave absent at its default skip this check: an empty text is found at
        // position 0 of any string, and the expectation would fail.
        if (!c.absent.empty()) {
            EXPECT_EQ(all.find(c.absent), std::string::npos) << all;
        }
        // A refused comparison must hold no numbers that a caller could show by mistake.
        if (!result.usable) {
            EXPECT_TRUE(result.mac.values.empty());
            EXPECT_TRUE(result.pairing.pairs.empty());
        }
    }
}

// The last argument of compare_sets chooses the language: true gives the English texts of the test
// above, false the Chinese ones.
TEST(Comparison, ChineseTextsToo) {
    {
        ModeSet a = random_set(4, 2, false, 1), b = random_set(4, 2, false, 1);
        a.path = "a.mdp";
        b.path = "b.mdp";
        // The length grows from 3 to 76.2, a ratio of 25.4, which is enough for the note. Without
        // labels and with equal counts the nodes match by order, so the size note is the only one.
        for (double& x : b.x) x *= 25.4;
        const Comparison told = compare_sets(a, b, {}, false);
        ASSERT_EQ(told.notes.size(), 1u);
        EXPECT_EQ(
            told.notes[0],
            "b.mdp 的尺寸是 a.mdp 的 25.4 倍（按节点包围盒对角线）：请确认两个文件的单位相同。");
    }
    ModeSet a = random_set(4, 2, false, 1), b = random_set(4, 2, false, 2);
    // No label is common to both sets, so the match finds no pair and the comparison is refused,
    // although the counts agree.
    a.labels = {1, 2, 3, 4};
    b.labels = {5, 6, 7, 8};
    const Comparison result = compare_sets(a, b, {}, false);
    EXPECT_FALSE(result.usable);
    EXPECT_NE(result.refusal.find("没有匹配的节点"), std::string::npos) << result.refusal;
}

}  // namespace
}  // namespace kinor::compare
