// The view tools of the animation view: the standard viewing directions
// (through the panel's angles, as a drag turns the model), fit all, the
// zoom about the pointer, the colour legend and shaded planes switches, and
// picking a node with Ctrl+click.
#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/node_pick.h"
#include "engine/rotate_angles.h"
#include "engine/view_presets.h"
#include "interface/command_ids.h"
#include "platform/status_bar.h"
#include "render/scene_labels.h"
#include "render/scene_view_mode.h"
#include "render/structure_drawing.h"
#include "resources/text_view_tools.h"
#include "views/aniview/aniview.h"
#include "views/panel/para_view.h"

namespace kinor {
namespace {

// The x and y a node has in the view volume once the view's rotations (x,
// then y, then z, as glRotate composes them) have turned it.
struct Turn {
    double m[3][3];

    static Turn of(const AnimationModel& model) {
        constexpr double radians = std::numbers::pi / 180.0;
        const double ax = model.rotation_x * radians, ay = model.rotation_y * radians,
                     az = model.rotation_z * radians;
        const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay),
                     cz = std::cos(az), sz = std::sin(az);
        // Rx * Ry * Rz.
        return {{{cy * cz, -cy * sz, sy},
                 {sx * sy * cz + cx * sz, -sx * sy * sz + cx * cz, -sx * cy},
                 {-cx * sy * cz + sx * sz, cx * sy * sz + sx * cz, cx * cy}}};
    }
    double x(float px, float py, float pz) const {
        return m[0][0] * px + m[0][1] * py + m[0][2] * pz;
    }
    double y(float px, float py, float pz) const {
        return m[1][0] * px + m[1][1] * py + m[1][2] * pz;
    }
};

// The mode shape slot `slot` holds: the current mode in slot 0, in the
// multi-mode layout the quadrants' modes in slots 1 to 3.
int mode_of_slot(const AnimationModel& model, int slot) {
    if (slot == 0 || model.layout != layout_multi_mode) return model.current_mode;
    const QuadrantModes m = quadrant_modes(model.current_mode, model.mode_count);
    return slot == 1 ? m.m1 : slot == 2 ? m.m2 : m.m3;
}

}  // namespace

void ANIVIEW::OnViewPreset(unsigned command) {
    const auto angles = view_preset_angles(command);
    if (!angles) return;
    CParaView* view_panel = panel();
    if (view_panel != nullptr && view_panel->x_spin != nullptr && view_panel->y_spin != nullptr &&
        view_panel->z_spin != nullptr) {
        // Each spin writes its edit, which the panel takes up at the paint.
        view_panel->x_spin->set_pos(spin_position((*angles)[0]));
        view_panel->y_spin->set_pos(spin_position((*angles)[1]));
        view_panel->z_spin->set_pos(spin_position((*angles)[2]));
    } else {
        model.rotation_x = (*angles)[0];
        model.rotation_y = (*angles)[1];
        model.rotation_z = (*angles)[2];
    }
    invalidate();
}

void ANIVIEW::OnFitAll() {
    // The panel's angles as they stand now decide what the view shows.
    take_panel_orientation();
    const int n = std::min(model.node_count, model.allocated_node_count);
    if (model.layout != layout_single || n <= 0 || !has_node_arrays(model)) {
        on_command(cmd::recover_graph_size);
        return;
    }
    // Both extremes of the swing, so that the moving structure stays inside.
    std::vector<float> px, py, pz, x, y;
    px.resize(static_cast<std::size_t>(n));
    py.resize(px.size());
    pz.resize(px.size());
    x.reserve(2 * px.size());
    y.reserve(2 * px.size());
    const Turn turn = Turn::of(model);
    const int begin = std::max(model.part_node_begin, 0), end = std::min(model.part_node_end, n);
    for (const double phase : {1.0, -1.0}) {
        deform_into(model, phase, 0, px.data(), py.data(), pz.data());
        for (int i = begin; i < end; ++i) {
            x.push_back(static_cast<float>(turn.x(px[i], py[i], pz[i])));
            y.push_back(static_cast<float>(turn.y(px[i], py[i], pz[i])));
        }
    }
    const ViewFit fit =
        fit_view(x, y, model.zoom_exponent, model.ortho_half_width, model.ortho_half_height);
    model.zoom_exponent = fit.zoom_exponent;
    model.pan_x = fit.pan_x;
    model.pan_y = fit.pan_y;
    invalidate();
}

