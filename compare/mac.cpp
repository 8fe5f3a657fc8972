/*
 * Computes the MAC of two mode sets by first summing the shapes' inner products over the matched
 * nodes, then dividing the squared cross products by the shapes' own norms. The node pairs are cut
 * into blocks; for each block gather copies both sets' values into dense columns, one column per
 * mode, which are then multiplied and added to sums that belong to the running thread. After the
 * parallel loop those sums are added up serially, so the result itself needs no lock. A shape with
 * no motion keeps a norm of zero and gives NaN in the matrix.
 */
#include "compare/mac.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kinor::compare {

namespace {

// Matched nodes per block: a block's values (3 per node, twice that for
// complex sets) of all modes stay within a core's cache while they are
// multiplied.
constexpr std::size_t block_nodes = 512;

// The blocks are multiplied in double: a float product left a set's MAC
// with itself 6.5e-8 short of 1, for about half the processor time per
// block (block_product in bench/compare_bench.cpp).
using BlockMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;
using DoubleMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;

// One core's sums over the blocks it took.
struct Sums {
    // Both are modes of A by modes of B and must start at zero, as each block adds to them. For
    // two real sets imag stays empty and must not be read.
    DoubleMatrix real, imag;
    std::vector<double> norm_a, norm_b;
    BlockMatrix block_a, block_b, block_b_turned;  // reused from block to block
    BlockMatrix product;
};

// Writes the block's values of one set, mode by mode in columns: rows
// 0..3p the real parts, for a complex product rows 3p..6p the imaginary
// parts; `turned` (when not null) gets [imag; -real] for the imaginary part
// of the product.
void gather(const ModeSet& set, const std::vector<NodePair>& pairs, std::size_t first,
            std::size_t count, bool side_a, bool with_imag, BlockMatrix& out, BlockMatrix* turned,
            std::vector<double>& norms) {
    const std::size_t rows = count * values_per_node;
    const int modes = set.modes;
    out.resize(static_cast<Eigen::Index>(with_imag ? 2 * rows : rows), modes);
    // A turned matrix needs with_imag as well: it takes its row count from out, and the loop below
    // writes to its lower half from rows on.
    if (turned != nullptr) turned->resize(out.rows(), modes);
    const bool has_imag = set.is_complex();
    for (int m = 0; m < modes; ++m) {
        double* column = out.col(m).data();
        double* turned_column = turned != nullptr ? turned->col(m).data() : nullptr;
        double norm = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            const NodePair& p = pairs[first + k];
            const std::size_t at = set.offset(m, side_a ? p.a : p.b);
            for (int d = 0; d < values_per_node; ++d) {
                const std::size_t r = k * values_per_node + static_cast<std::size_t>(d);
                const double re = set.real[at + static_cast<std::size_t>(d)];
                const double im = has_imag ? set.imag[at + static_cast<std::size_t>(d)] : 0.0;
                column[r] = re;
                if (with_imag) column[rows + r] = im;
                if (turned_column != nullptr) {
                    // With the other set's column [re; im], this column gives the imaginary part
                    // of conj(x) * y, which is x.re * y.im - x.im * y.re. For x = i and y = 1 that
                    // is 0 * 0 + 1 * (-1) = -1, as conj(i) * 1 = -i.
                    turned_column[r] = im;
                    turned_column[rows + r] = -re;
                }
                norm += re * re + im * im;
            }
        }
        // Added, not assigned: the norm of a shape builds up over all blocks that one thread
        // takes.
        norms[static_cast<std::size_t>(m)] += norm;
    }
}

// sums += left^T right, by a plain loop.
void add_plain_product(const BlockMatrix& left, const BlockMatrix& right, DoubleMatrix& sums) {
    // Both matrices need the same number of rows, and sums must already have left.cols() rows and
    // right.cols() columns.
    const Eigen::Index rows = left.rows();
    for (Eigen::Index i = 0; i < left.cols(); ++i) {
        const double* l = left.col(i).data();
        for (Eigen::Index j = 0; j < right.cols(); ++j) {
            const double* r = right.col(j).data();
            double sum = 0.0;
            for (Eigen::Index k = 0; k < rows; ++k) sum += l[k] * r[k];
            sums(i, j) += sum;
        }
    }
}

}  // namespace

