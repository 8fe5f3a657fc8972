// The 3-D export's pieces without a view: the scene of a small model (planes
// as fans, the line table's polylines and breaks, the nodes nothing draws),
// a mode's targets and weights, the GLB file's framing, the base64 of the
// page, and a sink that fails.
#include "share/share_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "share/glb_file.h"
#include "share/share_export.h"

namespace {

using kinor::AnimationModel;
using kinor::GlbDraw;
using kinor::GlbScene;

// Five nodes of one Cartesian part turned 90 degrees about z and moved by
// (10, 0, 0); a quad plane 1-2-3-4 in one colour, a triangle with a node
// twice in another; lines 1-2-3, a pen lift, 4-1, and an entry naming a
// node the model lacks. Node 5 is used by nothing.
struct SmallModel {
    AnimationModel model;
    kinor::ModuleScales scales{2.0f, 1.0f};

    SmallModel() {
        model.node_count = 5;
        EXPECT_EQ(kinor::allocate_node_arrays(model), 1);
        const float local[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
        for (int n = 0; n < 5; ++n) {
            model.local_c1[n] = local[n][0];
            model.local_c2[n] = local[n][1];
            model.local_c3[n] = local[n][2];
        }
        model.part_count = 1;
        model.part_node_count[0] = 5;
        model.part_coord_type[0] = kinor::coord_cartesian;
        model.part_origin_x[0] = 10.0f;
        // Column c is local axis c in global coordinates: x -> y, y -> -x.
        model.part_matrix[0][1][0] = -1.0f;
        model.part_matrix[1][0][0] = 1.0f;
        model.part_matrix[2][2][0] = 1.0f;
        model.plane_points_capacity = 16;
        model.plane_capacity = 4;
        model.plane_points = kinor::zeroed_array<int>(16);
        model.plane_point_count = kinor::zeroed_array<int>(4);
        model.plane_color = kinor::zeroed_array<int>(4);
        model.plane_first = kinor::zeroed_array<int>(4);
        model.planes_loaded = 1;
        add_plane({1, 2, 3, 4}, 0x0000FF);
        add_plane({1, 1, 5}, 0x00FF00);  // no area
        add_plane({2, 3, 9}, 0xFF0000);  // a node the model lacks
        model.line_table = {-1, 2, 3, -4, 1, 7, 2};
        model.line_entry_count = static_cast<int>(model.line_table.size());
        model.colors = {0xFFFFFF, 0x000000, 0x00FFFF, 0xFFFFFF, 0x123456, 0x0000FF};
        model.base_name = "small";
    }
    void add_plane(std::vector<int> points, int colour) {
        const int j = model.plane_count++;
        model.plane_first[j] = model.plane_point_total;
        model.plane_point_count[j] = static_cast<int>(points.size());
        model.plane_color[j] = colour;
        for (int p : points) model.plane_points[model.plane_point_total++] = p;
    }
};

const kinor::GlbPrimitive* primitive_of(const GlbScene& scene, GlbDraw draw) {
    for (const auto& p : scene.primitives)
        if (p.draw == draw) return &p;
    return nullptr;
}

TEST(ShareScene, StructureAtRestInGlobalCoordinates) {
    SmallModel small;
    const GlbScene scene = kinor::structure_scene(small.model, small.scales);
    ASSERT_EQ(scene.positions.size(), 15u);
    // local (1, 1, 0) -> global (10 - 1, 1, 0)
    EXPECT_FLOAT_EQ(scene.positions[6], 9.0f);
    EXPECT_FLOAT_EQ(scene.positions[7], 1.0f);
    EXPECT_FLOAT_EQ(scene.positions[8], 0.0f);
    EXPECT_EQ(scene.node_labels, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(scene.background_srgb[0], 0.0f);
    EXPECT_EQ(scene.model_name, "small");
}

TEST(ShareScene, PlanesLinesAndLoneNodes) {
    SmallModel small;
    const GlbScene scene = kinor::structure_scene(small.model, small.scales);
    ASSERT_EQ(scene.primitives.size(), 3u);  // one plane colour, the lines, the lone node
    const auto* triangles = primitive_of(scene, GlbDraw::triangles);
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(triangles->indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(triangles->srgb[0], 1.0f);  // 0x0000FF is red
    const auto* lines = primitive_of(scene, GlbDraw::lines);
    ASSERT_NE(lines, nullptr);
    // 1-2, 2-3; the pen lifts to 4; 4-1; node 7 breaks the line, so 2 starts anew.
    EXPECT_EQ(lines->indices, (std::vector<std::uint32_t>{0, 1, 1, 2, 3, 0}));
    const auto* points = primitive_of(scene, GlbDraw::points);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->indices, (std::vector<std::uint32_t>{4}));
}

TEST(ShareScene, NoGeometryNoScene) {
    AnimationModel empty;
    EXPECT_TRUE(kinor::structure_scene(empty, {1.0f, 1.0f}).positions.empty());
    SmallModel unscaled;
    EXPECT_TRUE(kinor::structure_scene(unscaled.model, {0.0f, 0.0f}).positions.empty());
}

TEST(ShareScene, RealAndComplexModeTargets) {
    SmallModel small;
    GlbScene scene = kinor::structure_scene(small.model, small.scales);
    // Slot 0: node 2 moves along local x by 4 view units.
    small.model.shape_x[1] = 4.0f;
    small.model.mode_count = 2;
    small.model.mode_frequency[0] = 12.345;
    small.model.mode_damping[0] = 0.0125;
    kinor::add_slot_mode(scene, small.model, small.scales, 1);
    ASSERT_EQ(scene.modes.size(), 1u);
    const kinor::GlbMode& real = scene.modes[0];
    EXPECT_EQ(real.label, "mode 1: 12.345 Hz, 1.250 %");
    ASSERT_EQ(real.targets.size(), 1u);
    // R R^T S / scene scale: 4 / 2 along x (R R^T is the identity).
    EXPECT_FLOAT_EQ(real.targets[0].xyz[3], 2.0f);
    EXPECT_FLOAT_EQ(real.targets[0].xyz[4], 0.0f);

    ASSERT_EQ(kinor::allocate_imaginary_arrays(small.model), 1);
    small.model.slot_complex[0] = 1;
    small.model.mode_complex[1] = 1;
    small.model.shape_imag_y[2] = -6.0f;
    small.model.amplitude_exponent = 2.0;  // the view's amplitude 1.05^2
    kinor::add_slot_mode(scene, small.model, small.scales, 2);
    const kinor::GlbMode& complex = scene.modes[1];
    EXPECT_TRUE(complex.complex);
    EXPECT_NE(complex.label.find(", complex"), std::string::npos);
    ASSERT_EQ(complex.targets.size(), 2u);
    EXPECT_EQ(complex.targets[0].curve, kinor::WeightCurve::cosine);
    EXPECT_EQ(complex.targets[1].curve, kinor::WeightCurve::minus_sine);
    EXPECT_FLOAT_EQ(complex.targets[1].xyz[7], static_cast<float>(-6.0 * 1.05 * 1.05 / 2.0));
}

// The weights of one swing: negative ones too (a swing both ways).
TEST(GlbFile, WeightCurves) {
    struct Case {
        kinor::WeightCurve curve;
        double theta, weight;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {kinor::WeightCurve::cosine, 0.0, 1.0},
        {kinor::WeightCurve::cosine, pi, -1.0},
        {kinor::WeightCurve::minus_sine, pi / 2, -1.0},
        {kinor::WeightCurve::minus_sine, 3 * pi / 2, 1.0},
        {kinor::WeightCurve::cosine_squared, pi, 1.0},
        {kinor::WeightCurve::cosine_squared, pi / 2, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kinor::weight_at(c.curve, c.theta), c.weight, 1e-12) << c.theta;
}

std::vector<unsigned char> glb_bytes(const GlbScene& scene) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(kinor::write_glb(scene, [&bytes](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return true;
    }));
    return bytes;
}

std::uint32_t u32_at(const std::vector<unsigned char>& b, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(GlbFile, FramingAndSparseWeights) {
    SmallModel small;
    GlbScene scene = kinor::structure_scene(small.model, small.scales);
    small.model.shape_z[0] = 1.0f;
    kinor::add_slot_mode(scene, small.model, small.scales, 1);
    scene.keys_per_swing = 8;
    const std::vector<unsigned char> bytes = glb_bytes(scene);
    ASSERT_GE(bytes.size(), 28u);
    EXPECT_EQ(u32_at(bytes, 0), 0x46546C67u);
    EXPECT_EQ(u32_at(bytes, 4), 2u);
    EXPECT_EQ(u32_at(bytes, 8), bytes.size());
    EXPECT_EQ(kinor::glb_size(scene), bytes.size());
    const std::uint32_t json_length = u32_at(bytes, 12);
    EXPECT_EQ(json_length % 4, 0u);
    EXPECT_EQ(u32_at(bytes, 16), 0x4E4F534Au);
    const std::size_t bin_at = 20 + json_length;
    EXPECT_EQ(u32_at(bytes, bin_at + 4), 0x004E4942u);
    EXPECT_EQ(bin_at + 8 + u32_at(bytes, bin_at), bytes.size());
    const std::string json(reinterpret_cast<const char*>(bytes.data()) + 20, json_length);
    EXPECT_NE(json.find("\"name\":\"mode 1: 0.000 Hz, 0.000 %\""), std::string::npos);
    EXPECT_NE(json.find("\"path\":\"weights\""), std::string::npos);
    // Nine keys of the one target, read from the sparse part; the key at
    // half the swing weighs -1.
    EXPECT_NE(json.find("\"sparse\":{\"count\":9"), std::string::npos) << json;
    float values[9];
    std::memcpy(values, bytes.data() + bytes.size() - 36, 36);
    EXPECT_FLOAT_EQ(values[0], 1.0f);
    EXPECT_FLOAT_EQ(values[4], -1.0f);
    EXPECT_FLOAT_EQ(values[8], 1.0f);
}

TEST(GlbFile, SinkFailureAndEmptySceneStop) {
    SmallModel small;
    const GlbScene scene = kinor::structure_scene(small.model, small.scales);
    for (int fail_at : {0, 1, 3, 6, 8}) {
        int calls = 0;
        EXPECT_FALSE(kinor::write_glb(scene, [&](const void*, std::size_t) {
            return calls++ < fail_at;
        })) << fail_at;
        EXPECT_EQ(calls, fail_at + 1) << "the writer stops at the first refusal";
    }
    EXPECT_FALSE(kinor::write_glb(GlbScene{}, [](const void*, std::size_t) { return true; }));
}

TEST(Base64Writer, KnownVectorsWholeAndInPieces) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\x00", "//4A"},
    };
    for (const auto& [input, expected] : cases) {
        const std::size_t length = input[0] == '\xff' ? 3 : std::strlen(input);
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, length + 1}) {
            std::string out;
            kinor::Base64Writer writer([&out](const void* data, std::size_t size) {
                out.append(static_cast<const char*>(data), size);
                return true;
            });
            for (std::size_t at = 0; at < length; at += piece)
                ASSERT_TRUE(writer.write(input + at, std::min(piece, length - at)));
            ASSERT_TRUE(writer.finish());
            EXPECT_EQ(out, expected) << input << " in pieces of " << piece;
        }
    }
}

TEST(HtmlPage, TitleEscapedAndPlayerAfterTheModel) {
    const kinor::HtmlPage page = kinor::html_page("a<b>&\"c", "1.2.3.4", "PLAYER();");
    EXPECT_NE(page.head.find("<title>a&lt;b&gt;&amp;&quot;c - kinor</title>"), std::string::npos);
    EXPECT_EQ(page.head.find("a<b>"), std::string::npos);
    EXPECT_NE(page.head.find("kinor 1.2.3.4"), std::string::npos);
    EXPECT_EQ(page.head.substr(page.head.size() - 57),
              "<script id=\"kinor-model\" type=\"application/octet-stream\">");
    EXPECT_EQ(page.tail.find("</script>"), 0u);
    EXPECT_NE(page.tail.find("PLAYER();"), std::string::npos);
    // The page speaks the user's language.
    const kinor::HtmlPage chinese = kinor::html_page("x", "1.2.3.4", "", false);
    EXPECT_NE(chinese.head.find("<html lang=\"zh\">"), std::string::npos);
    EXPECT_NE(chinese.head.find("data-pause=\"暂停\""), std::string::npos);
    EXPECT_NE(page.head.find("data-pause=\"Pause\""), std::string::npos);
}

}  // namespace
