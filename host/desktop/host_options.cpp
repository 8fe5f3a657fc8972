#include "host/desktop/host_options.h"

#include <charconv>

#include "host/shared/window_limits.h"

namespace kinor_hosts::desktop {

namespace {

// A model file named alone on the command line: native or universal file.
bool is_model_file_name(const std::string& name) {
    for (const char* suffix : {".mdp", ".unv", ".uff", ".UNV", ".UFF"}) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) return true;
    }
    return false;
}

}  // namespace

const char* usage_text() {
    return "usage: kinor-host [--settings FILE] [--model FILE] [--compare FILE] [--quit-after MS]\n"
           "                  [--unattended] [--screenshot FILE.png] [--print-tree]\n"
           "                  [--resize WxH] [--save-bitmap FILE.bmp] [--window-screenshot "
           "FILE.png]\n"
           "                  [--screen-grab FILE.png] [--move-to X,Y] [--command ID]...\n"
           "                  [--bitmap-factor 1|2|4] [--open-recent N] [--mode N] [--wait MS]\n"
           "                  [--accept-dialogs] [--version]\n"
           "  --settings FILE    host values from FILE instead of the user's settings\n"
           "  --model FILE       open FILE (.mdp, .unv or .uff) in the first animation window;\n"
           "                     a file name alone does the same\n"
           "  --compare FILE     then compare its modes with those of FILE (Verify > Compare "
           "With...)\n"
           "  --quit-after MS    close the windows and quit after MS milliseconds\n"
           "  --unattended       answer message boxes (printed), cancel every other dialog\n"
           "  --accept-dialogs   answer each of the module's dialogs with Enter once it is up\n"
           "  --screenshot FILE  save a picture of the animation window before quitting\n"
           "  --window-screenshot FILE  the same of the whole main window\n"
           "  --screen-grab FILE the animation window's place read back from the screen\n"
           "  --print-tree       print the window tree before quitting\n"
           "  --resize WxH       resize the main window before quitting (and the screenshot)\n"
           "  --move-to X,Y      then move it to X,Y on the desktop (another screen, say)\n"
           "  --save-bitmap FILE save the view through Save Bitmap before quitting\n"
           "  --bitmap-factor N  ... through Save Bitmap at N times the window's size (2, 4)\n"
           "  --command ID       run command ID (a menu item) before quitting; repeatable\n"
           "  --open-recent N    then choose entry N of File > Recent Files\n"
           "  --mode N           then show mode N in the active animation window\n"
           "  --wait MS          then leave the program alone for MS milliseconds\n"
           "  --version          print the version and exit\n";
}

std::string version_text() { return std::string("kinor-host ") + KINOR_VERSION + "\n"; }

namespace {

// "WxH" with both sides at least 1 pixel.
bool parse_size(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [w_end, w_ec] = std::from_chars(begin, begin + x, width);
    const auto [h_end, h_ec] = std::from_chars(begin + x + 1, end, height);
    return w_ec == std::errc() && w_end == begin + x && h_ec == std::errc() && h_end == end &&
           width > 0 && height > 0 && width <= largest_window_side && height <= largest_window_side;
}

// "X,Y": a place on the desktop, each coordinate within +-largest_window_side.
bool parse_place(const std::string& text, int& x, int& y) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [x_end, x_ec] = std::from_chars(begin, begin + comma, x);
    const auto [y_end, y_ec] = std::from_chars(begin + comma + 1, end, y);
    return x_ec == std::errc() && x_end == begin + comma && y_ec == std::errc() && y_end == end &&
           x >= -largest_window_side && x <= largest_window_side && y >= -largest_window_side &&
           y <= largest_window_side;
}

// A whole number from `text` (all of it) into `n`.
template <class Number>
bool whole_number(const std::string& text, Number& n) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size();
}

// One option that takes a value: its name and what it does with the value
// (false after setting `error`).
struct ValueOption {
    std::string_view name;
    bool (*apply)(Options& o, const std::string& value, std::string& error);
};

// The options whose value is a path kept as it is.
template <std::string Options::*path>
bool take_path(Options& o, const std::string& value, std::string&) {
    o.*path = value;
    return true;
}

