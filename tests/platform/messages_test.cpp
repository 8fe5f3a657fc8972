// Message delivery: sent at once, posted later in order, paints after
// invalidation and after the posted messages, nothing for destroyed windows.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "platform/window.h"

namespace {

using platform::Message;
namespace msg = platform::msg;

// Records every message and paint it gets, in order.
class RecordingWindow : public platform::Window {
  public:
    std::vector<std::string> log;
    std::intptr_t on_user_five(std::uintptr_t w, std::intptr_t l) {
        log.push_back("user5 " + std::to_string(w) + " " + std::to_string(l));
        return 42;
    }
    static const platform::MessageTable<RecordingWindow> messages;
    PLATFORM_MESSAGE_OVERRIDE(RecordingWindow, platform::Window, messages)

  protected:
    void OnPaint() override { log.push_back("paint"); }
    void OnSize(int w, int h) override {
        log.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnChar(unsigned c) override { log.push_back(std::string("char ") + static_cast<char>(c)); }
};

constexpr platform::MessageEntry<RecordingWindow> recording_entries[] = {
    {msg::user + 5, &RecordingWindow::on_user_five},
};
const platform::MessageTable<RecordingWindow> RecordingWindow::messages{recording_entries};

class Messages : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(window.create(nullptr, platform::Rect::from_size(0, 0, 40, 30)));
        backend->pump();  // the paint of the new window
        window.log.clear();
    }
    void TearDown() override {
        window.destroy_window();
        HeadlessTest::TearDown();
    }
    RecordingWindow window;
};

TEST_F(Messages, SentMessageRunsAtOnceAndReturnsItsResult) {
    EXPECT_EQ(window.send_message(msg::user + 5, 7, -3), 42);
    EXPECT_EQ(window.log, (std::vector<std::string>{"user5 7 -3"}));
}

TEST_F(Messages, PostedMessagesWaitForTheLoopAndKeepTheirOrder) {
    window.post_message(msg::character, 'a');
    window.post_message(msg::user + 5, 1, 2);
    window.post_message(msg::character, 'b');
    EXPECT_TRUE(window.log.empty());
    backend->pump();
    EXPECT_EQ(window.log, (std::vector<std::string>{"char a", "user5 1 2", "char b"}));
}

TEST_F(Messages, PaintComesOnceAfterInvalidationAndAfterPostedMessages) {
    window.invalidate();
    window.invalidate();
    window.post_message(msg::character, 'x');
    EXPECT_TRUE(window.needs_paint());
    backend->pump();
    EXPECT_EQ(window.log, (std::vector<std::string>{"char x", "paint"}));
    EXPECT_FALSE(window.needs_paint());
    backend->pump();
    EXPECT_EQ(window.log.size(), 2u);
}

TEST_F(Messages, UpdateWindowPaintsNowOnlyWhenInvalid) {
    window.update_window();
    EXPECT_TRUE(window.log.empty());
    window.invalidate();
    window.update_window();
    EXPECT_EQ(window.log, (std::vector<std::string>{"paint"}));
    backend->pump();  // the queued request finds the window valid
    EXPECT_EQ(window.log.size(), 1u);
}

TEST_F(Messages, ResizeSendsSizeAndRepaints) {
    window.move_window(platform::Rect::from_size(0, 0, 64, 48));
    EXPECT_EQ(window.log, (std::vector<std::string>{"size 64x48"}));
    EXPECT_EQ(window.client_rect(), platform::Rect::from_size(0, 0, 64, 48));
    backend->pump();
    EXPECT_EQ(window.log.back(), "paint");
    window.log.clear();
    window.move_window(platform::Rect::from_size(5, 5, 64, 48), false);  // moved, same size
    EXPECT_TRUE(window.log.empty());
}

TEST_F(Messages, NothingReachesADestroyedWindow) {
    RecordingWindow other;
    ASSERT_TRUE(other.create(nullptr, platform::Rect::from_size(0, 0, 10, 10)));
    const platform::WindowId id = other.id();
    other.post_message(msg::character, 'z');
    other.invalidate();
    other.set_timer(1, 10);
    other.destroy_window();
    other.log.clear();
    backend->advance(50);
    EXPECT_TRUE(other.log.empty());
    EXPECT_EQ(platform::find_window(id), nullptr);
    EXPECT_FALSE(backend->has_timer(id, 1));
    EXPECT_EQ(other.send_message(msg::user + 5), 0);
}

TEST_F(Messages, FocusMovesWithKillAndSetFocus) {
    struct FocusWindow : platform::Window {
        std::vector<std::string>* log;
        std::string name;
        void OnSetFocus() override { log->push_back("set " + name); }
        void OnKillFocus() override { log->push_back("kill " + name); }
    };
    std::vector<std::string> log;
    FocusWindow a, b;
    a.log = b.log = &log;
    a.name = "a";
    b.name = "b";
    ASSERT_TRUE(a.create(&window, platform::Rect::from_size(0, 0, 5, 5)));
    ASSERT_TRUE(b.create(&window, platform::Rect::from_size(5, 0, 5, 5)));
    a.set_focus();
    b.set_focus();
    b.set_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"set a", "kill a", "set b"}));
    EXPECT_TRUE(b.has_focus());
    EXPECT_EQ(platform::focus_window(), &b);
    b.destroy_window();
    EXPECT_EQ(platform::focus_window(), nullptr);
    a.destroy_window();
}

TEST_F(Messages, OwnedChildIsDeletedAfterItsDestructionNotDuring) {
    struct Child : platform::Window {
        bool* deleted;
        ~Child() override { *deleted = true; }
    };
    bool deleted = false;
    auto child = std::make_unique<Child>();
    child->deleted = &deleted;
    Child* raw = child.get();
    window.adopt(std::move(child));
    ASSERT_TRUE(raw->create(&window, platform::Rect::from_size(0, 0, 5, 5), 9));
    EXPECT_EQ(window.find_child(9), raw);
    raw->destroy_window();
    EXPECT_FALSE(deleted);
    EXPECT_EQ(window.find_child(9), nullptr);
    platform::collect_destroyed_objects();
    EXPECT_TRUE(deleted);
}

}  // namespace
