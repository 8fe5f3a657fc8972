// The dialog templates: which controls each holds, that they fit their
// dialog and do not clash, the buddy order of the up-down controls, and
// that the run-time English texts replace the right template texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface/command_ids.h"
#include "resources/text_compare.h"
#include "resources/text_dialogs.h"
#include "resources/text_measured.h"
#include "resources/text_panel.h"
#include "views/resources/dialog_control_ids.h"
#include "views/resources/dialogs.h"

namespace kinor::test {
namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;

struct ExpectedDialog {
    int id;
    std::map<int, ControlKind> controls;  // addressed controls by id
};

const ExpectedDialog kDialogs[] = {
    {res::parameter_form,
     {{1037, ControlKind::static_text},
      {17047, ControlKind::static_text},
      {17048, ControlKind::combo_box},
      {1000, ControlKind::static_text},
      {2002, ControlKind::list_box},
      {1007, ControlKind::static_frame},
      {17034, ControlKind::static_text},
      {1008, ControlKind::edit},
      {1004, ControlKind::spin},
      {17031, ControlKind::trackbar},
      {17035, ControlKind::static_text},
      {1002, ControlKind::edit},
      {1005, ControlKind::spin},
      {17032, ControlKind::trackbar},
      {17036, ControlKind::static_text},
      {1003, ControlKind::edit},
      {1006, ControlKind::spin},
      {17033, ControlKind::trackbar},
      {17023, ControlKind::push_button}}},
    {res::display_style_dialog,
     {{1010, ControlKind::static_text},
      {3014, ControlKind::combo_box},
      {15002, ControlKind::check_box},
      {3000, ControlKind::radio_button},
      {3001, ControlKind::radio_button},
      {17039, ControlKind::default_push_button},
      {2, ControlKind::push_button}}},
    {res::part_chooser_dialog,
     {{17001, ControlKind::combo_box},
      {1, ControlKind::default_push_button},
      {2, ControlKind::push_button}}},
    {res::plane_dialog,
     {{17037, ControlKind::static_text},
      {17002, ControlKind::edit},
      {17009, ControlKind::spin},
      {17011, ControlKind::edit},
      {17012, ControlKind::edit},
      {17013, ControlKind::edit},
      {17014, ControlKind::edit},
      {17015, ControlKind::edit},
      {17016, ControlKind::edit},
      {17017, ControlKind::edit},
      {17018, ControlKind::edit},
      {17019, ControlKind::edit},
      {17020, ControlKind::edit},
      {17021, ControlKind::edit},
      {17022, ControlKind::edit},
      {17004, ControlKind::push_button},
      {17005, ControlKind::static_frame},
      {17038, ControlKind::static_text},
      {17008, ControlKind::edit},
      {17010, ControlKind::spin},
      {1023, ControlKind::push_button},
      {17007, ControlKind::push_button},
      {1, ControlKind::default_push_button},
      {2, ControlKind::push_button}}},
    {res::function_dialog,
     {{17142, ControlKind::static_text},
      {17143, ControlKind::edit},
      {17144, ControlKind::spin},
      {17145, ControlKind::default_push_button},
      {17146, ControlKind::static_text},
      {17147, ControlKind::combo_box},
      {17148, ControlKind::push_button},
      {17149, ControlKind::push_button},
      {17150, ControlKind::push_button},
      {17151, ControlKind::static_text},
      {17152, ControlKind::edit},
      {17153, ControlKind::static_text},
      {17154, ControlKind::edit},
      {17155, ControlKind::static_text},
      {17156, ControlKind::edit},
      {17157, ControlKind::push_button},
      {17158, ControlKind::static_text},
      {2, ControlKind::push_button}}},
    {res::compare_tolerance_dialog,
     {{17111, ControlKind::static_text},
      {17112, ControlKind::edit},
      {17113, ControlKind::static_text},
      {1, ControlKind::default_push_button},
      {2, ControlKind::push_button}}},
};

const DialogTemplate& dialog(int id) {
    const DialogTemplate* found = resources::find_dialog(id);
    if (found == nullptr) throw std::runtime_error("dialog " + std::to_string(id) + " missing");
    return *found;
}

const DialogControl* control(const DialogTemplate& dlg, int id) {
    for (const auto& c : dlg.controls)
        if (c.id == id) return &c;
    return nullptr;
}

void PrintTo(const ExpectedDialog& expected, std::ostream* out) {
    *out << "dialog " << expected.id;
}

class DialogTest : public ::testing::TestWithParam<ExpectedDialog> {};

INSTANTIATE_TEST_SUITE_P(AllTemplates, DialogTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& test) { return std::to_string(test.param.id); });

