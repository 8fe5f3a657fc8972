// Dialog windows on the headless backend: the modal loop played by a modal
// driver (and never waiting without one), OK / Cancel / Enter / Escape, data
// exchange with combo boxes, check boxes and radio groups, nested modal
// dialogs, and modeless dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/headless/headless_backend.h"
#include "platform/resource_registry.h"

namespace {

using platform::CheckButton;
using platform::ComboBoxControl;
using platform::ControlKind;
using platform::Dialog;
using platform::DialogControl;
using platform::DialogTemplate;

constexpr int test_dialog_id = 900;
constexpr int modeless_dialog_id = 901;
constexpr int combo_id = 10;
constexpr int check_id = 11;
constexpr int radio_a = 20, radio_b = 21, radio_c = 22;  // one group
constexpr int radio_x = 30, radio_y = 31;                // the next group

constexpr DialogControl controls[] = {
    {combo_id, ControlKind::combo_box, platform::style_drop_down_list, "", 5, 5, 60, 60},
    {check_id, ControlKind::check_box, platform::style_automatic, "Check", 5, 20, 50, 10},
    {radio_a, ControlKind::radio_button, platform::style_automatic | platform::style_group_start,
     "A", 70, 5, 30, 10},
    {radio_b, ControlKind::radio_button, platform::style_automatic, "B", 70, 15, 30, 10},
    {radio_c, ControlKind::radio_button, platform::style_automatic, "C", 70, 25, 30, 10},
    {radio_x, ControlKind::radio_button, platform::style_automatic | platform::style_group_start,
     "X", 110, 5, 30, 10},
    {radio_y, ControlKind::radio_button, platform::style_automatic, "Y", 110, 15, 30, 10},
    {platform::id_ok, ControlKind::default_push_button, 0, "OK", 5, 40, 40, 14},
    {platform::id_cancel, ControlKind::push_button, 0, "Cancel", 50, 40, 40, 14},
};
constexpr DialogTemplate test_template{test_dialog_id,
                                       platform::dialog_popup | platform::dialog_caption,
                                       "Test dialog",
                                       "Tahoma",
                                       9,
                                       150,
                                       60,
                                       controls};
constexpr DialogTemplate modeless_template{modeless_dialog_id,
                                           platform::dialog_popup | platform::dialog_caption |
                                               platform::dialog_visible | platform::dialog_modeless,
                                           "Modeless",
                                           "Tahoma",
                                           9,
                                           150,
                                           60,
                                           controls};

const DialogTemplate* find_test_dialog(int id) {
    if (id == test_dialog_id) return &test_template;
    if (id == modeless_dialog_id) return &modeless_template;
    return nullptr;
}

// A dialog with three exchanged members and a record of its overrides.
class TestDialog : public Dialog {
  public:
    explicit TestDialog(int id = test_dialog_id) : Dialog(id) {}
    int choice = 1;
    int checked = 1;
    int first_group = 2;
    int second_group = -1;
    int init_calls = 0;
    std::vector<int> clicks;  // notifications of clicks, in order

