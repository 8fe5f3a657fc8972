// The view's comparison with a second set of modes: opening it, the files
// of the numbers and the MAC picture, the MAC picture shown in the view
// (a click on a cell shows that pair), two paired modes side by side or
// overlaid (B on its own mesh where it has one), and the structure's nodes
// coloured by CoMAC.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "compare/comparison.h"
#include "compare/mac_picture.h"
#include "compare/mode_set_reader.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/atomic_file.h"
#include "model/complex_shapes.h"
#include "model/display_style.h"
#include "model/mode_shape_loader.h"
#include "model/scene_normalisation.h"
#include "model/shape_slots.h"
#include "platform/file_dialog.h"
#include "platform/gl_surface.h"
#include "platform/glyph_font.h"
#include "platform/message_box.h"
#include "render/color_legend.h"
#include "render/png_file.h"
#include "render/scene_layout.h"
#include "render/scene_view_mode.h"
#include "render/structure_drawing.h"
#include "resources/text_compare.h"
#include "resources/text_model.h"
#include "views/aniview/aniview.h"
#include "views/dialogs/compare_tolerance_dlg.h"
#include "views/panel/para_view.h"

namespace kinor {

// What the view keeps of its comparison.
struct ViewComparison {
    compare::ModeSet a;  // the view's own modes, read whole
    compare::ModeSet b;  // the second set
    // The model B was read from, kept when it has lines or planes of its
    // own: the side-by-side view draws B's mode on it, and so does the
    // overlaid view when the nodes were matched by position (the two sets
    // then lie in the same axes). Null otherwise: B is drawn on A's nodes.
    std::unique_ptr<AnimationModel> b_mesh;
    ModuleScales b_scales;      // the scales B's mesh is drawn with
    bool b_mesh_shown = false;  // the pair shown draws B on its own mesh
    int b_picked_node = -1;     // the node of B's mesh picked last, -1 for none
    bool has_a = false, has_b = false;
    int a_selection = 0;  // the result source A was read from
    compare::CompareOptions options;
    compare::Comparison result;
    enum class Showing { animation, mac_picture, pair, comac };
    Showing showing = Showing::animation;
    int mode_a = 0, mode_b = 0;  // the pair shown, 0-based
    std::string labels[2];
    compare::MacPictureLayout picture_layout;  // of the picture last shown in the view
    // That picture as GL's rows, kept while the view's size, its language
    // and the comparison stay (the paints of a running timer draw it again).
    std::vector<std::uint8_t> picture_rgb;
    bool picture_english = true;
    // The glyphs of the CoMAC legend's texts, at the size of the last
    // legend drawn; where its bar stood (window pixels, y from the bottom).
    std::unique_ptr<platform::TextGlyphs> legend_glyphs;
    PixelBox legend_bar;
    int layout_before = layout_single;
    int view_mode_before = view_animation;
};

void ViewComparisonDeleter::operator()(ViewComparison* c) const { delete c; }

namespace {

constexpr const char* compare_caption = "kinor";

// The user-interface font's glyphs (Chinese from the CJK face) for the
// MAC picture.
class FontGlyphs final : public compare::PictureGlyphs {
  public:
    FontGlyphs() : glyphs_(platform::ui_font_pixel_size) {}
    const GlyphImage* glyph(char32_t code) override {
        const auto found = images_.find(code);
        if (found != images_.end()) return &found->second;
        const platform::GlyphBitmap* g = glyphs_.glyph(code);
        if (g == nullptr) return nullptr;
        GlyphImage image;
        image.width = g->width;
        image.height = g->height;
        image.origin_x = g->origin_x;
        image.origin_y = g->origin_y;
        image.advance = g->advance;
        image.rows = g->rows;
        return &images_.emplace(code, image).first->second;
    }
    int line_height() const override { return platform::ui_font_pixel_size + 5; }

  private:
    platform::TextGlyphs glyphs_;
    std::unordered_map<char32_t, GlyphImage> images_;
};

// The readers' messages kept for the one message the request gives back.
struct KeptMessages final : MessageSink {
    std::string text;
    void show(std::string_view, std::string_view message, MessageIcon) override {
        if (!text.empty()) text += "\n";
        text += message;
    }
};

bool ends_with(const std::string& path, const char* ending) {
    const std::size_t n = std::strlen(ending);
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ending[i])
            return false;
    return true;
}

std::string hz_text(double hz) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", hz);
    return buffer;
}

// A CoMAC value's colour on the nodes: white where the sets agree (1), dark
// red where they do not (0), grey for a node without motion.
std::uint32_t comac_color(double comac) {
    return compare::mac_cell_color(std::isfinite(comac) ? 1.0 - comac : NAN);
}

