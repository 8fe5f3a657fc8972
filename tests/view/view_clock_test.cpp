// The clock of a real animation window on the virtual clock: the swing
// counter after a restart, the first phases, the period of timer 1 following
// a slow paint, the single delayed repaint of timer 5, and static shapes
// loaded at once without the timer.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/view_arrangement.h"
#include "tests/view/view_host.h"

namespace {

using view_test::examples;

class ViewClock : public view_test::ViewHost {
  protected:
    kinor::ANIVIEW* open_beam() {
        host_test(examples / "beam", "beam");
        kinor::ANIVIEW* view = open_window();
        if (view == nullptr) return nullptr;
        backend->queue_file_dialog_answer((examples / "beam" / "beam.mdp").string());
        main.execute_command(32816);
        backend->pump();
        return view;
    }
};

TEST_F(ViewClock, CounterRunsUpAndDownOverTwiceTheHalfSwing) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    arrange(*view).frames_per_half_swing = 2;
    view->restart_animation();
    ASSERT_EQ(backend->timer_period(view->id(), 1), 15u);
    EXPECT_EQ(view->animation().mode_count, 8);  // the mode load ran
    std::vector<int> frames{view->animation().swing_frame};
    for (int tick = 0; tick < 10; ++tick) {
        backend->advance(15);
        frames.push_back(view->animation().swing_frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3}));
}

TEST_F(ViewClock, FirstPhasesAfterARestart) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    for (int frame = 3; frame <= 5; ++frame) {
        EXPECT_DOUBLE_EQ(view->swing_phase(), std::sin((frame - 15) * 3.141593 / 30.0));
        backend->advance(15);
    }
}

TEST_F(ViewClock, SlowPaintLengthensThePeriodOneMillisecondPerTick) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    backend->set_paint_cost(40);
    // Every period the clock goes through, in order.
    std::vector<int> periods{kinor::module_state().timer_clock.timer_period_ms};
    for (int step = 0; step < 3000; ++step) {
        backend->advance(1);
        const int period = kinor::module_state().timer_clock.timer_period_ms;
        if (period != periods.back()) periods.push_back(period);
    }
    std::vector<int> expected;
    // A period of 38 ms plus the 2 ms tolerance covers the 40 ms paint.
    for (int period = 15; period <= 38; ++period) expected.push_back(period);
    EXPECT_EQ(periods, expected);
    EXPECT_EQ(backend->timer_period(view->id(), 1), 38u);
    backend->advance(2000);
    EXPECT_EQ(kinor::module_state().timer_clock.timer_period_ms, 38);  // and it stays there
}

TEST_F(ViewClock, TimerFiveRepaintsOnceAndStops) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    view->set_timer(kinor::first_repaint_timer_id, kinor::first_repaint_delay_ms);
    const int paints = backend->paints_delivered();
    backend->advance(1000);
    EXPECT_FALSE(backend->has_timer(view->id(), kinor::first_repaint_timer_id));
    EXPECT_EQ(backend->paints_delivered(), paints + 1);
}

TEST_F(ViewClock, StaticShapeLoadsNowAndStopsTheSwing) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    ASSERT_TRUE(has_swing_timer(*view));
    ASSERT_TRUE(main.execute_command(32797));  // Positive Shape
    EXPECT_FALSE(has_swing_timer(*view));
    EXPECT_EQ(view->animation().view_mode, kinor::view_positive_shape);
    EXPECT_EQ(view->animation().timer_running, 1);
    EXPECT_EQ(view->animation().mode_count, 8);
    EXPECT_EQ(view->swing_phase(), 1.0);
    EXPECT_TRUE(view->needs_paint());
}

TEST_F(ViewClock, MissingModeFileShowsTheNodeNumbers) {
    host_test(examples / "frame", "hg8");
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    arrange(*view).base_path += "-gone";  // the geometry stays, the mode file is not there
    view->show_static_shape(kinor::view_trace);
    EXPECT_EQ(view->animation().view_mode, kinor::view_node_numbers);
    EXPECT_TRUE(backend->message_boxes().empty());
}

}  // namespace

namespace {

// An exception from below the module (here the host's message box, as a GL
// driver's bad_alloc would come from a paint) stops at the view: it is told
// as a message, the swing stops, and nothing reaches the host's loop.
TEST_F(ViewClock, AnExceptionFromBelowStopsAtTheViewAsAMessage) {
    const view_test::fs::path folder =
        view_test::fs::path(KINOR_BINARY_DIR) / "test-output" / "view" / "boundary";
    view_test::fs::remove_all(folder);
    view_test::fs::create_directories(folder);
    for (const char* name : {"beam.mdp", "beam.xyz", "beam1.lin", "beam1.xyz"})
        view_test::fs::copy_file(examples / "beam" / name, folder / name);
    host_test(folder, "beam");
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    backend->queue_file_dialog_answer((folder / "beam.mdp").string());
    main.execute_command(32816);
    backend->pump();
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    ASSERT_EQ(view->animation().timer_running, 1);

    // Open Animation File, sent to the view as the host's menu does, of a
    // model whose structure is missing: its message box is the host's, and
    // the host's box fails the first time.
    bool failed_once = false;
    std::vector<std::string> shown;
    backend->on_message_box([&](const platform::headless::RecordedMessageBox& box) {
        shown.push_back(box.text);
        if (!failed_once) {
            failed_once = true;
            throw std::runtime_error("the host's message box failed");
        }
    });
    backend->queue_file_dialog_answer((folder / "none.mdp").string());
    EXPECT_NO_THROW(view->send_message(platform::msg::command, 32816));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "the host's message box failed");
    EXPECT_EQ(view->animation().timer_running, 0) << "the swing stopped";
    EXPECT_FALSE(backend->timer_period(view->id(), 1).has_value()) << "its timer killed";
}

}  // namespace
