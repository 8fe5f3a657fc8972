// The part files of a fixed three-part model (Cartesian, cylindrical and
// spherical parts with turned local axes): the first piece of the input is
// every part's coordinate file, the second every line file and the extra
// line file. After the load the scene is fitted into the view.
#include <cmath>
#include <cstdint>

#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/scene_normalisation.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr const char* structure =
    "3\n"
    "1 16 12\n"
    "2 16 12\n"
    "3 16 12\n"
    "6\n"
    "0 0 0\n"
    "5 -2 1\n"
    "1e3 0 -7\n"
    "1 0 0 0 1 0 0 0 1\n"
    "0 1 0 -1 0 0 0 0 1\n"
    "0.6 0.8 0 -0.8 0.6 0 0 0 1\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kinor;
    const auto pieces = fuzz::split_input(data, size, 2);
    fuzz::write_scratch("p.xyz", structure);
    for (int k = 1; k <= 3; ++k) {
        fuzz::write_scratch("p" + std::to_string(k) + ".xyz", pieces[0]);
        fuzz::write_scratch("p" + std::to_string(k) + ".lin", pieces[1]);
    }
    fuzz::write_scratch("p4.lin", pieces[1]);

    AnimationModel model;
    model.base_path = fuzz::scratch_path("p");
    model.ortho_half_width = 133.0f;
    model.ortho_half_height = 100.0f;
    module_state().scales = ModuleScales{};
    fuzz::DroppingSink sink;
    if (!load_geometry(model, {&sink, (size & 1) != 0}, text::out_of_memory, false)) return 0;
    fuzz::require(model.node_count == 48, "all three parts read");
    fuzz::require(model.line_entry_count >= 0, "line count not negative");
    for (int i = 0; i < model.node_count; ++i)
        fuzz::require(std::isfinite(model.node_x[i]) && std::isfinite(model.node_y[i]) &&
                          std::isfinite(model.node_z[i]),
                      "accepted coordinates are finite");
    normalise_scene(model);
    fuzz::require(std::isfinite(module_state().scales.scene_scale), "scene scale finite");
    for (int i = 0; i < model.node_count; ++i)
        fuzz::require(std::isfinite(model.node_x[i]) && std::isfinite(model.node_y[i]) &&
                          std::isfinite(model.node_z[i]),
                      "fitted positions are finite");
    return 0;
}
