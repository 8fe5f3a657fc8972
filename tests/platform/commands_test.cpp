// Command routing through per-class tables: the active view first, then
// the frame; update handlers decide enabled and checked state, and a command
// nobody sets stays enabled exactly when some target handles it.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/frame_window.h"
#include "platform/view.h"

namespace {

std::vector<std::string> g_log;

class ActingView : public platform::View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    void on_shared() { g_log.push_back("view shared"); }
    void on_range(unsigned id) { g_log.push_back("view range " + std::to_string(id)); }
    void update_checked(platform::CommandUpdate& u) { u.check(true); }
    static const platform::CommandTable<ActingView> commands;
    PLATFORM_COMMAND_OVERRIDES(ActingView, platform::View, commands)
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(ActingView, platform::View);

constexpr platform::CommandEntry<ActingView> view_commands[] = {
    {100, 100, &ActingView::on_shared},
    {110, 119, nullptr, &ActingView::on_range},
};
constexpr platform::UpdateEntry<ActingView> view_updates[] = {
    {110, 110, &ActingView::update_checked}};
const platform::CommandTable<ActingView> ActingView::commands{view_commands, view_updates};

// A view without a table, like a panel that takes no menu commands.
class QuietView : public platform::View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(QuietView, platform::View);

class TestFrame : public platform::FrameWindow {
  public:
    bool gate_open = false;
    void on_shared() { g_log.push_back("frame shared"); }
    void on_own() { g_log.push_back("frame own"); }
    void on_gated() { g_log.push_back("frame gated"); }
    void update_gated(platform::CommandUpdate& u) {
        if (!gate_open) u.enable(false);  // else: left to the default
    }
    static const platform::CommandTable<TestFrame> commands;
    PLATFORM_COMMAND_OVERRIDES(TestFrame, platform::FrameWindow, commands)
};

constexpr platform::CommandEntry<TestFrame> frame_commands[] = {
    {100, 100, &TestFrame::on_shared},
    {200, 200, &TestFrame::on_own},
    {300, 300, &TestFrame::on_gated},
};
constexpr platform::UpdateEntry<TestFrame> frame_updates[] = {
    {300, 300, &TestFrame::update_gated},
    {301, 301, &TestFrame::update_gated},  // an update handler without a command handler
};
const platform::CommandTable<TestFrame> TestFrame::commands{frame_commands, frame_updates};

class Commands : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_log.clear();
        platform::CreateContext context;
        ASSERT_TRUE(
            frame.load_frame(1, nullptr, platform::Rect::from_size(0, 0, 200, 100), &context));
        context.new_view_class = &ActingView::class_info;
        acting = frame.create_view(context, &frame, 1, platform::Rect::from_size(0, 0, 100, 100));
        context.new_view_class = &QuietView::class_info;
        quiet = frame.create_view(context, &frame, 2, platform::Rect::from_size(100, 0, 100, 100));
        ASSERT_NE(acting, nullptr);
        ASSERT_NE(quiet, nullptr);
        frame.set_active_view(acting);
    }
    void TearDown() override {
        frame.destroy_window();
        HeadlessTest::TearDown();
    }
    TestFrame frame;
    platform::View* acting = nullptr;
    platform::View* quiet = nullptr;
};

TEST_F(Commands, RouteOffersTheActiveViewFirstThenTheFrame) {
    struct Case {
        bool acting_view_active;
        unsigned command;
        bool handled;
        const char* ran;  // "" when nothing ran
    };
    const Case cases[] = {
        {true, 100, true, "view shared"},
        {true, 115, true, "view range 115"},
        {true, 200, true, "frame own"},
        {false, 100, true, "frame shared"},  // the quiet view passes it on
        {false, 115, false, ""},
        {true, 999, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_log.clear();
        frame.set_active_view(c.acting_view_active ? acting : quiet);
        EXPECT_EQ(frame.route_command(c.command), c.handled);
        EXPECT_EQ(g_log, c.ran[0] ? std::vector<std::string>{c.ran} : std::vector<std::string>{});
    }
}

TEST_F(Commands, UpdateStateComesFromHandlersOrFromWhetherAnyoneHandles) {
    struct Case {
        bool gate_open;
        unsigned command;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {false, 100, true, false},   // handled, no update handler
        {false, 110, true, true},    // checked by the view, enabled by its handler
        {false, 300, false, false},  // gate shut: disabled though handled
        {true, 300, true, false},    // gate open: the default applies
        {true, 301, false, false},   // gate open but nobody handles it
        {false, 999, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        frame.gate_open = c.gate_open;
        const platform::CommandUpdate state = frame.query_command(c.command);
        EXPECT_EQ(state.enabled(), c.enabled);
        EXPECT_EQ(state.checked(), c.checked);
    }
}

TEST_F(Commands, DisabledCommandDoesNotRun) {
    EXPECT_FALSE(frame.execute_command(300));
    EXPECT_TRUE(g_log.empty());
    frame.gate_open = true;
    EXPECT_TRUE(frame.execute_command(300));
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame gated"}));
}

TEST_F(Commands, CommandMessageToTheFrameIsRouted) {
    EXPECT_EQ(frame.send_message(platform::msg::command, 100), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view shared"}));
}

TEST_F(Commands, ActiveViewFollowsTheFocus) {
    quiet->set_focus();
    EXPECT_EQ(frame.active_view(), quiet);
    frame.set_active_view(acting);
    EXPECT_TRUE(acting->has_focus());
    quiet->destroy_window();
    EXPECT_EQ(frame.active_view(), acting);
    acting->destroy_window();
    EXPECT_EQ(frame.active_view(), nullptr);
    EXPECT_TRUE(frame.route_command(100));
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame shared"}));
}

}  // namespace
