#include "render/function_plot.h"

#include <algorithm>
#include <cmath>

namespace kinor {

namespace {

constexpr int margin = 8;

struct Colour {
    std::uint8_t b, g, r;
};
constexpr Colour background{255, 255, 255};
constexpr Colour frame{0, 0, 0};
constexpr Colour grid{215, 215, 215};
constexpr Colour trace{160, 60, 0};
constexpr Colour cursor{0, 0, 220};
constexpr Colour peak{0, 150, 0};

class Canvas {
  public:
    explicit Canvas(FunctionPlot& plot) : p_(plot) {}
    // y counts from the top.
    void dot(int x, int y, Colour c) {
        if (x < 0 || y < 0 || x >= p_.width || y >= p_.height) return;
        std::uint8_t* at = p_.pixels.data() +
                           static_cast<std::size_t>(p_.height - 1 - y) * p_.row_bytes +
                           static_cast<std::size_t>(x) * 3;
        at[0] = c.b;
        at[1] = c.g;
        at[2] = c.r;
    }
    void line(int x0, int y0, int x1, int y1, Colour c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            dot(x0, y0, c);
            if (x0 == x1 && y0 == y1) return;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

  private:
    FunctionPlot& p_;
};

// A round step giving about `wanted` intervals over span.
double round_step(double span, int wanted) {
    const double raw = span / std::max(wanted, 1);
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * decade >= raw) return m * decade;
    return 10.0 * decade;
}

}  // namespace

int plot_column(const measured::Indicator& curve, int width, double hz) {
    if (curve.frequency.size() < 2) return margin;
    const double low = curve.frequency.front(), high = curve.frequency.back();
    const double t = std::clamp((hz - low) / (high - low), 0.0, 1.0);
    return margin + static_cast<int>(std::lround(t * (width - 1 - 2 * margin)));
}

double plot_frequency(const measured::Indicator& curve, int width, int column) {
    if (curve.frequency.empty()) return 0.0;
    if (curve.frequency.size() < 2) return curve.frequency.front();
    const double low = curve.frequency.front(), high = curve.frequency.back();
    const double t =
        std::clamp(static_cast<double>(column - margin) / (width - 1 - 2 * margin), 0.0, 1.0);
    return low + t * (high - low);
}

FunctionPlot plot_functions(const measured::Indicator& curve, double cursor_hz,
                            const std::vector<measured::Peak>& peaks, int width, int height) {
    FunctionPlot plot;
    plot.width = std::max(width, 16);
    plot.height = std::max(height, 16);
    plot.row_bytes = (static_cast<std::size_t>(plot.width) * 3 + 3) / 4 * 4;
    plot.pixels.assign(plot.row_bytes * static_cast<std::size_t>(plot.height), 0);
    Canvas canvas(plot);
    for (int y = 0; y < plot.height; ++y)
        for (int x = 0; x < plot.width; ++x) canvas.dot(x, y, background);
    const int left = margin, right = plot.width - 1 - margin;
    const int top = margin, bottom = plot.height - 1 - margin;
    // The magnitude range: the positive values' decades.
    double low = HUGE_VAL, high = 0.0;
    for (double v : curve.value)
        if (v > 0.0 && std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const bool drawable = curve.frequency.size() >= 2 && high > 0.0;
    const double log_low = drawable ? std::floor(std::log10(low)) : 0.0;
    const double log_high = drawable ? std::max(std::ceil(std::log10(high)), log_low + 1.0) : 1.0;
    const auto row_of = [&](double v) {
        const double l = v > 0.0 ? std::log10(v) : log_low;
        const double t = (l - log_low) / (log_high - log_low);
        return bottom - static_cast<int>(std::lround(t * (bottom - top)));
    };
    if (drawable) {
        for (double d = log_low; d <= log_high; d += 1.0) {
            const int y = row_of(std::pow(10.0, d));
            canvas.line(left, y, right, y, grid);
        }
        const double f0 = curve.frequency.front(), f1 = curve.frequency.back();
        const double step = round_step(f1 - f0, 10);
        for (double f = std::ceil(f0 / step) * step; f <= f1; f += step) {
            const int x = plot_column(curve, plot.width, f);
            canvas.line(x, top, x, bottom, grid);
        }
    }
    canvas.line(left, top, right, top, frame);
    canvas.line(left, bottom, right, bottom, frame);
    canvas.line(left, top, left, bottom, frame);
    canvas.line(right, top, right, bottom, frame);
    if (!drawable) return plot;
    // The curve: per column the lines' extremes, joined to the column before.
    int last_x = -1, last_y = 0;
    for (std::size_t k = 0; k < curve.frequency.size(); ++k) {
        const int x = plot_column(curve, plot.width, curve.frequency[k]);
        const int y = row_of(curve.value[k]);
        if (last_x >= 0) canvas.line(last_x, last_y, x, y, trace);
        last_x = x;
        last_y = y;
    }
    for (const measured::Peak& p : peaks) {
        const int x = plot_column(curve, plot.width, p.frequency);
        const int y = row_of(p.height);
        for (int d = -3; d <= 3; ++d) {
            canvas.line(x - 3, y + d, x + 3, y + d, peak);
        }
    }
    if (cursor_hz >= curve.frequency.front() && cursor_hz <= curve.frequency.back()) {
        const int x = plot_column(curve, plot.width, cursor_hz);
        canvas.line(x, top, x, bottom, cursor);
        canvas.line(x + 1, top, x + 1, bottom, cursor);
    }
    return plot;
}

}  // namespace kinor
