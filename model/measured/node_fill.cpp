/*
 * Gives nodes without data values worked out from the nodes that have some. FillPlan::build
 * handles one direction: it sorts the nodes by state and prepares either weights over the nearest
 * known nodes or, for the shape method, a factored sparse system along the model's edges.
 * FillPlan::apply then runs that plan on a field in place, as often as needed, without touching
 * measured values. NodeFill holds a plan for each of x, y and z and shares one between directions
 * whose states agree.
 */
#include "model/measured/node_fill.h"

#include <tbb/parallel_for.h>

#include <Eigen/Dense>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <array>
#include <cmath>
#include <nanoflann.hpp>

namespace kinor::measured {

// Matches the exact lower-case name and leaves method untouched when there is no match. The names
// must agree with those of fill_method_name for a name to survive the round trip.
bool parse_fill_method(std::string_view name, FillMethod& method) {
    static constexpr std::pair<std::string_view, FillMethod> names[] = {
        {"none", FillMethod::none},
        {"spline", FillMethod::spline},
        {"idw", FillMethod::idw},
        {"shape", FillMethod::shape},
    };
    for (const auto& [text, value] : names)
        if (text == name) {
            method = value;
            return true;
        }
    return false;
}

const char* fill_method_name(FillMethod method) {
    switch (method) {
        case FillMethod::spline:
            return "spline";
        case FillMethod::idw:
            return "idw";
        case FillMethod::shape:
            return "shape";
        case FillMethod::none:
            break;
    }
    return "none";
}

// Entries are node numbers from 1, and a negative one moves to its node without drawing. So -1, 2,
// 3, -5, 6 gives the index pairs (0,1), (1,2) and (4,5).
void add_line_edges(const int* line_table, int entries, int node_count,
                    std::vector<std::pair<int, int>>& edges) {
    int previous = 0;
    for (int k = 0; k < entries; ++k) {
        const int entry = line_table[k];
        const int node = entry < 0 ? -entry : entry;
        // A zero or a number out of range breaks the line: the next entry has no previous node to
        // join to.
        if (node < 1 || node > node_count) {
            previous = 0;
            continue;
        }
        if (entry > 0 && previous > 0 && previous != node)
            edges.emplace_back(previous - 1, node - 1);
        previous = node;
    }
}

// Each plane is a closed outline: points 7, 8, 9 give (6,7), (7,8) and (8,6). A plane without
// points skips the loop, so the remainder is not taken by zero.
void add_plane_edges(const int* plane_points, const int* plane_first, const int* plane_point_count,
                     int plane_count, int node_count, std::vector<std::pair<int, int>>& edges) {
    for (int p = 0; p < plane_count; ++p) {
        const int count = plane_point_count[p];
        const int* points = plane_points + plane_first[p];
        for (int k = 0; k < count; ++k) {
            const int a = points[k];
            const int b = points[(k + 1) % count];
            // A bad point costs just the two edges that touch it; the rest of the outline is kept.
            if (a >= 1 && a <= node_count && b >= 1 && b <= node_count && a != b)
                edges.emplace_back(a - 1, b - 1);
        }
    }
}

namespace {

// The known nodes' positions, as nanoflann's dataset.
struct KnownCloud {
    // Indexed by place in the list of known nodes, not by node; build_weights maps search results
    // back through known.
    std::vector<std::array<float, 3>> points;
    std::size_t kdtree_get_point_count() const { return points.size(); }
    float kdtree_get_pt(std::size_t i, std::size_t d) const { return points[i][d]; }
    template <class Box>
    bool kdtree_get_bbox(Box&) const {
        // False tells nanoflann to work out the bounding box from the points itself.
        return false;
    }
};
using KnownTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, KnownCloud>, KnownCloud,
                                        3, std::uint32_t>;

// The kernel r² log r tends to 0 at r = 0, where the plain formula would give 0 times minus
// infinity, which is NaN.
double thin_plate(double r) { return r > 0.0 ? r * r * std::log(r) : 0.0; }

// Inverse distance squared weights of k neighbours at squared distances d2.
void idw_weights(const float* d2, int k, float* weights) {
    // A known node at the very same place gives its value outright, which also avoids dividing by
    // zero below.
    for (int j = 0; j < k; ++j)
        if (d2[j] <= 0.0f) {
            std::fill(weights, weights + k, 0.0f);
            weights[j] = 1.0f;
            return;
        }
    double sum = 0.0;
    // The weights add up to 1. Squared distances 1 and 4 give 1 + 0.25 = 1.25, so the weights are
    // 0.8 and 0.2.
    for (int j = 0; j < k; ++j) sum += 1.0 / d2[j];
    for (int j = 0; j < k; ++j) weights[j] = static_cast<float>((1.0 / d2[j]) / sum);
}

// Thin-plate spline weights at point q of the k neighbours at positions p:
// the spline through the neighbours' values, evaluated at q, is linear in
// those values; these are its coefficients. False when the local system is
// singular (the caller then takes inverse distance).
bool spline_weights(const std::array<double, 3>& q, const std::array<double, 3>* p, const float* d2,
                    int k, float* weights) {
    // Returning on a coincident neighbour also guarantees that the scale h below is above zero.
    for (int j = 0; j < k; ++j)
        if (d2[j] <= 0.0f) {
            std::fill(weights, weights + k, 0.0f);
            weights[j] = 1.0f;
            return true;
        }
    // Scale: the farthest neighbour at 1, which keeps the system well
    // conditioned whatever the model's units.
    const double h = std::sqrt(static_cast<double>(*std::max_element(d2, d2 + k)));
    // The spread of the neighbours about their centre shows along which directions they extend:
    // the eigenvectors are the axes and the eigenvalues the squared extents.
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (int j = 0; j < k; ++j) centre += Eigen::Vector3d(p[j][0], p[j][1], p[j][2]);
    centre /= k;
    Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
    for (int j = 0; j < k; ++j) {
        const Eigen::Vector3d v = (Eigen::Vector3d(p[j][0], p[j][1], p[j][2]) - centre) / h;
        covariance += v * v.transpose();
    }
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> axes(covariance);
    // The linear terms along the directions the neighbours span (a plate's
    // points span two, a beam's one), strongest first.
    std::array<Eigen::Vector3d, 3> spanned;
    int q_dims = 0;
    const double largest = axes.eigenvalues()(2);
    // Eigen sorts the eigenvalues in ascending order, so counting down takes the strongest first.
    // A direction with no real spread would make the system singular; the bound of 1e-6 on squares
    // means a thousandth in length. The last test leaves more neighbours than linear terms: k = 3
    // allows two directions, k = 1 none.
    for (int a = 2; a >= 0; --a)
        if (largest > 0.0 && axes.eigenvalues()(a) > 1e-6 * largest && q_dims + 2 <= k)
            spanned[q_dims++] = axes.eigenvectors().col(a);
    // One row for each neighbour, one for the constant and one for each spanned direction: 12
    // neighbours on a plate give 12 + 1 + 2 = 15.
    const int size = k + 1 + q_dims;
    // The zeros matter: the kernel's diagonal and the block joining the constant and linear terms
    // are not written later.
    Eigen::MatrixXd system = Eigen::MatrixXd::Zero(size, size);
    Eigen::VectorXd right(size);
    for (int i = 0; i < k; ++i) {
        const Eigen::Vector3d pi(p[i][0], p[i][1], p[i][2]);
        for (int j = 0; j < i; ++j) {
            const Eigen::Vector3d pj(p[j][0], p[j][1], p[j][2]);
            const double value = thin_plate((pi - pj).norm() / h);
            system(i, j) = value;
            system(j, i) = value;
        }
        const Eigen::Vector3d local = (pi - centre) / h;
        // This row makes the weights add up to 1, so equal neighbour values come out unchanged.
        // The rows for the spanned directions do the same for values that vary linearly along
        // them.
        system(i, k) = system(k, i) = 1.0;
        for (int a = 0; a < q_dims; ++a)
            system(i, k + 1 + a) = system(k + 1 + a, i) = local.dot(spanned[a]);
        right(i) = thin_plate(std::sqrt(static_cast<double>(d2[i])) / h);
    }
    const Eigen::Vector3d at = (Eigen::Vector3d(q[0], q[1], q[2]) - centre) / h;
    right(k) = 1.0;
    for (int a = 0; a < q_dims; ++a) right(k + 1 + a) = at.dot(spanned[a]);
    // The matrix is symmetric but has zeros on its diagonal, so a Cholesky solver would not do.
    // This LU does not report a singular matrix, which is why the result is checked for finite
    // values and by putting it back into the system.
    const Eigen::PartialPivLU<Eigen::MatrixXd> lu(system);
    const Eigen::VectorXd solution = lu.solve(right);
    if (!solution.allFinite()) return false;
    if ((system * solution - right).norm() > 1e-6 * (1.0 + right.norm())) return false;
    // The entries after the first k belong to the constant and linear conditions and are not
    // weights.
    for (int j = 0; j < k; ++j) weights[j] = static_cast<float>(solution(j));
    return true;
}

}  // namespace

// Holds the factored system of the shape method. Row r belongs to node unknowns[r], and the three
// rhs arrays run in parallel, one entry for each edge from an unknown to a known node.
struct FillPlan::Membrane {
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver;
    std::vector<int> unknowns;  // node of each unknown
    // Right-hand side: unknown row, known node, weight.
    std::vector<int> rhs_row, rhs_node;
    std::vector<double> rhs_weight;
};

// Defaulted here, where Membrane is complete, because destroying the unique_ptr to it needs the
// full type.
FillPlan::FillPlan() = default;
FillPlan::~FillPlan() = default;
FillPlan::FillPlan(FillPlan&&) noexcept = default;
FillPlan& FillPlan::operator=(FillPlan&&) noexcept = default;

// states points at the node_count entries of a single direction. The plan returned keeps neither
// that pointer nor those of geometry.
FillPlan FillPlan::build(FillMethod method, const FillGeometry& geometry, const DofState* states) {
    FillPlan plan;
    plan.method_ = method;
    const int n = geometry.node_count;
    plan.node_count_ = n;
    std::vector<int> known;
    std::vector<int> wanted;
    // Fixed nodes count as known, so they pull their neighbours towards zero; apply sets them to
    // zero before it reads them.
    for (int i = 0; i < n; ++i) {
        if (states[i] == DofState::fixed) plan.fixed_.push_back(i);
        if (states[i] == DofState::interpolated)
            wanted.push_back(i);
        else
            known.push_back(i);
    }
    plan.known_count_ = static_cast<int>(known.size());
    // The fixed nodes are already noted, so even method none yields a plan that zeroes them.
    if (method == FillMethod::none || wanted.empty()) return plan;
    if (known.empty()) {
        // Nothing to interpolate from: the interpolated nodes stay at rest.
        plan.targets_ = wanted;
        // Equal row starts give every target an empty range, and apply then writes a sum of 0.
        plan.row_.assign(wanted.size() + 1, 0);
        return plan;
    }
    std::vector<int> scattered;  // the nodes the spline or inverse distance fills
    if (method == FillMethod::shape) {
        plan.build_membrane(geometry, states, known, wanted, scattered);
        // Nodes handed back after a failed factorisation are appended at the end; sorting restores
        // node order.
        std::sort(scattered.begin(), scattered.end());
    } else {
        scattered = wanted;
    }
    if (!scattered.empty())
        plan.build_weights(geometry, known, scattered, method != FillMethod::idw);
    return plan;
}

void FillPlan::build_membrane(const FillGeometry& geometry, const DofState* states,
                              const std::vector<int>& known, const std::vector<int>& wanted,
                              std::vector<int>& scattered) {
    const int n = geometry.node_count;
    auto position = [&](int i) {
        return std::array<double, 3>{geometry.x[i], geometry.y[i], geometry.z[i]};
    };
    // Nodes joined by edges to a known node get the membrane; the others
    // the spline.
    std::vector<std::vector<std::pair<int, double>>> next(static_cast<std::size_t>(n));
    // Stored from both ends, which keeps the matrix symmetric. An edge listed twice, as between
    // two adjoining planes, counts with double weight.
    for (const auto& [a, b] : geometry.edges) {
        if (a < 0 || b < 0 || a >= n || b >= n || a == b) continue;
        const auto pa = position(a), pb = position(b);
        const double length = std::hypot(pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]);
        // Short edges pull harder. The lower limit avoids dividing by zero when two joined nodes
        // share a place.
        const double weight = 1.0 / std::max(length, 1e-12);
        next[static_cast<std::size_t>(a)].emplace_back(b, weight);
        next[static_cast<std::size_t>(b)].emplace_back(a, weight);
    }
    std::vector<unsigned char> reached(static_cast<std::size_t>(n), 0);
    // A breadth-first walk from all known nodes at once. Unknown nodes it cannot reach would form
    // a block with nothing to hold it, which makes the matrix singular, so they go to scattered.
    // The loop goes by index because queue grows meanwhile.
    std::vector<int> queue = known;
    for (int i : known) reached[static_cast<std::size_t>(i)] = 1;
    for (std::size_t at = 0; at < queue.size(); ++at)
        for (const auto& [j, w] : next[static_cast<std::size_t>(queue[at])])
            if (!reached[static_cast<std::size_t>(j)]) {
                reached[static_cast<std::size_t>(j)] = 1;
                queue.push_back(j);
            }
    auto membrane = std::make_unique<Membrane>();
    std::vector<int> row_of(static_cast<std::size_t>(n), -1);
    for (int i : wanted)
        if (reached[static_cast<std::size_t>(i)]) {
            row_of[static_cast<std::size_t>(i)] = static_cast<int>(membrane->unknowns.size());
            membrane->unknowns.push_back(i);
        } else {
            scattered.push_back(i);
        }
    std::vector<Eigen::Triplet<double>> entries;
    // Each row says that a node is the weighted mean of its neighbours. Take a node joined to
    // known ones at distances 1 and 3 with values 0 and 4: the weights are 1 and 1/3, so 4/3 of
    // its value equals 4/3, and it becomes 1, just as on a straight line.
    for (std::size_t r = 0; r < membrane->unknowns.size(); ++r) {
        const int i = membrane->unknowns[r];
        double diagonal = 0.0;
        for (const auto& [j, w] : next[static_cast<std::size_t>(i)]) {
            diagonal += w;
            const int c = row_of[static_cast<std::size_t>(j)];
            if (c >= 0) {
                entries.emplace_back(static_cast<int>(r), c, -w);
            } else if (states[j] != DofState::interpolated) {
                membrane->rhs_row.push_back(static_cast<int>(r));
                membrane->rhs_node.push_back(j);
                membrane->rhs_weight.push_back(w);
            }
        }
        // Triplets for the same cell are summed by setFromTriplets, so repeated edges agree with
        // the diagonal, which adds up the same weights.
        entries.emplace_back(static_cast<int>(r), static_cast<int>(r), diagonal);
    }
    if (!membrane->unknowns.empty()) {
        const auto size = static_cast<Eigen::Index>(membrane->unknowns.size());
        Eigen::SparseMatrix<double> matrix(size, size);
        matrix.setFromTriplets(entries.begin(), entries.end());
        membrane->solver.compute(matrix);
        // The plan takes the system only if the factorisation worked; otherwise its nodes join
        // scattered, so each wanted node is still filled exactly once.
        if (membrane->solver.info() == Eigen::Success) {
            membrane_ = std::move(membrane);
        } else {
            scattered.insert(scattered.end(), membrane->unknowns.begin(), membrane->unknowns.end());
        }
    }
}

