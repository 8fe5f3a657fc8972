// The display-style dialog and the part chooser opened by their commands on
// a real animation window: what they show from the model, what OK writes
// back, that Cancel writes nothing, and both languages.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "tests/support/view_arrangement.h"
#include "tests/view/view_host.h"
#include "views/dialogs/disp_dlg.h"
#include "views/dialogs/dlg_part.h"

namespace {

using platform::CheckButton;
using platform::ComboBoxControl;
using platform::Control;
using platform::Dialog;

constexpr unsigned display_mode_command = 32843;
constexpr unsigned display_part_command = 32794;

// What a dialog showed when it opened.
struct Shown {
    int template_id = 0;
    std::string caption;
    std::vector<std::string> entries;
    int selection = -2;
    std::vector<std::string> labels;  // the texts of `label_ids`, in order
    std::vector<bool> enabled;        // whether `enable_ids` were enabled
    std::vector<int> checks;          // the states of `check_ids`
};

class ViewDialogs : public view_test::ViewHost {
  protected:
    void TearDown() override {
        platform::set_modal_driver({});
        ViewHost::TearDown();
    }

    kinor::ANIVIEW* open(int english = 1) {
        app->values.english_ui = english;
        view = open_window();
        return view;
    }

    // Runs `command` with a driver that records the open dialog, does
    // `act` to it and then, when it is still open, presses `finish_id`.
    // False when no dialog opened.
    bool run_dialog(unsigned command, const std::function<void(Dialog&)>& act, int finish_id,
                    int combo_id, std::vector<int> label_ids = {}, std::vector<int> enable_ids = {},
                    std::vector<int> check_ids = {}) {
        shown = Shown{};
        bool opened = false;
        platform::set_modal_driver([&](Dialog& d) {
            opened = true;
            shown.template_id = d.template_id();
            shown.caption = d.window_text();
            if (auto* combo = d.control<ComboBoxControl>(combo_id)) {
                shown.entries = combo->items();
                shown.selection = combo->cur_sel();
            }
            for (int id : label_ids) shown.labels.push_back(d.control(id)->text());
            for (int id : enable_ids) shown.enabled.push_back(d.control(id)->is_enabled());
            for (int id : check_ids) shown.checks.push_back(d.control<CheckButton>(id)->check());
            if (act) act(d);
            if (!d.has_ended()) d.control<platform::PushButton>(finish_id)->user_click();
            return true;
        });
        main.execute_command(command);
        platform::set_modal_driver({});
        return opened;
    }

    kinor::ANIVIEW* view = nullptr;
    Shown shown;
};

// ---- display style ----

constexpr int style_combo = 3014, static_graph = 15002, two_dir = 3000, one_dir = 3001;
constexpr int style_ok = 17039;

class DisplayStyleDialog : public ViewDialogs {
  protected:
    bool run(const std::function<void(Dialog&)>& act, int finish = style_ok) {
        return run_dialog(display_mode_command, act, finish, style_combo,
                          {1010, static_graph, two_dir, one_dir, style_ok, platform::id_cancel},
                          {static_graph, two_dir, one_dir}, {static_graph, two_dir, one_dir});
    }
    void with_planes(int loaded, int count) {
        arrange(*view).planes_loaded = loaded;
        arrange(*view).plane_count = count;
    }
};

TEST_F(DisplayStyleDialog, OpensOnTheModelsStyleWithEveryStyleWhenPlanesAreLoaded) {
    ASSERT_NE(open(), nullptr);
    with_planes(1, 4);
    arrange(*view).display_style = 7;
    arrange(*view).show_static_graph = 1;
    ASSERT_TRUE(run(nullptr, platform::id_cancel));
    EXPECT_EQ(shown.template_id, 17045);
    EXPECT_EQ(shown.caption, "Choose Display Style");
    ASSERT_EQ(shown.entries.size(), 10u);
    EXPECT_EQ(shown.entries.front(), "Line");
    EXPECT_EQ(shown.entries.back(), "Color line and Node");
    EXPECT_EQ(shown.selection, 7);
    EXPECT_EQ(shown.entries[7], "Color plane and Line");
    EXPECT_EQ(shown.labels,
              (std::vector<std::string>{"Display Style", "Display static graph",
                                        "2 direction color", "1 direction color", "OK", "Cancel"}));
    EXPECT_EQ(shown.enabled, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(shown.checks, (std::vector<int>{1, 1, 0}));
}

TEST_F(DisplayStyleDialog, ChineseTextsAreTheTemplates) {
    ASSERT_NE(open(0), nullptr);
    with_planes(1, 4);
    arrange(*view).display_style = 7;
    ASSERT_TRUE(run(nullptr, platform::id_cancel));
    EXPECT_EQ(shown.caption, "选择显示方式");
    ASSERT_EQ(shown.entries.size(), 10u);
    EXPECT_EQ(shown.entries[7], "彩色面加线");
    EXPECT_EQ(shown.labels, (std::vector<std::string>{"显示方式", "显示静止图", "双向采色",
                                                      "单向采色", "完成", "取消"}));
}

TEST_F(DisplayStyleDialog, OkWritesTheChoiceIntoTheModelAndRepaints) {
    ASSERT_NE(open(), nullptr);
    with_planes(1, 4);
    arrange(*view).display_style = 1;
    backend->pump();
    ASSERT_TRUE(run([](Dialog& d) {
        d.control<ComboBoxControl>(style_combo)->user_pick(4);
        d.control<CheckButton>(static_graph)->user_click();
        d.control<CheckButton>(one_dir)->user_click();
    }));
    EXPECT_EQ(view->animation().display_style, 4);
    EXPECT_EQ(view->animation().show_static_graph, 1);
    EXPECT_EQ(view->animation().color_direction, 1);
    EXPECT_TRUE(view->needs_paint());
}

TEST_F(DisplayStyleDialog, EnterIsOkAndCancelOrEscapeChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(Dialog&)> finish;
        bool applied;
    };
    const Case cases[] = {
        {"Enter", [](Dialog& d) { d.user_key(platform::key::enter); }, true},
        {"Cancel",
         [](Dialog& d) { d.control<platform::PushButton>(platform::id_cancel)->user_click(); },
         false},
        {"Escape", [](Dialog& d) { d.user_key(platform::key::escape); }, false},
    };
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        with_planes(1, 4);
        arrange(*view).display_style = 2;
        arrange(*view).show_static_graph = 0;
        arrange(*view).color_direction = 0;
        ASSERT_TRUE(run([&](Dialog& d) {
            d.control<ComboBoxControl>(style_combo)->user_pick(8);
            d.control<CheckButton>(static_graph)->user_click();
            d.control<CheckButton>(one_dir)->user_click();
            c.finish(d);
        }));
        EXPECT_EQ(view->animation().display_style, c.applied ? 8 : 2);
        EXPECT_EQ(view->animation().show_static_graph, c.applied ? 1 : 0);
        EXPECT_EQ(view->animation().color_direction, c.applied ? 1 : 0);
    }
}

