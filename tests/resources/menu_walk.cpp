#include "menu_walk.h"

namespace kinor::test {

MenuWalk walk_menu(const platform::MenuResource& menu) {
    using platform::MenuEntryKind;
    MenuWalk walk;
    std::vector<std::string> stack;
    // Per open popup: whether anything was added, and whether the last
    // entry was a separator.
    std::vector<std::pair<bool, bool>> state;
    auto path = [&] {
        std::string joined;
        for (const auto& name : stack) joined += (joined.empty() ? "" : "/") + name;
        return joined;
    };
    auto note_entry = [&](bool is_separator) {
        if (state.empty()) return;
        auto& [any, last_separator] = state.back();
        if (is_separator && (!any || last_separator))
            walk.faults.push_back("separator at the start or doubled in " + path());
        any = true;
        last_separator = is_separator;
    };
    for (const auto& entry : menu.entries) {
        switch (entry.kind) {
            case MenuEntryKind::popup_begin:
                note_entry(false);
                if (entry.text == nullptr || *entry.text == '\0')
                    walk.faults.push_back("popup without text");
                if (stack.empty()) walk.top_popups.emplace_back(entry.text ? entry.text : "");
                stack.emplace_back(entry.text ? entry.text : "");
                state.emplace_back(false, false);
                break;
            case MenuEntryKind::popup_end:
                if (stack.empty()) {
                    walk.faults.push_back("popup end without a popup");
                    break;
                }
                if (!state.back().first) walk.faults.push_back("empty popup " + path());
                if (state.back().second) walk.faults.push_back("separator at the end of " + path());
                stack.pop_back();
                state.pop_back();
                break;
            case MenuEntryKind::item:
                note_entry(false);
                if (stack.empty()) walk.faults.push_back("item outside any popup");
                if (entry.text == nullptr || *entry.text == '\0') {
                    walk.faults.push_back("item without text in " + path());
                    break;
                }
                walk.items.push_back({path(), entry.command, entry.text});
                break;
            case MenuEntryKind::separator:
                if (stack.empty()) walk.faults.push_back("separator on the menu bar");
                note_entry(true);
                break;
        }
    }
    if (!stack.empty()) walk.faults.push_back("unclosed popup " + path());
    return walk;
}

}  // namespace kinor::test
