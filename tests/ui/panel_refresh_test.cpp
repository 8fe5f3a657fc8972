// What the view writes into the panel at a restart: caption, list items,
// selection, scrolling and the label, in both languages.
#include "ui/panel_refresh.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/uff/uff_source.h"

namespace kinor::test {
namespace {

AnimationModel model_with_modes(int count) {
    AnimationModel model;
    model.base_name = "beam";
    model.mode_count = count;
    for (int i = 0; i < count && i < max_modes; ++i) {
        model.mode_frequency[static_cast<std::size_t>(i)] = 10.0 * (i + 1) + 0.25;
        model.mode_damping[static_cast<std::size_t>(i)] = 0.001 * (i + 1);
    }
    model.view_mode = view_animation;
    return model;
}

TEST(ModeListItem, NumberFrequencyAndDampingInPercent) {
    EXPECT_EQ(mode_list_item(1, 12.3456, 0.01234), " 1    12.346   1.234%");
    EXPECT_EQ(mode_list_item(12, 1234.5, 0.5), "12  1234.500  50.000%");
    EXPECT_EQ(mode_list_item(200, 123456789.0, 0.0), "200 123456789.000   0.000%");
}

TEST(PanelRefresh, CaptionWithTheTestName) {
    AnimationModel model = model_with_modes(3);
    EXPECT_EQ(panel_refresh(model, true).caption, "Name: beam");
    EXPECT_EQ(panel_refresh(model, false).caption, "试验名: beam");

    model.base_name = std::string(300, 'n') + "%d%s";  // long, and not a format
    EXPECT_EQ(panel_refresh(model, true).caption, "Name: " + model.base_name);
}

TEST(PanelRefresh, OneItemPerModeInOrder) {
    const PanelRefresh refresh = panel_refresh(model_with_modes(3), true);
    ASSERT_EQ(refresh.items.size(), 3u);
    EXPECT_EQ(refresh.items[0], " 1    10.250   0.100%");
    EXPECT_EQ(refresh.items[2], " 3    30.250   0.300%");
}

TEST(PanelRefresh, ComplexModesAreMarkedInEitherLanguage) {
    AnimationModel model = model_with_modes(3);
    model.mode_complex[1] = 1;
    const PanelRefresh english = panel_refresh(model, true);
    EXPECT_EQ(english.items[0], " 1    10.250   0.100%");
    EXPECT_EQ(english.items[1], " 2    20.250   0.200% complex");
    EXPECT_EQ(panel_refresh(model, false).items[1], " 2    20.250   0.200% 复模态");
}

// A universal file with several sets of shapes names the one shown in
// every item, and the texts follow when the set changes.
TEST(PanelRefresh, TheShownSetOfAUniversalFileIsNamed) {
    AnimationModel model = model_with_modes(2);
    auto source = std::make_shared<UffSource>();
    source->kind = 8;
    model.uff_source = source;
    ModeListTexts texts;
    EXPECT_EQ(panel_refresh(model, true, &texts).items[0], " 1    10.250   0.100%");
    source->several_sets = true;
    EXPECT_EQ(panel_refresh(model, true, &texts).items[0], " 1    10.250   0.100%  displacement");
    EXPECT_EQ(panel_refresh(model, false, &texts).items[1], " 2    20.250   0.200%  位移");
    source->kind = 8 | spectrum_set;
    EXPECT_EQ(panel_refresh(model, true, &texts).items[1],
              " 2    20.250   0.200%  auto-power spectrum of displacement");
}

// The texts kept between refreshes must follow every change that shows.
TEST(ModeListTexts, AreFormattedAgainWhenWhatTheyShowChanges) {
    struct Case {
        const char* name;
        std::function<void(AnimationModel&, bool&)> change;
    };
    const Case cases[] = {
        {"nothing", [](AnimationModel&, bool&) {}},
        {"a frequency", [](AnimationModel& m, bool&) { m.mode_frequency[2] = 99.5; }},
        {"zero to minus zero", [](AnimationModel& m, bool&) { m.mode_damping[0] = -0.0; }},
        {"a complex mark", [](AnimationModel& m, bool&) { m.mode_complex[1] = 1; }},
        {"the count", [](AnimationModel& m, bool&) { m.mode_count = 2; }},
        {"the language",
         [](AnimationModel& m, bool& english) {
             m.mode_complex[1] = 1;
             english = false;
         }},
    };
    for (const Case& c : cases) {
        AnimationModel model = model_with_modes(3);
        model.mode_damping[0] = 0.0;
        ModeListTexts texts;
        bool english = true;
        panel_refresh(model, english, &texts);  // kept
        c.change(model, english);
        EXPECT_EQ(panel_refresh(model, english, &texts).items, panel_refresh(model, english).items)
            << c.name;
    }
}

TEST(PanelRefresh, ModeCountBeyondTheTablesReadsOnlyTheTables) {
    AnimationModel model = model_with_modes(max_modes);
    model.mode_count = max_modes + 50;
    EXPECT_EQ(panel_refresh(model, true).items.size(), static_cast<std::size_t>(max_modes));
    model.mode_count = -3;
    const PanelRefresh refresh = panel_refresh(model, true);
    EXPECT_TRUE(refresh.items.empty());
    EXPECT_TRUE(refresh.selection.empty());
}

TEST(PanelRefresh, CurrentModeAndScrolling) {
    struct Case {
        int mode_count, current_mode;
        int refreshed_mode;
        std::optional<int> top_index;
    };
    const Case cases[] = {
        {10, 12, 1, 0},              // beyond the list: back to mode 1, which scrolls
        {10, 10, 10, std::nullopt},  // the last mode
        {8, 1, 1, 0},                // seven modes follow: scroll
        {7, 1, 1, std::nullopt},     // six follow: the list stays at its start
        {20, 5, 5, 4},
        {20, 14, 14, std::nullopt},
        {0, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.current_mode << " of " << c.mode_count);
        AnimationModel model = model_with_modes(c.mode_count);
        model.current_mode = c.current_mode;
        const PanelRefresh refresh = panel_refresh(model, true);
        EXPECT_EQ(refresh.current_mode, c.refreshed_mode);
        EXPECT_EQ(refresh.top_index, c.top_index);
    }
}

TEST(PanelRefresh, LabelAndSelectionByLayoutAndViewMode) {
    struct Case {
        const char* name;
        int layout, view_mode, selected_part;
        bool english;
        const char* label;
        std::vector<int> selection;
    };
    const Case cases[] = {
        {"animation", layout_single, view_animation, 0, true, "", {8}},
        {"static_shape", layout_single, view_negative_shape, 0, true, "", {8}},
        {"structure", layout_single, view_structure, 0, true, "Display Structure", {}},
        {"structure_zh", layout_single, view_structure, 0, false, "显示几何结构", {}},
        {"nodes", layout_single, view_node_numbers, 0, true, "Display Node", {}},
        {"nodes_zh", layout_single, view_node_numbers, 0, false, "显示结点号", {}},
        {"projections", layout_projections, view_animation, 0, true, " Project", {8}},
        {"projections_structure",
         layout_projections,
         view_structure,
         0,
         true,
         "Display Structure Project",
         {}},
        {"projections_zh",
         layout_projections,
         view_node_numbers,
         0,
         false,
         "显示结点号 三视图",
         {}},
        {"multi", layout_multi_mode, view_animation, 0, true, "Multi Modes", {0, 1, 8, 9}},
        {"multi_zh_part",
         layout_multi_mode,
         view_animation,
         2,
         false,
         "多模态 部件: 2",
         {0, 1, 8, 9}},
        {"part", layout_single, view_animation, 3, true, " Part: 3", {8}},
        {"projections_part",
         layout_projections,
         view_structure,
         12,
         true,
         "Display Structure Project Part: 12",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationModel model = model_with_modes(10);
        model.current_mode = 9;
        model.layout = c.layout;
        model.view_mode = c.view_mode;
        model.selected_part = c.selected_part;
        const PanelRefresh refresh = panel_refresh(model, c.english);
        EXPECT_EQ(refresh.label, c.label);
        EXPECT_EQ(refresh.selection, c.selection);
    }
}

TEST(PanelRefresh, SelectionUsesTheRefreshedCurrentMode) {
    AnimationModel model = model_with_modes(4);
    model.current_mode = 9;  // left over from a model with more modes
    EXPECT_EQ(panel_refresh(model, true).selection, (std::vector<int>{0}));
}

}  // namespace
}  // namespace kinor::test
