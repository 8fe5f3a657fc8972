// The sign pass of the mode load on parts large enough to be signed on
// several threads: the dominant direction is the component of the first
// largest displacement in node order, however the nodes are shared out.
#include "model/shape_signs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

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
        // The signs of one shape (a complex slot's at each frame) decide alike.
        std::vector<float> signs(static_cast<std::size_t>(m.model.node_count));
        assign_signs_of_shape(m.model, m.model.shape_x.get(), m.model.shape_y.get(),
                              m.model.shape_z.get(), signs.data());
        EXPECT_EQ(signs[0], c.z_first ? -1.0f : 1.0f);
        EXPECT_EQ(signs[1], c.z_first ? 1.0f : -1.0f);
    }
}

// Curved parts are signed on several threads from fewer nodes; a shape's
// signs must still be those the load gives the same displacements, part by
// part, with the direction carried from part to part.
TEST(ShapeSigns, SignsOfOneShapeAreTheLoadsOnEveryPartType) {
    constexpr int nodes_per_part = 7000;
    const int types[] = {coord_cylindrical, coord_spherical, coord_cartesian, coord_spherical};
    test::reset_module_scales();
    AnimationModel model;
    model.part_count = 4;
    for (int p = 0; p < 4; ++p) {
        model.part_coord_type[p] = types[p];
        model.part_node_count[p] = nodes_per_part;
        for (int k = 0; k < 3; ++k) model.part_matrix[k][(k + p) % 3][p] = 1.0f;  // turned axes
    }
    model.node_count = 4 * nodes_per_part;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> radius(0.5f, 2.0f), angle(0.0f, 360.0f), small(-1, 1);
    for (int i = 0; i < model.node_count; ++i) {
        model.local_c1[i] = radius(random);
        model.local_c2[i] = angle(random) / 2;
        model.local_c3[i] = angle(random);
        model.shape_x[i] = small(random);
        model.shape_y[i] = small(random);
        model.shape_z[i] = small(random);
    }
    // The last part does not move, so decides nothing: all its signs are -1.
    for (int i = 3 * nodes_per_part; i < model.node_count; ++i)
        model.shape_x[i] = model.shape_y[i] = model.shape_z[i] = 0.0f;
    assign_shape_signs(model);
    std::vector<float> signs(static_cast<std::size_t>(model.node_count));
    assign_signs_of_shape(model, model.shape_x.get(), model.shape_y.get(), model.shape_z.get(),
                          signs.data());
    int differing = 0;
    for (int i = 0; i < model.node_count; ++i) differing += signs[i] != model.shape_sign[i];
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace kinor
