// Timers on the virtual clock: ticks only as the clock advances, each at its
// due time; paint cost delays later ticks without bursts.
#include <vector>

#include "headless_fixture.h"
#include "platform/window.h"

namespace {

// Logs the clock at every tick of every timer; optionally repaints on ticks.
class TickWindow : public platform::Window {
  public:
    struct Tick {
        unsigned id;
        std::uint32_t at;
        friend bool operator==(const Tick&, const Tick&) = default;
    };
    std::vector<Tick> ticks;
    bool repaint_on_tick = false;
    unsigned stop_after = 0;  // kill the timer itself after this many ticks (0: never)

  protected:
    void OnTimer(unsigned id) override {
        ticks.push_back({id, platform::backend().tick_count()});
        if (stop_after != 0 && ticks.size() >= stop_after) kill_timer(id);
        if (repaint_on_tick) invalidate();
    }
};

class Timers : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(window.create(nullptr, platform::Rect::from_size(0, 0, 10, 10)));
        backend->pump();
    }
    void TearDown() override {
        window.destroy_window();
        HeadlessTest::TearDown();
    }
    std::vector<std::uint32_t> tick_times() const {
        std::vector<std::uint32_t> out;
        for (const auto& t : window.ticks) out.push_back(t.at);
        return out;
    }
    TickWindow window;
};

TEST_F(Timers, FireOnlyAsTheClockAdvancesAtTheirDueTimes) {
    window.set_timer(1, 15);
    backend->pump();
    EXPECT_TRUE(window.ticks.empty());
    backend->advance(14);
    EXPECT_TRUE(window.ticks.empty());
    backend->advance(47);  // clock at 61
    EXPECT_EQ(tick_times(), (std::vector<std::uint32_t>{15, 30, 45, 60}));
    EXPECT_EQ(backend->tick_count(), 61u);
}

TEST_F(Timers, TwoTimersInterleaveByDueTime) {
    window.set_timer(1, 20);
    window.set_timer(5, 30);
    backend->advance(60);
    const std::vector<TickWindow::Tick> expected{{1, 20}, {5, 30}, {1, 40}, {1, 60}, {5, 60}};
    EXPECT_EQ(window.ticks, expected);
}

TEST_F(Timers, SettingAgainRestartsThePeriodAndKillingStops) {
    window.set_timer(1, 15);
    backend->advance(10);
    window.set_timer(1, 30);  // restarts at 10 with the new period
    EXPECT_EQ(backend->timer_period(window.id(), 1), 30u);
    backend->advance(50);
    EXPECT_EQ(tick_times(), (std::vector<std::uint32_t>{40}));
    window.kill_timer(1);
    backend->advance(100);
    EXPECT_EQ(window.ticks.size(), 1u);
    EXPECT_FALSE(backend->has_timer(window.id(), 1));
}

TEST_F(Timers, TimerKilledFromItsOwnTickStops) {
    window.stop_after = 1;  // like a one-shot delayed repaint
    window.set_timer(5, 200);
    backend->advance(1000);
    EXPECT_EQ(tick_times(), (std::vector<std::uint32_t>{200}));
}

TEST_F(Timers, PaintCostDelaysTheNextTickWithoutABurst) {
    window.repaint_on_tick = true;
    backend->set_paint_cost(40);
    window.set_timer(1, 15);
    backend->advance(100);
    // Tick at 15, paint until 55: the tick due at 30 waited and comes at
    // once, 45 is not repeated; its paint ends at 95, the tick due at 60
    // comes then and its paint carries the clock past the target.
    EXPECT_EQ(tick_times(), (std::vector<std::uint32_t>{15, 55, 95}));
    EXPECT_EQ(backend->tick_count(), 135u);
    EXPECT_EQ(backend->paints_delivered(), 4);  // the creation paint was free, before the cost
}

TEST_F(Timers, TickCountIsTheVirtualClock) {
    const std::uint32_t start = backend->tick_count();
    backend->advance(1234);
    EXPECT_EQ(backend->tick_count() - start, 1234u);
    EXPECT_EQ(platform::backend().tick_count(), backend->tick_count());
}

}  // namespace