// Mode counts below zero count as no modes for the sizes of the vectors, while modes_a and modes_b
// keep the number as given.
ShapeProducts shape_products(const ModeSet& a, const ModeSet& b, const std::vector<NodePair>& pairs,
                             ProductMethod method) {
    ShapeProducts result;
    result.modes_a = a.modes;
    result.modes_b = b.modes;
    const std::size_t ma = static_cast<std::size_t>(std::max(a.modes, 0));
    const std::size_t mb = static_cast<std::size_t>(std::max(b.modes, 0));
    result.cross.assign(ma * mb, {0.0, 0.0});
    result.norm_a.assign(ma, 0.0);
    result.norm_b.assign(mb, 0.0);
    // Without modes or pairs the zeros stand, and mac_from_products turns zero norms into NaN.
    if (ma == 0 || mb == 0 || pairs.empty()) return result;

    // One complex set is enough to need the imaginary parts; gather then fills in zeros for a real
    // partner.
    const bool complex = a.is_complex() || b.is_complex();
    // Rounded up, so a last, shorter block takes the rest: 1025 pairs give 1536 / 512 = 3 blocks,
    // the last with one pair.
    const std::size_t blocks = (pairs.size() + block_nodes - 1) / block_nodes;
    tbb::combinable<Sums> all_sums([&] {
        Sums s;
        s.real = DoubleMatrix::Zero(a.modes, b.modes);
        if (complex) s.imag = DoubleMatrix::Zero(a.modes, b.modes);
        s.norm_a.assign(ma, 0.0);
        s.norm_b.assign(mb, 0.0);
        return s;
    });
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, blocks, 1), [&](const auto& range) {
        // The first call on a thread runs the lambda above, later ones return the same sums. Which
        // blocks a thread gets can differ between runs, and so can the rounding in the last
        // digits.
        Sums& s = all_sums.local();
        for (std::size_t blk = range.begin(); blk != range.end(); ++blk) {
            const std::size_t first = blk * block_nodes;
            const std::size_t count = std::min(block_nodes, pairs.size() - first);
            gather(a, pairs, first, count, true, complex, s.block_a, nullptr, s.norm_a);
            gather(b, pairs, first, count, false, complex, s.block_b,
                   complex ? &s.block_b_turned : nullptr, s.norm_b);
            if (method == ProductMethod::matrix_product) {
                // noalias writes straight into product without a temporary, which is allowed
                // because product is not one of the factors.
                s.product.noalias() = s.block_a.transpose() * s.block_b;
                s.real += s.product;
                if (complex) {
                    s.product.noalias() = s.block_a.transpose() * s.block_b_turned;
                    s.imag += s.product;
                }
            } else {
                add_plain_product(s.block_a, s.block_b, s.real);
                if (complex) add_plain_product(s.block_a, s.block_b_turned, s.imag);
            }
        }
    });
    // Runs after parallel_for has returned, one thread's sums after the other.
    all_sums.combine_each([&](const Sums& s) {
        for (std::size_t i = 0; i < ma; ++i) {
            result.norm_a[i] += s.norm_a[i];
            for (std::size_t j = 0; j < mb; ++j) {
                const auto r = static_cast<Eigen::Index>(i), c = static_cast<Eigen::Index>(j);
                result.cross[i * mb + j] +=
                    std::complex<double>(s.real(r, c), complex ? s.imag(r, c) : 0.0);
            }
        }
        for (std::size_t j = 0; j < mb; ++j) result.norm_b[j] += s.norm_b[j];
    });
    return result;
}

// Works on the products alone, so the matrix can be had from stored products without going through
// the shapes again.
MacMatrix mac_from_products(const ShapeProducts& products) {
    MacMatrix mac;
    mac.rows = products.modes_a;
    mac.cols = products.modes_b;
    const std::size_t ma = static_cast<std::size_t>(std::max(mac.rows, 0));
    const std::size_t mb = static_cast<std::size_t>(std::max(mac.cols, 0));
    mac.values.assign(ma * mb, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < ma; ++i) {
        const double na = products.norm_a[i];
        for (std::size_t j = 0; j < mb; ++j) {
            const double nb = products.norm_b[j];
            // Written as a negated test so that a NaN norm is skipped too and the entry keeps its
            // NaN.
            if (!(na > 0.0) || !(nb > 0.0)) continue;
            // std::norm is the squared magnitude: a cross product of 3 + 4i with norms 5 and 10
            // gives 25 / 50 = 0.5.
            const double value = std::norm(products.cross[i * mb + j]) / (na * nb);
            // Rounding can carry a value of two equal shapes past 1.
            mac.values[i * mb + j] = std::min(value, 1.0);
        }
    }
    return mac;
}

MacMatrix mac_matrix(const ModeSet& a, const ModeSet& b, const std::vector<NodePair>& pairs,
                     ProductMethod method) {
    return mac_from_products(shape_products(a, b, pairs, method));
}

std::vector<NodePair> all_nodes(const ModeSet& set) {
    std::vector<NodePair> pairs(static_cast<std::size_t>(std::max(set.nodes, 0)));
    for (int i = 0; i < set.nodes; ++i) pairs[static_cast<std::size_t>(i)] = {i, i};
    return pairs;
}

// The diagonal is 1 up to rounding for each shape that moves and NaN for one that does not.
MacMatrix automac(const ModeSet& set, ProductMethod method) {
    return mac_matrix(set, set, all_nodes(set), method);
}

}  // namespace kinor::compare
