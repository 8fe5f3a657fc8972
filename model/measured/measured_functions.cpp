#include "model/measured/measured_functions.h"

#include <algorithm>
#include <cmath>

namespace kinor::measured {

std::string function_type_name(int type) {
    switch (type) {
        case function_general:
            return "general";
        case function_time_response:
            return "time response";
        case function_auto_spectrum:
            return "auto spectrum";
        case function_cross_spectrum:
            return "cross spectrum";
        case function_frf:
            return "FRF";
        case function_transmissibility:
            return "transmissibility";
        case function_coherence:
            return "coherence";
        case function_auto_correlation:
            return "auto correlation";
        case function_cross_correlation:
            return "cross correlation";
        case function_psd:
            return "PSD";
        case function_esd:
            return "ESD";
        case function_pdf:
            return "probability density";
        case function_spectrum:
            return "spectrum";
        case function_cdf:
            return "cumulative distribution";
        case function_histogram:
            return "histogram";
        case function_weighted_frf:
            return "weighted FRF";
        case function_mif:
            return "mode indicator";
        case function_multiple_coherence:
            return "multiple coherence";
        default:
            return "type " + std::to_string(type);
    }
}

bool gives_shape(int type) {
    switch (type) {
        case function_auto_spectrum:
        case function_cross_spectrum:
        case function_frf:
        case function_transmissibility:
        case function_psd:
        case function_spectrum:
        case function_weighted_frf:
            return true;
        default:
            return false;
    }
}

bool MeasuredFunction::value_at(double at, std::complex<double>& value) const {
    const std::size_t n = size();
    if (n == 0 || !std::isfinite(at)) return false;
    const double low = first_x(), high = last_x();
    if (at < low || at > high) return false;
    std::size_t k = 0;
    double t = 0.0;
    if (n == 1) {
        k = 0;
    } else if (abscissa.empty()) {
        const double position = (at - start) / step;
        k = std::min(static_cast<std::size_t>(std::max(position, 0.0)), n - 2);
        t = std::clamp(position - static_cast<double>(k), 0.0, 1.0);
    } else {
        const auto above = std::upper_bound(abscissa.begin(), abscissa.end(), at);
        k = std::min(
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - abscissa.begin() - 1, 0)),
            n - 2);
        const double width = abscissa[k + 1] - abscissa[k];
        t = width > 0.0 ? std::clamp((at - abscissa[k]) / width, 0.0, 1.0) : 0.0;
    }
    const std::size_t k1 = std::min(k + 1, n - 1);
    const double r = (1.0 - t) * re[k] + t * re[k1];
    const double i = im.empty() ? 0.0 : (1.0 - t) * im[k] + t * im[k1];
    value = {r, i};
    return true;
}

std::vector<FunctionReference> shape_references(const std::vector<MeasuredFunction>& functions) {
    std::vector<FunctionReference> out;
    for (const MeasuredFunction& f : functions) {
        if (!gives_shape(f.type)) continue;
        const FunctionReference reference{f.reference_node, f.reference_direction};
        if (std::find(out.begin(), out.end(), reference) == out.end()) out.push_back(reference);
    }
    return out;
}

OdsPlan plan_ods(const std::vector<MeasuredFunction>& functions, const FunctionReference& reference,
                 int node_count, const std::function<int(int)>& index_of,
                 const std::vector<int>& rotation_of_node,
                 const std::vector<std::array<float, 9>>& rotations) {
    OdsPlan plan;
    plan.node_count = node_count;
    plan.reference = reference;
    plan.rotation_of_node = rotation_of_node;
    plan.rotations = rotations;
    std::vector<unsigned char> taken(static_cast<std::size_t>(node_count) * 3, 0);
    bool first = true;
    int type = 0, kind = 0, denominator = 0, abscissa_kind = 0;
    for (std::size_t k = 0; k < functions.size(); ++k) {
        const MeasuredFunction& f = functions[k];
        if (!gives_shape(f.type) || f.size() == 0 ||
            !(FunctionReference{f.reference_node, f.reference_direction} == reference))
            continue;
        const int direction = std::abs(f.response_direction);
        if (direction < 1 || direction > 3) {
            ++plan.rotations_left;
            continue;
        }
        const int node = index_of(f.response_node);
        if (node < 0 || node >= node_count) {
            ++plan.unknown_nodes;
            continue;
        }
        if (first) {
            type = f.type;
            kind = f.ordinate_kind;
            denominator = f.ordinate_denominator_kind;
            abscissa_kind = f.abscissa_kind;
        } else if (f.type != type || f.ordinate_kind != kind ||
                   f.ordinate_denominator_kind != denominator || f.abscissa_kind != abscissa_kind) {
            ++plan.other_units;
            continue;
        }
        unsigned char& slot =
            taken[static_cast<std::size_t>(direction - 1) * static_cast<std::size_t>(node_count) +
                  static_cast<std::size_t>(node)];
        if (slot) {
            ++plan.repeated;
            continue;
        }
        slot = 1;
        const double low = f.first_x(), high = f.last_x();
        plan.band_low = first ? low : std::max(plan.band_low, low);
        plan.band_high = first ? high : std::min(plan.band_high, high);
        first = false;
        plan.entries.push_back({static_cast<std::uint32_t>(k), node, direction - 1,
                                f.response_direction < 0 ? -1.0f : 1.0f});
        plan.used.push_back(static_cast<std::uint32_t>(k));
    }
    return plan;
}

