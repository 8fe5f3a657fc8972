#include "model/model_export.h"

#include <algorithm>

#include "model/array_model.h"
#include "model/measured/measured_model.h"
#include "model/model_messages.h"
#include "model/number_scanner.h"
#include "model/number_stream.h"
#include "model/part_coordinates.h"
#include "model/result_sources.h"
#include "model/uff/uff_messages.h"
#include "model/uff/uff_model.h"

namespace kinor {

void global_rest_positions(const AnimationModel& model, std::vector<float>& x,
                           std::vector<float>& y, std::vector<float>& z) {
    const int n =
        has_node_arrays(model) ? std::min(model.node_count, model.allocated_node_count) : 0;
    x.assign(static_cast<std::size_t>(n), 0.0f);
    y.assign(static_cast<std::size_t>(n), 0.0f);
    z.assign(static_cast<std::size_t>(n), 0.0f);
    int first = 0;
    for (int p = 0; p < model.part_count && first < n; ++p) {
        const int type = model.part_coord_type[p];
        const int count = std::min(model.part_node_count[p], n - first);
        for (int i = first; i < first + count; ++i) {
            float a = model.local_c1[i], b = model.local_c2[i], c = model.local_c3[i];
            if (type >= coord_cartesian && type <= coord_spherical) {
                part_local_to_cartesian(type, a, b, c);
                part_local_to_global(model, p, a, b, c);
            }
            x[static_cast<std::size_t>(i)] = a;
            y[static_cast<std::size_t>(i)] = b;
            z[static_cast<std::size_t>(i)] = c;
        }
        first += count;
    }
}

namespace {

bool native_modes(const AnimationModel& model, int selected_source, bool english_ui,
                  const std::function<void(int, const ModeShapeForExport&)>& visit,
                  std::string& message) {
    std::string path;
    if (!mode_shape_file_for(model, selected_source, path)) path = model.base_path + ".mdp";
    NumberStream in;
    if (!in.open(path)) return true;  // no modes: the geometry alone
    int modes = 0, nodes = 0;
    if (!in.read_int(modes) || !in.read_int(nodes)) return true;
    if (modes < 1 || modes > max_modes) {
        message = count_range_text(english_ui, path, CountKind::modes, modes, 1, max_modes);
        return false;
    }
    const bool six = nodes < 0;
    const long long records = six ? -static_cast<long long>(nodes) : nodes;
    const int n = model.node_count;
    if (records < 1 || records > n) {
        message = count_range_text(english_ui, path, CountKind::mode_nodes, records, 1, n);
        return false;
    }
    std::vector<double> frequency(static_cast<std::size_t>(modes)), damping(frequency.size());
    for (double& f : frequency) in.read_double(f);
    for (double& d : damping) in.read_double(d);
    const std::size_t size = static_cast<std::size_t>(n);
    std::vector<float> x(size), y(size), z(size);
    for (int q = 0; q < modes; ++q) {
        std::fill(x.begin(), x.end(), 0.0f);
        std::fill(y.begin(), y.end(), 0.0f);
        std::fill(z.begin(), z.end(), 0.0f);
        for (long long i = 0; i < records; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (six) {
                in.read_float(x[k]);
                in.skip_float();
                in.read_float(y[k]);
                in.skip_float();
                in.read_float(z[k]);
                in.skip_float();
            } else {
                in.read_float(x[k]);
                in.read_float(y[k]);
                in.read_float(z[k]);
            }
        }
        ModeShapeForExport mode;
        mode.frequency = frequency[static_cast<std::size_t>(q)];
        mode.damping = damping[static_cast<std::size_t>(q)];
        mode.x = x.data();
        mode.y = y.data();
        mode.z = z.data();
        visit(q, mode);
    }
    return true;
}

bool uff_modes(const AnimationModel& model, bool english_ui,
               const std::function<void(int, const ModeShapeForExport&)>& visit,
               std::string& message) {
    const UffSource& source = *model.uff_source;
    const std::size_t size = static_cast<std::size_t>(model.node_count);
    std::vector<float> x(size), y(size), z(size), ix(size), iy(size), iz(size);
    for (std::size_t q = 0; q < source.modes.size(); ++q) {
        uff::Error error;
        if (!uff::read_mode(source, static_cast<int>(q), model.node_count, x.data(), y.data(),
                            z.data(), ix.data(), iy.data(), iz.data(), error)) {
            message = uff::error_text(english_ui, source.path, error);
            return false;
        }
        ModeShapeForExport mode;
        mode.frequency = source.modes[q].frequency;
        mode.damping = source.modes[q].damping;
        mode.complex = source.modes[q].complex;
        mode.x = x.data();
        mode.y = y.data();
        mode.z = z.data();
        if (mode.complex) {
            mode.ix = ix.data();
            mode.iy = iy.data();
            mode.iz = iz.data();
        }
        visit(static_cast<int>(q), mode);
    }
    return true;
}

void array_modes(const AnimationModel& model,
                 const std::function<void(int, const ModeShapeForExport&)>& visit) {
    const ArrayModes& modes = *model.array_modes;
    const auto n = static_cast<std::size_t>(modes.node_count);
    std::vector<float> x(n), y(n), z(n), ix(n), iy(n), iz(n);
    const auto split = [n](const std::vector<float>& values, int q, float* to_x, float* to_y,
                           float* to_z) {
        const float* from = values.data() + static_cast<std::size_t>(q) * n * 3;
        for (std::size_t i = 0; i < n; ++i) {
            to_x[i] = from[3 * i];
            to_y[i] = from[3 * i + 1];
            to_z[i] = from[3 * i + 2];
        }
    };
    for (int q = 0; q < modes.mode_count(); ++q) {
        split(modes.shapes, q, x.data(), y.data(), z.data());
        ModeShapeForExport mode;
        mode.frequency = modes.frequency[static_cast<std::size_t>(q)];
        mode.damping = modes.damping[static_cast<std::size_t>(q)];
        mode.x = x.data();
        mode.y = y.data();
        mode.z = z.data();
        if (modes.is_complex(q)) {
            split(modes.imag, q, ix.data(), iy.data(), iz.data());
            mode.complex = true;
            mode.ix = ix.data();
            mode.iy = iy.data();
            mode.iz = iz.data();
        }
        visit(q, mode);
    }
}

}  // namespace

bool for_each_mode(const AnimationModel& model, int selected_source, bool english_ui,
                   const std::function<void(int, const ModeShapeForExport&)>& visit,
                   std::string& message) {
    if (!has_node_arrays(model)) return true;
    // Pseudo-modes (peaks of the measured functions) or an operating shape
    // stand in for the fitted modes while they are shown.
    const auto measured_mode = [&](int k, const measured::MeasuredMode& m) {
        ModeShapeForExport mode;
        mode.frequency = m.frequency;
        mode.damping = m.damping;
        mode.complex = true;
        mode.x = m.re[0];
        mode.y = m.re[1];
        mode.z = m.re[2];
        mode.ix = m.im[0];
        mode.iy = m.im[1];
        mode.iz = m.im[2];
        visit(k, mode);
    };
    if (measured::for_each_measured_mode(model, measured_mode)) return true;
    if (model.uff_source) return uff_modes(model, english_ui, visit, message);
    if (model.array_modes) {
        array_modes(model, visit);
        return true;
    }
    return native_modes(model, selected_source, english_ui, visit, message);
}

}  // namespace kinor
