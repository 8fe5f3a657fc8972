// The fill of unmeasured nodes: smooth plate and beam shapes measured at a
// third of their nodes are filled back close to the full shapes, measured
// values are kept bit for bit and fixed nodes stay at rest.
#include "model/measured/node_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace kinor::measured {
namespace {

constexpr double pi = std::numbers::pi;

struct Grid {
    int nx = 0, ny = 0;
    std::vector<float> x, y, z;
    std::vector<std::pair<int, int>> edges;
    int count() const { return nx * ny; }
};

// A plate of nx by ny nodes over 0.6 m by 0.4 m (ny = 1: a beam), its edges
// the grid lines, lifted out of the xy plane and turned so that no global
// axis is special.
Grid plate(int nx, int ny) {
    Grid g;
    g.nx = nx;
    g.ny = ny;
    const double c = std::cos(0.4), s = std::sin(0.4);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double u = 0.6 * i / (nx - 1);
            const double v = ny > 1 ? 0.4 * j / (ny - 1) : 0.0;
            g.x.push_back(static_cast<float>(c * u - s * v + 1.0));
            g.y.push_back(static_cast<float>(s * u + c * v - 2.0));
            g.z.push_back(static_cast<float>(0.3 * u + 0.5));
            const int node = j * nx + i;
            if (i + 1 < nx) g.edges.emplace_back(node, node + 1);
            if (j + 1 < ny) g.edges.emplace_back(node, node + nx);
        }
    return g;
}

// Mode (m, n) of a simply supported plate (of a pinned beam for ny = 1),
// out of the plate's plane: the normal is (sin, -cos, 0) scaled by 1 / 1.04
// of the turned plate, taken here as a mixture of all three directions.
std::vector<float> plate_mode(const Grid& g, int m, int n, int direction) {
    const double c = std::cos(0.4), s = std::sin(0.4);
    const double normal[3] = {-0.3 * c, -0.3 * s, 1.0};
    std::vector<float> values(static_cast<std::size_t>(g.count()));
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            const double u = static_cast<double>(i) / (g.nx - 1);
            const double v = g.ny > 1 ? static_cast<double>(j) / (g.ny - 1) : 0.5;
            const double w = std::sin(m * pi * u) * std::sin(n * pi * v) + 0.1 * std::cos(pi * u);
            values[static_cast<std::size_t>(j * g.nx + i)] =
                static_cast<float>(w * normal[direction]);
        }
    return values;
}

double mac(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ab += double(a[k]) * b[k];
        aa += double(a[k]) * a[k];
        bb += double(b[k]) * b[k];
    }
    return ab * ab / (aa * bb);
}

// A third of the nodes, chosen at random but always the same ones.
std::vector<DofState> third_measured(int nodes, unsigned seed) {
    std::vector<int> order(static_cast<std::size_t>(nodes));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(seed);
    std::shuffle(order.begin(), order.end(), random);
    std::vector<DofState> states(static_cast<std::size_t>(nodes), DofState::interpolated);
    for (int k = 0; k < nodes / 3; ++k)
        states[static_cast<std::size_t>(order[k])] = DofState::measured;
    return states;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int nx, ny;
    double least_mean_mac;
};

class FillAccuracy : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAccuracy, FillsSmoothShapesFromAThirdAndKeepsTheMeasuredValues) {
    const FillCase& c = GetParam();
    Grid g = plate(c.nx, c.ny);
    const int n = g.count();
    const std::vector<DofState> one = third_measured(n, 7);
    std::vector<DofState> states;
    for (int d = 0; d < 3; ++d) states.insert(states.end(), one.begin(), one.end());
    FillGeometry geometry{n, g.x.data(), g.y.data(), g.z.data(), g.edges};
    const NodeFill fill = NodeFill::build(c.method, geometry, states);
    EXPECT_EQ(fill.interpolated_dofs(), 3LL * (n - n / 3));