bool ods_at(const OdsPlan& plan, const std::vector<MeasuredFunction>& functions, double hz,
            float* re_x, float* re_y, float* re_z, float* im_x, float* im_y, float* im_z) {
    const auto n = static_cast<std::size_t>(plan.node_count);
    float* re[3] = {re_x, re_y, re_z};
    float* im[3] = {im_x, im_y, im_z};
    for (int d = 0; d < 3; ++d) {
        std::fill(re[d], re[d] + n, 0.0f);
        std::fill(im[d], im[d] + n, 0.0f);
    }
    if (plan.entries.empty() || !(hz >= plan.band_low && hz <= plan.band_high)) return false;
    for (const OdsPlan::Entry& e : plan.entries) {
        std::complex<double> value;
        if (!functions[e.function].value_at(hz, value)) continue;
        re[e.component][e.node] += e.sign * static_cast<float>(value.real());
        im[e.component][e.node] += e.sign * static_cast<float>(value.imag());
    }
    if (plan.rotation_of_node.empty()) return true;
    for (std::size_t i = 0; i < n; ++i) {
        const int r = plan.rotation_of_node[i];
        if (r < 0) continue;
        const auto& m = plan.rotations[static_cast<std::size_t>(r)];
        for (float** part : {re, im}) {
            const float a = part[0][i], b = part[1][i], c = part[2][i];
            part[0][i] = m[0] * a + m[1] * b + m[2] * c;
            part[1][i] = m[3] * a + m[4] * b + m[5] * c;
            part[2][i] = m[6] * a + m[7] * b + m[8] * c;
        }
    }
    return true;
}

std::vector<unsigned char> measured_directions(const OdsPlan& plan) {
    const auto n = static_cast<std::size_t>(plan.node_count);
    std::vector<unsigned char> local(3 * n, 0);
    for (const OdsPlan::Entry& e : plan.entries)
        local[static_cast<std::size_t>(e.component) * n + static_cast<std::size_t>(e.node)] = 1;
    if (plan.rotation_of_node.empty()) return local;
    // A node in a local system: a global direction is measured when a
    // measured local direction has a part along it.
    std::vector<unsigned char> global(3 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int r = plan.rotation_of_node[i];
        for (std::size_t g = 0; g < 3; ++g)
            for (std::size_t l = 0; l < 3; ++l) {
                if (!local[l * n + i]) continue;
                const float part = r < 0 ? (g == l ? 1.0f : 0.0f)
                                         : plan.rotations[static_cast<std::size_t>(r)][g * 3 + l];
                if (std::fabs(part) > 1e-6f) global[g * n + i] = 1;
            }
    }
    return global;
}

Indicator indicator(const OdsPlan& plan, const std::vector<MeasuredFunction>& functions,
                    IndicatorKind kind) {
    Indicator out;
    if (plan.used.empty()) return out;
    const MeasuredFunction& grid = functions[plan.used.front()];
    for (std::size_t k = 0; k < grid.size(); ++k) {
        const double hz = grid.x(k);
        if (hz < plan.band_low || hz > plan.band_high) continue;
        out.frequency.push_back(hz);
    }
    out.value.assign(out.frequency.size(), 0.0);
    std::vector<double> squares(kind == IndicatorKind::mif ? out.frequency.size() : 0, 0.0);
    for (std::uint32_t used : plan.used) {
        const MeasuredFunction& f = functions[used];
        const bool same_grid = f.abscissa.empty() && grid.abscissa.empty() &&
                               f.start == grid.start && f.step == grid.step;
        for (std::size_t k = 0; k < out.frequency.size(); ++k) {
            std::complex<double> value;
            if (same_grid) {
                const std::size_t line =
                    static_cast<std::size_t>(std::llround((out.frequency[k] - f.start) / f.step));
                value = {f.re[line], f.im.empty() ? 0.0 : f.im[line]};
            } else if (!f.value_at(out.frequency[k], value)) {
                continue;
            }
            const double magnitude = std::abs(value);
            if (kind == IndicatorKind::sum) {
                out.value[k] += magnitude;
            } else {
                out.value[k] += std::fabs(value.real()) * magnitude;
                squares[k] += magnitude * magnitude;
            }
        }
    }
    if (kind == IndicatorKind::mif)
        for (std::size_t k = 0; k < out.value.size(); ++k)
            out.value[k] = squares[k] > 0.0 ? out.value[k] / squares[k] : 1.0;
    return out;
}

