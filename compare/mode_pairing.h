// Pairing the modes of two sets by their MAC: an assignment that makes the
// sum of the pairs' MAC values largest, each mode paired at most once;
// pairs below a least MAC are dropped, and the modes left over are listed.
#pragma once

#include <vector>

#include "compare/mac.h"
#include "compare/mode_set.h"

namespace kinor::compare {

// Pairs whose MAC falls below this are no pairs.
inline constexpr double default_least_pair_mac = 0.1;

struct ModePair {
    int a = 0;  // mode index in A (0-based)
    int b = 0;  // mode index in B (0-based)
    double mac = 0.0;
    double frequency_a = 0.0, frequency_b = 0.0;  // Hz
    // (f_B - f_A) / f_A in %, NaN when f_A is 0.
    double frequency_error_percent = 0.0;
    // zeta_B - zeta_A in percentage points of critical damping.
    double damping_difference_percent = 0.0;
};

struct Pairing {
    std::vector<ModePair> pairs;  // in the order of A's modes
    std::vector<int> unpaired_a;  // 0-based mode indices
    std::vector<int> unpaired_b;
};

// The assignment over the whole matrix (rows to columns, at most one each)
// that makes the sum of the values largest; NaN counts as 0. assignment[i]
// is row i's column or -1.
std::vector<int> best_assignment(const MacMatrix& mac);

Pairing pair_modes(const MacMatrix& mac, const ModeSet& a, const ModeSet& b,
                   double least_mac = default_least_pair_mac);

}  // namespace kinor::compare
