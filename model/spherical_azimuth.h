// The azimuth step of a spherical node, shared by the deformation and the
// sign pass so that both see the same motion near the 0/360 seam.
#pragma once

#include <cmath>
#include <numbers>

namespace kinor {

// Change from the stored azimuth phi0 to the displaced azimuth phi1 (both in
// radians; phi1 as atan2 gives it, on any turn). phi1 is taken on the turn
// nearest phi0, so the change lies within pi: a node at azimuth 0 moving a
// little towards negative y steps back a little instead of forward almost a
// full turn, also when phi0 lies outside 0..2 pi. Changes below 1e-6 count
// as none.
inline double azimuth_change(double phi0, double phi1) {
    constexpr double two_pi = 2.0 * std::numbers::pi;
    constexpr double negligible = 1e-6;
    const double nearest = phi1 + two_pi * std::nearbyint((phi0 - phi1) / two_pi);
    const double change = nearest - phi0;
    return std::fabs(change) < negligible ? 0.0 : change;
}

}  // namespace kinor