void FillPlan::build_weights(const FillGeometry& geometry, const std::vector<int>& known,
                             const std::vector<int>& scattered, bool spline) {
    auto position = [&](int i) {
        return std::array<double, 3>{geometry.x[i], geometry.y[i], geometry.z[i]};
    };
    KnownCloud cloud;
    cloud.points.reserve(known.size());
    for (int i : known) cloud.points.push_back({geometry.x[i], geometry.y[i], geometry.z[i]});
    // The tree refers to cloud and builds its index in the constructor, so the points are complete
    // before this line and cloud must outlive the searches.
    KnownTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    // With fewer known nodes than the method likes, all of them are used. Each target gets k
    // entries: with k = 8, target 3 owns entries 24 to 31.
    const int k =
        std::min<int>(spline ? spline_neighbours : idw_neighbours, static_cast<int>(known.size()));
    targets_ = scattered;
    row_.resize(scattered.size() + 1);
    for (std::size_t t = 0; t <= scattered.size(); ++t) row_[t] = static_cast<int>(t) * k;
    sources_.resize(scattered.size() * static_cast<std::size_t>(k));
    weights_.resize(sources_.size());
    // The arrays have their final size by now and each target writes to its own k entries, so the
    // threads need no lock.
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, scattered.size(), 256),
        [&](const tbb::blocked_range<std::size_t>& range) {
            std::vector<std::uint32_t> index(static_cast<std::size_t>(k));
            std::vector<float> d2(static_cast<std::size_t>(k));
            std::vector<std::array<double, 3>> near(static_cast<std::size_t>(k));
            for (std::size_t t = range.begin(); t != range.end(); ++t) {
                const int node = scattered[t];
                const float query[3] = {geometry.x[node], geometry.y[node], geometry.z[node]};
                const std::size_t found =
                    tree.knnSearch(query, static_cast<std::size_t>(k), index.data(), d2.data());
                const int m = static_cast<int>(found);
                int* sources = sources_.data() + t * static_cast<std::size_t>(k);
                float* weights = weights_.data() + t * static_cast<std::size_t>(k);
                // Entries past the m neighbours found keep weight 0, while their sources repeat
                // the last one found, so apply reads a valid node for them.
                std::fill(weights, weights + k, 0.0f);
                // No known node at a distance whose square a float holds
                // (a node some 1e19 away from all of them): the node stays
                // at rest, its sources any known node at no weight.
                if (m == 0) {
                    std::fill(sources, sources + k, known.front());
                    continue;
                }
                for (int j = 0; j < k; ++j)
                    sources[j] = known[index[static_cast<std::size_t>(std::min(j, m - 1))]];
                for (int j = 0; j < m; ++j)
                    near[static_cast<std::size_t>(j)] = position(sources[j]);
                // Inverse distance also steps in for a single target whose spline system cannot be
                // solved; its neighbours in the loop keep the spline.
                if (!spline || !spline_weights(position(node), near.data(), d2.data(), m, weights))
                    idw_weights(d2.data(), m, weights);
            }
        });
}

