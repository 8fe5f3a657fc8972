#include "model/part_coordinates.h"

#include <cmath>

namespace kinor {

void part_local_to_cartesian(int type, float& x, float& y, float& z) {
    // The angles are rounded to float once, then used in double precision.
    if (type == coord_cylindrical) {
        const double r = x;
        const double t = static_cast<float>(y * part_degree_factor);
        x = static_cast<float>(r * std::cos(t));
        y = static_cast<float>(r * std::sin(t));
    } else if (type == coord_spherical) {
        const double r = x;
        const double t = static_cast<float>(y * part_degree_factor);
        const double f = static_cast<float>(z * part_degree_factor);
        x = static_cast<float>(r * std::sin(t) * std::cos(f));
        y = static_cast<float>(r * std::sin(t) * std::sin(f));
        z = static_cast<float>(r * std::cos(t));
    }
}

void part_local_to_global(const AnimationModel& model, int part, float& x, float& y, float& z) {
    const auto& m = model.part_matrix;
    const float lx = x, ly = y, lz = z;
    x = model.part_origin_x[part] + m[0][0][part] * lx + m[0][1][part] * ly + m[0][2][part] * lz;
    y = model.part_origin_y[part] + m[1][0][part] * lx + m[1][1][part] * ly + m[1][2][part] * lz;
    z = model.part_origin_z[part] + m[2][0][part] * lx + m[2][1][part] * ly + m[2][2][part] * lz;
}

}  // namespace kinor
