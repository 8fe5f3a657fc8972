#include "model/scene_normalisation.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "model/node_ranges.h"
#include "model/shape_slots.h"

namespace kinor {

namespace {

struct Extent {
    float smallest = 0.0f;
    float largest = 0.0f;
};

// The true extent of each axis's values: the search starts from the first
// node, so a model anywhere in space, at any size, is measured correctly.
// Values no larger (or smaller) than the extent so far leave it, so a NaN
// after the first node is passed over, and a NaN first makes that axis's
// extent NaN. The rest is folded in runs on several threads for many nodes,
// all three axes in one pass, with the same result.
std::array<Extent, 3> extents_of(const std::array<const float*, 3>& axes, int count) {
    std::array<Extent, 3> first{};
    if (count <= 0) return first;
    std::array<bool, 3> measured{};
    for (int a = 0; a < 3; ++a) {
        first[a].smallest = first[a].largest = axes[a][0];
        measured[a] = !std::isnan(axes[a][0]);
    }
    using Extents = std::array<Extent, 3>;
    const auto over = [&](int begin, int end, Extents found) {
        for (int a = 0; a < 3; ++a) {
            if (!measured[a]) continue;
            const float* rest = axes[a] + 1;
            Extent& e = found[a];
            for (int i = begin; i < end; ++i) {
                if (e.largest < rest[i]) e.largest = rest[i];
                if (e.smallest > rest[i]) e.smallest = rest[i];
            }
        }
        return found;
    };
    const auto join = [](const Extents& left, const Extents& right) {
        Extents joined;
        for (int a = 0; a < 3; ++a)
            joined[a] = {
                right[a].smallest < left[a].smallest ? right[a].smallest : left[a].smallest,
                left[a].largest < right[a].largest ? right[a].largest : left[a].largest};
        return joined;
    };
    const Extent none{INFINITY, -INFINITY};
    return join(first, reduce_node_ranges(count - 1, Extents{none, none, none}, over, join));
}

}  // namespace

void normalise_scene(AnimationModel& model) {
    if (!has_node_arrays(model)) return;
    const int n = model.node_count < model.allocated_node_count ? model.node_count
                                                                : model.allocated_node_count;
    const float target =
        model.layout <= layout_single ? 2.0f * model.ortho_half_width : model.ortho_half_width;
    model.target_size = target;

    float* axes[3] = {model.node_x.get(), model.node_y.get(), model.node_z.get()};
    float span[3];
    double wide_span[3];
    ModuleScales& scales = module_state().scales;
    const std::array<Extent, 3> extents = extents_of({axes[0], axes[1], axes[2]}, n);
    for (int a = 0; a < 3; ++a) {
        const Extent& e = extents[a];
        model.scene_center[a] = static_cast<float>(e.largest * 0.5 + e.smallest * 0.5);
        span[a] = e.largest - e.smallest;
        wide_span[a] = static_cast<double>(e.largest) - static_cast<double>(e.smallest);
        if (scales.scene_scale == 0.0f) model.first_center[a] = model.scene_center[a];
    }
    // The depth weighs by the window's aspect; a window of no height yet
    // weighs it as a square one.
    const float aspect =
        model.ortho_half_height != 0.0f ? model.ortho_half_width / model.ortho_half_height : 1.0f;
    float diagonal = static_cast<float>(
        std::sqrt(span[0] * span[0] + span[1] * span[1] + aspect * aspect * span[2] * span[2]));
    float factor = diagonal > 0.0f && std::isfinite(diagonal) ? target / diagonal : 1.0f;
    // A cloud whose span overflows a float, or whose squares underflow to
    // nothing, is measured in double, so any finite cloud fits the view with
    // finite positions and a finite scale.
    const bool spread = span[0] > 0.0f || span[1] > 0.0f || span[2] > 0.0f;
    const bool wide =
        !std::isfinite(diagonal) || !std::isfinite(factor) || (diagonal == 0.0f && spread);
    double wide_factor = factor;
    if (wide) {
        const double d = std::sqrt(wide_span[0] * wide_span[0] + wide_span[1] * wide_span[1] +
                                   double{aspect} * aspect * wide_span[2] * wide_span[2]);
        wide_factor = d > 0.0 ? target / d : 1.0;
        diagonal = static_cast<float>(std::min<double>(d, FLT_MAX));
        factor = static_cast<float>(std::min<double>(wide_factor, FLT_MAX));
    }
    model.scene_diagonal = diagonal;
    if (scales.scene_scale == 0.0f) scales.scene_scale = factor;
    for_node_ranges(n, [&](int begin, int end) {
        for (int a = 0; a < 3; ++a) {
            const float centre = model.scene_center[a];
            float* values = axes[a];
            if (wide) {
                for (int i = begin; i < end; ++i)
                    values[i] = static_cast<float>((double{values[i]} - centre) * wide_factor);
            } else {
                for (int i = begin; i < end; ++i) values[i] = (values[i] - centre) * factor;
            }
        }
    });
    model.target_size = target_shape_amplitude;
}

}  // namespace kinor