// The two groups do not overlap, so no node is counted twice. Targets left at rest for want of a
// known node are included.
int FillPlan::interpolated_count() const {
    return static_cast<int>(targets_.size() + (membrane_ ? membrane_->unknowns.size() : 0));
}

// Fixed nodes are zeroed first because they serve as sources. Targets and membrane unknowns are
// computed from known nodes alone, so working in place is sound and the order among them does not
// matter.
void FillPlan::apply(float* values) const {
    for (int i : fixed_) values[i] = 0.0f;
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        double sum = 0.0;
        for (int j = row_[t]; j < row_[t + 1]; ++j)
            sum += static_cast<double>(weights_[static_cast<std::size_t>(j)]) *
                   values[sources_[static_cast<std::size_t>(j)]];
        values[targets_[t]] = static_cast<float>(sum);
    }
    if (membrane_) {
        Eigen::VectorXd right =
            Eigen::VectorXd::Zero(static_cast<Eigen::Index>(membrane_->unknowns.size()));
        // Only the right-hand side depends on the values; the factorisation from the build is
        // reused, leaving a single solve for each field.
        for (std::size_t e = 0; e < membrane_->rhs_row.size(); ++e)
            right(membrane_->rhs_row[e]) +=
                membrane_->rhs_weight[e] * values[membrane_->rhs_node[e]];
        const Eigen::VectorXd solved = membrane_->solver.solve(right);
        for (std::size_t r = 0; r < membrane_->unknowns.size(); ++r)
            values[membrane_->unknowns[r]] =
                static_cast<float>(solved(static_cast<Eigen::Index>(r)));
    }
}

