// The two template menus, made from one bilingual table (main_menu.cpp);
// find_menu picks between them.
#pragma once

#include "platform/resource_types.h"
#include "resources/text.h"

namespace kinor::resources {

const platform::MenuResource& english_menu();
const platform::MenuResource& chinese_menu();

}  // namespace kinor::resources

namespace kinor::resources::menu_build {

// One entry of the main menu in both languages. An item's command may differ
// between the two menus; a command of 0 leaves the item out of that menu.
struct BilingualMenuEntry {
    platform::MenuEntryKind kind;
    unsigned english_command;
    unsigned chinese_command;
    BilingualText text;
};

constexpr BilingualMenuEntry popup(const BilingualText& text) {
    return {platform::MenuEntryKind::popup_begin, 0, 0, text};
}
constexpr BilingualMenuEntry end_popup() {
    return {platform::MenuEntryKind::popup_end, 0, 0, {nullptr, nullptr}};
}
constexpr BilingualMenuEntry item(unsigned command, const BilingualText& text) {
    return {platform::MenuEntryKind::item, command, command, text};
}
constexpr BilingualMenuEntry item(unsigned english_command, unsigned chinese_command,
                                  const BilingualText& text) {
    return {platform::MenuEntryKind::item, english_command, chinese_command, text};
}
constexpr BilingualMenuEntry english_only(BilingualMenuEntry entry) {
    entry.chinese_command = 0;
    return entry;
}
constexpr BilingualMenuEntry separator() {
    return {platform::MenuEntryKind::separator, 0, 0, {nullptr, nullptr}};
}

constexpr unsigned command_in(const BilingualMenuEntry& entry, bool english) {
    return english ? entry.english_command : entry.chinese_command;
}
constexpr bool in_menu(const BilingualMenuEntry& entry, bool english) {
    return entry.kind != platform::MenuEntryKind::item || command_in(entry, english) != 0;
}
// The entry as the menu of one language holds it.
constexpr platform::MenuEntry entry_in(const BilingualMenuEntry& entry, bool english) {
    return {entry.kind, command_in(entry, english), entry.text.pick(english)};
}

}  // namespace kinor::resources::menu_build
