// A modal dialog on the Qt backend (offscreen): Qt's events run until the
// dialog ends, by a click on its OK button or by closing its window.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "platform/deferred_delete.h"
#include "platform/dialog.h"
#include "platform/qt/qt_backend.h"
#include "platform/resource_registry.h"
#include "tests/qt/qt_test_app.h"

namespace {

constexpr platform::DialogControl controls[] = {
    {7, platform::ControlKind::check_box, platform::style_automatic, "Check", 5, 5, 50, 10},
    {platform::id_ok, platform::ControlKind::default_push_button, 0, "OK", 5, 20, 40, 14},
    {platform::id_cancel, platform::ControlKind::push_button, 0, "Cancel", 50, 20, 40, 14},
};
constexpr platform::DialogTemplate dialog_template{
    950,     platform::dialog_popup | platform::dialog_caption, "Qt dialog", "Tahoma", 9, 100, 40,
    controls};

class CheckDialog : public platform::Dialog {
  public:
    CheckDialog() : platform::Dialog(950) {}
    int checked = 0;

  protected:
    void DoDataExchange(platform::DataExchange& exchange) override {
        platform::exchange_check(exchange, 7, checked);
    }
};

class QtDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test::ensure_application();
        backend = &platform::qt::install_qt_backend();
        registration.module_name = "qt dialog test";
        registration.find_dialog = [](int id) -> const platform::DialogTemplate* {
            return id == 950 ? &dialog_template : nullptr;
        };
        platform::register_module(registration);
    }
    void TearDown() override {
        platform::unregister_module(registration);
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    platform::qt::QtBackend* backend = nullptr;
    platform::ModuleRegistration registration;
};

TEST_F(QtDialog, OkButtonEndsTheLoopWithTheControlsSaved) {
    CheckDialog dialog;
    bool was_modal_widget = false;
    QTimer::singleShot(50, [&] {
        QWidget* widget = backend->widget_of(dialog.id());
        was_modal_widget = widget != nullptr && widget->isModal() && widget->isVisible();
        dialog.control<platform::CheckButton>(7)->user_click();
        dialog.control<platform::PushButton>(platform::id_ok)->user_click();
    });
    EXPECT_EQ(dialog.do_modal(), platform::id_ok);
    EXPECT_TRUE(was_modal_widget);
    EXPECT_EQ(dialog.checked, 1);
}

TEST_F(QtDialog, ClosingTheWindowCancels) {
    CheckDialog dialog;
    QTimer::singleShot(50, [&] {
        dialog.control<platform::CheckButton>(7)->user_click();
        if (QWidget* widget = backend->widget_of(dialog.id())) widget->close();
    });
    EXPECT_EQ(dialog.do_modal(), platform::id_cancel);
    EXPECT_EQ(dialog.checked, 0);
}

}  // namespace