TEST_P(DialogTest, HoldsItsControlsOnceEachWithTheirKinds) {
    const DialogTemplate& dlg = dialog(GetParam().id);
    EXPECT_EQ(dlg.id, GetParam().id);
    std::map<int, ControlKind> addressed;
    for (const auto& c : dlg.controls) {
        if (c.id == platform::unaddressed_control_id) continue;
        EXPECT_TRUE(addressed.emplace(c.id, c.kind).second) << "id used twice: " << c.id;
    }
    EXPECT_EQ(addressed, GetParam().controls);
}

// A combo box's height is that of its dropped list, which may reach below
// the dialog; its closed field (one text line) must fit.
TEST_P(DialogTest, EveryControlLiesInsideTheDialog) {
    constexpr int closed_combo_height = 12;
    const DialogTemplate& dlg = dialog(GetParam().id);
    for (const auto& c : dlg.controls) {
        const int height = c.kind == ControlKind::combo_box ? closed_combo_height : c.cy;
        EXPECT_GE(c.x, 0) << c.id;
        EXPECT_GE(c.y, 0) << c.id;
        EXPECT_GT(c.cx, 0) << c.id;
        EXPECT_GT(c.cy, 0) << c.id;
        EXPECT_LE(c.x + c.cx, dlg.cx) << "control " << c.id << " at x " << c.x;
        EXPECT_LE(c.y + height, dlg.cy) << "control " << c.id << " at y " << c.y;
        EXPECT_NE(c.text, nullptr) << c.id;
    }
}

// An up-down control with an automatic buddy drives the control created
// just before it, which must therefore be its edit. The function view's
// spin has none: it steps the cursor a line at a time, whatever the edit holds.
TEST_P(DialogTest, EachUpDownFollowsTheEditItDrives) {
    const DialogTemplate& dlg = dialog(GetParam().id);
    for (std::size_t i = 0; i < dlg.controls.size(); ++i) {
        const DialogControl& c = dlg.controls[i];
        if (c.kind != ControlKind::spin) continue;
        if (dlg.id == res::function_dialog &&
            c.id == dialog_control::function_view::frequency_spin) {
            EXPECT_FALSE(c.style & (platform::style_auto_buddy | platform::style_set_buddy_int));
            continue;
        }
        EXPECT_TRUE(c.style & platform::style_auto_buddy) << c.id;
        EXPECT_TRUE(c.style & platform::style_set_buddy_int) << c.id;
        ASSERT_GT(i, 0u) << c.id;
        EXPECT_EQ(dlg.controls[i - 1].kind, ControlKind::edit) << "before up-down " << c.id;
    }
}

TEST_P(DialogTest, PopupsHaveOneDefaultButtonAndACaption) {
    const DialogTemplate& dlg = dialog(GetParam().id);
    int defaults = 0;
    for (const auto& c : dlg.controls) defaults += c.kind == ControlKind::default_push_button;
    if (dlg.style & platform::dialog_child) {
        EXPECT_EQ(defaults, 0);
        EXPECT_FALSE(dlg.style & platform::dialog_caption);
    } else {
        EXPECT_EQ(defaults, 1);
        EXPECT_TRUE(dlg.style & platform::dialog_popup);
        EXPECT_TRUE(dlg.style & platform::dialog_caption);
        ASSERT_NE(dlg.caption, nullptr);
        EXPECT_STRNE(dlg.caption, "");
    }
    EXPECT_STREQ(dlg.font_face, "Tahoma");
}

