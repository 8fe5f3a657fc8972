// Small mode sets built in memory for the comparison's tests.
#pragma once

#include <complex>
#include <random>
#include <vector>

#include "compare/mode_set.h"

namespace kinor::compare::testing {

// n nodes on a line of spacing 1, m modes of random shapes (uniform in
// -1..1, fixed seed), frequencies 10, 20, ... Hz and damping 1 %, 2 %, ...
inline ModeSet random_set(int n, int m, bool complex, unsigned seed = 7) {
    ModeSet set;
    set.resize(n, m, complex);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (int i = 0; i < n; ++i) set.x[static_cast<std::size_t>(i)] = i;
    for (float& v : set.real) v = value(random);
    for (float& v : set.imag) v = value(random);
    for (int k = 0; k < m; ++k) {
        set.frequency[static_cast<std::size_t>(k)] = 10.0 * (k + 1);
        set.damping[static_cast<std::size_t>(k)] = 0.01 * (k + 1);
    }
    return set;
}

inline std::complex<double> value(const ModeSet& set, int mode, int node, int d) {
    const std::size_t at = set.offset(mode, node) + static_cast<std::size_t>(d);
    return {set.real[at], set.is_complex() ? static_cast<double>(set.imag[at]) : 0.0};
}

inline void set_value(ModeSet& set, int mode, int node, int d, std::complex<double> v) {
    const std::size_t at = set.offset(mode, node) + static_cast<std::size_t>(d);
    set.real[at] = static_cast<float>(v.real());
    if (set.is_complex()) set.imag[at] = static_cast<float>(v.imag());
}

// The MAC of two shapes by its definition, in double, over all nodes.
inline double mac_by_definition(const ModeSet& a, int i, const ModeSet& b, int j) {
    std::complex<double> cross{0.0, 0.0};
    double na = 0.0, nb = 0.0;
    for (int k = 0; k < a.nodes; ++k)
        for (int d = 0; d < values_per_node; ++d) {
            const std::complex<double> p = value(a, i, k, d), q = value(b, j, k, d);
            cross += std::conj(p) * q;
            na += std::norm(p);
            nb += std::norm(q);
        }
    return std::norm(cross) / (na * nb);
}

}  // namespace kinor::compare::testing