  protected:
    bool OnInitDialog() override {
        ++init_calls;
        if (auto* combo = control<ComboBoxControl>(combo_id))
            for (const char* item : {"zero", "one", "two"}) combo->add_string(item);
        return Dialog::OnInitDialog();
    }
    void DoDataExchange(platform::DataExchange& exchange) override {
        platform::exchange_combo_index(exchange, combo_id, choice);
        platform::exchange_check(exchange, check_id, checked);
        platform::exchange_radio(exchange, radio_a, first_group);
        platform::exchange_radio(exchange, radio_x, second_group);
    }
    bool OnControlNotify(int control_id, platform::Notify code, std::intptr_t& result) override {
        if (code == platform::Notify::clicked) clicks.push_back(control_id);
        return Dialog::OnControlNotify(control_id, code, result);
    }
};

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = &platform::headless::install_headless_backend();
        registration.module_name = "dialog test";
        registration.find_dialog = find_test_dialog;
        platform::register_module(registration);
    }
    void TearDown() override {
        platform::set_modal_driver({});
        platform::unregister_module(registration);
        platform::install_backend(nullptr);
    }
    // Installs a driver that runs the steps in order, one per call, and then
    // has nothing more to do.
    void play(std::vector<std::function<void(Dialog&)>> steps) {
        auto shared = std::make_shared<std::vector<std::function<void(Dialog&)>>>(std::move(steps));
        auto next = std::make_shared<std::size_t>(0);
        platform::set_modal_driver([shared, next](Dialog& dialog) {
            if (*next >= shared->size()) return false;
            (*shared)[(*next)++](dialog);
            return true;
        });
    }
    template <class C>
    static C& item(Dialog& dialog, int id) {
        C* c = dialog.control<C>(id);
        if (c == nullptr) throw std::runtime_error("no control " + std::to_string(id));
        return *c;
    }

    platform::headless::HeadlessBackend* backend = nullptr;
    platform::ModuleRegistration registration;
};

TEST_F(DialogTest, MembersAreLoadedIntoTheControlsWhenTheDialogOpens) {
    TestDialog dialog;
    std::vector<int> seen;
    play({[&](Dialog& d) {
        seen = {
            item<ComboBoxControl>(d, combo_id).cur_sel(), item<CheckButton>(d, check_id).check(),
            item<CheckButton>(d, radio_a).check(),        item<CheckButton>(d, radio_b).check(),
            item<CheckButton>(d, radio_c).check(),        item<CheckButton>(d, radio_x).check(),
            item<CheckButton>(d, radio_y).check()};
        EXPECT_EQ(d.window_text(), "Test dialog");
        EXPECT_TRUE(d.is_visible());
        d.end_dialog(platform::id_cancel);
    }});
    EXPECT_EQ(dialog.do_modal(), platform::id_cancel);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(dialog.init_calls, 1);
    EXPECT_FALSE(dialog.is_created());
}

TEST_F(DialogTest, OkSavesTheControlsAndCancelKeepsTheMembers) {
    struct Case {
        const char* name;
        std::function<void(Dialog&)> finish;
        int expected_code;
        bool saved;
    };
    const Case cases[] = {
        {"OK button",
         [](Dialog& d) { item<platform::PushButton>(d, platform::id_ok).user_click(); },
         platform::id_ok, true},
        {"Enter", [](Dialog& d) { d.user_key(platform::key::enter); }, platform::id_ok, true},
        {"Cancel button",
         [](Dialog& d) { item<platform::PushButton>(d, platform::id_cancel).user_click(); },
         platform::id_cancel, false},
        {"Escape", [](Dialog& d) { d.user_key(platform::key::escape); }, platform::id_cancel,
         false},
        {"close", [](Dialog& d) { d.user_close(); }, platform::id_cancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        play({[](Dialog& d) {
                  item<ComboBoxControl>(d, combo_id).user_pick(2);
                  item<CheckButton>(d, check_id).user_click();  // toggles off
                  item<CheckButton>(d, radio_b).user_click();
                  item<CheckButton>(d, radio_y).user_click();
              },
              c.finish});
        EXPECT_EQ(dialog.do_modal(), c.expected_code);
        if (c.saved) {
            EXPECT_EQ(dialog.choice, 2);
            EXPECT_EQ(dialog.checked, 0);
            EXPECT_EQ(dialog.first_group, 1);
            EXPECT_EQ(dialog.second_group, 1);
        } else {
            EXPECT_EQ(dialog.choice, 1);
            EXPECT_EQ(dialog.checked, 1);
            EXPECT_EQ(dialog.first_group, 2);
            EXPECT_EQ(dialog.second_group, -1);
        }
    }
}

TEST_F(DialogTest, RadioClickChecksOnlyWithinItsGroup) {
    TestDialog dialog;
    std::vector<int> states;
    play({[&](Dialog& d) {
        item<CheckButton>(d, radio_x).user_click();
        item<CheckButton>(d, radio_a).user_click();
        item<CheckButton>(d, radio_a).user_click();  // clicking the checked one keeps it checked
        for (int id : {radio_a, radio_b, radio_c, radio_x, radio_y})
            states.push_back(item<CheckButton>(d, id).check());
        d.end_dialog(platform::id_cancel);
    }});
    dialog.do_modal();
    EXPECT_EQ(states, (std::vector<int>{1, 0, 0, 1, 0}));
}

TEST_F(DialogTest, EnterOnADisabledDefaultButtonDoesNothing) {
    TestDialog dialog;
    bool still_open = false;
    play({[](Dialog& d) {
              d.enable_item(platform::id_ok, false);
              d.user_key(platform::key::enter);
          },
          [&](Dialog& d) {
              still_open = !d.has_ended();
              d.end_dialog(platform::id_cancel);
          }});
    dialog.do_modal();
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(dialog.clicks.empty());
}

TEST_F(DialogTest, WithoutAUserTheDialogEndsWithCancelAndSaysSo) {
    struct Case {
        const char* name;
        bool with_driver;
        const char* said;
    };
    for (const Case& c : {Case{"no driver", false, "nobody can answer it"},
                          Case{"driver out of actions", true, "no more user actions"}}) {
        SCOPED_TRACE(c.name);
        if (c.with_driver) play({[](Dialog& d) { item<CheckButton>(d, check_id).user_click(); }});
        TestDialog dialog;
        testing::internal::CaptureStderr();
        const int code = dialog.do_modal();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, platform::id_cancel);
        EXPECT_NE(err.find("dialog 900 \"Test dialog\""), std::string::npos) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("Cancel"), std::string::npos) << err;
        EXPECT_EQ(dialog.checked, 1);
    }
}

