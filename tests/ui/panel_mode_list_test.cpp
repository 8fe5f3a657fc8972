// Clicks in the mode list: the preset current_mode and command must make the
// view's own Next/Previous Mode step land on the clicked mode, and the list
// must be left selecting what the view will show.
#include "ui/panel_mode_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/view_commands.h"
#include "interface/command_ids.h"
#include "ui/panel_mode_selection.h"

namespace kinor::test {
namespace {

struct ClickCase {
    const char* name;
    int layout;
    int view_mode;
    int mode_count;
    int current_mode;
    int clicked_item;
    bool set_mode;
    int preset;        // current_mode the click sets
    unsigned command;  // command the click invokes
    int shown;         // current_mode once the command has run
    std::vector<int> selection;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ModeListClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ModeListClicks, LandOnTheClickedMode) {
    const ClickCase& c = GetParam();
    AnimationModel model;
    model.layout = c.layout;
    model.view_mode = c.view_mode;
    model.mode_count = c.mode_count;
    model.current_mode = c.current_mode;
    model.timer_running = 1;

    const ModeListClick click = mode_list_click(c.clicked_item, model);
    EXPECT_EQ(click.set_mode, c.set_mode);
    EXPECT_EQ(click.command, c.command);
    EXPECT_EQ(click.selection, c.selection);
    if (click.set_mode) {
        EXPECT_EQ(click.current_mode, c.preset);
        model.current_mode = click.current_mode;
    }

    // Run the command as the view would and see where it ends.
    if (click.command != 0) {
        const ViewEffect effect = apply_view_command(model, click.command, {}, [] {});
        EXPECT_TRUE(effect.handled);
        EXPECT_EQ(model.timer_running, 0) << "the view must restart and refresh the list";
    }
    EXPECT_EQ(model.current_mode, c.shown);
}

constexpr unsigned next = cmd::next_mode;
constexpr unsigned previous = cmd::previous_mode;

INSTANTIATE_TEST_SUITE_P(
    Clicks, ModeListClicks,
    ::testing::Values(
        // One mode shown: step onto the clicked mode from the neighbour.
        ClickCase{"single_forward", layout_single, view_animation, 10, 5, 7, true, 7, next, 8, {7}},
        ClickCase{
            "single_backward", layout_single, view_animation, 10, 5, 1, true, 3, previous, 2, {1}},
        ClickCase{"single_same_mode", layout_single, view_animation, 10, 5, 4, false, 0, 0, 5, {4}},
        ClickCase{
            "single_to_last", layout_single, view_animation, 10, 1, 9, true, 9, next, 10, {9}},
        ClickCase{
            "single_to_first", layout_single, view_animation, 10, 10, 0, true, 2, previous, 1, {0}},
        ClickCase{
            "projections", layout_projections, view_animation, 10, 2, 5, true, 5, next, 6, {5}},
        ClickCase{"static_shape",
                  layout_single,
                  view_positive_shape,
                  10,
                  3,
                  0,
                  true,
                  2,
                  previous,
                  1,
                  {0}},
        // Four modes shown: a mode before them becomes the first, one after
        // them the last; one of the four changes nothing.
        ClickCase{"multi_before_wrapped",
                  layout_multi_mode,
                  view_animation,
                  10,
                  9,
                  0,
                  true,
                  5,
                  previous,
                  1,
                  {0, 1, 2, 3}},
        ClickCase{"multi_after",
                  layout_multi_mode,
                  view_animation,
                  10,
                  1,
                  5,
                  true,
                  9,
                  next,
                  3,
                  {2, 3, 4, 5}},
        ClickCase{"multi_just_after",
                  layout_multi_mode,
                  view_animation,
                  10,
                  1,
                  4,
                  true,
                  8,
                  next,
                  2,
                  {1, 2, 3, 4}},
        ClickCase{"multi_to_end",
                  layout_multi_mode,
                  view_animation,
                  10,
                  3,
                  9,
                  true,
                  3,
                  next,
                  7,
                  {6, 7, 8, 9}},
        ClickCase{"multi_last_shown",
                  layout_multi_mode,
                  view_animation,
                  10,
                  1,
                  3,
                  false,
                  0,
                  0,
                  1,
                  {0, 1, 2, 3}},
        ClickCase{"multi_shown_wrapped",
                  layout_multi_mode,
                  view_animation,
                  10,
                  9,
                  9,
                  false,
                  0,
                  0,
                  9,
                  {0, 1, 8, 9}},
        ClickCase{"multi_six_modes",
                  layout_multi_mode,
                  view_animation,
                  6,
                  1,
                  5,
                  true,
                  5,
                  next,
                  3,
                  {2, 3, 4, 5}},
        ClickCase{"multi_preset_zero",
                  layout_multi_mode,
                  view_animation,
                  5,
                  3,
                  0,
                  true,
                  0,
                  previous,
                  1,
                  {0, 1, 2, 3}},
        // Structure and node display: the commands would do nothing, so the
        // clicked mode is remembered for the next animation and stays selected.
        ClickCase{"structure_forward", layout_single, view_structure, 10, 1, 3, true, 4, 0, 4, {3}},
        ClickCase{"nodes_backward", layout_single, view_node_numbers, 10, 6, 1, true, 2, 0, 2, {1}},
        ClickCase{
            "structure_same_mode", layout_single, view_structure, 10, 4, 3, false, 0, 0, 4, {3}},
        ClickCase{"structure_multi",
                  layout_multi_mode,
                  view_structure,
                  10,
                  1,
                  5,
                  true,
                  3,
                  0,
                  3,
                  {2, 3, 4, 5}},
        // Clicks outside the list change nothing.
        ClickCase{"past_the_end", layout_single, view_animation, 10, 5, 10, false, 0, 0, 5, {4}},
        ClickCase{"negative_item", layout_single, view_animation, 10, 5, -1, false, 0, 0, 5, {4}},
        ClickCase{"empty_list", layout_single, view_nothing, 0, 1, 0, false, 0, 0, 1, {}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ModeListSelection, FollowsLayoutAndViewMode) {
    struct Case {
        int current_mode, mode_count, layout, view_mode;
        std::vector<int> selection;
    };
    const Case cases[] = {
        {3, 10, layout_single, view_animation, {2}},
        {3, 10, layout_projections, view_trace, {2}},
        {3, 10, layout_single, view_structure, {}},
        {3, 10, layout_projections, view_node_numbers, {}},
        {3, 10, layout_multi_mode, view_animation, {2, 3, 4, 5}},
        {9, 10, layout_multi_mode, view_animation, {0, 1, 8, 9}},
        {2, 2, layout_multi_mode, view_animation, {0, 1}},  // fewer than four modes
        {11, 10, layout_single, view_animation, {}},        // current mode beyond the list
        {1, 0, layout_multi_mode, view_animation, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.current_mode << " of " << c.mode_count
                                          << ", layout " << c.layout << ", view " << c.view_mode);
        EXPECT_EQ(mode_list_selection(c.current_mode, c.mode_count, c.layout, c.view_mode),
                  c.selection);
    }
}

}  // namespace
}  // namespace kinor::test
