/*
 * Turns the command line into an Options value, or into a reason why it cannot be used. Parsing
 * starts from default host values and walks the arguments once, trying each as a flag, a model or
 * start option, an option with a value, and last as a model file or script action. Layout, view
 * mode and style are gathered during the walk and become commands after it, because they depend on
 * one another and may come in any order. A helper that fails writes its reason to the shared error
 * string before returning false, and parsing then stops.
 */
#include "host/render/options.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "host/render/actions.h"
#include "host/render/script.h"
#include "host/render/script_numbers.h"
#include "host/shared/window_limits.h"
#include "interface/command_ids.h"

namespace kinor_hosts::render {

namespace {

// Empty text gives no parts. Callers compare the number of parts with what they expect, so surplus
// separators must show up in it.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last part is added here:
    // "1,2,3," gives four parts and --angles refuses it.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// Leaves out untouched unless the text is exactly 0 or 1.
bool parse_flag(const std::string& text, int& out) {
    if (text == "0" || text == "1") {
        out = text == "1";
        return true;
    }
    return false;
}

// An argument whose first word is an action of the script.
bool starts_with_action(const std::string& arg) {
    Action action;
    // Both tests matter: the text must parse and its first word must be a known action name. A
    // model file whose name reads as an action therefore has to be given with --model.
    return parse_action(arg, "", action) && is_action_name(action.name);
}

}  // namespace

// The ranges and names in this text are written out by hand, so a change to an option's checks or
// to the option tables needs a matching change here.
const char* usage_text() {
    return "usage: kinor-render [OPTIONS] [--model FILE | MODEL] [--script FILE|-] [ACTION ...]\n"
           "The model (.mdp, .unv or .uff) is --model FILE, or a first argument naming an\n"
           "existing file that is "
           "not an action. Actions run after the script, one per argument.\n"
           "Host options:\n"
           "  --lang en|zh  --folder DIR  --test NAME  --number NUM  --size WxH  --scale 1..4\n"
           "  --colors C0,C1,C2,C3,C4,C5  --angles X,Y,Z  --demo-mode  --hide-panel\n"
           "  --efdd 0|1  --strain 0|1  --preset-folder DIR  --preset-name NAME  --host-open\n"
           "After the model opens:\n"
           "  --layout single|multi|projections  --view-mode structure|nodes|trace|\n"
           "  two-direction|positive|negative|animation  --style 0..9  --mode N\n"
           "  --frf FILE.uff (the functions of FILE for the open geometry)\n"
           "  --compare FILE (a second set of modes to compare with)\n"
           "  --help  --version\n"
           "Actions (see the README):\n"
           "  command ID | wait MS | paint | paint-cost MS | resize W H\n"
           "  answer-open PATH | answer-save PATH | answer-cancel | answer-color 0xBBGGRR\n"
           "  answer-compressor NAME | cancel-progress STEPS\n"
           "  char C | key NAME | drag DX DY | press X Y | move X Y | release X Y\n"
           "  dblclick | rclick | pick X Y | wheel NOTCHES X Y\n"
           "  panel edit|spin|slider|list|combo|click ...\n"
           "  dialog combo|list|check|radio|edit|spin|click|key ...\n"
           "  info | dump-model FILE | dump-frame PHASE SLOT FILE\n"
           "  dump-frame-angle DEGREES SLOT FILE | export-uff FILE.uff | convert DIR\n"
           "  save FILE.bmp|FILE.png | copy FILE.bmp | frames DIR | frame-at DEGREES FILE\n"
           "  print DIR | preview DIR\n"
           "  video FILE.avi | save-png FILE.png | gif [--swings N] FILE.gif\n"
           "  mp4 [--swings N] FILE.mp4 | export-modes [--swings N] DIR [png|gif|mp4|glb|html]\n"
           "  glb FILE.glb | html FILE.html\n"
           "  frf FILE | ods HZ|off | ods-sweep F0 F1 SECONDS | peaks [N] | reference N\n"
           "  save-frf FILE.png | fill none|spline|idw|shape | equations FILE|none\n"
           "  compare FILE | compare-tolerance D | mac FILE.png|FILE.csv|FILE.json\n"
           "  pairs FILE.csv | automac FILE.png|FILE.csv | automac-b FILE.png|FILE.csv\n"
           "  comac FILE.csv | compare-modes I J | compare-overlay I J | mac-view\n"
           "  comac-view | compare-leave\n";
}

namespace {

constexpr unsigned display_node_command = kinor::cmd::display_node;
constexpr unsigned projection_command = kinor::cmd::projection;
constexpr unsigned display_style_first_command = kinor::cmd::display_style_first;

// The animation command of each layout.
std::optional<unsigned> layout_command(const std::string& name) {
    // Serves twice: parse_start_option uses it to check the name, and add_start_commands to get
    // the command.
    if (name == "single") return kinor::cmd::single_view;
    if (name == "multi") return kinor::cmd::multi_mode;
    if (name == "projections") return kinor::cmd::project_view;
    return std::nullopt;
}

// The commands that show a view mode after the layout's command; nullopt
// for an unknown name.
std::optional<std::vector<unsigned>> view_mode_commands(const std::string& name) {
    // An empty list is a valid answer and differs from nullopt, so callers must test the optional
    // and not whether the list is empty.
    if (name == "animation") return std::vector<unsigned>{};  // the layout's command animates
    if (name == "nodes") return std::vector<unsigned>{display_node_command};
    // Node numbers on, then off again: the bare structure.
    if (name == "structure")
        return std::vector<unsigned>{display_node_command, display_node_command};
    if (name == "trace") return std::vector<unsigned>{kinor::cmd::trace_display};
    if (name == "two-direction") return std::vector<unsigned>{kinor::cmd::two_direction_shape};
    if (name == "positive") return std::vector<unsigned>{kinor::cmd::positive_shape};
    if (name == "negative") return std::vector<unsigned>{kinor::cmd::negative_shape};
    return std::nullopt;
}

// What the start options asked for, turned into commands at the end.
struct StartChoices {
    // An empty text or a style of -1 means the option was not given; parsing refuses both as
    // values, so they cannot be confused with a choice.
    std::string layout, view_mode;
    int style = -1;
};

// The model and start options: nullopt when `arg` is none of them, false for
// an unusable value (with the reason), true when taken.
std::optional<bool> parse_start_option(const std::string& arg,
                                       const std::function<bool(std::string&)>& next,
                                       StartChoices& start, Options& o, std::string& error) {
    // The three results must stay distinct: nullopt lets parse_options try the argument as
    // something else, while false ends the parsing. Each branch that returns false has error set,
    // either here or by next.
    std::string value;
    if (arg == "--model") {
        if (!next(value)) return false;
        std::error_code missing;
        // The folder test comes first to give its own message, since the regular file test below
        // would report a folder as missing. The error_code overloads report trouble without
        // throwing.
        if (std::filesystem::is_directory(value, missing)) {
            error = "--model " + value + ": this is a folder, not a model file";
            return false;
        }
        if (!std::filesystem::is_regular_file(value, missing)) {
            error = "--model " + value + ": there is no such file";
            return false;
        }
        // A later --model replaces an earlier model, including one given as a plain argument.
        o.model_path = value;
    } else if (arg == "--frf") {
        if (!next(value)) return false;
        std::error_code missing;
        if (!std::filesystem::is_regular_file(value, missing)) {
            error = "--frf " + value + ": there is no such file";
            return false;
        }
        o.frf_path = value;
    } else if (arg == "--layout") {
        if (!next(start.layout)) return false;
        if (!layout_command(start.layout)) {
            error = "--layout takes single, multi or projections, not '" + start.layout + "'";
            return false;
        }
    } else if (arg == "--view-mode") {
        if (!next(start.view_mode)) return false;
        if (!view_mode_commands(start.view_mode)) {
            error =
                "--view-mode takes structure, nodes, trace, two-direction, positive, "
                "negative or animation, not '" +
                start.view_mode + "'";
            return false;
        }
    } else if (arg == "--style") {
        if (!next(value)) return false;
        // The upper limit keeps the command computed in add_start_commands within the ten display
        // styles.
        if (!parse_whole_number(value, start.style) || start.style < 0 || start.style > 9) {
            error = "--style takes a display style from 0 to 9, not '" + value + "'";
            return false;
        }
    } else if (arg == "--compare") {
        if (!next(o.compare_path)) return false;
        if (o.compare_path.empty()) {
            error = "--compare takes the file of the second set of modes";
            return false;
        }
    } else if (arg == "--mode") {
        if (!next(value)) return false;
        // Modes count from 1, which lets add_start_commands read a start_mode above 0 as a mode
        // that was asked for.
        if (!parse_whole_number(value, o.start_mode) || o.start_mode < 1) {
            error = "--mode takes a mode number from 1, not '" + value + "'";
            return false;
        }
    } else {
        return std::nullopt;
    }
    return true;
}

// --layout, --view-mode and --style as the commands a user would choose.
void add_start_commands(StartChoices start, Options& o) {
    // A mode is shown by the views that read the modes: --mode alone animates.
    if (o.start_mode > 0 && start.layout.empty() && start.view_mode.empty())
        start.view_mode = "animation";
    // A still view without a layout gets no layout command. With --mode 3 alone, the view mode has
    // just become animation and the layout falls back to single, so single_view is queued. The
    // dereference relies on parse_start_option having checked the layout name.
    if (!start.layout.empty() || start.view_mode == "animation")
        o.start_commands.push_back(*layout_command(start.layout.empty() ? "single" : start.layout));
    if (!start.view_mode.empty()) {
        // A still view keeps the three projections through its own command.
        if (start.view_mode != "animation" && start.layout == "projections" &&
            start.view_mode != "nodes" && start.view_mode != "structure")
            o.start_commands.push_back(projection_command);
        // For --layout projections --view-mode trace the list is now project_view and projection,
        // and trace_display follows. For animation nothing is added, because the layout's command
        // is already there.
        const std::vector<unsigned> commands =
            view_mode_commands(start.view_mode).value_or(std::vector<unsigned>{});
        o.start_commands.insert(o.start_commands.end(), commands.begin(), commands.end());
    }
    // The style goes last, after the commands that choose the view; style 3 becomes
    // display_style_first + 3.
    if (start.style >= 0)
        o.start_commands.push_back(display_style_first_command +
                                   static_cast<unsigned>(start.style));
}

// The host values kinor-render supplies when no option changes them.
Options default_options() {
    // Options given by the user overwrite these values one by one, so whatever is not mentioned
    // keeps its default.
    Options o;
    o.host.english_ui = 1;
    o.host.efdd_enabled = 1;
    o.host.strain_modal_enabled = 1;
    o.host.project_folder.assign(1, '.');  // the current folder
    o.host.colors = kinor::default_host_colors;
    o.host.saved_x_angle = kinor::default_saved_x_angle;
    o.host.saved_y_angle = kinor::default_saved_y_angle;
    o.host.saved_z_angle = kinor::default_saved_z_angle;
    return o;
}

// The first argument that is no action: the model when it names an existing
// file; anything else is a mistake worth naming.
bool take_model_argument(const std::string& arg, Options& o, std::string& error) {
    // Any trouble in looking up the path counts as no such file, so a mistyped action ends up with
    // this message too.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(arg, missing)) {
        error = "'" + arg + "' is neither an action nor an existing model file";
        return false;
    }
    o.model_path = arg;
    return true;
}

// One host option that takes a value: its name and what it does with the
// value (false after setting `error`).
struct ValueOption {
    std::string_view name;
    // The name is passed along so that one function can serve several options, as
    // take_command_flag does.
    bool (*apply)(Options& o, const std::string& name, const std::string& value,
                  std::string& error);
};

bool take_language(Options& o, const std::string&, const std::string& value, std::string& error) {
    if (value != "en" && value != "zh") {
        error = "--lang takes en or zh, not '" + value + "'";
        return false;
    }
    // The comparison stores 1 for en and 0 for zh.
    o.host.english_ui = value == "en";
    return true;
}

bool take_size(Options& o, const std::string&, const std::string& value, std::string& error) {
    // The separator is a small x: 640x480 gives two parts, while 640X480 stays one part and is
    // refused.
    const std::vector<std::string> wh = split(value, 'x');
    // The numbers are parsed straight into the options, so a refused size may leave them changed.
    // That does no harm because parse_options then returns no Options at all.
    if (wh.size() != 2 || !parse_whole_number(wh[0], o.width) ||
        !parse_whole_number(wh[1], o.height) || o.width < 1 || o.height < 1 ||
        o.width > largest_window_side || o.height > largest_window_side) {
        error = "--size takes WxH with 1 <= W, H <= " + std::to_string(largest_window_side) +
                ", not '" + value + "'";
        return false;
    }
    return true;
}

bool take_scale(Options& o, const std::string&, const std::string& value, std::string& error) {
    // The limit is a constant but the message spells out 4, so the two have to be changed
    // together.
    if (!parse_whole_number(value, o.scale) || o.scale < 1 ||
        o.scale > kinor::largest_picture_scale) {
        error = "--scale takes 1 to 4, not '" + value + "'";
        return false;
    }
    return true;
}

bool take_colors(Options& o, const std::string&, const std::string& value, std::string& error) {
    const std::vector<std::string> parts = split(value, ',');
    bool ok = parts.size() == 6;
    // The count is settled before the loop, so c stays within 0 to 5, and the loop ends at the
    // first colour that cannot be read.
    for (std::size_t c = 0; ok && c < parts.size(); ++c)
        ok = parse_color(parts[c], o.host.colors[c]);
    if (!ok) error = "--colors takes six hexadecimal colours 0x00BBGGRR, not '" + value + "'";
    return ok;
}

bool take_angles(Options& o, const std::string&, const std::string& value, std::string& error) {
    const std::vector<std::string> xyz = split(value, ',');
    // The order is X, Y, Z, and no range is imposed here on the angles.
    if (xyz.size() != 3 || !parse_whole_number(xyz[0], o.host.saved_x_angle) ||
        !parse_whole_number(xyz[1], o.host.saved_y_angle) ||
        !parse_whole_number(xyz[2], o.host.saved_z_angle)) {
        error = "--angles takes X,Y,Z in whole degrees, not '" + value + "'";
        return false;
    }
    return true;
}

bool take_command_flag(Options& o, const std::string& name, const std::string& value,
                       std::string& error) {
    // Every name other than --efdd selects the strain flag, so a further option must not be tied
    // to this function without extending the choice.
    int& flag = name == "--efdd" ? o.host.efdd_enabled : o.host.strain_modal_enabled;
    if (parse_flag(value, flag)) return true;
    error = name;
    error += " takes 0 or 1, not '" + value + "'";
    return false;
}

// The options whose value is a text kept as it is.
template <std::string Options::*text>
bool take_text(Options& o, const std::string&, const std::string& value, std::string&) {
    // The member is a template argument, not a run-time one, so each use is a plain function whose
    // address fits ValueOption::apply.
    o.*text = value;
    return true;
}
template <std::string kinor::HostValues::*text>
bool take_host_text(Options& o, const std::string&, const std::string& value, std::string&) {
    o.host.*text = value;
    return true;
}

// A new option with a value needs a row here and a function with the apply signature; the parsing
// loop stays as it is. Options in parse_start_option are tried earlier and would hide a row of the
// same name.
constexpr ValueOption value_options[] = {
    {"--lang", &take_language},
    {"--folder", &take_host_text<&kinor::HostValues::project_folder>},
    {"--test", &take_host_text<&kinor::HostValues::test_name>},
    {"--number", &take_host_text<&kinor::HostValues::test_number>},
    {"--size", &take_size},
    {"--scale", &take_scale},
    {"--colors", &take_colors},
    {"--angles", &take_angles},
    {"--efdd", &take_command_flag},
    {"--strain", &take_command_flag},
    {"--preset-folder", &take_host_text<&kinor::HostValues::preset_folder>},
    {"--preset-name", &take_host_text<&kinor::HostValues::preset_base_name>},
    {"--script", &take_text<&Options::script_path>},
};

// The options without a value: what each one sets.
struct FlagOption {
    std::string_view name;
    void (*apply)(Options& o);
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// FlagOption.
constexpr FlagOption flag_options[] = {
    {"--help", [](Options& o) { o.show_help = true; }},
    {"-h", [](Options& o) { o.show_help = true; }},
    {"--version", [](Options& o) { o.show_version = true; }},
    {"--demo-mode", [](Options& o) { o.host.demo_mode = 1; }},
    {"--hide-panel", [](Options& o) { o.host.hide_parameter_panel = 1; }},
    {"--host-open", [](Options& o) { o.host_open = true; }},
};

// The array is taken by reference so that its length is deduced. The result points into the table
// itself, and nullptr means that the name is not in it.
template <class Option, std::size_t n>
const Option* find_option(const Option (&options)[n], const std::string& name) {
    for (const Option& option : options)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o = default_options();
    bool actions_started = false;
    // Set by the first plain argument, be it model or action. After that an unknown word is kept
    // as an action instead of being looked up as a model file.
    bool positional_seen = false;
    StartChoices start;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The value of an option that takes one.
        const auto next = [&](std::string& value) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // Moving i on keeps the value from being read as an argument of its own. The value is
            // taken whatever it looks like, so --angles -30,0,45 works and --folder --help names a
            // folder.
            value = args[++i];
            return true;
        };
        if (const FlagOption* flag = find_option(flag_options, arg)) {
            flag->apply(o);
        } else if (const std::optional<bool> taken =
                       parse_start_option(arg, next, start, o, error)) {
            // The branch is entered for false as well as true, since the condition tests whether
            // the optional holds a value; false means the option was recognised but its value is
            // unusable.
            if (!*taken) return std::nullopt;
        } else if (const ValueOption* option = find_option(value_options, arg)) {
            std::string value;
            if (!next(value) || !option->apply(o, arg, value, error)) return std::nullopt;
        } else if (arg.size() > 1 && arg.rfind("--", 0) == 0) {
            // This test must follow the option lookups and come before the plain arguments, or a
            // mistyped option would be reported as a missing model file.
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (!positional_seen && o.model_path.empty() && !starts_with_action(arg)) {
            // For the arguments m.mdp and "wait 100", the first has to be an existing file and
            // becomes the model, and the second goes to the actions. After --model a.mdp this
            // branch is skipped, so a further b.mdp is kept as an action.
            positional_seen = true;
            if (!take_model_argument(arg, o, error)) return std::nullopt;
        } else {
            positional_seen = actions_started = true;
            // The text is stored unparsed and in command line order; read_actions parses it later
            // and puts it after the script's actions.
            o.actions.push_back(arg);
        }
    }
    // Has to wait for the end of the loop, because --mode, --layout and --view-mode decide
    // together which commands are needed.
    add_start_commands(start, o);
    return o;
}

}  // namespace kinor_hosts::render
