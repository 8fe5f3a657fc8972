/*
 * Works out the node values in two passes. The first, serial, gathers the mode pairs whose shapes
 * both have a positive norm, with their scales; the second walks the matched nodes in parallel and
 * sums over those pairs. The result starts as NaN, so a node that is skipped, or a call that
 * returns early, needs no further writing. The match, pairing and products must all belong to
 * these same two sets, since their indices are used unchecked.
 */
#include "compare/comac.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>

namespace kinor::compare {

namespace {

std::complex<double> value_at(const ModeSet& set, std::size_t at) {
    return {set.real[at], set.is_complex() ? static_cast<double>(set.imag[at]) : 0.0};
}

}  // namespace

std::vector<double> comac(const ModeSet& a, const ModeSet& b, const NodeMatch& match,
                          const Pairing& pairing, const ShapeProducts& products) {
    const std::size_t nodes = match.pairs.size();
    std::vector<double> result(nodes, std::numeric_limits<double>::quiet_NaN());
    // The unit-norm scale of each paired shape; a pair of shapes without
    // motion at the matched nodes adds nothing.
    struct Scaled {
        int a, b;
        double scale_a, scale_b;
    };
    std::vector<Scaled> used;
    for (const ModePair& p : pairing.pairs) {
        // These are squared norms, hence the root below: a norm of 4 gives a scale of 0.5.
        const double na = products.norm_a[static_cast<std::size_t>(p.a)];
        const double nb = products.norm_b[static_cast<std::size_t>(p.b)];
        if (na > 0.0 && nb > 0.0)
            used.push_back({p.a, p.b, 1.0 / std::sqrt(na), 1.0 / std::sqrt(nb)});
    }
    if (used.empty()) return result;
    // Each node writes only its own element and the shared inputs are only read, so no lock is
    // needed.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, nodes, 1024), [&](const auto& range) {
        for (std::size_t k = range.begin(); k != range.end(); ++k) {
            const NodePair& node = match.pairs[k];
            double cross = 0.0, own_a = 0.0, own_b = 0.0;
            for (const Scaled& s : used) {
                const std::size_t at_a = a.offset(s.a, node.a), at_b = b.offset(s.b, node.b);
                std::complex<double> inner{0.0, 0.0};
                double sum_a = 0.0, sum_b = 0.0;
                for (std::size_t d = 0; d < values_per_node; ++d) {
                    const std::complex<double> va = value_at(a, at_a + d) * s.scale_a;
                    const std::complex<double> vb = value_at(b, at_b + d) * s.scale_b;
                    inner += std::conj(va) * vb;
                    sum_a += std::norm(va);
                    sum_b += std::norm(vb);
                }
                // The magnitude is taken per pair, before summing, so a sign or phase that differs
                // between pairs cannot cancel: 0.5 and -0.5 add up to 1.
                cross += std::abs(inner);
                own_a += sum_a;
                own_b += sum_b;
            }
            if (own_a > 0.0 && own_b > 0.0)
                result[k] = std::min(cross * cross / (own_a * own_b), 1.0);
            else if (own_a == 0.0 && own_b == 0.0)
                continue;  // neither set moves the node: no value
            else
                result[k] = 0.0;  // one set moves it, the other does not
        }
    });
    return result;
}

}  // namespace kinor::compare
