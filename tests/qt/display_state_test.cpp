// The display state in kinor-host's settings file: usable entries come back
// as the view's commands, unusable ones are named and give no command.
#include "host/desktop/display_state.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "host/desktop/host_settings.h"
#include "interface/command_ids.h"

namespace {

using kinor_hosts::desktop::display_state_commands;
using kinor_hosts::desktop::DisplayState;
using kinor_hosts::desktop::load_display_state;
using kinor_hosts::desktop::open_settings;
using kinor_hosts::desktop::save_display_state;
namespace cmd = kinor::cmd;

TEST(DisplayState, WrittenStateComesBackAsTheViewsCommands) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("host.conf").toStdString();
    save_display_state(*open_settings(path), DisplayState{9, 1});
    std::vector<std::string> problems;
    const DisplayState back = load_display_state(*open_settings(path), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(display_state_commands(back),
              (std::vector<unsigned>{cmd::display_style_first + 9, cmd::color_one_direction}));
}

TEST(DisplayState, UnusableEntriesAreNamedAndGiveNoCommand) {
    struct Case {
        const char* style;
        const char* direction;
        std::vector<unsigned> commands;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {nullptr, nullptr, {}, {}},  // a first run: the view keeps its own state
        {"0", "0", {cmd::display_style_first, cmd::color_two_direction}, {}},
        {" 7 ", nullptr, {cmd::display_style_first + 7}, {}},
        {"10",
         "2",
         {},
         {"display/style: 10 is outside 0..9", "display/color_direction: 2 is outside 0..1"}},
        {"-1",
         "one",
         {},
         {"display/style: -1 is outside 0..9", "display/color_direction: 'one' is not a number"}},
        {"", "1", {cmd::color_one_direction}, {"display/style: '' is not a number"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.style ? c.style : "-") << " / " << (c.direction ? c.direction : "-"));
        QTemporaryDir dir;
        const std::string path = dir.filePath("host.conf").toStdString();
        {
            auto settings = open_settings(path);
            if (c.style != nullptr) settings->setValue("display/style", c.style);
            if (c.direction != nullptr) settings->setValue("display/color_direction", c.direction);
        }
        std::vector<std::string> problems;
        const DisplayState state = load_display_state(*open_settings(path), problems);
        EXPECT_EQ(display_state_commands(state), c.commands);
        EXPECT_EQ(problems, c.problems);
    }
}

}  // namespace