TEST_F(DisplayStyleDialog, WithoutPlanesOnlyTheLineStyleIsOffered) {
    ASSERT_NE(open(), nullptr);
    with_planes(0, 0);
    arrange(*view).display_style = 5;
    arrange(*view).show_static_graph = 1;
    arrange(*view).color_direction = 1;
    ASSERT_TRUE(run(nullptr));
    EXPECT_EQ(shown.entries, (std::vector<std::string>{"Line"}));
    EXPECT_EQ(shown.selection, 0);
    EXPECT_EQ(shown.enabled, (std::vector<bool>{false, false, false}));
    // OK resets the style and writes back the unchanged (disabled) values.
    EXPECT_EQ(view->animation().display_style, 0);
    EXPECT_EQ(view->animation().show_static_graph, 1);
    EXPECT_EQ(view->animation().color_direction, 1);
}

TEST_F(DisplayStyleDialog, StoredValuesAreNormalisedOnOk) {
    struct Case {
        const char* name;
        int planes_loaded, plane_count, style, color_direction;
        int expected_style, expected_direction;
        int expected_radio_checked;  // 3000 or 3001 when it opened
    };
    const Case cases[] = {
        {"any nonzero direction is one-direction", 1, 4, 3, 7, 3, 1, one_dir},
        {"negative direction too", 1, 4, 3, -1, 3, 1, one_dir},
        {"planes loaded but none defined: style 0", 1, 0, 6, 0, 0, 0, two_dir},
        {"a style beyond the list opens unselected, stores 0", 1, 4, 12, 0, 0, 0, two_dir},
    };
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        with_planes(c.planes_loaded, c.plane_count);
        arrange(*view).display_style = c.style;
        arrange(*view).color_direction = c.color_direction;
        ASSERT_TRUE(run(nullptr));
        EXPECT_EQ(shown.entries.size(), 10u);
        EXPECT_EQ(shown.checks[1] == 1 ? two_dir : one_dir, c.expected_radio_checked);
        EXPECT_EQ(view->animation().display_style, c.expected_style);
        EXPECT_EQ(view->animation().color_direction, c.expected_direction);
    }
}

// ---- part chooser ----

constexpr int part_combo = 17001;

class PartChooser : public ViewDialogs {
  protected:
    void with_parts(std::vector<int> node_counts) {
        arrange(*view).part_count = static_cast<int>(node_counts.size());
        for (std::size_t i = 0; i < node_counts.size(); ++i)
            arrange(*view).part_node_count[i] = node_counts[i];
    }
    bool choose(int entry, int finish = platform::id_ok) {
        return run_dialog(
            display_part_command,
            [entry](Dialog& d) { d.control<ComboBoxControl>(part_combo)->user_pick(entry); },
            finish, part_combo, {platform::id_ok, platform::id_cancel});
    }
};