void ANIVIEW::zoom_about_pointer(unsigned command, int x, int y) {
    const double before = model.zoom_exponent;
    const double pan_x = model.pan_x, pan_y = model.pan_y;
    on_command(command);
    // The single layout pans the whole picture; the layouts of four
    // quadrants keep zooming about their centres.
    if (model.layout != layout_single || model.zoom_exponent == before) return;
    const platform::Rect client = client_rect();
    const auto point = window_to_view_volume(x, y, client.width(), client.height(),
                                             model.ortho_half_width, model.ortho_half_height);
    const double ratio = std::pow(zoom_step_ratio(), model.zoom_exponent - before);
    const auto pan = pan_zoomed_about(pan_x, pan_y, point[0], point[1], ratio);
    model.pan_x = pan[0];
    model.pan_y = pan[1];
    invalidate();
}

void ANIVIEW::OnToggleViewTool(unsigned command) {
    if (command == cmd::color_legend) model.show_color_legend = !model.show_color_legend;
    if (command == cmd::shaded_planes) model.shaded_planes = !model.shaded_planes;
    invalidate();
}

void ANIVIEW::OnUpdateViewTool(platform::CommandUpdate& update) {
    update.enable(true);
    if (update.id() == cmd::color_legend) update.check(model.show_color_legend);
    if (update.id() == cmd::shaded_planes) update.check(model.shaded_planes);
}

void ANIVIEW::keep_pick_transform(int sub_view, int slot) {
    if (sub_view < 0 || sub_view >= static_cast<int>(pick_transforms.size())) return;
    PickTransform& t = pick_transforms[static_cast<std::size_t>(sub_view)];
    glGetDoublev(GL_MODELVIEW_MATRIX, t.modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection.data());
    glGetIntegerv(GL_VIEWPORT, t.viewport.data());
    t.slot = slot;
    pick_transform_count = sub_view + 1;
}

void ANIVIEW::pick_node_at(int x, int y) {
    const int n = std::min(model.node_count, model.allocated_node_count);
    std::optional<PickedNode> best;
    int best_slot = 0;
    if (n > 0 && has_node_arrays(model)) {
        std::vector<float> px(static_cast<std::size_t>(n)), py(px.size()), pz(px.size());
        for (int t = 0; t < pick_transform_count; ++t) {
            if (sub_view_draws_second_mesh(t)) continue;  // B's nodes, below
            const PickTransform& transform = pick_transforms[static_cast<std::size_t>(t)];
            // The positions the sub-view drew at the last paint's moment.
            deform_into(model, last_swing_factor, transform.slot * n, px.data(), py.data(),
                        pz.data());
            const auto found =
                nearest_node(model, transform, px.data(), py.data(), pz.data(), x, y);
            if (found && (!best || found->distance < best->distance)) {
                best = found;
                best_slot = transform.slot;
            }
        }
    }
    // A node of B's own mesh in its sub-view.
    if (const std::optional<PickedNode> in_b = pick_second_mesh_node(x, y);
        in_b && (!best || in_b->distance < best->distance)) {
        model.picked_node = -1;
        platform::show_status(*this, platform::StatusPart::last_done,
                              compared_pick_report(-1, in_b->index));
        invalidate();
        return;
    }
    if (!best) {
        model.picked_node = -1;
        platform::show_status(*this, platform::StatusPart::last_done,
                              fill_text(text::pick_nothing, english_ui(),
                                        {std::to_string(static_cast<int>(pick_radius))}));
    } else {
        model.picked_node = best->index;
        model.picked_slot = best_slot;
        platform::show_status(*this, platform::StatusPart::last_done,
                              pair_shown()
                                  ? compared_pick_report(best_slot, best->index)
                                  : pick_report(model, best->index, best_slot,
                                                mode_of_slot(model, best_slot), english_ui()));
    }
    invalidate();
}

void ANIVIEW::draw_pick_mark(int slot) const {
    const int node = model.picked_node;
    if (node < 0 || node >= std::min(model.node_count, model.allocated_node_count) ||
        slot != model.picked_slot || !model.frame_x)
        return;
    draw_node_mark(model.frame_x[node], model.frame_y[node], model.frame_z[node],
                   module_state().picture_scale);
}

}  // namespace kinor
