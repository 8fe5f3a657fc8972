#include "host/desktop/display_state.h"

#include "interface/command_ids.h"

namespace kinor_hosts::desktop {

namespace {

constexpr const char* style_key = "display/style";
constexpr const char* color_direction_key = "display/color_direction";
constexpr int last_style =
    static_cast<int>(kinor::cmd::display_style_last - kinor::cmd::display_style_first);

std::optional<int> read_choice(QSettings& s, const char* key, int last,
                               std::vector<std::string>& problems) {
    const QVariant v = s.value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok) {
        problems.push_back(std::string(key) + ": '" + v.toString().toStdString() +
                           "' is not a number");
        return std::nullopt;
    }
    if (n < 0 || n > last) {
        problems.push_back(std::string(key) + ": " + std::to_string(n) + " is outside 0.." +
                           std::to_string(last));
        return std::nullopt;
    }
    return n;
}

}  // namespace

DisplayState load_display_state(QSettings& s, std::vector<std::string>& problems) {
    DisplayState state;
    state.style = read_choice(s, style_key, last_style, problems);
    state.color_direction = read_choice(s, color_direction_key, 1, problems);
    return state;
}

void save_display_state(QSettings& s, const DisplayState& state) {
    if (state.style) s.setValue(style_key, *state.style);
    if (state.color_direction) s.setValue(color_direction_key, *state.color_direction);
    s.sync();
}

std::vector<unsigned> display_state_commands(const DisplayState& state) {
    std::vector<unsigned> commands;
    if (state.style && *state.style >= 0 && *state.style <= last_style)
        commands.push_back(kinor::cmd::display_style_first + static_cast<unsigned>(*state.style));
    if (state.color_direction && (*state.color_direction == 0 || *state.color_direction == 1))
        commands.push_back(*state.color_direction == 0 ? kinor::cmd::color_two_direction
                                                       : kinor::cmd::color_one_direction);
    return commands;
}

}  // namespace kinor_hosts::desktop