Rgba rgba_of(std::uint32_t rgb) {
    return {static_cast<float>(rgb >> 16) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// UTF-8 text in the user-interface font's glyphs from pixel x (its pen
// start), baseline y, in the current colour.
void draw_glyph_text(platform::TextGlyphs& glyphs, int x, int y, const std::string& text) {
    glRasterPos2f(static_cast<float>(x) + 0.25f, static_cast<float>(y) + 0.25f);
    for (const char32_t code : platform::utf8_code_points(text)) {
        const platform::GlyphBitmap* g = glyphs.glyph(code);
        if (g == nullptr) return;
        glBitmap(g->width, g->height, static_cast<float>(g->origin_x),
                 static_cast<float>(g->origin_y), static_cast<float>(g->advance), 0.0f,
                 g->rows.empty() ? nullptr : g->rows.data());
    }
}

// Mode `mode` of `set` into shape slot `slot` of `target` (real and, where
// the set is complex, imaginary parts): node i of the set at node i, or
// through `pairs` (node b of the set at node a of the target) with the
// nodes no pair names at rest.
void put_mode(AnimationModel& target, int slot, const compare::ModeSet& set, int mode,
              const std::vector<compare::NodePair>* pairs) {
    const int n = target.node_count;
    const bool complex = set.is_complex() && begin_complex_slot(target, slot) != 0;
    const std::size_t base = static_cast<std::size_t>(slot) * static_cast<std::size_t>(n);
    float* xs[3] = {target.shape_x.get(), target.shape_y.get(), target.shape_z.get()};
    float* is[3] = {target.shape_imag_x.get(), target.shape_imag_y.get(),
                    target.shape_imag_z.get()};
    for (float* x : xs) std::fill(x + base, x + base + static_cast<std::size_t>(n), 0.0f);
    const auto put = [&](int node, int from) {
        const std::size_t at = set.offset(mode, from);
        for (int d = 0; d < 3; ++d) {
            xs[d][base + static_cast<std::size_t>(node)] =
                set.real[at + static_cast<std::size_t>(d)];
            if (complex)
                is[d][base + static_cast<std::size_t>(node)] =
                    set.imag[at + static_cast<std::size_t>(d)];
        }
    };
    if (pairs != nullptr) {
        for (const compare::NodePair& p : *pairs) put(p.a, p.b);
    } else {
        for (int i = 0; i < n && i < set.nodes; ++i) put(i, i);
    }
    if (complex) target.slot_complex[static_cast<std::size_t>(slot)] = 1;
}

// What B's mesh takes over from the view for drawing as its sub-view: the
// view volume, the layout, the colours, the style and the view mode, zoom
// and amplitude. B's own parts and lines stay.
void follow_view(const AnimationModel& view, AnimationModel& b) {
    b.ortho_half_width = view.ortho_half_width;
    b.ortho_half_height = view.ortho_half_height;
    b.layout = view.layout;
    b.colors = view.colors;
    b.display_style = view.display_style;
    b.view_mode = view.view_mode;
    b.zoom_exponent = view.zoom_exponent;
    b.amplitude_exponent = view.amplitude_exponent;
    b.color_direction = view.color_direction;
    b.shaded_planes = view.shaded_planes;
    b.show_realised_shape = view.show_realised_shape;
    b.show_static_graph = view.show_static_graph;
    b.show_node_numbers = 0;
    b.picked_node = -1;
}

// The diagonal of the box around a set's nodes, its depth weighed by the
// view's aspect as the scene's fit weighs it; 0 for nodes at one point.
double box_diagonal(const compare::ModeSet& set, double aspect) {
    if (set.x.empty()) return 0.0;
    const auto span = [](const std::vector<double>& v) {
        const auto [low, high] = std::minmax_element(v.begin(), v.end());
        return *high - *low;
    };
    const double dx = span(set.x), dy = span(set.y), dz = span(set.z);
    const double d = std::sqrt(dx * dx + dy * dy + aspect * aspect * dz * dz);
    return std::isfinite(d) ? d : 0.0;
}

// The module's scales swapped for B's while B's mesh is drawn.
class DrawnWithScales {
  public:
    explicit DrawnWithScales(const ModuleScales& scales) : kept_(module_state().scales) {
        module_state().scales = scales;
    }
    ~DrawnWithScales() { module_state().scales = kept_; }
    DrawnWithScales(const DrawnWithScales&) = delete;
    DrawnWithScales& operator=(const DrawnWithScales&) = delete;

  private:
    ModuleScales kept_;
};

// B's lines in the overlay's colour over A's drawing: where they lie on A's
// (B is A, or a copy of it) they pass the depth test at A's depth.
void draw_overlay_lines(const AnimationModel& b) {
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    glDepthFunc(GL_LEQUAL);
    glColor3f(overlay_line_color[0], overlay_line_color[1], overlay_line_color[2]);
    draw_line_table(b, b.frame_x.get(), b.frame_y.get(), b.frame_z.get());
    glPopAttrib();
}

// Loads mode c.mode_b of B into its own mesh for the pair the view shows:
// in the side-by-side view fitted to its half as A is to its own, in the
// overlaid view in A's axes at A's scale. False (B is then drawn on A's
// nodes) when B has no mesh of its own, or the overlaid sets were matched
// other than by position.
bool load_own_mesh(ViewComparison& c, const AnimationModel& view) {
    if (!c.b_mesh) return false;
    const bool overlaid = view.layout == layout_overlaid;
    if (overlaid && c.result.match.method != compare::MatchMethod::position) return false;
    AnimationModel& b = *c.b_mesh;
    if (!has_node_arrays(b) || b.node_count != c.b.nodes || b.node_count > b.allocated_node_count)
        return false;
    follow_view(view, b);
    // B's nodes back where its geometry put them before they are fitted:
    // the reader's mode load has already fitted them once, and every paint
    // of B leaves its rest frame in them.
    const std::size_t n = static_cast<std::size_t>(b.node_count);
    if (c.b.x.size() < n || c.b.y.size() < n || c.b.z.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        b.node_x[i] = static_cast<float>(c.b.x[i]);
        b.node_y[i] = static_cast<float>(c.b.y[i]);
        b.node_z[i] = static_cast<float>(c.b.z[i]);
    }
    const ModuleScales view_scales = module_state().scales;
    ModuleScales own;
    {
        // B's centre and shape scale as if B were the first model drawn.
        DrawnWithScales fresh(ModuleScales{});
        normalise_scene(b);
        clear_complex_shapes(b);
        put_mode(b, 0, c.b, c.mode_b, nullptr);
        repeat_shape_slots(b, 1);
        finish_shape_slots(b);
        own = module_state().scales;
    }
    if (overlaid) {
        own.scene_scale = view_scales.scene_scale;
        b.first_center = view.first_center;
    } else {
        const double aspect =
            view.ortho_half_height != 0.0f ? view.ortho_half_width / view.ortho_half_height : 1.0;
        const double da = box_diagonal(c.a, aspect), db = box_diagonal(c.b, aspect);
        const double scale =
            da > 0.0 && db > 0.0 ? view_scales.scene_scale * (da / db) : view_scales.scene_scale;
        own.scene_scale = std::isfinite(scale) && scale > 0.0 ? static_cast<float>(scale)
                                                              : view_scales.scene_scale;
    }
    invalidate_rest_cache(b);
    c.b_scales = own;
    return true;
}

}  // namespace

namespace {

int selected_source(const CParaView* panel) {
    return panel != nullptr ? panel->selected_method() : 0;
}

}  // namespace

bool ANIVIEW::own_set_still_shown() const {
    return comparison && comparison->has_a && comparison->a.nodes == model.node_count &&
           comparison->a.path == compare::model_file_path(model) &&
           comparison->a_selection == selected_source(panel());
}

bool ANIVIEW::comparison_ready(std::string& message) {
    // A comparison of modes the view no longer shows (another file opened,
    // another result source chosen) is dropped.
    if (comparison && comparison->has_a && !own_set_still_shown()) {
        leave_comparison_view();
        comparison.reset();
    }
    if (!comparison || !comparison->has_b || !comparison->result.usable) {
        message = text::compare_nothing_open.pick(english_ui());
        return false;
    }
    return true;
}

bool ANIVIEW::read_own_mode_set(std::string& message) {
    if (!comparison) comparison.reset(new ViewComparison);
    if (own_set_still_shown()) return true;
    if (!has_node_arrays(model)) {
        message = text::compare_no_view_modes.pick(english_ui());
        return false;
    }
    KeptMessages sink;
    const int selection = selected_source(panel());
    compare::ModeSet a;
    if (!compare::read_mode_set(compare::model_file_path(model), selection, {&sink, english_ui()},
                                a)) {
        message = sink.text.empty() ? text::compare_no_view_modes.pick(english_ui()) : sink.text;
        return false;
    }
    // The nodes must be the view's own, one for one.
    if (a.nodes != model.node_count) {
        message = text::compare_no_view_modes.pick(english_ui());
        return false;
    }
    comparison->a = std::move(a);
    comparison->has_a = true;
    comparison->a_selection = selection;
    // A second set compared with other modes is compared no more.
    comparison->has_b = false;
    comparison->result = {};
    return true;
}

bool ANIVIEW::open_comparison(const std::string& path, std::string& message) {
    if (!read_own_mode_set(message)) return false;
    KeptMessages sink;
    compare::ModeSet b;
    std::unique_ptr<AnimationModel> b_mesh;
    if (!compare::read_mode_set(path, 0, {&sink, english_ui()}, b, b_mesh)) {
        message =
            sink.text.empty() ? fill_text(text::compare_no_modes, english_ui(), {path}) : sink.text;
        return false;
    }
    compare::Comparison result =
        compare::compare_sets(comparison->a, b, comparison->options, english_ui());
    if (!result.usable) {
        message = result.refusal;
        return false;
    }
    leave_comparison_view();
    comparison->b = std::move(b);
    // Only a mesh with something to draw is kept.
    if (b_mesh && !(b_mesh->line_entry_count > 0 || b_mesh->plane_count > 0)) b_mesh.reset();
    comparison->b_mesh = std::move(b_mesh);
    comparison->b_mesh_shown = false;
    comparison->has_b = true;
    comparison->result = std::move(result);
    comparison->picture_rgb.clear();
    tell_comparison();
    return true;
}

void ANIVIEW::tell_comparison() {
    std::string told =
        fill_text(text::compare_opened, english_ui(),
                  {compare::set_name(comparison->b), std::to_string(comparison->a.modes),
                   std::to_string(comparison->b.modes),
                   std::to_string(comparison->result.pairing.pairs.size())});
    for (const std::string& note : comparison->result.notes) told += "\n" + note;
    show_model_message(text::compare_caption.pick(english_ui()), told, MessageIcon::information);
}

bool ANIVIEW::set_comparison_tolerance(double tolerance, std::string& message) {
    if (!comparison) comparison.reset(new ViewComparison);
    compare::CompareOptions options = comparison->options;
    options.match.tolerance = tolerance;
    if (!comparison->has_b) {
        comparison->options = options;
        return true;
    }
    // A tolerance that matches no node is refused: the comparison and its
    // tolerance stay as they were.
    compare::Comparison result =
        compare::compare_sets(comparison->a, comparison->b, options, english_ui());
    if (!result.usable) {
        message = result.refusal;
        return false;
    }
    leave_comparison_view();
    comparison->options = options;
    comparison->result = std::move(result);
    comparison->picture_rgb.clear();
    return true;
}

bool ANIVIEW::write_comparison_file(CompareAction action, const std::string& path, bool second,
                                    std::string& message) {
    const bool en = english_ui();
    std::string contents;
    bool picture = false;
    const compare::MacMatrix* mac = nullptr;
    compare::MacMatrix own;
    const compare::ModeSet* rows = nullptr;
    const compare::ModeSet* cols = nullptr;
    const compare::Pairing* pairing = nullptr;
    std::string title;
    if (action == CompareAction::automac_file) {
        if (!ends_with(path, ".png") && !ends_with(path, ".csv")) {
            message = fill_text(text::compare_file_kind, en, {path, ".png | .csv"});
            return false;
        }
        if (second) {
            if (!comparison_ready(message)) return false;
        } else if (!read_own_mode_set(message)) {
            return false;
        }
        const compare::ModeSet& set = second ? comparison->b : comparison->a;
        own = compare::automac(set);
        mac = &own;
        rows = cols = &set;
        title = fill_text(text::automac_title, en, {compare::set_name(set)});
        picture = ends_with(path, ".png");
        if (!picture) contents = compare::mac_csv(own, set, set);
    } else {
        if (!comparison_ready(message)) return false;
        const ViewComparison& c = *comparison;
        rows = &c.a;
        cols = &c.b;
        mac = &c.result.mac;
        pairing = &c.result.pairing;
        title = fill_text(text::mac_title, en, {compare::set_name(c.a), compare::set_name(c.b)});
        switch (action) {
            case CompareAction::mac_file:
                if (ends_with(path, ".png")) {
                    picture = true;
                } else if (ends_with(path, ".csv")) {
                    contents = compare::mac_csv(c.result.mac, c.a, c.b);
                } else if (ends_with(path, ".json")) {
                    contents = compare::comparison_json(c.result, c.a, c.b);
                } else {
                    message = fill_text(text::compare_file_kind, en, {path, ".png | .csv | .json"});
                    return false;
                }
                break;
            case CompareAction::pairs_file:
                contents = compare::pairs_csv(c.result.pairing, c.a, c.b);
                break;
            case CompareAction::comac_file:
                contents = compare::comac_csv(c.result, c.a, c.b);
                break;
            default:
                return false;
        }
    }
    if (picture) {
        FontGlyphs glyphs;
        const compare::MacPicture drawn =
            compare::draw_mac_picture({mac, rows, cols, pairing, title, en}, glyphs);
        std::string reason;
        const std::optional<std::vector<std::uint8_t>> png = encode_png(drawn.picture(), reason);
        if (!png) {
            message = fill_text(text::compare_cannot_write, en, {path, reason});
            return false;
        }
        if (const int error = write_file_atomically(path, png->data(), png->size()); error != 0) {
            message = fill_text(text::compare_cannot_write, en, {path, std::strerror(error)});
            return false;
        }
        return true;
    }
    if (const int error = write_file_atomically(path, contents.data(), contents.size());
        error != 0) {
        message = fill_text(text::compare_cannot_write, en, {path, std::strerror(error)});
        return false;
    }
    return true;
}

bool ANIVIEW::show_compared_pair(int mode_a, int mode_b, bool overlaid, std::string& message) {
    if (!comparison_ready(message)) return false;
    ViewComparison& c = *comparison;
    if (mode_a < 1 || mode_a > c.a.modes || mode_b < 1 || mode_b > c.b.modes) {
        message = fill_text(text::compare_bad_pair, english_ui(),
                            {std::to_string(mode_a), std::to_string(mode_b),
                             std::to_string(c.a.modes), std::to_string(c.b.modes)});
        return false;
    }
    if (c.showing == ViewComparison::Showing::animation) {
        c.layout_before = model.layout;
        c.view_mode_before = model.view_mode;
    }
    c.showing = ViewComparison::Showing::pair;
    c.mode_a = mode_a - 1;
    c.mode_b = mode_b - 1;
    const double mac = c.result.mac.at(c.mode_a, c.mode_b);
    c.labels[0] = "A " + std::to_string(mode_a) + "  " +
                  hz_text(c.a.frequency[static_cast<std::size_t>(c.mode_a)]) + " Hz";
    c.labels[1] = "B " + std::to_string(mode_b) + "  " +
                  hz_text(c.b.frequency[static_cast<std::size_t>(c.mode_b)]) + " Hz  MAC " +
                  (std::isfinite(mac) ? hz_text(mac) : std::string("-"));
    model.layout = overlaid ? layout_overlaid : layout_side_by_side;
    model.view_mode = view_animation;
    request_restart();
    invalidate();
    return true;
}

void ANIVIEW::leave_comparison_view() {
    if (!comparison || comparison->showing == ViewComparison::Showing::animation) return;
    if (comparison->showing == ViewComparison::Showing::pair) {
        model.layout = comparison->layout_before;
        model.view_mode = comparison->view_mode_before;
    }
    comparison->showing = ViewComparison::Showing::animation;
    request_restart();
    invalidate();
}

bool ANIVIEW::load_compared_pair() {
    if (!comparison || comparison->showing != ViewComparison::Showing::pair) return false;
    ViewComparison& c = *comparison;
    // A layout chosen since (a menu command, a key) ends the pair's view.
    if (model.layout != layout_side_by_side && model.layout != layout_overlaid) {
        c.showing = ViewComparison::Showing::animation;
        return false;
    }
    const int n = model.node_count;
    if (!has_node_arrays(model) || n != c.a.nodes || n > model.allocated_node_count) {
        c.showing = ViewComparison::Showing::animation;
        model.layout = c.layout_before;
        return false;
    }
    normalise_scene(model);
    clear_complex_shapes(model);
    put_mode(model, 0, c.a, c.mode_a, nullptr);
    put_mode(model, 1, c.b, c.mode_b, &c.result.match.pairs);
    copy_shape_slot(model, 0, 2);
    copy_shape_slot(model, 1, 3);
    finish_shape_slots(model);
    c.b_mesh_shown = load_own_mesh(c, model);
    c.b_picked_node = -1;
    return true;
}

void ANIVIEW::label_compared_pair(SceneText& text) const {
    if (!comparison || comparison->showing != ViewComparison::Showing::pair) return;
    text.pair_labels[0] = comparison->labels[0];
    text.pair_labels[1] = comparison->labels[1];
}

bool ANIVIEW::draw_second_mesh(int t, SwingFactor phase, const SceneText& text) {
    if (t != 1 || !comparison || comparison->showing != ViewComparison::Showing::pair ||
        !comparison->b_mesh_shown || !comparison->b_mesh)
        return false;
    AnimationModel& b = *comparison->b_mesh;
    follow_view(model, b);
    const DrawnWithScales scales(comparison->b_scales);
    deform_into(b, 0.0, 0, b.node_x.get(), b.node_y.get(), b.node_z.get());
    deform_into_frame(b, phase, 0);
    // The sub-view's transform for a pick of B's nodes; slot 1 as A's.
    keep_pick_transform(t, 1);
    if (model.layout == layout_overlaid) {
        draw_overlay_lines(b);
    } else {
        if (display_style_traits(b.display_style).draws_planes)
            draw_planes(b, 0, phase, module_state().current_view_index, text.font);
        draw_view_mode(b, 0, text_color);
    }
    const int node = comparison->b_picked_node;
    if (node >= 0 && node < std::min(b.node_count, b.allocated_node_count) && b.frame_x)
        draw_node_mark(b.frame_x[node], b.frame_y[node], b.frame_z[node],
                       module_state().picture_scale);
    return true;
}

bool ANIVIEW::sub_view_draws_second_mesh(int t) const {
    return t == 1 && comparison && comparison->showing == ViewComparison::Showing::pair &&
           comparison->b_mesh_shown && comparison->b_mesh;
}

std::optional<PickedNode> ANIVIEW::pick_second_mesh_node(int x, int y) {
    if (comparison) comparison->b_picked_node = -1;  // a new pick: B's mark goes
    if (!sub_view_draws_second_mesh(1) || pick_transform_count < 2) return std::nullopt;
    AnimationModel& b = *comparison->b_mesh;
    const int n = std::min(b.node_count, b.allocated_node_count);
    if (n <= 0 || !has_node_arrays(b)) return std::nullopt;
    // B's nodes where its sub-view drew them at the last paint's moment.
    const DrawnWithScales scales(comparison->b_scales);
    std::vector<float> px(static_cast<std::size_t>(n)), py(px.size()), pz(px.size());
    deform_into(b, last_swing_factor, 0, px.data(), py.data(), pz.data());
    return nearest_node(b, pick_transforms[1], px.data(), py.data(), pz.data(), x, y);
}

std::string ANIVIEW::compared_pick_report(int slot, int node) {
    ViewComparison& c = *comparison;
    const bool english = english_ui();
    const bool on_b_mesh = slot < 0;
    if (on_b_mesh) {
        c.b_picked_node = node;
        const DrawnWithScales scales(c.b_scales);
        return fill_text(text::compare_pick_in_set, english, {"B", compare::set_name(c.b)}) +
               pick_report(*c.b_mesh, node, 0, c.mode_b + 1, english);
    }
    const bool b = slot == 1;
    return fill_text(text::compare_pick_in_set, english,
                     {b ? "B" : "A", compare::set_name(b ? c.b : c.a)}) +
           pick_report(model, node, slot, (b ? c.mode_b : c.mode_a) + 1, english);
}

bool ANIVIEW::pair_shown() const {
    return comparison && comparison->showing == ViewComparison::Showing::pair;
}

bool ANIVIEW::draw_overlaid_mode(int t) {
    if (model.layout != layout_overlaid || t != 1) return false;
    draw_overlay_lines(model);
    return true;
}

bool ANIVIEW::paint_comparison_picture(platform::GlSurface& surface) {
    if (!comparison || comparison->showing != ViewComparison::Showing::mac_picture) return false;
    const ViewComparison& c = *comparison;
    const platform::Rect client = client_rect();
    const int w = client.width(), h = client.height();
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (w > 0 && h > 0) {
        std::vector<std::uint8_t>& rgb = comparison->picture_rgb;
        if (rgb.empty() || c.picture_layout.width != w || c.picture_layout.height != h ||
            c.picture_english != english_ui()) {
            FontGlyphs glyphs;
            const std::string title = fill_text(text::mac_title, english_ui(),
                                                {compare::set_name(c.a), compare::set_name(c.b)});
            const compare::MacPicture picture = compare::draw_mac_picture(
                {&c.result.mac, &c.a, &c.b, &c.result.pairing, title, english_ui()}, glyphs, w, h);
            comparison->picture_layout = picture.layout;
            comparison->picture_english = english_ui();
            // Blue, green, red rows as GL's red, green, blue rows, bottom row first.
            rgb.resize(picture.pixels.size());
            for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
                rgb[i] = picture.pixels[i + 2];
                rgb[i + 1] = picture.pixels[i + 1];
                rgb[i + 2] = picture.pixels[i];
            }
        }
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glRasterPos2i(0, 0);
        glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glEnable(GL_DEPTH_TEST);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    const auto background = rgb_from_colorref(model.colors[1]);
    glClearColor(background.red, background.green, background.blue, 1.0f);
    if (capture_pending_) serve_bitmap_capture();
    if (print_capture_pending_) capture_for_printing();
    if (export_capture_pending) capture_video_frame();
    surface.swap_buffers();
    surface.release_current();
    return true;
}

bool ANIVIEW::compare_click(int x, int y) {
    if (!comparison || comparison->showing != ViewComparison::Showing::mac_picture) return false;
    const auto cell = compare::mac_cell_at(comparison->picture_layout, x, y);
    if (!cell) return true;  // the picture takes the click, a cell or not
    std::string message;
    show_compared_pair(cell->first + 1, cell->second + 1, false, message);
    return true;
}

void ANIVIEW::draw_comac_nodes() {
    if (!comparison || comparison->showing != ViewComparison::Showing::comac) return;
    const ViewComparison& c = *comparison;
    if (c.a.nodes != model.node_count || !has_node_arrays(model)) return;
    glPushAttrib(GL_POINT_BIT | GL_ENABLE_BIT);
    glPointSize(7.0f);
    glDisable(GL_DEPTH_TEST);
    glBegin(GL_POINTS);
    for (std::size_t k = 0; k < c.result.match.pairs.size(); ++k) {
        const double v = k < c.result.comac.size() ? c.result.comac[k] : NAN;
        const std::uint32_t rgb = comac_color(v);
        glColor3ub(static_cast<GLubyte>(rgb >> 16), static_cast<GLubyte>((rgb >> 8) & 0xFF),
                   static_cast<GLubyte>(rgb & 0xFF));
        const auto i = static_cast<std::size_t>(c.result.match.pairs[k].a);
        glVertex3f(model.frame_x[i], model.frame_y[i], model.frame_z[i]);
    }
    glEnd();
    glPopAttrib();
    draw_comac_legend();
}

void ANIVIEW::draw_comac_legend() {
    ViewComparison& c = *comparison;
    const bool en = english_ui();
    const int scale = std::max(module_state().picture_scale, 1);
    const LegendPixels pixels;
    // The colour legend's bar and ticks on the magnitude scale, mirrored to
    // the left edge (of the top-left quadrant in the layouts of four): the
    // right edge is the colour map's.
    const PixelBox area =
        label_area_pixels(model.layout == layout_single ? LabelArea::whole : LabelArea::top_left,
                          pixels.width(), pixels.height());
    LegendLayout layout = color_legend_layout(area, true, scale);
    PixelBox& bar = layout.bar;
    c.legend_bar = {};
    // View > Colour Legend switches it off with the colour map's.
    if (bar.empty() || !model.show_color_legend) return;
    const int bar_width = bar.x1 - bar.x0;
    bar.x0 = area.x0 + (area.x1 - bar.x1);
    bar.x1 = bar.x0 + bar_width;
    draw_legend_bar(
        bar, [&](int row) { return rgba_of(comac_color(legend_row_value(layout, row, true))); },
        text_color);
    c.legend_bar = bar;
    const int size = platform::ui_font_pixel_size * scale;
    if (!c.legend_glyphs || c.legend_glyphs->pixel_size() != size)
        c.legend_glyphs = std::make_unique<platform::TextGlyphs>(size);
    platform::TextGlyphs& glyphs = *c.legend_glyphs;
    if (!glyphs.usable()) return;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glColor3f(text_color[0], text_color[1], text_color[2]);
    const int text_x = bar.x1 + 1 + 5 * scale;
    const int middle = size * 2 / 5;  // from the baseline to the digits' middle
    const std::string ticks[5] = {text::comac_legend_disagree.pick(en), "0.25", "0.5", "0.75",
                                  text::comac_legend_agree.pick(en)};
    for (int t = 0; t < 5; ++t)
        draw_glyph_text(glyphs, text_x, layout.ticks[static_cast<std::size_t>(t)].row - middle,
                        ticks[t]);
    draw_glyph_text(glyphs, bar.x0 - 1, layout.title_baseline, text::comac_legend_title.pick(en));
    const Rgba grey = rgba_of(comac_color(NAN));
    glColor3f(grey.red, grey.green, grey.blue);
    draw_glyph_text(glyphs, bar.x0 - 1, bar.y0 - 1 - 6 * scale - size,
                    text::comac_legend_no_motion.pick(en));
    glPopClientAttrib();
}

std::string ANIVIEW::comparison_info() const {
    if (!comparison || !comparison->has_b) return {};
    const ViewComparison& c = *comparison;
    std::string out = "compare: " + c.b.path + " (" + std::to_string(c.b.modes) + " modes, " +
                      std::to_string(c.result.match.pairs.size()) + " nodes matched by " +
                      compare::match_method_name(c.result.match.method) + ", " +
                      std::to_string(c.result.pairing.pairs.size()) + " pairs)\n";
    switch (c.showing) {
        case ViewComparison::Showing::pair:
            out += "compare showing: A mode " + std::to_string(c.mode_a + 1) + " and B mode " +
                   std::to_string(c.mode_b + 1) +
                   (model.layout == layout_overlaid ? " overlaid" : " side by side") + "\n";
            out += c.b_mesh_shown ? "compare B drawn on: its own mesh (" +
                                        std::to_string(c.b_mesh->node_count) + " nodes)\n"
                                  : std::string("compare B drawn on: A's nodes\n");
            break;
        case ViewComparison::Showing::mac_picture:
            out += "compare showing: MAC matrix\n";
            break;
        case ViewComparison::Showing::comac:
            out += "compare showing: CoMAC\n";
            break;
        case ViewComparison::Showing::animation:
            break;
    }
    return out;
}

void ANIVIEW::write_comparison_fields(JsonWriter& json) const {
    json.key("compare");
    if (!comparison || !comparison->has_b) {
        json.null();
        return;
    }
    const ViewComparison& c = *comparison;
    json.begin_object();
    json.field("file_b", c.b.path);
    json.field("modes_a", c.a.modes);
    json.field("modes_b", c.b.modes);
    json.field("match", compare::match_method_name(c.result.match.method));
    json.field("matched_nodes", static_cast<int>(c.result.match.pairs.size()));
    const char* showing = c.showing == ViewComparison::Showing::pair
                              ? (model.layout == layout_overlaid ? "overlaid" : "side_by_side")
                          : c.showing == ViewComparison::Showing::mac_picture ? "mac"
                          : c.showing == ViewComparison::Showing::comac       ? "comac"
                                                                              : "animation";
    json.field("showing", showing);
    json.field("mode_a", c.showing == ViewComparison::Showing::pair ? c.mode_a + 1 : 0);
    json.field("mode_b", c.showing == ViewComparison::Showing::pair ? c.mode_b + 1 : 0);
    json.field("b_on_own_mesh", c.showing == ViewComparison::Showing::pair && c.b_mesh_shown);
    // Where the cells of the MAC picture the view showed last lie (window
    // pixels from the top-left corner), for a click on one of them.
    // The CoMAC legend's bar as last drawn (window pixels from the top-left
    // corner; all 0 when none was).
    json.key("comac_legend");
    json.begin_object();
    json.field("left", c.legend_bar.x0);
    json.field("top", c.legend_bar.empty() ? 0 : client_rect().height() - c.legend_bar.y1);
    json.field("width", c.legend_bar.x1 - c.legend_bar.x0);
    json.field("height", c.legend_bar.y1 - c.legend_bar.y0);
    json.end_object();
    json.key("picture_cells");
    json.begin_object();
    json.field("left", c.picture_layout.cells_left);
    json.field("top", c.picture_layout.cells_top);
    json.field("cell", c.picture_layout.cell);
    json.end_object();
    json.end_object();
}

void ANIVIEW::OnCompareCommand(unsigned command) {
    std::string message;
    try {
        bool done = true;
        switch (command) {
            case cmd::compare_with: {
                platform::FileDialogRequest dialog;
                dialog.kind = platform::FileDialogKind::open;
                dialog.owner = this;
                dialog.initial_name = model.project_folder + "/";
                dialog.filter = text::compare_open_filter.pick(english_ui());
                dialog.flags = platform::file_hide_read_only;
                const std::optional<std::string> chosen = platform::run_file_dialog(dialog);
                if (!chosen) return;
                done = open_comparison(*chosen, message);
                break;
            }
            case cmd::compare_tolerance:
                done = ask_comparison_tolerance(message);
                break;
            case cmd::compare_mac_matrix:
            case cmd::compare_comac_nodes:
                done = comparison_ready(message);
                if (done) {
                    leave_comparison_view();
                    comparison->showing = command == cmd::compare_mac_matrix
                                              ? ViewComparison::Showing::mac_picture
                                              : ViewComparison::Showing::comac;
                    invalidate();
                }
                break;
            case cmd::compare_pairing_table:
                done = comparison_ready(message);
                if (done) {
                    // The table as the CSV gives it, its commas as tabs.
                    std::string table = compare::pairs_csv(comparison->result.pairing,
                                                           comparison->a, comparison->b);
                    std::replace(table.begin(), table.end(), ',', '\t');
                    platform::message_box(this, table, text::pair_table_title.pick(english_ui()));
                }
                break;
            case cmd::compare_leave:
                leave_comparison_view();
                break;
            default:
                break;
        }
        if (!done) platform::message_box(this, message, compare_caption);
    } catch (const std::bad_alloc&) {
        platform::message_box(this, text::out_of_memory.pick(english_ui()), compare_caption);
    }
}

bool ANIVIEW::ask_comparison_tolerance(std::string& message) {
    if (!comparison) comparison.reset(new ViewComparison);
    CCompareToleranceDlg dialog(this);
    dialog.english_ui = english_ui();
    const double kept = comparison->options.match.tolerance;
    dialog.tolerance = kept > 0.0 && std::isfinite(kept) ? kept : 0.0;
    if (comparison->has_b && comparison->result.match.method == compare::MatchMethod::position)
        dialog.in_use = comparison->result.match.tolerance;
    if (dialog.do_modal() != platform::id_ok) return true;
    if (!set_comparison_tolerance(dialog.tolerance, message)) return false;
    // What the new tolerance matched, as after opening the second set.
    if (comparison->has_b) tell_comparison();
    return true;
}

void ANIVIEW::OnUpdateCompare(platform::CommandUpdate& update) {
    const bool compared =
        comparison && comparison->has_b && comparison->result.usable && own_set_still_shown();
    if (update.id() == cmd::compare_leave) {
        update.enable(comparison && comparison->showing != ViewComparison::Showing::animation);
        return;
    }
    update.enable(compared);
    if (update.id() == cmd::compare_mac_matrix)
        update.check(compared && comparison->showing == ViewComparison::Showing::mac_picture);
    if (update.id() == cmd::compare_comac_nodes)
        update.check(compared && comparison->showing == ViewComparison::Showing::comac);
}

std::intptr_t ANIVIEW::OnHostCompare(std::uintptr_t /*w*/, std::intptr_t l) {
    auto* request = reinterpret_cast<CompareRequest*>(l);  // NOLINT(performance-no-int-to-ptr)
    if (request == nullptr) return 0;
    try {
        std::string& message = request->message;
        switch (request->action) {
            case CompareAction::open:
                return open_comparison(request->path, message) ? 1 : 0;
            case CompareAction::tolerance:
                return set_comparison_tolerance(request->value, message) ? 1 : 0;
            case CompareAction::mac_file:
            case CompareAction::pairs_file:
            case CompareAction::automac_file:
            case CompareAction::comac_file:
                return write_comparison_file(request->action, request->path, request->second,
                                             message)
                           ? 1
                           : 0;
            case CompareAction::show_modes:
                return show_compared_pair(request->mode_a, request->mode_b, request->overlaid,
                                          message)
                           ? 1
                           : 0;
            case CompareAction::show_mac:
            case CompareAction::show_comac: {
                if (!comparison_ready(message)) return 0;
                leave_comparison_view();
                comparison->showing = request->action == CompareAction::show_mac
                                          ? ViewComparison::Showing::mac_picture
                                          : ViewComparison::Showing::comac;
                invalidate();
                return 1;
            }
            case CompareAction::leave:
                leave_comparison_view();
                return 1;
        }
    } catch (const std::bad_alloc&) {
        request->message = text::out_of_memory.pick(english_ui());
    }
    return 0;
}

}  // namespace kinor
