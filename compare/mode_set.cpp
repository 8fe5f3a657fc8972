/*
 * Sizes and zeroes a mode set's arrays before a caller fills them.
 */
#include "compare/mode_set.h"

namespace kinor::compare {

// Values of a reused set are overwritten too, and clearing `imag` is what makes is_complex()
// false; path, labels and units stay as they were.
void ModeSet::resize(int node_count, int mode_count, bool with_imag) {
    nodes = node_count;
    modes = mode_count;
    const std::size_t n = static_cast<std::size_t>(node_count);
    x.assign(n, 0.0);
    y.assign(n, 0.0);
    z.assign(n, 0.0);
    frequency.assign(static_cast<std::size_t>(mode_count), 0.0);
    damping.assign(static_cast<std::size_t>(mode_count), 0.0);
    const std::size_t values = n * static_cast<std::size_t>(mode_count) * values_per_node;
    real.assign(values, 0.0f);
    if (with_imag)
        imag.assign(values, 0.0f);
    else
        imag.clear();
}

}  // namespace kinor::compare
