#include "model/uff/uff_systems.h"

#include <cmath>

namespace kinor::uff {

namespace {

constexpr double degree = 0.017453292519943295769236907684886;

Vector3 minus(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
bool normalise(Vector3& v) {
    const double length = std::sqrt(dot(v, v));
    if (!(length > 1e-12)) return false;
    for (double& c : v) c /= length;
    return true;
}

// The local Cartesian position of curved coordinates.
Vector3 to_cartesian(SystemType type, const Vector3& c) {
    switch (type) {
        case SystemType::cylindrical:
            return {c[0] * std::cos(c[1] * degree), c[0] * std::sin(c[1] * degree), c[2]};
        case SystemType::spherical: {
            const double t = c[1] * degree, f = c[2] * degree;
            return {c[0] * std::sin(t) * std::cos(f), c[0] * std::sin(t) * std::sin(f),
                    c[0] * std::cos(t)};
        }
        case SystemType::cartesian:
            break;
    }
    return c;
}

}  // namespace

Vector3 Systems::to_global(const GlobalSystem& system, const Vector3& c) {
    const Vector3 l = to_cartesian(system.type, c);
    Vector3 g = system.origin;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) g[k] += l[i] * system.axes[i][k];
    return g;
}

Matrix3 Systems::directions_at(const GlobalSystem& system, const Vector3& p) {
    // The node's position in the system's own Cartesian axes.
    const Vector3 d = minus(p, system.origin);
    const Vector3 l = {dot(d, system.axes[0]), dot(d, system.axes[1]), dot(d, system.axes[2])};
    // Unit vectors of the three components in the system's Cartesian axes.
    std::array<Vector3, 3> local{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (system.type == SystemType::cylindrical) {
        const double t = std::atan2(l[1], l[0]);
        local = {{{std::cos(t), std::sin(t), 0}, {-std::sin(t), std::cos(t), 0}, {0, 0, 1}}};
    } else if (system.type == SystemType::spherical) {
        const double t = std::atan2(std::hypot(l[0], l[1]), l[2]);
        const double f = std::atan2(l[1], l[0]);
        local = {{{std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), std::cos(t)},
                  {std::cos(t) * std::cos(f), std::cos(t) * std::sin(f), -std::sin(t)},
                  {-std::sin(f), std::cos(f), 0}}};
    }
    Matrix3 m{};
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) {
            double v = 0.0;
            for (int i = 0; i < 3; ++i) v += local[c][i] * system.axes[i][k];
            m[k][c] = v;
        }
    return m;
}

const GlobalSystem* Systems::find(int label) const {
    static const GlobalSystem global{};
    if (label == 0) return &global;
    for (const GlobalSystem& s : systems_)
        if (s.label == label) return &s;
    // Writers of FE meshes name the part's own system 1 on every node and
    // often leave it undefined: it is the global Cartesian system.
    if (label == 1) return &global;
    return nullptr;
}

bool Systems::resolve(const std::vector<CoordinateSystem>& systems, Error& error) {
    systems_.clear();
    std::vector<bool> done(systems.size(), false);
    // Systems defined by points wait for their reference; each round
    // resolves at least one or the rest refer to nothing that can be.
    for (std::size_t round = 0; round <= systems.size(); ++round) {
        bool progress = false;
        for (std::size_t i = 0; i < systems.size(); ++i) {
            if (done[i]) continue;
            const CoordinateSystem& s = systems[i];
            GlobalSystem g;
            g.label = s.label;
            g.type = s.type;
            if (!s.from_points) {
                g.origin = s.origin;
                for (int r = 0; r < 3; ++r) g.axes[r] = s.axes[r];
                // A singular or skewed matrix would squash the nodes defined
                // in the system (to the origin when it is all zeros).
                for (std::size_t r = 0; r < 3; ++r)
                    for (std::size_t c = 0; c < 3; ++c)
                        if (!(std::fabs(dot(s.axes[r], s.axes[c]) - (r == c ? 1.0 : 0.0)) <=
                              matrix_tolerance)) {
                            error = Error{Problem::bad_matrix, s.dataset, s.line, s.label, 0};
                            return false;
                        }
            } else {
                const GlobalSystem* reference = find(s.reference);
                if (reference == nullptr) continue;
                g.origin = to_global(*reference, s.origin);
                Vector3 x = minus(to_global(*reference, s.x_point), g.origin);
                const Vector3 xz = minus(to_global(*reference, s.xz_point), g.origin);
                // The y axis is normal to the xz plane; z completes the set.
                Vector3 y = cross(xz, x);
                if (!normalise(x) || !normalise(y)) {
                    error = Error{Problem::degenerate_system, s.dataset, s.line, s.label, 0};
                    return false;
                }
                g.axes = {x, y, cross(x, y)};
            }
            systems_.push_back(g);
            done[i] = true;
            progress = true;
        }
        if (!progress) break;
    }
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (done[i]) continue;
        error = Error{Problem::unknown_system, systems[i].dataset, systems[i].line,
                      systems[i].reference, 0};
        return false;
    }
    return true;
}

}  // namespace kinor::uff
