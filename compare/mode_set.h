// A set of mode shapes held whole for comparison: every mode's shape at
// every node in global axes, with the nodes' labels and positions and each
// mode's frequency and damping. Filled from any model kinor opens
// (read_mode_set in compare/mode_set_reader.h) or built directly by a caller.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kinor::compare {

// Values kept per node: the three translations. Rotations a file may hold
// are not kept by the model readers, so two sets always meet on these.
inline constexpr int values_per_node = 3;

struct ModeSet {
    std::string path;  // the file the set came from (for messages)
    int nodes = 0;
    int modes = 0;
    // The nodes' labels (universal files); empty when the nodes are numbered
    // by their order only.
    std::vector<int> labels;
    // Global positions in the file's units, one per node.
    std::vector<double> x, y, z;
    std::vector<double> frequency;  // Hz, one per mode
    std::vector<double> damping;    // fraction of critical, one per mode
    // Mode m, node i, direction d (0 x, 1 y, 2 z) at (m * nodes + i) * 3 + d.
    // `imag` is empty for a set of real shapes.
    std::vector<float> real;
    std::vector<float> imag;
    // Values per node the file held (6 with rotations); only the first three
    // are kept.
    int file_values_per_node = 3;
    // The units the file declares (a universal file's units record), empty
    // when it declares none.
    std::string units;

    bool is_complex() const { return !imag.empty(); }
    std::size_t offset(int mode, int node) const {
        return (static_cast<std::size_t>(mode) * static_cast<std::size_t>(nodes) +
                static_cast<std::size_t>(node)) *
               values_per_node;
    }
    // Sizes every array for `node_count` nodes and `mode_count` modes (all
    // zero), with imaginary parts when `with_imag`.
    void resize(int node_count, int mode_count, bool with_imag);
};

}  // namespace kinor::compare