TEST_F(PartChooser, EachPartGetsItsNodeRange) {
    struct Case {
        int entry;
        int begin, end, selected_part;
    };
    ASSERT_NE(open(), nullptr);
    with_parts({10, 20, 30});
    for (const Case& c : {Case{1, 10, 30, 2}, Case{0, 0, 10, 1}, Case{2, 30, 60, 3}}) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(choose(c.entry));
        EXPECT_EQ(shown.entries, (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(view->animation().part_node_begin, c.begin);
        EXPECT_EQ(view->animation().part_node_end, c.end);
        EXPECT_EQ(view->animation().selected_part, c.selected_part);
    }
}

TEST_F(PartChooser, OpensOnTheShownPartOrOnPartOneForTheWholeStructure) {
    ASSERT_NE(open(), nullptr);
    with_parts({10, 20, 30});
    ASSERT_TRUE(choose(2));
    ASSERT_TRUE(choose(2, platform::id_cancel));
    EXPECT_EQ(shown.selection, 2);
    main.execute_command(32775);  // Display Whole
    EXPECT_EQ(view->animation().selected_part, 0);
    ASSERT_TRUE(choose(0, platform::id_cancel));
    EXPECT_EQ(shown.selection, 0);
}

TEST_F(PartChooser, TwelvePartsAreListedInNumericOrder) {
    ASSERT_NE(open(), nullptr);
    with_parts(std::vector<int>(12, 5));
    ASSERT_TRUE(choose(1));
    EXPECT_EQ(shown.entries, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                       "10", "11", "12"}));
    EXPECT_EQ(view->animation().selected_part, 2);
    EXPECT_EQ(view->animation().part_node_begin, 5);
    EXPECT_EQ(view->animation().part_node_end, 10);
}

TEST_F(PartChooser, CancelKeepsThePartButStopsTheAnimation) {
    ASSERT_NE(open(), nullptr);
    with_parts({10, 20, 30});
    ASSERT_TRUE(choose(2));
    arrange(*view).timer_running = 1;
    view->set_timer(1, 15);
    ASSERT_TRUE(choose(0, platform::id_cancel));
    EXPECT_EQ(view->animation().selected_part, 3);
    EXPECT_EQ(view->animation().part_node_begin, 30);
    EXPECT_EQ(view->animation().part_node_end, 60);
    EXPECT_EQ(view->animation().timer_running, 0);
    EXPECT_FALSE(has_swing_timer(*view));
    EXPECT_TRUE(view->needs_paint());
}

TEST_F(PartChooser, OnePartMeansNoDialog) {
    ASSERT_NE(open(), nullptr);
    with_parts({40});
    arrange(*view).timer_running = 1;
    EXPECT_FALSE(choose(0));
    EXPECT_EQ(view->animation().selected_part, 0);
    EXPECT_EQ(view->animation().timer_running, 1);
}

TEST_F(PartChooser, NoPartsOpensAnEmptyListAndOkChangesNothing) {
    ASSERT_NE(open(), nullptr);
    with_parts({});
    arrange(*view).part_node_begin = 0;
    arrange(*view).part_node_end = 77;
    ASSERT_TRUE(choose(0));
    EXPECT_TRUE(shown.entries.empty());
    EXPECT_EQ(view->animation().selected_part, 0);
    EXPECT_EQ(view->animation().part_node_end, 77);
}

TEST_F(PartChooser, CaptionAndButtonsInBothLanguages) {
    struct Case {
        int english;
        std::string caption;
        std::vector<std::string> buttons;
    };
    for (const Case& c :
         {Case{1, "Choose Part", {"OK", "Cancel"}}, Case{0, "选部件", {"完成", "撤消"}}}) {
        SCOPED_TRACE(c.caption);
        ASSERT_NE(open(c.english), nullptr);
        with_parts({1, 2});
        ASSERT_TRUE(choose(0, platform::id_cancel));
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.labels, c.buttons);
        frame->destroy_window();
        platform::collect_destroyed_objects();
    }
}

TEST(ChoosePart, RefusesEntriesOutsideTheParts) {
    kinor::AnimationModel model;
    model.part_count = 2;
    model.part_node_count[0] = 4;
    model.part_node_count[1] = 6;
    model.selected_part = 1;
    model.part_node_end = 4;
    for (int entry : {-1, 2, 60}) {
        EXPECT_FALSE(kinor::choose_part(model, entry)) << entry;
        EXPECT_EQ(model.selected_part, 1);
        EXPECT_EQ(model.part_node_end, 4);
    }
    model.part_count = 500;  // a count beyond the tables reads no further than them
    EXPECT_FALSE(kinor::choose_part(model, 50));
    EXPECT_TRUE(kinor::choose_part(model, 49));
}

}  // namespace
