// The modal assurance criterion of two mode sets over their matched nodes:
//   MAC_ij = |phi_i^H psi_j|^2 / ((phi_i^H phi_i) (psi_j^H psi_j))
// for real and complex shapes alike, and the AutoMAC of one set against
// itself. The products of all shapes are one matrix product over the
// matched values, taken block by block on the cores.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

#include "compare/mode_set.h"
#include "compare/node_matching.h"

namespace kinor::compare {

// How the shapes' inner products are taken: Eigen's matrix product on each
// block of matched nodes, or a plain loop over the same blocks (kept to
// measure the product against).
enum class ProductMethod { matrix_product, plain_loop };

// The inner products of every shape of A with every shape of B over the
// matched nodes: cross[i * modes_b + j] = phi_i^H psi_j, and each shape's
// own phi^H phi over the same values.
struct ShapeProducts {
    int modes_a = 0;
    int modes_b = 0;
    std::vector<std::complex<double>> cross;
    std::vector<double> norm_a;
    std::vector<double> norm_b;
};

ShapeProducts shape_products(const ModeSet& a, const ModeSet& b, const std::vector<NodePair>& pairs,
                             ProductMethod method = ProductMethod::matrix_product);

// Rows are A's modes, columns B's; a value is NaN where either shape has no
// motion at the matched nodes (the MAC is not defined there).
struct MacMatrix {
    int rows = 0;
    int cols = 0;
    std::vector<double> values;  // row-major

    double at(int i, int j) const {
        return values[static_cast<std::size_t>(i) * static_cast<std::size_t>(cols) +
                      static_cast<std::size_t>(j)];
    }
};

MacMatrix mac_from_products(const ShapeProducts& products);

MacMatrix mac_matrix(const ModeSet& a, const ModeSet& b, const std::vector<NodePair>& pairs,
                     ProductMethod method = ProductMethod::matrix_product);

// Every node with itself.
std::vector<NodePair> all_nodes(const ModeSet& set);

// The set against itself over all its nodes.
MacMatrix automac(const ModeSet& set, ProductMethod method = ProductMethod::matrix_product);

}  // namespace kinor::compare
