/*
 * Builds the GlbScene that the GLB writer takes. structure_scene makes the rest positions, labels,
 * parts and primitives once; add_slot_mode is then called after each mode load and appends the
 * shape the model holds as morph targets. Nodes of Cartesian parts are computed here from the part
 * matrices, while those of cylindrical and spherical parts are sampled from the view's deform
 * functions and turned back into model units. Vertex n is node n throughout, so positions, labels,
 * indices and displacements must keep one order and one count.
 */
#include "share/share_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/deform_frame.h"
#include "engine/deform_nodes.h"
#include "render/plane_batches.h"
#include "render/structure_drawing.h"
#include "resources/version.h"
#include "video/animation_export.h"

namespace kinor {

namespace {

// These three are indices into model.colors.
constexpr int background_entry = 1;
constexpr int line_color_entry = 2;
constexpr int node_color_entry = 4;
// The factor of one amplitude step: exponent 10 enlarges by about 1.63, and -10 shrinks to about
// 0.61. It has to agree with what the deform functions make of the same exponent, or Cartesian and
// round parts would swing by different amounts.
constexpr double amplitude_step = 1.05;

// Red sits in the lowest byte, as in a Windows COLORREF: 0xFF8000 gives red 0, green 128/255 and
// blue 1. Bits above the 24 colour bits are ignored.
std::array<float, 3> srgb_of(std::uint32_t colorref) {
    return {static_cast<float>(colorref & 0xFF) / 255.0f,
            static_cast<float>((colorref >> 8) & 0xFF) / 255.0f,
            static_cast<float>((colorref >> 16) & 0xFF) / 255.0f};
}

// Prints the bytes in the web's order, red first, so 0xFF8000 with "planes" reads "planes
// #0080FF".
std::string colour_name(const char* what, std::uint32_t colorref) {
    char text[64];
    std::snprintf(text, sizeof text, "%s #%02X%02X%02X", what, colorref & 0xFF,
                  (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
    return text;
}

std::string version_text() {
    const auto& v = resources::version_info().product_version;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

// Any type other than the two round ones is reported as cartesian.
const char* coordinates_name(int type) {
    return type == coord_cylindrical ? "cylindrical"
           : type == coord_spherical ? "spherical"
                                     : "cartesian";
}

// Decides which of two ways a node takes: round parts go through the view's deform functions, the
// others through the matrix arithmetic here. Each place that fills positions or targets must split
// by this same test, or nodes would be written twice or left at zero.
bool round_type(int type) { return type == coord_cylindrical || type == coord_spherical; }

// The part of each node (-1 for nodes no part covers).
std::vector<int> node_parts(const AnimationModel& model, int nodes) {
    // Parts own consecutive runs of nodes in part order. Counts of 3 and 2 with 6 nodes give 0 0 0
    // 1 1 -1. A negative count reads as 0, and a run that passes the last node is cut.
    std::vector<int> part_of(static_cast<std::size_t>(nodes), -1);
    int begin = 0;
    for (int part = 0; part < std::min(model.part_count, max_parts) && begin < nodes; ++part) {
        const int count = std::max(model.part_node_count[static_cast<std::size_t>(part)], 0);
        const int end = std::min(nodes, begin + count);
        std::fill(part_of.begin() + begin, part_of.begin() + end, part);
        begin = end;
    }
    return part_of;
}

bool has_round_nodes(const AnimationModel& model, const std::vector<int>& part_of) {
    for (int part : part_of)
        if (part >= 0 && round_type(model.part_coord_type[static_cast<std::size_t>(part)]))
            return true;
    return false;
}

// The view's frame at zoom 1 in the model's units: out / g + first centre.
struct ViewFrame {
    // Filled in the view's output units. A position needs both the division by g and the first
    // centre, while a difference of two frames needs only the division, as the centre cancels.
    std::vector<float> x, y, z;
    explicit ViewFrame(int nodes)
        : x(static_cast<std::size_t>(nodes)),
          y(static_cast<std::size_t>(nodes)),
          z(static_cast<std::size_t>(nodes)) {}
};

double view_output_scale(const AnimationModel& model, const ModuleScales& scales) {
    return deform_detail::output_scale(model, scales.scene_scale);
}

void add_triangles(const AnimationModel& model, int nodes, GlbScene& scene,
                   std::vector<char>& used) {
    // Planes of one colour share a primitive. The map keeps an index and not a pointer, because
    // push_back can move the primitives.
    std::map<std::uint32_t, std::size_t> by_colour;  // colour -> primitive
    const int planes = plane_count_in_arrays(model);
    for (int j = 0; j < planes; ++j) {
        const std::span<const int> points = plane_points_of(model, j);
        if (points.size() < 3) continue;
        bool inside = true;
        // Plane points are 1-based node numbers. One point out of range drops the whole plane, not
        // just a corner of it.
        for (int p : points) inside = inside && p >= 1 && p <= nodes;
        if (!inside) continue;
        // The top byte is masked off, so values that differ only there share one primitive.
        const auto colour = static_cast<std::uint32_t>(model.plane_color[j]) & 0xFFFFFFu;
        auto found = by_colour.find(colour);
        if (found == by_colour.end()) {
            GlbPrimitive primitive;
            primitive.draw = GlbDraw::triangles;
            primitive.srgb = srgb_of(colour);
            primitive.name = colour_name("planes", colour);
            scene.primitives.push_back(std::move(primitive));
            found = by_colour.emplace(colour, scene.primitives.size() - 1).first;
        }
        std::vector<std::uint32_t>& indices = scene.primitives[found->second].indices;
        const auto a = static_cast<std::uint32_t>(points[0] - 1);
        // Splits the plane into a fan around its first point: points 1 2 3 4 give the triangles 0
        // 1 2 and 0 2 3.
        for (std::size_t k = 1; k + 1 < points.size(); ++k) {
            const auto b = static_cast<std::uint32_t>(points[k] - 1);
            const auto c = static_cast<std::uint32_t>(points[k + 1] - 1);
            // A triangle stored as four points 5 6 7 7 yields 4 5 6 and drops 4 6 6. Nodes of
            // dropped triangles are not marked as used, so they can still appear as points.
            if (a == b || b == c || a == c) continue;  // no area
            indices.insert(indices.end(), {a, b, c});
            used[a] = used[b] = used[c] = 1;
        }
    }
    // A colour whose triangles were all dropped leaves an empty primitive. It is removed only
    // after the loop, because erasing earlier would shift the indices kept in by_colour.
    std::erase_if(scene.primitives, [](const GlbPrimitive& p) { return p.indices.empty(); });
}

void add_lines(const AnimationModel& model, int nodes, GlbScene& scene, std::vector<char>& used) {
    GlbPrimitive lines;
    lines.draw = GlbDraw::lines;
    const std::uint32_t colour = model.colors[line_color_entry] & 0xFFFFFFu;
    lines.srgb = srgb_of(colour);
    lines.name = colour_name("lines", colour);
    const int entries = line_entries_in_table(model);
    // The node the next segment starts from, or -1 when there is none.
    long long previous = -1;
    for (int k = 0; k < entries; ++k) {
        const int e = model.line_table[static_cast<std::size_t>(k)];
        const int node = e == 0 ? -1 : line_entry_node(e);
        if (node < 0 || node >= nodes) {
            previous = -1;  // a node the model lacks breaks the line
            continue;
        }
        // A positive entry draws from the previous node, a negative one only moves there, and zero
        // breaks the line. If entries lead to nodes 0, 1 and 2, then negatively to 4 and
        // positively to 5, the segments are 0-1, 1-2 and 4-5. A repeated node would give a segment
        // of no length and is skipped.
        if (e > 0 && previous >= 0 && previous != node) {
            lines.indices.push_back(static_cast<std::uint32_t>(previous));
            lines.indices.push_back(static_cast<std::uint32_t>(node));
            used[static_cast<std::size_t>(previous)] = used[static_cast<std::size_t>(node)] = 1;
        }
        // Also set after a negative entry, which is how a new line gets its starting point.
        previous = node;
    }
    if (!lines.indices.empty()) scene.primitives.push_back(std::move(lines));
}

}  // namespace

std::string share_mode_label(const AnimationModel& model, int mode, bool complex) {
    // The clamp keeps the array reads in range; the number printed is still the one given. Damping
    // is a fraction, so 0.0125 prints as 1.250 %.
    const auto i = static_cast<std::size_t>(std::clamp(mode - 1, 0, max_modes - 1));
    char text[128];
    std::snprintf(text, sizeof text, "mode %d: %.3f Hz, %.3f %%%s", mode, model.mode_frequency[i],
                  model.mode_damping[i] * 100.0, complex ? ", complex" : "");
    return text;
}

GlbScene structure_scene(const AnimationModel& model, const ModuleScales& scales) {
    GlbScene scene;
    scene.model_name = model.base_name;
    scene.version = version_text();
    scene.generator = "kinor " + scene.version;
    scene.background_srgb = srgb_of(model.colors[background_entry]);
    // Pictures in one full swing times the milliseconds each is shown: 40 pictures of 50 ms would
    // give 2 s.
    scene.period_s = swing_picture_count(model.frames_per_half_swing) * clip_frame_ms / 1000.0;
    const int nodes = drawable_node_count(model);
    // The scene returns with its name, colours and period but no positions, which callers take as
    // having no structure. The zero test also matters later, as add_slot_mode divides by the scene
    // scale.
    if (nodes <= 0 || scales.scene_scale == 0.0f || !model.local_c1 || !model.local_c2 ||
        !model.local_c3)
        return scene;

    const std::vector<int> part_of = node_parts(model, nodes);
    scene.positions.resize(static_cast<std::size_t>(nodes) * 3);
    // Cartesian nodes straight from their part's frame: origin + R * local.
    for (int n = 0; n < nodes; ++n) {
        const double l[3] = {model.local_c1[n], model.local_c2[n], model.local_c3[n]};
        const int part = part_of[static_cast<std::size_t>(n)];
        for (int row = 0; row < 3; ++row) {
            // A node that no part covers keeps its local coordinates as they are.
            double v = l[row];
            if (part >= 0) {
                const auto p = static_cast<std::size_t>(part);
                const float origin[3] = {model.part_origin_x[p], model.part_origin_y[p],
                                         model.part_origin_z[p]};
                // With the origin at (10, 0, 0) and a matrix that turns 90 degrees about z, the
                // local point (1, 0, 0) lands at (10, 1, 0). Round nodes pass through here as
                // well, but their values are replaced below.
                v = origin[row];
                for (int column = 0; column < 3; ++column)
                    v += static_cast<double>(model.part_matrix[static_cast<std::size_t>(
                             row)][static_cast<std::size_t>(column)][p]) *
                         l[column];
            }
            scene.positions[static_cast<std::size_t>(n) * 3 + static_cast<std::size_t>(row)] =
                static_cast<float>(v);
        }
    }
    // Round parts' nodes at rest as the view places them.
    if (has_round_nodes(model, part_of)) {
        ViewFrame rest(nodes);
        std::vector<float> zero(static_cast<std::size_t>(nodes), 0.0f);
        // With shapes of zero the nodes come back undeformed, placed by the view's own conversion
        // of cylindrical and spherical coordinates.
        deform_nodes_by(model, scales, 0.0, 0.0, 0.0, zero.data(), zero.data(), zero.data(),
                        rest.x.data(), rest.y.data(), rest.z.data());
        const double g = view_output_scale(model, scales);
        for (int n = 0; n < nodes; ++n) {
            const int part = part_of[static_cast<std::size_t>(n)];
            // Only round nodes are replaced; the others keep the direct result, free of the round
            // trip through the view's scale.
            if (part < 0 || !round_type(model.part_coord_type[static_cast<std::size_t>(part)]))
                continue;
            const auto i = static_cast<std::size_t>(n);
            // Undoes the view's scaling and centring: with g = 2, an output of 6 and a centre of
            // 10 the coordinate is 13.
            scene.positions[i * 3] = static_cast<float>(rest.x[i] / g + model.first_center[0]);
            scene.positions[i * 3 + 1] = static_cast<float>(rest.y[i] / g + model.first_center[1]);
            scene.positions[i * 3 + 2] = static_cast<float>(rest.z[i] / g + model.first_center[2]);
        }
    }

    scene.node_labels.resize(static_cast<std::size_t>(nodes));
    for (int n = 0; n < nodes; ++n)
        scene.node_labels[static_cast<std::size_t>(n)] = node_display_number(model, n);
    int first = 0;
    for (int part = 0; part < std::min(model.part_count, max_parts) && first < nodes; ++part) {
        const auto p = static_cast<std::size_t>(part);
        // The same walk as node_parts, so these ranges agree with part_of. Counts of 3, 0 and 2
        // with 4 nodes give the ranges 0+3, 3+0 and 3+1; an empty part keeps its entry so that
        // later parts keep their numbers.
        const int count = std::min(std::max(model.part_node_count[p], 0), nodes - first);
        scene.parts.push_back({"part " + std::to_string(part + 1), first, count,
                               coordinates_name(model.part_coord_type[p])});
        first += count;
    }

    // Marks the nodes a triangle or line already shows. Both calls must run before the loop below,
    // which draws the remaining nodes as points so that none goes unseen.
    std::vector<char> used(static_cast<std::size_t>(nodes), 0);
    add_triangles(model, nodes, scene, used);
    add_lines(model, nodes, scene, used);
    GlbPrimitive points;
    points.draw = GlbDraw::points;
    const std::uint32_t node_colour = model.colors[node_color_entry] & 0xFFFFFFu;
    points.srgb = srgb_of(node_colour);
    points.name = colour_name("nodes", node_colour);
    for (int n = 0; n < nodes; ++n)
        if (!used[static_cast<std::size_t>(n)])
            points.indices.push_back(static_cast<std::uint32_t>(n));
    if (!points.indices.empty()) scene.primitives.push_back(std::move(points));
    return scene;
}

namespace {

// The Cartesian nodes' target of one shape (sx, sy, sz) into `out`: the view
// adds k * R R^T S to the scaled position, k = amplitude / scene scale in
// the model's units. The nodes of round parts are left.
void cartesian_target(const AnimationModel& model, const std::vector<int>& part_of, double k,
                      const float* sx, const float* sy, const float* sz, std::vector<float>& out) {
    const int nodes = static_cast<int>(part_of.size());
    for (int n = 0; n < nodes; ++n) {
        const int part = part_of[static_cast<std::size_t>(n)];
        if (part >= 0 && round_type(model.part_coord_type[static_cast<std::size_t>(part)]))
            continue;
        const double s[3] = {sx[n], sy[n], sz[n]};
        for (int row = 0; row < 3; ++row) {
            double v = s[row];
            if (part >= 0) {
                const auto p = static_cast<std::size_t>(part);
                // For a pure rotation R R^T is the identity and the shape stays as it is. It
                // matters for a matrix that is not orthonormal: one that scales by 2 multiplies
                // the displacement by 4.
                v = 0.0;
                for (int column = 0; column < 3; ++column) {
                    // One element of R R^T, the dot product of two rows of the part's matrix.
                    double rrt = 0.0;
                    for (int i = 0; i < 3; ++i)
                        rrt +=
                            static_cast<double>(model.part_matrix[static_cast<std::size_t>(row)]
                                                                 [static_cast<std::size_t>(i)][p]) *
                            model.part_matrix[static_cast<std::size_t>(column)]
                                             [static_cast<std::size_t>(i)][p];
                    v += rrt * s[column];
                }
            }
            out[static_cast<std::size_t>(n) * 3 + static_cast<std::size_t>(row)] =
                static_cast<float>(k * v);
        }
    }
}

// The round parts' nodes of the targets, from the view's own frames: for a
// complex shape its real and imaginary parts; for a real one the swing and
// the bend its arcs add.
void round_targets(const AnimationModel& model, const ModuleScales& scales,
                   const std::vector<int>& part_of, bool complex, GlbTarget& first,
                   GlbTarget& second, GlbTarget& bend) {
    // The caller must have sized first, and also second for a complex shape or bend for a real
    // one; only those are written. Entries of nodes outside round parts are left as they are.
    const int nodes = static_cast<int>(part_of.size());
    // The view's own frames of the round parts, in the model's units.
    const double g = view_output_scale(model, scales);
    // The deform functions take the exponent itself, whereas cartesian_target is given the
    // finished factor k.
    const double amplitude = model.amplitude_exponent;
    ViewFrame rest(nodes), a(nodes), b(nodes);
    deform_nodes(model, scales, 0.0, amplitude, 0.0, 0, rest.x.data(), rest.y.data(),
                 rest.z.data());
    if (complex) {
        // theta = 0 gives Re phi; theta = 90 degrees gives -Im phi.
        deform_complex_nodes(model, scales, 0.0, amplitude, 1.0, 0.0, 0, a.x.data(), a.y.data(),
                             a.z.data());
        deform_complex_nodes(model, scales, 0.0, amplitude, 0.0, 1.0, 0, b.x.data(), b.y.data(),
                             b.z.data());
    } else {
        // The two ends of a real swing, at +1 and -1. Nodes on arcs need not pass rest halfway
        // between them, so both are sampled.
        deform_nodes(model, scales, 0.0, amplitude, 1.0, 0, a.x.data(), a.y.data(), a.z.data());
        deform_nodes(model, scales, 0.0, amplitude, -1.0, 0, b.x.data(), b.y.data(), b.z.data());
    }
    for (int n = 0; n < nodes; ++n) {
        const int part = part_of[static_cast<std::size_t>(n)];
        if (part < 0 || !round_type(model.part_coord_type[static_cast<std::size_t>(part)]))
            continue;
        const auto i = static_cast<std::size_t>(n);
        const double r[3] = {rest.x[i], rest.y[i], rest.z[i]};
        const double p[3] = {a.x[i], a.y[i], a.z[i]};
        const double q[3] = {b.x[i], b.y[i], b.z[i]};
        for (std::size_t c = 0; c < 3; ++c) {
            if (complex) {
                first.xyz[i * 3 + c] = static_cast<float>((p[c] - r[c]) / g);
                // Frame b holds rest minus the imaginary part, so the sign is flipped to store the
                // part itself. The minus_sine weight of -1 at 90 degrees then leads back to b.
                second.xyz[i * 3 + c] = static_cast<float>(-(q[c] - r[c]) / g);
            } else {
                // rest + cos * (p - q) / 2 + cos^2 * ((p + q) / 2 - rest)
                first.xyz[i * 3 + c] = static_cast<float>((p[c] - q[c]) / (2.0 * g));
                // Meets the view's frames exactly at both ends and at rest. With rest 10, p 14, q
                // 8 and g 1 the swing is 3 and the bend 1: cos = 1 gives 10 + 3 + 1 = 14, and cos
                // = -1 gives 10 - 3 + 1 = 8. A straight path has a bend of 0.
                bend.xyz[i * 3 + c] = static_cast<float>(((p[c] + q[c]) / 2.0 - r[c]) / g);
            }
        }
    }
}

}  // namespace

// The model must already hold this mode's shape: mode only selects the frequency, damping and
// phase figures and the label, not the shape arrays.
void add_slot_mode(GlbScene& scene, const AnimationModel& model, const ModuleScales& scales,
                   int mode) {
    // Taken from the scene and not the model, so that the targets match the vertices already
    // built.
    const int nodes = static_cast<int>(scene.positions.size() / 3);
    const auto index = static_cast<std::size_t>(std::clamp(mode - 1, 0, max_modes - 1));
    GlbMode entry;
    entry.number = mode;
    entry.frequency_hz = model.mode_frequency[index];
    entry.damping_ratio = model.mode_damping[index];
    entry.phase_collinearity = model.mode_phase_collinearity[index];
    entry.phase_deviation_degrees = model.mode_phase_deviation[index];
    // Complex needs all three imaginary arrays and enough entries for the nodes. Otherwise the
    // mode is exported as real, from the real arrays alone.
    const bool complex = model.slot_complex[0] != 0 && model.shape_imag_x && model.shape_imag_y &&
                         model.shape_imag_z && model.imaginary_node_count >= nodes;
    entry.complex = complex;
    entry.label = share_mode_label(model, mode, complex);
    // Without usable shape data the mode is still listed with its figures, but has no targets and
    // so does not move.
    if (nodes <= 0 || !model.shape_x || !model.shape_y || !model.shape_z ||
        model.allocated_node_count < nodes) {
        scene.modes.push_back(std::move(entry));
        return;
    }
    const std::vector<int> part_of = node_parts(model, nodes);
    const bool round = has_round_nodes(model, part_of);
    const std::string prefix = "mode " + std::to_string(mode);

    GlbTarget first, second, bend;
    first.name = prefix + (complex ? " Re" : "");
    first.curve = WeightCurve::cosine;
    second.name = prefix + " Im";
    // The motion is the real part of phi times e^(i theta), which is Re phi cos theta - Im phi sin
    // theta; hence a cosine for the first target and a minus sine for this one.
    second.curve = WeightCurve::minus_sine;
    bend.name = prefix + " bend";
    bend.curve = WeightCurve::cosine_squared;
    const std::size_t values = static_cast<std::size_t>(nodes) * 3;
    // The zeros matter, because each helper writes only its own kind of node. In the bend target
    // Cartesian nodes stay at zero, as they move in straight lines.
    first.xyz.assign(values, 0.0f);
    if (complex) second.xyz.assign(values, 0.0f);
    if (round && !complex) bend.xyz.assign(values, 0.0f);

    // Cartesian nodes: the view adds k * R R^T S to the scaled position,
    // k = amplitude / scene scale in the model's units.
    const double k = std::pow(amplitude_step, model.amplitude_exponent) / scales.scene_scale;
    // At exponent 0 and a scene scale of 0.5, k is 2. A zero scale does not get this far if scales
    // is the one structure_scene was given, since the scene then has no positions and the function
    // has returned.
    cartesian_target(model, part_of, k, model.shape_x.get(), model.shape_y.get(),
                     model.shape_z.get(), first.xyz);
    if (complex)
        cartesian_target(model, part_of, k, model.shape_imag_x.get(), model.shape_imag_y.get(),
                         model.shape_imag_z.get(), second.xyz);

    if (round) round_targets(model, scales, part_of, complex, first, second, bend);
    // Fixes the order of the targets: real then imaginary part, or swing then bend. A real mode
    // without round parts has just the one.
    entry.targets.push_back(std::move(first));
    if (complex) entry.targets.push_back(std::move(second));
    if (round && !complex) entry.targets.push_back(std::move(bend));
    scene.modes.push_back(std::move(entry));
}

}  // namespace kinor
