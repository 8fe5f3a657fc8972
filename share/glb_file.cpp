#include "share/glb_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "report/json_writer.h"

namespace kinor {

namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// glTF's numbers for buffer targets, component types and accessors.
constexpr int array_buffer = 34962;
constexpr int element_array_buffer = 34963;
constexpr int unsigned_int = 5125;
constexpr int float_type = 5126;

constexpr std::uint32_t glb_magic = 0x46546C67;   // "glTF"
constexpr std::uint32_t json_chunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t bin_chunk = 0x004E4942;   // "BIN\0"

// One piece of the binary chunk: its bytes, or the data made for the
// animation (the keys' times, the weights of each mode).
struct Blob {
    const void* data = nullptr;
    std::uint64_t size = 0;
    int target = 0;  // the bufferView's target; 0 for none
};

// Everything of the binary chunk, in order, with the animation data it
// works out itself.
struct Layout {
    std::vector<float> times;
    std::vector<std::vector<std::uint32_t>> weight_indices;  // per mode
    std::vector<std::vector<float>> weight_values;           // per mode
    std::vector<Blob> blobs;
    std::uint64_t bin_size = 0;
    int total_targets = 0;
};

std::size_t vertex_count(const GlbScene& scene) { return scene.positions.size() / 3; }

Layout layout_of(const GlbScene& scene) {
    Layout layout;
    const auto add = [&layout](const void* data, std::uint64_t size, int target) {
        layout.blobs.push_back({data, size, target});
        layout.bin_size += size;  // every piece is of 4-byte values: aligned
    };
    add(scene.positions.data(), scene.positions.size() * sizeof(float), array_buffer);
    for (const GlbPrimitive& p : scene.primitives)
        add(p.indices.data(), p.indices.size() * sizeof(std::uint32_t), element_array_buffer);
    for (const GlbMode& mode : scene.modes) {
        for (const GlbTarget& t : mode.targets)
            add(t.xyz.data(), t.xyz.size() * sizeof(float), array_buffer);
        layout.total_targets += static_cast<int>(mode.targets.size());
    }
    if (scene.modes.empty()) return layout;

    const int keys = std::max(scene.keys_per_swing, 4) + 1;
    layout.times.resize(static_cast<std::size_t>(keys));
    for (int k = 0; k < keys; ++k)
        layout.times[static_cast<std::size_t>(k)] =
            static_cast<float>(scene.period_s * k / (keys - 1));
    add(layout.times.data(), layout.times.size() * sizeof(float), 0);
    // Each mode's weights: every target of the mesh at every key, zero but
    // for the mode's own targets, which the sparse part holds.
    int first_target = 0;
    layout.weight_indices.resize(scene.modes.size());
    layout.weight_values.resize(scene.modes.size());
    for (std::size_t m = 0; m < scene.modes.size(); ++m) {
        const GlbMode& mode = scene.modes[m];
        auto& indices = layout.weight_indices[m];
        auto& values = layout.weight_values[m];
        for (int k = 0; k < keys; ++k) {
            const double theta = two_pi * k / (keys - 1);
            for (std::size_t t = 0; t < mode.targets.size(); ++t) {
                indices.push_back(
                    static_cast<std::uint32_t>(static_cast<long long>(k) * layout.total_targets +
                                               first_target + static_cast<int>(t)));
                values.push_back(static_cast<float>(weight_at(mode.targets[t].curve, theta)));
            }
        }
        first_target += static_cast<int>(mode.targets.size());
    }
    for (std::size_t m = 0; m < scene.modes.size(); ++m) {
        add(layout.weight_indices[m].data(),
            layout.weight_indices[m].size() * sizeof(std::uint32_t), 0);
        add(layout.weight_values[m].data(), layout.weight_values[m].size() * sizeof(float), 0);
    }
    return layout;
}

void write_vec3_bounds(JsonWriter& json, const std::vector<float>& xyz) {
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::lowest()};
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], xyz[i + static_cast<std::size_t>(c)]);
            high[c] = std::max(high[c], xyz[i + static_cast<std::size_t>(c)]);
        }
    json.key("min");
    json.begin_array();
    for (float v : low) json.value(v);
    json.end_array();
    json.key("max");
    json.begin_array();
    for (float v : high) json.value(v);
    json.end_array();
}

// glTF's colours are linear; kinor's are sRGB as shown.
float linear_of_srgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

