// The mode-shape file, from arbitrary bytes, over a fixed model of 256 nodes
// in a Cartesian, a cylindrical and a spherical part; the load scales the
// shapes and works out their signs as the view's mode load does.
#include <cmath>
#include <cstdint>
#include <string>

#include "model/mode_shape_loader.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/shape_slots.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int part_nodes[3] = {100, 100, 56};

// The model's geometry files, written once.
void write_geometry() {
    using kinor::fuzz::write_scratch;
    write_scratch("m.xyz",
                  "3\n1 100 4\n2 100 4\n3 56 4\n0\n0 0 0\n4 0 0\n-4 0 2\n"
                  "1 0 0 0 1 0 0 0 1\n0 1 0 -1 0 0 0 0 1\n1 0 0 0 0 1 0 -1 0\n");
    for (int k = 0; k < 3; ++k) {
        std::string text;
        for (int i = 0; i < part_nodes[k]; ++i) {
            // Cartesian x y z; cylindrical r theta z; spherical r theta phi.
            const double a = 1.0 + i % 7, b = (i * 37) % 360, c = (i * 53) % 180 - 90;
            text += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
        }
        write_scratch("m" + std::to_string(k + 1) + ".xyz", text);
        write_scratch("m" + std::to_string(k + 1) + ".lin", "1 2 3 4");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kinor;
    static const bool geometry_written = (write_geometry(), true);
    (void)geometry_written;
    fuzz::write_scratch("m.mdp", std::string_view(reinterpret_cast<const char*>(data), size));

    AnimationModel model;
    model.base_path = fuzz::scratch_path("m");
    model.ortho_half_width = 133.0f;
    model.ortho_half_height = 100.0f;
    model.current_mode = 1 + static_cast<int>(size % 5);
    module_state().scales = ModuleScales{};
    fuzz::DroppingSink sink;
    const ReaderContext context{&sink, (size & 1) != 0};
    fuzz::require(load_geometry(model, context, text::out_of_memory, false) == 1, "geometry loads");
    model.view_mode = view_animation;
    load_mode_shapes(model, -1, context);
    if (model.view_mode != view_animation) return 0;  // refused, with a message

    fuzz::require(model.node_count >= 1 && model.node_count <= model.allocated_node_count,
                  "node count within the arrays");
    fuzz::require(model.current_mode >= 1 && model.current_mode <= model.mode_count,
                  "current mode within the modes");
    const std::size_t values = shape_slot_count * static_cast<std::size_t>(model.node_count);
    for (std::size_t i = 0; i < values; ++i) {
        const double x = model.shape_x[i], y = model.shape_y[i], z = model.shape_z[i];
        fuzz::require(std::isfinite(x) && std::isfinite(y) && std::isfinite(z),
                      "accepted shapes are finite");
        fuzz::require(std::sqrt(x * x + y * y + z * z) <= target_shape_amplitude * 1.001,
                      "shapes scaled to at most the target amplitude");
    }
    fuzz::require(std::isfinite(module_state().scales.shape_scale), "shape scale finite");
    return 0;
}
