/*
 * Finds which node of one mode set stands for which node of another, so that their shapes can be
 * compared value by value. match_nodes() settles the rule and passes the work to one of three
 * matchers: by label, by index or by position through a k-d tree. Each of them uses a node at most
 * once on either side and lists the pairs in the order of A's nodes. count_unmatched() relies on
 * that when it derives the leftovers from the number of pairs.
 */
#include "compare/node_matching.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <nanoflann.hpp>
#include <unordered_map>

namespace kinor::compare {

namespace {

// The nodes of a set as nanoflann's point cloud.
struct NodeCloud {
    // Held by reference: the set must outlive the tree and keep its positions unchanged while the
    // tree is searched.
    const ModeSet& set;
    std::size_t kdtree_get_point_count() const { return static_cast<std::size_t>(set.nodes); }
    double kdtree_get_pt(std::size_t i, std::size_t dim) const {
        return dim == 0 ? set.x[i] : dim == 1 ? set.y[i] : set.z[i];
    }
    template <class Box>
    bool kdtree_get_bbox(Box& /*box*/) const {
        // False tells nanoflann to work out the bounding box from the points itself.
        return false;
    }
};

using NodeTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, NodeCloud>, NodeCloud,
                                        3, std::size_t>;

// Call it once the pairs are final. With 100 and 80 nodes and 75 pairs it gives 25 and 5.
void count_unmatched(NodeMatch& match, const ModeSet& a, const ModeSet& b) {
    const int matched = static_cast<int>(match.pairs.size());
    match.unmatched_a = a.nodes - matched;
    match.unmatched_b = b.nodes - matched;
}

// When a label occurs twice in B, emplace() keeps its first node; when it occurs twice in A, the
// first node takes the partner and the later one stays unmatched.
NodeMatch match_by_labels(const ModeSet& a, const ModeSet& b) {
    NodeMatch match;
    match.method = MatchMethod::labels;
    std::unordered_map<int, int> index_of_b;
    index_of_b.reserve(b.labels.size());
    for (int i = 0; i < b.nodes && i < static_cast<int>(b.labels.size()); ++i)
        index_of_b.emplace(b.labels[static_cast<std::size_t>(i)], i);  // the first of a label
    std::vector<char> taken(static_cast<std::size_t>(b.nodes), 0);
    for (int i = 0; i < a.nodes && i < static_cast<int>(a.labels.size()); ++i) {
        const auto found = index_of_b.find(a.labels[static_cast<std::size_t>(i)]);
        if (found == index_of_b.end() || taken[static_cast<std::size_t>(found->second)]) continue;
        taken[static_cast<std::size_t>(found->second)] = 1;
        match.pairs.push_back({i, found->second});
    }
    count_unmatched(match, a, b);
    return match;
}

// Pairs equal indices without looking at positions; the tail of the longer set stays unmatched.
NodeMatch match_by_order(const ModeSet& a, const ModeSet& b) {
    NodeMatch match;
    match.method = MatchMethod::order;
    const int n = std::min(a.nodes, b.nodes);
    match.pairs.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) match.pairs[static_cast<std::size_t>(i)] = {i, i};
    count_unmatched(match, a, b);
    return match;
}

NodeMatch match_by_position(const ModeSet& a, const ModeSet& b, double tolerance) {
    NodeMatch match;
    match.method = MatchMethod::position;
    match.tolerance = tolerance;
    if (a.nodes > 0 && b.nodes > 0) {
        const NodeCloud cloud{b};
        NodeTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(16));
        tree.buildIndex();
        // Each node of A offers its few nearest nodes of B within the
        // tolerance; the closest offers are taken first, so a node of B
        // two nodes of A stand near goes to the nearer one and the other
        // takes its next nearest.
        struct Offer {
            double distance_sq;
            int a, b;
        };
        std::vector<Offer> offers;
        // Asking for no more neighbours than B has nodes keeps the result arrays filled.
        const std::size_t k = std::min<std::size_t>(4, static_cast<std::size_t>(b.nodes));
        std::vector<std::size_t> found(k);
        std::vector<double> distance_sq(k);
        // The L2 adaptor reports squared distances, so the limit is squared as well.
        const double limit_sq = tolerance * tolerance;
        for (int i = 0; i < a.nodes; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            const double query[3] = {a.x[at], a.y[at], a.z[at]};
            const std::size_t got = tree.knnSearch(query, k, found.data(), distance_sq.data());
            for (std::size_t r = 0; r < got; ++r)
                if (distance_sq[r] <= limit_sq)
                    offers.push_back({distance_sq[r], i, static_cast<int>(found[r])});
        }
        // Stable, so that among equally distant offers the lower node of A wins and the result is
        // repeatable.
        std::stable_sort(offers.begin(), offers.end(), [](const Offer& l, const Offer& r) {
            return l.distance_sq < r.distance_sq;
        });
        std::vector<char> taken_a(static_cast<std::size_t>(a.nodes), 0);
        std::vector<char> taken_b(static_cast<std::size_t>(b.nodes), 0);
        // On a line with B0 at 0, B1 at -0.05, A0 at 0.03, A1 at 0.01 and tolerance 0.1, A1 takes
        // B0 first (0.01), A0 is refused B0 (0.03) and gets B1 (0.08). A node whose offers are all
        // taken stays unmatched.
        for (const Offer& offer : offers) {
            char& ta = taken_a[static_cast<std::size_t>(offer.a)];
            char& tb = taken_b[static_cast<std::size_t>(offer.b)];
            if (ta || tb) continue;
            ta = tb = 1;
            match.pairs.push_back({offer.a, offer.b});
        }
        // The pairs were made in order of distance; this puts them back in A's order, as the other
        // matchers give them.
        std::sort(match.pairs.begin(), match.pairs.end(),
                  [](const NodePair& l, const NodePair& r) { return l.a < r.a; });
    }
    count_unmatched(match, a, b);
    return match;
}

}  // namespace