bool take_command(Options& o, const std::string& value, std::string& error) {
    unsigned id = 0;
    if (!whole_number(value, id) || id == 0 || id > 0xFFFF) {
        error = "--command takes a command number from 1 to 65535, not '" + value + "'";
        return false;
    }
    o.commands.push_back(id);
    return true;
}

// The options whose value is a number from `least` on.
template <int Options::*number, int least>
bool take_number(Options& o, const std::string& value, std::string& error, const char* name) {
    int n = -1;
    if (!whole_number(value, n) || n < least) {
        error = std::string(name) +
                (least == 0 ? " takes a number of milliseconds, not '"
                            : " takes a number from 1 on, not '") +
                value + "'";
        return false;
    }
    o.*number = n;
    return true;
}

bool take_recent_entry(Options& o, const std::string& value, std::string& error) {
    return take_number<&Options::open_recent, 1>(o, value, error, "--open-recent");
}
bool take_mode(Options& o, const std::string& value, std::string& error) {
    return take_number<&Options::mode, 1>(o, value, error, "--mode");
}
bool take_wait(Options& o, const std::string& value, std::string& error) {
    return take_number<&Options::wait_ms, 0>(o, value, error, "--wait");
}

bool take_bitmap_factor(Options& o, const std::string& value, std::string& error) {
    if (value == "1" || value == "2" || value == "4") {
        o.bitmap_factor = value[0] - '0';
        return true;
    }
    error = "--bitmap-factor takes 1, 2 or 4, not '" + value + "'";
    return false;
}

bool take_place(Options& o, const std::string& value, std::string& error) {
    if (!parse_place(value, o.move_x, o.move_y)) {
        error = "--move-to takes X,Y in pixels, not '" + value + "'";
        return false;
    }
    o.move = true;
    return true;
}

bool take_size(Options& o, const std::string& value, std::string& error) {
    if (parse_size(value, o.resize_width, o.resize_height)) return true;
    error = "--resize takes WIDTHxHEIGHT in pixels, not '" + value + "'";
    return false;
}

bool take_quit_after(Options& o, const std::string& value, std::string& error) {
    int ms = -1;
    if (!whole_number(value, ms) || ms < 0) {
        error = "--quit-after takes a number of milliseconds, not '" + value + "'";
        return false;
    }
    o.quit_after_ms = ms;
    return true;
}

constexpr ValueOption value_options[] = {
    {"--settings", &take_path<&Options::settings_path>},
    {"--model", &take_path<&Options::model_path>},
    {"--compare", &take_path<&Options::compare_path>},
    {"--screenshot", &take_path<&Options::screenshot_path>},
    {"--save-bitmap", &take_path<&Options::save_bitmap_path>},
    {"--bitmap-factor", &take_bitmap_factor},
    {"--window-screenshot", &take_path<&Options::window_screenshot_path>},
    {"--screen-grab", &take_path<&Options::screen_grab_path>},
    {"--command", &take_command},
    {"--open-recent", &take_recent_entry},
    {"--mode", &take_mode},
    {"--wait", &take_wait},
    {"--move-to", &take_place},
    {"--resize", &take_size},
    {"--quit-after", &take_quit_after},
};

// The options without a value: what each one sets.
struct FlagOption {
    std::string_view name;
    bool Options::*flag;
};

constexpr FlagOption flag_options[] = {
    {"--help", &Options::show_help},        {"-h", &Options::show_help},
    {"--version", &Options::show_version},  {"--unattended", &Options::unattended},
    {"--print-tree", &Options::print_tree}, {"--accept-dialogs", &Options::accept_dialogs},
};

template <class Option, std::size_t n>
const Option* find_option(const Option (&options)[n], const std::string& name) {
    for (const Option& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const FlagOption* flag = find_option(flag_options, arg)) {
            o.*flag->flag = true;
        } else if (const ValueOption* option = find_option(value_options, arg)) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            if (!option->apply(o, args[++i], error)) return std::nullopt;
        } else if (o.model_path.empty() && arg.rfind('-', 0) != 0 && is_model_file_name(arg)) {
            o.model_path = arg;  // a file name alone, as --model gives it
        } else {
            error = "unknown argument '" + arg + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace kinor_hosts::desktop