// The dialogs swap the template's Chinese texts for English ones at run
// time; the Chinese half of each replacement must be the template's text,
// or a language switch would show a label the template never had.
TEST(DialogTexts, ChineseHalvesMatchTheTemplates) {
    constexpr int caption = 0;
    struct Replacement {
        int dialog;
        int control;  // caption for the dialog's caption
        BilingualText text;
    };
    const Replacement replacements[] = {
        {res::parameter_form, 17034, text::panel_x_axis},
        {res::parameter_form, 17035, text::panel_y_axis},
        {res::parameter_form, 17036, text::panel_z_axis},
        {res::parameter_form, 17023, text::panel_restore_angle},
        {res::parameter_form, 17047, text::panel_method_label},
        {res::display_style_dialog, caption, text::display_style_caption},
        {res::display_style_dialog, 1010, text::display_style_label},
        {res::display_style_dialog, 15002, text::display_static_graph},
        {res::display_style_dialog, 3000, text::two_direction_color},
        {res::display_style_dialog, 3001, text::one_direction_color},
        {res::display_style_dialog, 17039, text::display_style_ok},
        {res::display_style_dialog, 2, text::display_style_cancel},
        {res::part_chooser_dialog, caption, text::part_chooser_caption},
        {res::part_chooser_dialog, 1, text::part_chooser_ok},
        {res::part_chooser_dialog, 2, text::part_chooser_cancel},
        {res::plane_dialog, caption, text::plane_caption},
        {res::plane_dialog, 17037, text::plane_number_label},
        {res::plane_dialog, 17004, text::plane_color_button},
        {res::plane_dialog, 17038, text::plane_offset_label},
        {res::plane_dialog, 1023, text::plane_set_button},
        {res::plane_dialog, 17007, text::plane_delete_button},
        {res::plane_dialog, 1, text::plane_ok},
        {res::plane_dialog, 2, text::plane_cancel},
        {res::function_dialog, caption, text::fv_caption},
        {res::function_dialog, 17142, text::fv_frequency_label},
        {res::function_dialog, 17145, text::fv_show_button},
        {res::function_dialog, 17146, text::fv_reference_label},
        {res::function_dialog, 17148, text::fv_peaks_button},
        {res::function_dialog, 17149, text::fv_fitted_button},
        {res::function_dialog, 17150, text::fv_open_button},
        {res::function_dialog, 17151, text::fv_sweep_label},
        {res::function_dialog, 17153, text::fv_sweep_to},
        {res::function_dialog, 17155, text::fv_sweep_seconds},
        {res::function_dialog, 17157, text::fv_sweep_button},
        {res::function_dialog, 2, text::fv_close_button},
        {res::compare_tolerance_dialog, caption, text::tolerance_caption},
        {res::compare_tolerance_dialog, 17111, text::tolerance_label},
        {res::compare_tolerance_dialog, 1, text::tolerance_ok},
        {res::compare_tolerance_dialog, 2, text::tolerance_cancel},
    };
    for (const auto& r : replacements) {
        const DialogTemplate& dlg = dialog(r.dialog);
        const char* template_text = dlg.caption;
        if (r.control != caption) {
            const DialogControl* c = control(dlg, r.control);
            ASSERT_NE(c, nullptr) << r.dialog << "/" << r.control;
            template_text = c->text;
        }
        EXPECT_STREQ(template_text, r.text.chinese) << r.dialog << "/" << r.control;
    }
}

// The plane dialog numbers its twelve point edits with labels on their left.
TEST(PlaneDialog, EachPointEditHasItsNumberOnItsLeft) {
    const DialogTemplate& dlg = dialog(res::plane_dialog);
    for (int point = 1; point <= 12; ++point) {
        const DialogControl* edit = control(dlg, 17010 + point);
        ASSERT_NE(edit, nullptr) << point;
        const std::string number = std::to_string(point);
        const DialogControl* label = nullptr;
        for (const auto& c : dlg.controls)
            if (c.kind == ControlKind::static_text && number == c.text) label = &c;
        ASSERT_NE(label, nullptr) << "label " << point;
        EXPECT_LE(label->x + label->cx, edit->x) << point;
        EXPECT_LE(std::abs((label->y + label->cy / 2) - (edit->y + edit->cy / 2)), 3) << point;
    }
}

// The function view's plot, which the dialog makes itself, lies inside the
// dialog and above every control of the template.
TEST(FunctionViewDialog, ThePlotLiesInsideTheDialogAboveItsControls) {
    namespace id = dialog_control::function_view;
    const DialogTemplate& dlg = dialog(res::function_dialog);
    EXPECT_GE(id::plot_x, 0);
    EXPECT_GE(id::plot_y, 0);
    EXPECT_LE(id::plot_x + id::plot_cx, dlg.cx);
    for (const auto& c : dlg.controls) EXPECT_GE(c.y, id::plot_y + id::plot_cy) << c.id;
}

TEST(DialogLookup, UnknownIdsGiveNull) {
    for (int id : {0, -1, 130, 131, 1000, 17000, 17004})
        EXPECT_EQ(resources::find_dialog(id), nullptr) << id;
}

}  // namespace
}  // namespace kinor::test
