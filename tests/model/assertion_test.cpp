// Misuse by kinor's own code stops the program at the broken precondition
// (KINOR_ASSERT), in this build as in Release, instead of being passed over:
// each case calls a model function with an index or count only a fault in
// the caller could give it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "model/complex_shapes.h"
#include "model/mode_records.h"
#include "model/shape_signs.h"
#include "model/shape_slots.h"

namespace kinor {
namespace {

// A model of three Cartesian nodes in one part, with its arrays.
AnimationModel small_model() {
    AnimationModel model;
    model.node_count = 3;
    model.part_count = 1;
    model.part_coord_type[0] = coord_cartesian;
    model.part_node_count[0] = 3;
    allocate_node_arrays(model);
    return model;
}

struct Misuse {
    std::string name;
    std::function<void(AnimationModel&)> call;
    std::string condition;  // what the message names
};

class ModelAssertion : public testing::TestWithParam<Misuse> {};

TEST_P(ModelAssertion, StopsTheProgramNamingTheCondition) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Misuse& misuse = GetParam();
    AnimationModel model = small_model();
    ASSERT_TRUE(has_node_arrays(model));
    EXPECT_DEATH(misuse.call(model), "kinor assertion failed: .*" + misuse.condition);
}

INSTANTIATE_TEST_SUITE_P(
    SlotsPartsAndModes, ModelAssertion,
    testing::Values(
        Misuse{"copy_to_fifth_slot", [](AnimationModel& m) { copy_shape_slot(m, 0, 4); },
               "valid_slot"},
        Misuse{"copy_from_slot_before_the_first",
               [](AnimationModel& m) { copy_shape_slot(m, -1, 2); }, "valid_slot"},
        Misuse{"complex_slot_past_the_last",
               [](AnimationModel& m) { begin_complex_slot(m, shape_slot_count); }, "valid_slot"},
        Misuse{"asking_a_fifth_slot_if_complex",
               [](AnimationModel& m) { (void)slot_is_complex(m, 4); }, "valid_slot"},
        Misuse{"phase_quality_of_a_fifth_slot",
               [](AnimationModel& m) { (void)phase_quality_of_slot(m, 4); }, "valid_slot"},
        Misuse{"phase_quality_of_mode_zero",
               [](AnimationModel& m) { set_mode_phase_quality(m, 0, PhaseQuality{}); },
               "mode >= 1"},
        Misuse{"phase_quality_past_the_last_mode",
               [](AnimationModel& m) { set_mode_phase_quality(m, max_modes + 1, PhaseQuality{}); },
               "mode <= max_modes"},
        Misuse{"scaling_a_fifth_slot", [](AnimationModel& m) { scale_shape_slot(m, 4); },
               "s < shape_slot_count"},
        Misuse{"signs_of_slot_before_the_first",
               [](AnimationModel& m) {
                   PartNumbers numbers;
                   assign_slot_signs(m, -1, 1, numbers);
               },
               "s >= 0"},
        Misuse{"records_into_a_fifth_slot", [](AnimationModel& m) { (void)slot_target(m, 4); },
               "slot < shape_slot_count"},
        Misuse{"more_parts_than_the_tables_hold",
               [](AnimationModel& m) {
                   m.part_count = max_parts + 1;
                   assign_shape_signs(m);
               },
               "part_count <= max_parts"}),
    [](const testing::TestParamInfo<Misuse>& param) { return param.param.name; });

// The same calls inside their ranges pass: the checks do not refuse what
// the loaders do every day.
TEST(ModelAssertion, CallsInsideTheRangesPass) {
    AnimationModel model = small_model();
    for (int s = 0; s < shape_slot_count; ++s) {
        EXPECT_FALSE(slot_is_complex(model, s));
        (void)slot_target(model, s);
        scale_shape_slot(model, s);
    }
    copy_shape_slot(model, 0, 3);
    set_mode_phase_quality(model, max_modes, PhaseQuality{0.5, 10.0});
    EXPECT_EQ(model.mode_phase_collinearity[max_modes - 1], 0.5);
    assign_shape_signs(model);
}

}  // namespace
}  // namespace kinor
