// The function view as a picture: the summed magnitudes of the measured
// functions (log magnitude over linear frequency) with grid lines at each
// decade and at round frequencies, the frequency cursor and the peaks.
#pragma once

#include <cstdint>
#include <vector>

#include "model/measured/measured_functions.h"
#include "render/bgr_picture.h"

namespace kinor {

struct FunctionPlot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t>
        pixels;  // bottom row first, 3 bytes a pixel, rows of 4-byte multiples
    std::size_t row_bytes = 0;
    BgrPicture picture() const { return {pixels.data(), width, height, row_bytes}; }
};

// The plot of curve over its band at width x height pixels (each at least
// 16). cursor_hz outside the band draws no cursor.
FunctionPlot plot_functions(const measured::Indicator& curve, double cursor_hz,
                            const std::vector<measured::Peak>& peaks, int width, int height);

// The pixel column of frequency hz in a plot of that width over curve's
// band (clamped to the plot), and the frequency of a column: what a cursor
// dragged in the function view moves by.
int plot_column(const measured::Indicator& curve, int width, double hz);
double plot_frequency(const measured::Indicator& curve, int width, int column);

}  // namespace kinor
