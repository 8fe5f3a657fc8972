// What an animation model opened from a universal file keeps of it: where
// each mode's node records lie, how node labels map to kinor's node order,
// the displacement directions of nodes given in local systems, and a
// summary of what was read and passed over.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kinor {

// Marks a set of power spectra at nodes beside its data kind.
inline constexpr int spectrum_set = 1 << 16;

struct UffSource {
    struct Mode {
        std::uint64_t offset = 0;  // first node record line
        long line = 0;             // its line number
        long header_line = 0;      // line of its dataset number
        int dataset = 0;           // 55 or 2414
        int values_per_node = 3;
        bool complex = false;
        int mode_number = 0;
        double frequency = 0.0;
        double damping = 0.0;
        // Phase collinearity and mean phase deviation (degrees), measured
        // at opening so complex modes are marked before they are loaded.
        double collinearity = 1.0;
        double deviation_degrees = 0.0;
    };

    std::string path;
    std::uint64_t file_size = 0;
    std::int64_t modified_ns = 0;  // the file's modification time at opening

    std::vector<Mode> modes;           // sorted by frequency, at most max_modes
    long long nodes_without_data = 0;  // nodes some mode gives no data for
    // The set of shapes shown: its data kind (8 displacement, ...), with
    // spectrum_set added when it is a power spectrum; several_sets when the
    // file holds others (the mode list then names the shown one).
    int kind = 0;
    bool several_sets = false;

    // Label to node index: a direct table when labels are dense enough,
    // else pairs sorted by label.
    std::vector<int> direct;  // label -> index + 1, 0 = none
    std::vector<std::pair<int, int>> sorted;

    // Nodes whose displacements are given in a local system: per node the
    // index into rotations (-1: global directions). Empty when none is.
    std::vector<int> rotation_of_node;
    std::vector<std::array<float, 9>> rotations;  // row-major, global = R * local

    // One line per fact, for the host's info report.
    std::vector<std::string> summary;

    // The node index of label, -1 when the geometry has no such node.
    int index_of(int label) const;
};

}  // namespace kinor
