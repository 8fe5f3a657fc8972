#include "ui/function_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "render/function_plot.h"

namespace kinor {

namespace {

// The line nearest frequency hz.
std::size_t nearest_line(const std::vector<double>& f, double hz) {
    const auto above = std::lower_bound(f.begin(), f.end(), hz);
    if (above == f.begin()) return 0;
    if (above == f.end()) return f.size() - 1;
    const auto below = above - 1;
    return static_cast<std::size_t>((hz - *below <= *above - hz ? below : above) - f.begin());
}

}  // namespace

double cursor_while_dragging(const measured::Indicator& curve, int width, int column) {
    return plot_frequency(curve, width, column);
}

double cursor_after_click(const measured::Indicator& curve, int width, int column,
                          int snap_columns) {
    const double clicked = plot_frequency(curve, width, column);
    const std::vector<double>& f = curve.frequency;
    const std::vector<double>& v = curve.value;
    if (f.size() < 3 || v.size() != f.size()) return clicked;
    // The lines whose columns lie within reach of the click.
    const double low = plot_frequency(curve, width, column - snap_columns);
    const double high = plot_frequency(curve, width, column + snap_columns);
    auto first = static_cast<std::size_t>(std::lower_bound(f.begin(), f.end(), low) - f.begin());
    auto last = static_cast<std::size_t>(std::upper_bound(f.begin(), f.end(), high) - f.begin());
    // A stretch narrower than one line still holds the line nearest the click.
    if (first >= last) {
        first = nearest_line(f, clicked);
        last = first + 1;
    }
    std::size_t top = first;
    for (std::size_t k = first; k < last; ++k)
        if (v[k] > v[top]) top = k;
    const bool rises_before = top == 0 || v[top - 1] < v[top];
    const bool falls_after = top + 1 == v.size() || v[top + 1] < v[top];
    const bool inner = top > 0 && top + 1 < v.size();
    return inner && rises_before && falls_after ? f[top] : clicked;
}

double cursor_step(const measured::Indicator& curve, double hz, int lines) {
    const std::vector<double>& f = curve.frequency;
    if (f.empty() || lines == 0) return hz;
    // A cursor on a line (as far as the numbers tell) counts as on it.
    const double slack = f.size() > 1 ? 1e-9 * std::abs(f.back() - f.front()) : 0.0;
    long k = 0;
    if (lines > 0) {
        k = static_cast<long>(std::upper_bound(f.begin(), f.end(), hz + slack) - f.begin()) +
            (lines - 1);
    } else {
        k = static_cast<long>(std::lower_bound(f.begin(), f.end(), hz - slack) - f.begin()) - 1 +
            (lines + 1);
    }
    k = std::clamp(k, 0L, static_cast<long>(f.size()) - 1);
    return f[static_cast<std::size_t>(k)];
}

std::optional<double> parse_frequency(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    const std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    const std::size_t end = s.find_last_not_of(" \t");
    s = s.substr(begin, end - begin + 1);
    char* stop = nullptr;
    const double value = std::strtod(s.c_str(), &stop);
    if (stop != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string frequency_text(double hz) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", hz);
    return buffer;
}

}  // namespace kinor
