// The sign pass of the mode load on parts large enough to be signed on
// several threads: the dominant direction is the component of the first
// largest displacement in node order, however the nodes are shared out.
#include <gtest/gtest.h>

#include <vector>

#include "model/mode_shape_loader.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

constexpr int part_nodes = 100000;

// Two Cartesian parts of part_nodes nodes each; every slot's shape starts
// as small values whose x and z disagree in sign.
struct TwoPartModel {
    AnimationModel model;
    TwoPartModel() {
        test::reset_module_scales();
        model.part_count = 2;
        for (int p = 0; p < 2; ++p) {
            model.part_coord_type[p] = coord_cartesian;
            model.part_node_count[p] = part_nodes;
            for (int k = 0; k < 3; ++k) model.part_matrix[k][k][p] = 1.0f;
        }
        model.node_count = 2 * part_nodes;
        EXPECT_EQ(allocate_node_arrays(model), 1);
        for (int s = 0; s < shape_slot_count; ++s)
            for (int i = 0; i < model.node_count; ++i) {
                const std::size_t k = static_cast<std::size_t>(s) * model.node_count + i;
                model.shape_x[k] = (i % 2 == 0) ? 0.5f : -0.5f;
                model.shape_y[k] = 0.0f;
                model.shape_z[k] = -model.shape_x[k];
            }
    }
    float& x(int slot, int node) { return model.shape_x[index(slot, node)]; }
    float& z(int slot, int node) { return model.shape_z[index(slot, node)]; }
    float sign(int slot, int node) const { return model.shape_sign[index(slot, node)]; }
    std::size_t index(int slot, int node) const {
        return static_cast<std::size_t>(slot) * model.node_count + node;
    }
};

TEST(ShapeSigns, TheFirstLargestComponentInNodeOrderDecidesAmongManyNodes) {
    struct Case {
        const char* name;
        int z_node;  // node of part 1 whose |z| is 2 (the first largest when before x_node)
        int x_node;  // node of part 1 whose |x| is 2
        bool z_first;
    };
    // Nodes far apart land in different shares of the work; the tie must
    // still go to the earlier node.
    const Case cases[] = {
        {"z early, x late", 10, part_nodes - 10, true},
        {"x early, z late", part_nodes - 10, 10, false},
        {"neighbours, z first", 50000, 50001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPartModel m;
        m.z(0, c.z_node) = 2.0f;
        m.x(0, c.z_node) = -0.5f;
        m.x(0, c.x_node) = 2.0f;
        m.z(0, c.x_node) = -0.5f;
        assign_shape_signs(m.model);
        // Node 0 has x 0.5 and z -0.5: its sign is that of the dominant component.
        EXPECT_EQ(m.sign(0, 0), c.z_first ? -1.0f : 1.0f);
        EXPECT_EQ(m.sign(0, 1), c.z_first ? 1.0f : -1.0f);
    }
}

}  // namespace
}  // namespace kinor