namespace {

// Where the curve falls to level walking from line peak by step (-1, +1),
// before it rises above the peak; NaN when it does not.
double half_power_crossing(const Indicator& curve, std::size_t peak, int step, double level) {
    const auto& v = curve.value;
    std::ptrdiff_t k = static_cast<std::ptrdiff_t>(peak);
    const double top = v[peak];
    while (true) {
        const std::ptrdiff_t next = k + step;
        if (next < 0 || next >= static_cast<std::ptrdiff_t>(v.size())) return std::nan("");
        const double a = v[static_cast<std::size_t>(k)], b = v[static_cast<std::size_t>(next)];
        if (b > top) return std::nan("");
        if (b <= level) {
            const double t = a != b ? (a - level) / (a - b) : 0.0;
            const double fa = curve.frequency[static_cast<std::size_t>(k)];
            const double fb = curve.frequency[static_cast<std::size_t>(next)];
            return fa + t * (fb - fa);
        }
        k = next;
    }
}

Peak peak_at(const Indicator& curve, std::size_t k) {
    const auto& v = curve.value;
    const auto& f = curve.frequency;
    Peak peak;
    peak.line = k;
    peak.frequency = f[k];
    peak.height = v[k];
    if (k > 0 && k + 1 < v.size() && v[k - 1] > 0 && v[k] > 0 && v[k + 1] > 0) {
        // A parabola through the logarithms of the three lines.
        const double a = std::log(v[k - 1]), b = std::log(v[k]), c = std::log(v[k + 1]);
        const double bend = a - 2.0 * b + c;
        if (bend < 0.0) {
            const double offset = std::clamp(0.5 * (a - c) / bend, -0.5, 0.5);
            const double width = offset < 0 ? f[k] - f[k - 1] : f[k + 1] - f[k];
            peak.frequency = f[k] + offset * width;
            peak.height = std::exp(b - 0.25 * (a - c) * offset);
        }
    }
    const double level = peak.height / std::sqrt(2.0);
    const double low = half_power_crossing(curve, k, -1, level);
    const double high = half_power_crossing(curve, k, +1, level);
    double band = 0.0;
    if (std::isfinite(low) && std::isfinite(high))
        band = high - low;
    else if (std::isfinite(low))
        band = 2.0 * (peak.frequency - low);
    else if (std::isfinite(high))
        band = 2.0 * (high - peak.frequency);
    peak.damping = peak.frequency > 0.0 && band > 0.0 ? band / (2.0 * peak.frequency) : 0.0;
    return peak;
}

}  // namespace

std::vector<Peak> pick_peaks(const Indicator& curve, int count) {
    std::vector<Peak> peaks;
    const auto& v = curve.value;
    if (count <= 0 || v.size() < 3) return peaks;
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        if (!(v[k] > v[k - 1] && v[k] >= v[k + 1])) continue;
        const double level = v[k] / std::sqrt(2.0);
        if (std::isnan(half_power_crossing(curve, k, -1, level)) &&
            std::isnan(half_power_crossing(curve, k, +1, level)))
            continue;
        peaks.push_back(peak_at(curve, k));
    }
    std::sort(peaks.begin(), peaks.end(),
              [](const Peak& a, const Peak& b) { return a.height > b.height; });
    if (peaks.size() > static_cast<std::size_t>(count))
        peaks.resize(static_cast<std::size_t>(count));
    std::sort(peaks.begin(), peaks.end(),
              [](const Peak& a, const Peak& b) { return a.frequency < b.frequency; });
    return peaks;
}

double snap_to_peak(const Indicator& curve, double hz) {
    const auto& f = curve.frequency;
    const auto& v = curve.value;
    if (f.empty()) return hz;
    std::size_t k = static_cast<std::size_t>(std::lower_bound(f.begin(), f.end(), hz) - f.begin());
    if (k == f.size() || (k > 0 && hz - f[k - 1] < f[k] - hz)) k = k == 0 ? 0 : k - 1;
    while (true) {
        if (k + 1 < v.size() && v[k + 1] > v[k])
            ++k;
        else if (k > 0 && v[k - 1] > v[k])
            --k;
        else
            break;
    }
    return f[k];
}

}  // namespace kinor::measured
