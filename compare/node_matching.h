// Which node of one mode set stands for which node of the other: by label
// where both sets have labels, otherwise by order when the node counts
// agree, otherwise by nearest position within a tolerance. Nodes left
// without a partner take no part in the correlation.
#pragma once

#include <vector>

#include "compare/mode_set.h"

namespace kinor::compare {

enum class MatchRule { automatic, labels, order, position };
enum class MatchMethod { none, labels, order, position };

struct MatchOptions {
    MatchRule rule = MatchRule::automatic;
    // Largest distance of two nodes matched by position, in the sets'
    // units; 0 (or anything not a positive finite number) takes
    // default_position_tolerance.
    double tolerance = 0.0;
};

struct NodePair {
    int a = 0;  // node index in set A
    int b = 0;  // node index in set B
};

struct NodeMatch {
    MatchMethod method = MatchMethod::none;
    std::vector<NodePair> pairs;  // in the order of A's nodes
    int unmatched_a = 0;          // nodes of A without a partner
    int unmatched_b = 0;          // nodes of B without a partner
    double tolerance = 0.0;       // the tolerance a position match used
};

// One hundredth of the diagonal of the box around both sets' nodes (1 for
// sets whose nodes all stand at one point).
double default_position_tolerance(const ModeSet& a, const ModeSet& b);

// The match the rule asks for. Automatic: labels when both sets have
// labels, order when the node counts agree, position otherwise. Each node
// of either set is matched at most once; by position, the closest pairs
// are taken first.
NodeMatch match_nodes(const ModeSet& a, const ModeSet& b, const MatchOptions& options = {});

// "labels", "order", "position" or "none".
const char* match_method_name(MatchMethod method);

}  // namespace kinor::compare
