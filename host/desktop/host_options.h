// kinor-host's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kinor_hosts::desktop {

struct Options {
    std::string settings_path;    // empty: the user's settings file
    std::string model_path;       // opened in the first window as Open Animation File would
    std::string compare_path;     // then compared with it as Verify > Compare With... would
    int quit_after_ms = -1;       // >= 0: close everything and quit after that long
    bool accept_dialogs = false;  // each dialog answered with Enter (its default button) once up
    bool unattended = false;  // message boxes answered OK/Yes and printed, other dialogs cancelled
    std::string screenshot_path;  // saved (PNG) from the animation window just before quitting
    std::string window_screenshot_path;  // the same of the whole main window
    std::string screen_grab_path;        // what the screen shows of the animation window
    bool print_tree = false;             // prints the window tree just before quitting
    int resize_width = 0;                // > 0: the main window takes this size before quitting
    int resize_height = 0;
    bool move = false;  // the main window moves to (move_x, move_y) on the desktop after that
    int move_x = 0, move_y = 0;
    std::string save_bitmap_path;    // saved through Save Bitmap just before the screenshot
    int bitmap_factor = 1;           // 2 or 4: through Save Bitmap at 2x or 4x instead
    std::vector<unsigned> commands;  // run in order through the main frame before quitting
    int open_recent = 0;             // > 0: entry N of File > Recent Files chosen after them
    int mode = 0;                    // > 0: the active view shows mode N, as the host asks it
    // >= 0: then the event loop runs that long with no input, between two
    // window trees (with --print-tree) and the lines "wait: begin", "wait: end".
    int wait_ms = -1;
    bool show_help = false;
    bool show_version = false;
};

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
const char* usage_text();
// "kinor-host VERSION" and a newline.
std::string version_text();

}  // namespace kinor_hosts::desktop
