// ANIVIEW::OnDraw: one complete picture. The host's colours, the restart of
// the swing when it is due, the phase, the deformation, then border,
// watermark and the sub-views of the layout with their planes and lines,
// the captures waiting for this picture, and the swap. What is drawn where
// lives in the scene_*.cpp files; this file keeps the order.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/display_style.h"
#include "model/mode_record_cache.h"
#include "platform/application.h"
#include "platform/gl_surface.h"
#include "platform/mdi.h"
#include "platform/status_bar.h"
#include "render/bitmap_text.h"
#include "render/color_legend.h"
#include "render/node_labels.h"
#include "render/scene_labels.h"
#include "render/scene_layout.h"
#include "render/scene_view_mode.h"
#include "render/structure_drawing.h"
#include "resources/text_labels.h"
#include "ui/status_text.h"
#include "views/aniview/aniview.h"
#include "views/aniview/scene_hint.h"

namespace kinor {

namespace {

constexpr int background_entry = 1;

void send_tile_request() {
    if (platform::Application* app = platform::current_application())
        if (platform::MdiMainFrame* main = app->main_frame())
            main->send_message(platform::msg::command, cmd::window_tile);
}

// The frame's GL state: cleared, the view's matrix kept, blending as the
// display style draws (smoothed lines or not).
void begin_gl_frame(const AnimationModel& model) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    if (display_style_traits(model.display_style).smooth_lines)
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
}

}  // namespace

void ANIVIEW::tell_status_showing() {
    // Only a change of what the text says is told: most paints change nothing,
    // so the paint compares the few numbers the text is made of and formats it
    // only when one moved (the frequency too: the operating shape at a cursor
    // moves under the same mode number).
    ShownStatus shown;
    shown.counts = {model.view_mode,  model.layout,     model.current_mode,
                    model.mode_count, model.node_count, model.part_count};
    if (model.current_mode >= 1 && model.current_mode <= std::min(model.mode_count, max_modes)) {
        const auto index = static_cast<std::size_t>(model.current_mode - 1);
        shown.frequency = model.mode_frequency[index];
        shown.damping = model.mode_damping[index];
    }
    shown.english = english_ui();
    if (status_told && *status_told == shown) return;
    status_told = shown;
    platform::show_status(*this, platform::StatusPart::showing,
                          status_showing_text(model, shown.english));
}

void ANIVIEW::tell_node_labels_left_out() {
    // Told once for as long as the same count is left out.
    static NodeLabelTally told;
    const NodeLabelTally& tally = node_label_tally();
    if (!tally.left_out() || tally == told) return;
    told = tally;
    char message[256];
    std::snprintf(message, sizeof message, text::status_node_numbers_left_out.pick(english_ui()),
                  tally.drawn, tally.in_view);
    platform::show_status(*this, platform::StatusPart::last_done, message);
}

// Each sub-view of the layout: its projection, the planes, the node markers,
// the view mode's drawing of its shape slot and the pick mark (only the
// projection without node arrays); then the nodes coloured by CoMAC and the
// colour legend when they are shown.
void ANIVIEW::draw_sub_views(SwingFactor phase, const SceneText& text, bool has_nodes) {
    const int node_count = model.node_count;
    const bool pair = model.layout == layout_side_by_side || model.layout == layout_overlaid;
    pick_transform_count = 0;
    for (int t = 0; t < sub_view_count(model.layout); ++t) {
        module_state().current_view_index = model.layout == layout_multi_mode || pair ? 0 : t;
        if (t >= 1) {
            glPopMatrix();
            glPushMatrix();
            set_up_sub_view(model, t, text);
        }
        if (!has_nodes) continue;
        if (draw_second_mesh(t, phase, text)) continue;
        const int slot = sub_view_slot(model.layout, t);
        keep_pick_transform(t, slot);
        if ((model.layout == layout_multi_mode || pair) &&
            (t == 0 || model.view_mode > view_node_numbers))
            deform_into_frame(model, phase, slot * node_count);
        if (draw_overlaid_mode(t)) continue;
        if (display_style_traits(model.display_style).draws_planes)
            draw_planes(model, slot * node_count, phase, module_state().current_view_index,
                        text.font);
        if (t == 0 && model.show_node_numbers == 1 &&
            !display_style_traits(model.display_style).node_numbers)
            draw_node_markers(model, model.frame_x.get(), model.frame_y.get(), model.frame_z.get(),
                              text.font);
        draw_view_mode(model, slot * node_count, text_color);
        draw_pick_mark(slot);
    }
    // In the last sub-view's transform, before the legend leaves it.
    draw_comac_nodes();
    if (color_legend_shown(model)) {
        glPopMatrix();
        glPushMatrix();
        draw_color_legend(model, text.font, text_color);
    }
}

void ANIVIEW::OnDraw(platform::DrawContext& context) {
    if (const HostValues* host = host_values()) model.colors = host->colors;

    if (model.view_mode == view_nothing) {
        draw_nothing_loaded_hint(context.graphics, client_rect(), english_ui());
        return;
    }
    // The printed page shows the picture captured before printing.
    if (context.printing) {
        print_page(context);
        return;
    }

    if (model.tile_request != 0) {
        send_tile_request();
        model.tile_request = 0;
        model.host_open_request = 0;
    }
    take_panel_orientation();
    if (model.timer_running == 0) {
        restart_animation();
        refresh_panel();
    }
    tell_status_showing();
    text_color_for_background(model.colors[background_entry], text_color);
    const SwingFactor phase = swing_factor();
    last_swing_factor = phase;

    platform::GlSurface* surface = gl_surface();
    if (surface == nullptr || !surface->has_context()) return;
    if (!surface->make_current()) return;
    if (paint_comparison_picture(*surface)) return;
    // Without node arrays there is nothing to deform; the frame still shows.
    const bool has_nodes = has_node_arrays(model);

    begin_gl_frame(model);

    if (has_nodes) {
        deform_into_frame(model, phase, 0);
        deform_into(model, 0.0, 0, model.node_x.get(), model.node_y.get(), model.node_z.get());
    }

    reset_node_label_tally();
    SceneText text{glyph_font(), text_color, module_state().show_mode_parameters != 0};
    label_compared_pair(text);
    draw_border(model);
    draw_watermark(model, text);
    set_up_sub_view(model, 0, text);

    if (has_nodes && model.view_mode == view_node_numbers) {
        draw_node_display(model, edited_plane_points(), text.font);
    }

    draw_sub_views(phase, text, has_nodes);

    tell_node_labels_left_out();

    if (capture_pending_) serve_bitmap_capture();
    if (print_capture_pending_) capture_for_printing();
    const bool avi_frame = model.view_mode == view_video && !export_capture_pending;
    if (export_capture_pending) capture_video_frame();
    // The frame's own work over the cores is done (a saved picture starts it
    // as soon as it is read): a mode read ahead may have them while the
    // frame is rasterised and shown.
    start_deferred_reading_ahead();

    glPopMatrix();
    surface->swap_buffers();
    if (avi_frame) begin_avi_frame_read(*surface);
    surface->release_current();
}

}  // namespace kinor