    const int pairs[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 1}, {3, 2}};
    const int mode_count = c.ny > 1 ? 6 : 3;
    double sum = 0.0;
    for (int k = 0; k < mode_count; ++k) {
        const int m = c.ny > 1 ? pairs[k][0] : k + 1;
        const int nn = c.ny > 1 ? pairs[k][1] : 1;
        std::vector<float> full, filled, field[3];
        for (int d = 0; d < 3; ++d) {
            field[d] = plate_mode(g, m, nn, d);
            full.insert(full.end(), field[d].begin(), field[d].end());
            for (int i = 0; i < n; ++i)
                if (one[static_cast<std::size_t>(i)] != DofState::measured)
                    field[d][static_cast<std::size_t>(i)] = 12345.0f;  // must be overwritten
        }
        std::vector<float> before[3] = {field[0], field[1], field[2]};
        fill.apply(field[0].data(), field[1].data(), field[2].data());
        for (int d = 0; d < 3; ++d) {
            for (int i = 0; i < n; ++i)
                if (one[static_cast<std::size_t>(i)] == DofState::measured) {
                    ASSERT_EQ(field[d][static_cast<std::size_t>(i)],
                              before[d][static_cast<std::size_t>(i)]);
                }
            filled.insert(filled.end(), field[d].begin(), field[d].end());
        }
        sum += mac(full, filled);
        RecordProperty(std::string("mac") + std::to_string(k), std::to_string(mac(full, filled)));
    }
    EXPECT_GT(sum / mode_count, c.least_mean_mac) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Methods, FillAccuracy,
                         ::testing::Values(FillCase{"plate_spline", FillMethod::spline, 31, 21,
                                                    0.99},
                                           FillCase{"plate_idw", FillMethod::idw, 31, 21, 0.95},
                                           FillCase{"plate_shape", FillMethod::shape, 31, 21, 0.95},
                                           FillCase{"beam_spline", FillMethod::spline, 61, 1, 0.99},
                                           FillCase{"beam_idw", FillMethod::idw, 61, 1, 0.95},
                                           FillCase{"beam_shape", FillMethod::shape, 61, 1, 0.95}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(NodeFill, LeavingUnmeasuredNodesAtRestLosesMostOfTheShape) {
    // What the fill is for: the same plate with the gaps at zero.
    Grid g = plate(31, 21);
    const int n = g.count();
    const std::vector<DofState> one = third_measured(n, 7);
    std::vector<float> full = plate_mode(g, 2, 2, 2), zeroed = full;
    for (int i = 0; i < n; ++i)
        if (one[static_cast<std::size_t>(i)] != DofState::measured)
            zeroed[static_cast<std::size_t>(i)] = 0.0f;
    EXPECT_LT(mac(full, zeroed), 0.5);
}

TEST(NodeFill, FixedNodesStayAtRestAndPullTheirNeighboursDown) {
    // A beam fixed at both ends, measured at its middle only: every method
    // gives zero at the ends and something between zero and the measured
    // value in between.
    Grid g = plate(21, 1);
    const int n = g.count();
    for (FillMethod method : {FillMethod::spline, FillMethod::idw, FillMethod::shape}) {
        std::vector<DofState> states(static_cast<std::size_t>(n), DofState::interpolated);
        states.front() = states.back() = DofState::fixed;
        states[10] = DofState::measured;
        FillGeometry geometry{n, g.x.data(), g.y.data(), g.z.data(), g.edges};
        const FillPlan plan = FillPlan::build(method, geometry, states.data());
        std::vector<float> values(static_cast<std::size_t>(n), 7.0f);
        values[10] = 1.0f;
        plan.apply(values.data());
        EXPECT_EQ(values.front(), 0.0f) << fill_method_name(method);
        EXPECT_EQ(values.back(), 0.0f) << fill_method_name(method);
        EXPECT_EQ(values[10], 1.0f) << fill_method_name(method);
        for (int i : {3, 6, 14, 17}) {
            EXPECT_GT(values[static_cast<std::size_t>(i)], 0.0f)
                << fill_method_name(method) << " " << i;
            EXPECT_LT(values[static_cast<std::size_t>(i)], 1.01f)
                << fill_method_name(method) << " " << i;
        }
    }
}

TEST(NodeFill, NothingKnownLeavesInterpolatedNodesAtRestAndNoneLeavesThemAlone) {
    Grid g = plate(5, 5);
    const int n = g.count();
    FillGeometry geometry{n, g.x.data(), g.y.data(), g.z.data(), g.edges};
    std::vector<DofState> states(static_cast<std::size_t>(n), DofState::interpolated);
    std::vector<float> values(static_cast<std::size_t>(n), 3.0f);
    FillPlan::build(FillMethod::spline, geometry, states.data()).apply(values.data());
    EXPECT_EQ(values, std::vector<float>(static_cast<std::size_t>(n), 0.0f));

    states[0] = DofState::measured;
    std::fill(values.begin(), values.end(), 3.0f);
    values[0] = 1.0f;
    FillPlan::build(FillMethod::none, geometry, states.data()).apply(values.data());
    EXPECT_EQ(values[1], 3.0f);
    // One known node: every other node takes its value.
    FillPlan::build(FillMethod::spline, geometry, states.data()).apply(values.data());
    EXPECT_FLOAT_EQ(values[24], 1.0f);
}

// A node so far from every known node that the squared distances pass the
// float range (1e20 away) finds no neighbour: it stays at rest, and the
// nodes near the known ones are filled as without it.
TEST(NodeFill, ANodeBeyondEveryKnownNodesReachStaysAtRest) {
    Grid g = plate(3, 3);
    const int n = g.count();
    g.x.push_back(1e20f);
    g.y.push_back(0.0f);
    g.z.push_back(0.0f);
    FillGeometry geometry{n + 1, g.x.data(), g.y.data(), g.z.data(), g.edges};
    std::vector<DofState> states(static_cast<std::size_t>(n + 1), DofState::interpolated);
    for (int i = 0; i < n; i += 2) states[static_cast<std::size_t>(i)] = DofState::measured;
    for (const FillMethod method : {FillMethod::spline, FillMethod::idw, FillMethod::shape}) {
        std::vector<float> values(static_cast<std::size_t>(n + 1), 2.0f);
        values[static_cast<std::size_t>(n)] = 9.0f;
        FillPlan::build(method, geometry, states.data()).apply(values.data());
        EXPECT_EQ(values[static_cast<std::size_t>(n)], 0.0f) << fill_method_name(method);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(values[static_cast<std::size_t>(i)], 2.0f, 1e-4f)
                << fill_method_name(method) << " node " << i;
    }
}

TEST(NodeFill, ShapeMethodFallsBackToTheSplineForNodesNoEdgeReaches) {
    // Two plates side by side, only the first measured and joined by edges:
    // the second is reached by no edge and still gets the spline's values.
    Grid a = plate(6, 6);
    const int n = a.count();
    Grid g = a;
    for (int i = 0; i < n; ++i) {
        g.x.push_back(a.x[static_cast<std::size_t>(i)] + 0.05f);
        g.y.push_back(a.y[static_cast<std::size_t>(i)]);
        g.z.push_back(a.z[static_cast<std::size_t>(i)]);
    }
    std::vector<DofState> states(static_cast<std::size_t>(2 * n), DofState::interpolated);
    std::fill(states.begin(), states.begin() + n, DofState::measured);
    FillGeometry geometry{2 * n, g.x.data(), g.y.data(), g.z.data(), a.edges};
    std::vector<float> values(static_cast<std::size_t>(2 * n), 0.0f);
    std::fill(values.begin(), values.begin() + n, 2.0f);
    FillPlan::build(FillMethod::shape, geometry, states.data()).apply(values.data());
    for (int i = n; i < 2 * n; ++i) EXPECT_NEAR(values[static_cast<std::size_t>(i)], 2.0f, 1e-3f);
}

TEST(NodeFill, MethodNamesReadBackAndNodeStatesCombineTheDirections) {
    for (FillMethod m :
         {FillMethod::none, FillMethod::spline, FillMethod::idw, FillMethod::shape}) {
        FillMethod read = FillMethod::none;
        ASSERT_TRUE(parse_fill_method(fill_method_name(m), read));
        EXPECT_EQ(read, m);
    }
    FillMethod unused;
    EXPECT_FALSE(parse_fill_method("cubic", unused));
    using S = DofState;
    // Two nodes: node 0 measured in z only, node 1 fixed in x and y only.
    const std::vector<S> states = {S::interpolated, S::fixed,    S::interpolated,
                                   S::fixed,        S::measured, S::interpolated};
    EXPECT_EQ(node_state(states, 2, 0), S::measured);
    EXPECT_EQ(node_state(states, 2, 1), S::interpolated);
    const std::vector<S> fixed(6, S::fixed);
    EXPECT_EQ(node_state(fixed, 2, 1), S::fixed);
}

TEST(NodeFill, EdgesOfLinesAndPlanesSkipPenLiftsAndUnknownNodes) {
    std::vector<std::pair<int, int>> edges;
    const int lines[] = {-1, 2, 3, -5, 9, 4};  // node 9 is beyond the 5 nodes
    add_line_edges(lines, 6, 5, edges);
    const std::vector<std::pair<int, int>> line_edges = {{0, 1}, {1, 2}};
    EXPECT_EQ(edges, line_edges);
    edges.clear();
    const int points[] = {1, 2, 3};
    const int first[] = {0};
    const int count[] = {3};
    add_plane_edges(points, first, count, 1, 3, edges);
    const std::vector<std::pair<int, int>> plane_edges = {{0, 1}, {1, 2}, {2, 0}};
    EXPECT_EQ(edges, plane_edges);
}

}  // namespace
}  // namespace kinor::measured