TEST_F(DialogTest, DialogsWithoutATemplateDoNotOpen) {
    TestDialog modal(12345);
    EXPECT_EQ(modal.do_modal(), -1);
    EXPECT_EQ(modal.init_calls, 0);
    TestDialog modeless(12345);
    EXPECT_FALSE(modeless.create());
    EXPECT_TRUE(platform::open_dialogs().empty());
}

TEST_F(DialogTest, NestedModalDialogsRunInnermostFirst) {
    TestDialog outer;
    TestDialog inner;
    std::vector<Dialog*> running;
    int inner_code = 0;
    platform::set_modal_driver([&](Dialog& d) {
        running.push_back(platform::running_modal_dialog());
        if (&d == &outer && inner_code == 0) {
            inner_code = inner.do_modal();  // the driver plays the inner one too
        } else {
            d.end_dialog(&d == &inner ? platform::id_ok : platform::id_cancel);
        }
        return true;
    });
    EXPECT_EQ(outer.do_modal(), platform::id_cancel);
    EXPECT_EQ(inner_code, platform::id_ok);
    EXPECT_EQ(running, (std::vector<Dialog*>{&outer, &inner, &outer}));
    EXPECT_EQ(platform::running_modal_dialog(), nullptr);
}

TEST_F(DialogTest, ModelessDialogStaysOpenUntilDestroyed) {
    TestDialog dialog(modeless_dialog_id);
    ASSERT_TRUE(dialog.create());
    EXPECT_EQ(dialog.init_calls, 1);
    EXPECT_TRUE(dialog.is_visible());  // the template asks for it
    EXPECT_FALSE(dialog.is_modal());
    EXPECT_EQ(platform::open_dialogs(), (std::vector<Dialog*>{&dialog}));
    EXPECT_EQ(platform::running_modal_dialog(), nullptr);

    item<ComboBoxControl>(dialog, combo_id).user_pick(0);
    item<platform::PushButton>(dialog, platform::id_ok).user_click();
    EXPECT_EQ(dialog.choice, 0);        // OK saved the controls
    EXPECT_FALSE(dialog.is_visible());  // and hid the window
    EXPECT_TRUE(dialog.is_created());
    dialog.destroy_window();
    EXPECT_TRUE(platform::open_dialogs().empty());
}

}  // namespace
