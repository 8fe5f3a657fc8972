// Picking a node with the pointer: the node nearest to a window pixel as a
// sub-view drew it, and what the status bar tells about it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/animation_model.h"

namespace kinor {

// A sub-view's transform as the last paint left it: the GL model-view and
// projection matrices (column-major), the viewport, and the shape slot whose
// frame the sub-view drew.
struct PickTransform {
    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};  // x, y, width, height
    int slot = 0;
};

// Pixels from the click within which a node counts as hit.
inline constexpr double pick_radius = 8.0;

// The window position (x right, y down from the top-left corner, pixel
// centres at .5) of a point under the transform; nothing behind the eye.
std::optional<std::array<double, 2>> project_to_window(const PickTransform& transform, float x,
                                                       float y, float z);

struct PickedNode {
    int index = -1;         // 0-based node index
    double distance = 0.0;  // in pixels from the click
};

// The node among those drawn (the displayed part's range) whose position in
// xs/ys/zs lands nearest to window pixel (px, py), within pick_radius.
std::optional<PickedNode> nearest_node(const AnimationModel& model, const PickTransform& transform,
                                       const float* xs, const float* ys, const float* zs, int px,
                                       int py);

// The node's part (1-based) and its global position before normalisation.
struct NodePlace {
    int part = 0;
    std::array<float, 3> global{};
};
NodePlace node_place(const AnimationModel& model, int node);

// The status bar's account of node `node` (0-based) in shape slot `slot`,
// which holds mode `mode` (1-based): its label, part and global position,
// then the displacement of that mode (magnitude against the mode's largest;
// components, or phases for a complex shape). Without modes, the place only.
std::string pick_report(const AnimationModel& model, int node, int slot, int mode, bool english_ui);

}  // namespace kinor
