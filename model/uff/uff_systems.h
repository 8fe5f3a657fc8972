// The coordinate systems of a universal file resolved into global terms,
// and what they do to a node: its coordinates into the global Cartesian
// system, and its displacement components into global directions.
#pragma once

#include <array>
#include <vector>

#include "model/uff/uff_file.h"

namespace kinor::uff {

using Vector3 = std::array<double, 3>;
// Columns are the global directions of a node's three displacement components.
using Matrix3 = std::array<std::array<double, 3>, 3>;

// A system with its origin and axes in the global Cartesian system.
struct GlobalSystem {
    int label = 0;
    SystemType type = SystemType::cartesian;
    Vector3 origin{};
    std::array<Vector3, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};  // rows: x, y, z
};

class Systems {
  public:
    // Resolves every system of file (dataset 18 ones through their
    // reference systems). False on an unknown reference, a cycle or points
    // that do not define axes, with error filled.
    bool resolve(const std::vector<CoordinateSystem>& systems, Error& error);

    // The system of label; null for an unknown one. Label 0, and label 1
    // when the file does not define it, are the global Cartesian system.
    const GlobalSystem* find(int label) const;

    // Coordinates given in system (r, theta, z or r, theta, phi in degrees
    // for curved systems) as a global position.
    static Vector3 to_global(const GlobalSystem& system, const Vector3& c);
    // The global directions of the three displacement components of a node
    // at global position p whose displacements are given in system.
    static Matrix3 directions_at(const GlobalSystem& system, const Vector3& p);

  private:
    std::vector<GlobalSystem> systems_;
};

}  // namespace kinor::uff