// One hundredth of the diagonal of the box around both sets together: a box of 3 by 4 by 0 has the
// diagonal 5 and gives 0.05. Without nodes, or with all of them on one point, there is no diagonal
// and the result is 1.
double default_position_tolerance(const ModeSet& a, const ModeSet& b) {
    double low[3] = {std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    double high[3] = {-low[0], -low[1], -low[2]};
    for (const ModeSet* set : {&a, &b}) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(set->nodes); ++i) {
            const double p[3] = {set->x[i], set->y[i], set->z[i]};
            for (int d = 0; d < 3; ++d) {
                low[d] = std::min(low[d], p[d]);
                high[d] = std::max(high[d], p[d]);
            }
        }
    }
    double sum = 0.0;
    // Without any node, low stays at +infinity and high at -infinity; the test skips such an axis.
    for (int d = 0; d < 3; ++d)
        if (high[d] > low[d]) sum += (high[d] - low[d]) * (high[d] - low[d]);
    const double diagonal = std::sqrt(sum);
    return diagonal > 0.0 && std::isfinite(diagonal) ? diagonal / 100.0 : 1.0;
}

// Asking for labels when either set has none does not fall back to another rule: the result has no
// pairs and counts all nodes as unmatched.
NodeMatch match_nodes(const ModeSet& a, const ModeSet& b, const MatchOptions& options) {
    const bool both_labelled = !a.labels.empty() && !b.labels.empty();
    MatchRule rule = options.rule;
    // Equal node counts are taken as the same numbering, with no check of positions: 120 against
    // 120 goes by order, 120 against 80 by position.
    if (rule == MatchRule::automatic)
        rule = both_labelled        ? MatchRule::labels
               : a.nodes == b.nodes ? MatchRule::order
                                    : MatchRule::position;
    switch (rule) {
        case MatchRule::labels:
            if (both_labelled) return match_by_labels(a, b);
            break;
        case MatchRule::order:
            return match_by_order(a, b);
        case MatchRule::position: {
            // A zero, negative or non-finite tolerance means the default.
            const double tolerance = options.tolerance > 0.0 && std::isfinite(options.tolerance)
                                         ? options.tolerance
                                         : default_position_tolerance(a, b);
            return match_by_position(a, b, tolerance);
        }
        // Already replaced by a definite rule above; listed so that the switch names this value
        // too.
        case MatchRule::automatic:
            break;
    }
    NodeMatch none;
    count_unmatched(none, a, b);
    return none;
}

// Returns string literals, so the caller has nothing to free; a value outside the enumeration also
// gives "none".
const char* match_method_name(MatchMethod method) {
    switch (method) {
        case MatchMethod::labels:
            return "labels";
        case MatchMethod::order:
            return "order";
        case MatchMethod::position:
            return "position";
        case MatchMethod::none:
            break;
    }
    return "none";
}

}  // namespace kinor::compare
