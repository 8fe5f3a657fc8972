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
    return "usage: kinor-host [--settings FILE] [--model FILE] [--quit-after MS]\n"
           "                  [--unattended] [--screenshot FILE.png] [--print-tree]\n"
           "                  [--resize WxH] [--save-bitmap FILE.bmp] [--window-screenshot "
           "FILE.png]\n"
           "                  [--screen-grab FILE.png] [--move-to X,Y] [--command ID]...\n"
           "                  [--open-recent N]\n"
           "                  [--version]\n"
           "  --settings FILE    host values from FILE instead of the user's settings\n"
           "  --model FILE       open FILE (.mdp, .unv or .uff) in the first animation window;\n"
           "                     a file name alone does the same\n"
           "  --quit-after MS    close the windows and quit after MS milliseconds\n"
           "  --unattended       answer message boxes (printed), cancel every other dialog\n"
           "  --screenshot FILE  save a picture of the animation window before quitting\n"
           "  --window-screenshot FILE  the same of the whole main window\n"
           "  --screen-grab FILE the animation window's place read back from the screen\n"
           "  --print-tree       print the window tree before quitting\n"
           "  --resize WxH       resize the main window before quitting (and the screenshot)\n"
           "  --move-to X,Y      then move it to X,Y on the desktop (another screen, say)\n"
           "  --save-bitmap FILE save the view through Save Bitmap before quitting\n"
           "  --command ID       run command ID (a menu item) before quitting; repeatable\n"
           "  --open-recent N    then choose entry N of File > Recent Files\n"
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

}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.show_help = true;
        } else if (arg == "--version") {
            o.show_version = true;
        } else if (arg == "--unattended") {
            o.unattended = true;
        } else if (arg == "--print-tree") {
            o.print_tree = true;
        } else if (arg == "--settings" || arg == "--model" || arg == "--screenshot" ||
                   arg == "--save-bitmap" || arg == "--window-screenshot" ||
                   arg == "--screen-grab") {
            const std::string* v = value();
            if (v == nullptr) return std::nullopt;
            (arg == "--settings"      ? o.settings_path
             : arg == "--model"       ? o.model_path
             : arg == "--screenshot"  ? o.screenshot_path
             : arg == "--save-bitmap" ? o.save_bitmap_path
             : arg == "--screen-grab" ? o.screen_grab_path
                                      : o.window_screenshot_path) = *v;
        } else if (arg == "--command") {
            const std::string* v = value();
            if (v == nullptr) return std::nullopt;
            unsigned id = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), id);
            if (ec != std::errc() || end != v->data() + v->size() || id == 0 || id > 0xFFFF) {
                error = "--command takes a command number from 1 to 65535, not '" + *v + "'";
                return std::nullopt;
            }
            o.commands.push_back(id);
        } else if (arg == "--open-recent") {
            const std::string* v = value();
            if (v == nullptr) return std::nullopt;
            int n = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || end != v->data() + v->size() || n < 1) {
                error = "--open-recent takes an entry number from 1 on, not '" + *v + "'";
                return std::nullopt;
            }
            o.open_recent = n;
        } else if (arg == "--move-to") {
            const std::string* v = value();
            if (v == nullptr) return std::nullopt;
            if (!parse_place(*v, o.move_x, o.move_y)) {
                error = "--move-to takes X,Y in pixels, not '" + *v + "'";
                return std::nullopt;
            }
            o.move = true;
        } else if (arg == "--resize") {
            const std::string* v = value();
            if (v == nullptr) return std::nullopt;
            if (!parse_size(*v, o.resize_width, o.resize_height)) {
                error = "--resize takes WIDTHxHEIGHT in pixels, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--quit-after") {
            const std::string* v = value();
            if (v == nullptr) return std::nullopt;
            int ms = -1;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), ms);
            if (ec != std::errc() || end != v->data() + v->size() || ms < 0) {
                error = "--quit-after takes a number of milliseconds, not '" + *v + "'";
                return std::nullopt;
            }
            o.quit_after_ms = ms;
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