// states must hold three blocks of node_count entries, x, y, z. When whole nodes are with or
// without data, the blocks are usually equal, and one plan is built and shared instead of three.
NodeFill NodeFill::build(FillMethod method, const FillGeometry& geometry,
                         const std::vector<DofState>& states) {
    NodeFill fill;
    fill.method_ = method;
    const auto n = static_cast<std::size_t>(geometry.node_count);
    for (int d = 0; d < 3; ++d) {
        const DofState* mine = states.data() + d * n;
        for (int e = 0; e < d && !fill.plans_[d]; ++e)
            if (std::equal(mine, mine + n, states.data() + e * n)) fill.plans_[d] = fill.plans_[e];
        if (!fill.plans_[d])
            fill.plans_[d] =
                std::make_shared<const FillPlan>(FillPlan::build(method, geometry, mine));
    }
    return fill;
}

// A null field is skipped, so a caller may fill fewer than three directions.
void NodeFill::apply(float* x, float* y, float* z) const {
    float* fields[3] = {x, y, z};
    for (int d = 0; d < 3; ++d)
        if (fields[d] && plans_[d]) plans_[d]->apply(fields[d]);
}

// A shared plan counts once for each direction using it: 5 nodes without data in x, y and z give
// 15.
long long NodeFill::interpolated_dofs() const {
    long long total = 0;
    for (const auto& plan : plans_)
        if (plan && plan->method() != FillMethod::none) total += plan->interpolated_count();
    return total;
}

// One measured direction makes the node measured, and it is fixed only if all three directions
// are. Fixed in x but interpolated in y and z counts as interpolated.
DofState node_state(const std::vector<DofState>& states, int node_count, int node) {
    const auto n = static_cast<std::size_t>(node_count);
    const auto i = static_cast<std::size_t>(node);
    bool all_fixed = true;
    for (std::size_t d = 0; d < 3; ++d) {
        if (states[d * n + i] == DofState::measured) return DofState::measured;
        if (states[d * n + i] != DofState::fixed) all_fixed = false;
    }
    return all_fixed ? DofState::fixed : DofState::interpolated;
}

}  // namespace kinor::measured