const char* curve_name(WeightCurve curve) {
    switch (curve) {
        case WeightCurve::cosine:
            return "cos";
        case WeightCurve::minus_sine:
            return "-sin";
        case WeightCurve::cosine_squared:
            return "cos^2";
    }
    return "";
}

// The asset, the one scene and its one node (with the parts' table).
void write_scene_nodes(const GlbScene& scene, JsonWriter& json) {
    json.key("asset");
    json.begin_object();
    json.field("version", "2.0");
    json.field("generator", scene.generator);
    json.key("extras");
    json.begin_object();
    json.field("model", scene.model_name);
    json.field("kinor_version", scene.version);
    json.field("units", "the model's own length unit");
    json.end_object();
    json.end_object();

    json.field("scene", 0);
    json.key("scenes");
    json.begin_array();
    json.begin_object();
    json.field("name", scene.model_name);
    json.key("nodes");
    json.begin_array();
    json.value(0);
    json.end_array();
    json.key("extras");
    json.begin_object();
    json.key("background");
    json.begin_array();
    for (float c : scene.background_srgb) json.value(linear_of_srgb(c));
    json.end_array();
    json.end_object();
    json.end_object();
    json.end_array();

    json.key("nodes");
    json.begin_array();
    json.begin_object();
    json.field("name", scene.model_name);
    json.field("mesh", 0);
    json.key("extras");
    json.begin_object();
    json.key("node_labels");
    json.array(std::span<const int>(scene.node_labels));
    json.key("parts");
    json.begin_array();
    for (const GlbPart& part : scene.parts) {
        json.begin_object();
        json.field("name", part.name);
        json.field("first_vertex", part.first_vertex);
        json.field("vertex_count", part.vertex_count);
        json.field("coordinates", part.coordinates);
        json.end_object();
    }
    json.end_array();
    json.end_object();
    json.end_object();
    json.end_array();
}

// Which accessor holds what: the positions, each primitive's indices, each
// target, then the times (each mode's weights after them).
struct Accessors {
    int position = 0;
    std::vector<int> indices;
    std::vector<int> targets;
    int time = 0;
};

Accessors accessors_of(const GlbScene& scene) {
    Accessors a;
    int accessor = 0;
    a.position = accessor++;
    for (std::size_t p = 0; p < scene.primitives.size(); ++p) a.indices.push_back(accessor++);
    for (const GlbMode& mode : scene.modes)
        for (std::size_t t = 0; t < mode.targets.size(); ++t) a.targets.push_back(accessor++);
    a.time = accessor;
    return a;
}

// The one mesh: a primitive per drawing pass, every target on each.
void write_meshes(const GlbScene& scene, const Accessors& accessors, JsonWriter& json) {
    const int position_accessor = accessors.position;
    const std::vector<int>& index_accessors = accessors.indices;
    const std::vector<int>& target_accessors = accessors.targets;
    json.key("meshes");
    json.begin_array();
    json.begin_object();
    json.field("name", scene.model_name);
    json.key("primitives");
    json.begin_array();
    for (std::size_t p = 0; p < scene.primitives.size(); ++p) {
        json.begin_object();
        json.key("attributes");
        json.begin_object();
        json.field("POSITION", position_accessor);
        json.end_object();
        json.field("indices", index_accessors[p]);
        json.field("mode", static_cast<int>(scene.primitives[p].draw));
        json.field("material", static_cast<int>(p));
        if (!target_accessors.empty()) {
            json.key("targets");
            json.begin_array();
            for (int t : target_accessors) {
                json.begin_object();
                json.field("POSITION", t);
                json.end_object();
            }
            json.end_array();
        }
        json.end_object();
    }
    json.end_array();
    if (!target_accessors.empty()) {
        json.key("weights");
        json.begin_array();
        for (std::size_t t = 0; t < target_accessors.size(); ++t) json.value(0.0);
        json.end_array();
        json.key("extras");
        json.begin_object();
        json.key("targetNames");
        json.begin_array();
        for (const GlbMode& mode : scene.modes)
            for (const GlbTarget& t : mode.targets) json.value(t.name);
        json.end_array();
        json.end_object();
    }
    json.end_object();
    json.end_array();
}

