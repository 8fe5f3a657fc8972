// A mode-shape animation as binary glTF 2.0 (GLB): the structure at rest,
// one morph target per real shape part, one looping animation per mode
// whose weights follow the swing. Pure data in, bytes out; the scene is
// built from a model by share/share_scene.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kinor {

// glTF primitive modes used here.
enum class GlbDraw : int { points = 0, lines = 1, triangles = 4 };

struct GlbPrimitive {
    GlbDraw draw = GlbDraw::triangles;
    std::vector<std::uint32_t> indices;  // into the scene's vertices
    std::array<float, 3> srgb{};         // the colour as shown (0..1, sRGB)
    std::string name;
};

// How a target's weight follows the swing angle theta = 2 pi t / T.
enum class WeightCurve { cosine, minus_sine, cosine_squared };

struct GlbTarget {
    std::vector<float> xyz;  // a displacement per vertex, x y z
    WeightCurve curve = WeightCurve::cosine;
    std::string name;
};

struct GlbMode {
    int number = 0;     // 1-based
    std::string label;  // "mode 3: 12.345 Hz, 1.250 %"
    double frequency_hz = 0.0;
    double damping_ratio = 0.0;  // a fraction
    double phase_collinearity = 1.0;
    double phase_deviation_degrees = 0.0;
    bool complex = false;
    std::vector<GlbTarget> targets;
};

struct GlbPart {
    std::string name;
    int first_vertex = 0;
    int vertex_count = 0;
    std::string coordinates;  // "cartesian", "cylindrical", "spherical"
};

struct GlbScene {
    std::string model_name;
    std::string generator;         // "kinor 1.0.0.1"
    std::string version;           // "1.0.0.1"
    std::vector<float> positions;  // x y z per vertex
    std::vector<int> node_labels;  // one per vertex
    std::vector<GlbPart> parts;
    std::vector<GlbPrimitive> primitives;
    std::array<float, 3> background_srgb{1.0f, 1.0f, 1.0f};
    std::vector<GlbMode> modes;
    double period_s = 1.0;    // one swing
    int keys_per_swing = 64;  // the animation's keys: keys_per_swing + 1, the last one the first
};

// Receives the file's bytes in order; false stops the writing.
using ByteSink = std::function<bool(const void* data, std::size_t size)>;

// The weight of a curve at angle theta.
double weight_at(WeightCurve curve, double theta);

// The JSON chunk of the scene (without padding), for tests and the writer.
std::string glb_json(const GlbScene& scene);

// Writes the whole GLB file; false when the sink refused a write, or when
// the scene cannot be a file (no vertices, more than 4 GiB of data).
bool write_glb(const GlbScene& scene, const ByteSink& sink);

// The size write_glb writes.
std::uint64_t glb_size(const GlbScene& scene);

}  // namespace kinor
