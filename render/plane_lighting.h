// Shaded planes: one light at the viewer, the planes' colours as their
// material, and each plane's normal from its points, so that a structure's
// form reads from its shading instead of flat colours.
#pragma once

#include <array>
#include <span>

namespace kinor {

// The unit normal of the polygon through the nodes `points` (1-based node
// numbers, those outside 1..node_limit passed over) by Newell's method,
// which holds for polygons that are not quite flat; (0, 0, 1) for one of no
// area.
std::array<float, 3> plane_normal(std::span<const int> points, const float* xs, const float* ys,
                                  const float* zs, int node_limit);

// Lighting on for its lifetime: a light from the viewer's direction, two
// sided (a plane lights the same from either side), glColor as the ambient
// and diffuse material. The GL state is restored at its end.
class PlaneLighting {
  public:
    PlaneLighting();
    ~PlaneLighting();
    PlaneLighting(const PlaneLighting&) = delete;
    PlaneLighting& operator=(const PlaneLighting&) = delete;
};

}  // namespace kinor