// A material per primitive, in its sRGB colour.
void write_materials(const GlbScene& scene, JsonWriter& json) {
    json.key("materials");
    json.begin_array();
    for (const GlbPrimitive& p : scene.primitives) {
        json.begin_object();
        json.field("name", p.name);
        json.key("pbrMetallicRoughness");
        json.begin_object();
        json.key("baseColorFactor");
        json.begin_array();
        for (float c : p.srgb) json.value(linear_of_srgb(c));
        json.value(1.0);
        json.end_array();
        json.field("metallicFactor", 0.0);
        json.field("roughnessFactor", 0.8);
        json.end_object();
        if (p.draw == GlbDraw::triangles) json.field("doubleSided", true);
        json.end_object();
    }
    json.end_array();
}

// One looping animation per mode, its weights over the times.
void write_animations(const GlbScene& scene, int time_accessor, JsonWriter& json) {
    if (scene.modes.empty()) return;
    json.key("animations");
    json.begin_array();
    for (std::size_t m = 0; m < scene.modes.size(); ++m) {
        const GlbMode& mode = scene.modes[m];
        json.begin_object();
        json.field("name", mode.label);
        json.key("channels");
        json.begin_array();
        json.begin_object();
        json.field("sampler", 0);
        json.key("target");
        json.begin_object();
        json.field("node", 0);
        json.field("path", "weights");
        json.end_object();
        json.end_object();
        json.end_array();
        json.key("samplers");
        json.begin_array();
        json.begin_object();
        json.field("input", time_accessor);
        json.field("output", time_accessor + 1 + static_cast<int>(m));
        json.field("interpolation", "LINEAR");
        json.end_object();
        json.end_array();
        json.key("extras");
        json.begin_object();
        json.field("mode", mode.number);
        json.field("frequency_hz", mode.frequency_hz);
        json.field("damping_ratio", mode.damping_ratio);
        json.field("mpc", mode.phase_collinearity);
        json.field("mpd_degrees", mode.phase_deviation_degrees);
        json.field("complex", mode.complex);
        json.field("period_s", scene.period_s);
        json.key("targets");
        json.begin_array();
        for (const GlbTarget& t : mode.targets) {
            json.begin_object();
            json.field("name", t.name);
            json.field("weight", curve_name(t.curve));
            json.end_object();
        }
        json.end_array();
        json.end_object();
        json.end_object();
    }
    json.end_array();
}

// The one buffer and a view per piece of the binary chunk.
void write_buffers(const Layout& layout, JsonWriter& json) {
    // Buffer views, one per piece of the binary chunk.
    json.key("buffers");
    json.begin_array();
    json.begin_object();
    json.field("byteLength", static_cast<std::uint64_t>(layout.bin_size));
    json.end_object();
    json.end_array();
    json.key("bufferViews");
    json.begin_array();
    std::uint64_t offset = 0;
    for (const Blob& blob : layout.blobs) {
        json.begin_object();
        json.field("buffer", 0);
        json.field("byteOffset", static_cast<std::uint64_t>(offset));
        json.field("byteLength", static_cast<std::uint64_t>(blob.size));
        if (blob.target != 0) json.field("target", blob.target);
        json.end_object();
        offset += blob.size;
    }
    json.end_array();
}

