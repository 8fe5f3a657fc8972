// The coordinate MAC of each matched node over the paired modes: which
// sensors the two sets disagree at. Each paired shape is first scaled to a
// unit norm over the matched values, so that the files' own scalings do not
// weigh the modes; then, with phi_p and psi_p the node's three values in
// pair p,
//   CoMAC = (sum_p |phi_p^H psi_p|)^2 / (sum_p |phi_p|^2 * sum_p |psi_p|^2),
// 1 where the sets move the node alike in every pair, towards 0 where not.
#pragma once

#include <vector>

#include "compare/mac.h"
#include "compare/mode_pairing.h"
#include "compare/node_matching.h"

namespace kinor::compare {

// One value per pair of matched nodes (in the order of `match.pairs`); NaN
// for a node neither set moves in any pair, and for every node when there
// are no pairs.
std::vector<double> comac(const ModeSet& a, const ModeSet& b, const NodeMatch& match,
                          const Pairing& pairing, const ShapeProducts& products);

}  // namespace kinor::compare
