// Form controls on the desktop: presses and typed keys on their widgets
// become the controls' user actions, and the parent hears the notifications.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "platform/controls.h"
#include "platform/deferred_delete.h"
#include "platform/qt/qt_backend.h"
#include "qt_test_app.h"

namespace {

using platform::Rect;

// The parent of the controls: logs every notification as "id:code".
class FormParent : public platform::Window {
  public:
    std::vector<std::string> log;
    // Only listens: each message, logged or not, still goes on to the base class. The control's id
    // comes in w and the notification code in l.
    std::intptr_t window_proc(const platform::Message& m) override {
        if (m.id == platform::msg::control_notify)
            log.push_back(std::to_string(m.w) + ":" + std::to_string(m.l));
        return platform::Window::window_proc(m);
    }
};

// Gives each test a live parent window under a fresh install of the backend; the tests create
// their controls inside it and destroy them before the parent goes in TearDown.
class QtControls : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test::ensure_application();
        backend = &platform::qt::install_qt_backend();
        ASSERT_TRUE(parent.create(nullptr, Rect::from_size(0, 0, 300, 200)));
    }
    void TearDown() override {
        // The parent is destroyed first, then the deferred deletions are carried out, and only
        // then is the backend removed.
        parent.destroy_window();
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    // Looks the widget up by window id, so the control must have been created first.
    QWidget* widget(const platform::Window& w) { return backend->widget_of(w.id()); }
    platform::qt::QtBackend* backend = nullptr;
    FormParent parent;
};

TEST_F(QtControls, ButtonPressIsAClick) {
    platform::PushButton button(platform::ControlKind::push_button);
    ASSERT_TRUE(button.create(&parent, Rect::from_size(10, 10, 80, 24), 17023));
    // Positions are relative to the widget: (40, 12) is the middle of the 80 x 24 button.
    QTest::mouseClick(widget(button), Qt::LeftButton, {}, QPoint(40, 12));
    const std::string clicked =
        "17023:" + std::to_string(static_cast<int>(platform::Notify::clicked));
    // Counts this one entry only, so other notifications may be logged too, but a click reported
    // twice fails.
    EXPECT_EQ(std::count(parent.log.begin(), parent.log.end(), clicked), 1);
    button.destroy_window();
}

TEST_F(QtControls, ListPressSelectsTheItemUnderThePointer) {
    platform::ListBoxControl list(platform::ControlKind::list_box);
    ASSERT_TRUE(list.create(&parent, Rect::from_size(0, 0, 120, 120), 2002));
    for (const char* item : {"mode 1", "mode 2", "mode 3"}) list.add_string(item);
    // The row height follows the widget's font, so the press does not depend on which font is
    // installed. With a font 14 pixels high a row is 16, and y = 1 + 16 + 8 = 25 falls in the
    // middle of the second item, index 1.
    const int row = widget(list)->fontMetrics().height() + 2;
    QTest::mouseClick(widget(list), Qt::LeftButton, {}, QPoint(20, 1 + row + row / 2));
    EXPECT_EQ(list.selected_items(), (std::vector<int>{1}));
    // Still inside the 120 pixel high list, but past its three rows; such a press must keep the
    // selection.
    QTest::mouseClick(widget(list), Qt::LeftButton, {}, QPoint(20, 110));  // below the items
    EXPECT_EQ(list.selected_items(), (std::vector<int>{1}));
    list.destroy_window();
}

TEST_F(QtControls, SpinArrowsAndTrackbarPositions) {
    platform::SpinControl spin(platform::ControlKind::spin);
    ASSERT_TRUE(spin.create(&parent, Rect::from_size(0, 0, 14, 28), 1004));
    spin.set_range(0, 10);
    spin.set_pos(5);
    // In the 28 pixel high control y = 3 hits the upper arrow and y = 25 the lower one, so the
    // position goes 5, 6, 5, 4.
    QTest::mouseClick(widget(spin), Qt::LeftButton, {}, QPoint(7, 3));
    EXPECT_EQ(spin.pos(), 6);
    QTest::mouseClick(widget(spin), Qt::LeftButton, {}, QPoint(7, 25));
    QTest::mouseClick(widget(spin), Qt::LeftButton, {}, QPoint(7, 25));
    EXPECT_EQ(spin.pos(), 4);

    platform::TrackbarControl track(platform::ControlKind::trackbar);
    // A width of 101 pixels puts x at 0 to 100, the same as the range set below, so a press at x =
    // 25 should give position 25.
    ASSERT_TRUE(track.create(&parent, Rect::from_size(0, 40, 101, 20), 17031));
    track.set_range(0, 100, false);
    QTest::mouseClick(widget(track), Qt::LeftButton, {}, QPoint(25, 10));
    EXPECT_EQ(track.pos(), 25);
    QTest::mouseClick(widget(track), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(track.pos(), 100);
    track.destroy_window();
    spin.destroy_window();
}

TEST_F(QtControls, TypingEditsTheText) {
    platform::EditControl edit(platform::ControlKind::edit);
    ASSERT_TRUE(edit.create(&parent, Rect::from_size(0, 0, 60, 20), 1008));
    edit.set_text("4");
    edit.set_focus();
    // Typed text lands after the existing "4", and the letter is kept: the control does not
    // restrict itself to digits.
    QTest::keyClicks(widget(edit), "5x");
    EXPECT_EQ(edit.text(), "45x");
    QTest::keyClick(widget(edit), Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "45");
    edit.destroy_window();
}

}  // namespace