// The accessors, in the order accessors_of counts them.
void write_accessors(const GlbScene& scene, const Layout& layout, JsonWriter& json) {
    const std::size_t vertices = vertex_count(scene);
    json.key("accessors");
    json.begin_array();
    int view = 0;
    json.begin_object();
    json.field("bufferView", view++);
    json.field("componentType", float_type);
    json.field("count", static_cast<std::uint64_t>(vertices));
    json.field("type", "VEC3");
    write_vec3_bounds(json, scene.positions);
    json.end_object();
    for (const GlbPrimitive& p : scene.primitives) {
        json.begin_object();
        json.field("bufferView", view++);
        json.field("componentType", unsigned_int);
        json.field("count", static_cast<std::uint64_t>(p.indices.size()));
        json.field("type", "SCALAR");
        json.end_object();
    }
    for (const GlbMode& mode : scene.modes)
        for (const GlbTarget& t : mode.targets) {
            json.begin_object();
            json.field("bufferView", view++);
            json.field("componentType", float_type);
            json.field("count", static_cast<std::uint64_t>(vertices));
            json.field("type", "VEC3");
            write_vec3_bounds(json, t.xyz);
            json.end_object();
        }
    if (!scene.modes.empty()) {
        json.begin_object();
        json.field("bufferView", view++);
        json.field("componentType", float_type);
        json.field("count", static_cast<std::uint64_t>(layout.times.size()));
        json.field("type", "SCALAR");
        json.key("min");
        json.begin_array();
        json.value(layout.times.front());
        json.end_array();
        json.key("max");
        json.begin_array();
        json.value(layout.times.back());
        json.end_array();
        json.end_object();
        const int weights_view = view;
        for (std::size_t m = 0; m < scene.modes.size(); ++m) {
            json.begin_object();
            json.field("componentType", float_type);
            json.field("count",
                       static_cast<std::uint64_t>(layout.times.size() *
                                                  static_cast<std::size_t>(layout.total_targets)));
            json.field("type", "SCALAR");
            json.key("sparse");
            json.begin_object();
            json.field("count", static_cast<std::uint64_t>(layout.weight_values[m].size()));
            json.key("indices");
            json.begin_object();
            json.field("bufferView", weights_view + 2 * static_cast<int>(m));
            json.field("componentType", unsigned_int);
            json.end_object();
            json.key("values");
            json.begin_object();
            json.field("bufferView", weights_view + 2 * static_cast<int>(m) + 1);
            json.end_object();
            json.end_object();
            json.end_object();
        }
    }
    json.end_array();
}

void write_json(const GlbScene& scene, const Layout& layout, JsonWriter& json) {
    json.begin_object();
    write_scene_nodes(scene, json);
    const Accessors accessors = accessors_of(scene);
    write_meshes(scene, accessors, json);
    write_materials(scene, json);
    write_animations(scene, accessors.time, json);
    write_buffers(layout, json);
    write_accessors(scene, layout, json);
    json.end_object();
}

std::uint32_t padded(std::uint64_t size) { return static_cast<std::uint32_t>((size + 3) / 4 * 4); }

bool put_u32(const ByteSink& sink, std::uint32_t value) {
    unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return sink(bytes, 4);
}

// Little-endian layout of the values the blobs point at.
static_assert(std::numeric_limits<float>::is_iec559);

constexpr std::uint64_t largest_glb = 0xFFFFFFF0ull;

}  // namespace

double weight_at(WeightCurve curve, double theta) {
    switch (curve) {
        case WeightCurve::cosine:
            return std::cos(theta);
        case WeightCurve::minus_sine:
            return -std::sin(theta);
        case WeightCurve::cosine_squared: {
            const double c = std::cos(theta);
            return c * c;
        }
    }
    return 0.0;
}

std::string glb_json(const GlbScene& scene) {
    const Layout layout = layout_of(scene);
    JsonWriter json;
    write_json(scene, layout, json);
    return json.text();
}

std::uint64_t glb_size(const GlbScene& scene) {
    const Layout layout = layout_of(scene);
    JsonWriter json;
    write_json(scene, layout, json);
    return 12 + 8 + padded(json.text().size()) + 8 + padded(layout.bin_size);
}

bool write_glb(const GlbScene& scene, const ByteSink& sink) {
    if (vertex_count(scene) == 0) return false;
    const Layout layout = layout_of(scene);
    JsonWriter json;
    write_json(scene, layout, json);
    std::string text = json.text();
    text.resize(padded(text.size()), ' ');
    const std::uint64_t bin = padded(layout.bin_size);
    const std::uint64_t total = 12 + 8 + text.size() + 8 + bin;
    if (total > largest_glb) return false;
    if (!put_u32(sink, glb_magic) || !put_u32(sink, 2) ||
        !put_u32(sink, static_cast<std::uint32_t>(total)))
        return false;
    if (!put_u32(sink, static_cast<std::uint32_t>(text.size())) || !put_u32(sink, json_chunk) ||
        !sink(text.data(), text.size()))
        return false;
    if (!put_u32(sink, static_cast<std::uint32_t>(bin)) || !put_u32(sink, bin_chunk)) return false;
    for (const Blob& blob : layout.blobs)
        if (blob.size > 0 && !sink(blob.data, static_cast<std::size_t>(blob.size))) return false;
    const unsigned char zeros[4] = {};
    if (bin > layout.bin_size && !sink(zeros, static_cast<std::size_t>(bin - layout.bin_size)))
        return false;
    return true;
}

}  // namespace kinor
