// Resource tables as plain data: menus, accelerators and dialog templates.
// A module describes its resources with these and registers them with the
// platform; every backend builds its menus, accelerators and dialogs from the
// same tables.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// A menu is a flat list: popup_begin opens a (sub-)popup with a text,
// popup_end closes the innermost one, item is a command with an id.
enum class MenuEntryKind : std::uint8_t { popup_begin, popup_end, item, separator };

struct MenuEntry {
    MenuEntryKind kind;
    unsigned command;  // item only
    const char* text;  // UTF-8; "&" marks the mnemonic, "\t" precedes the shortcut text
};

struct MenuResource {
    int id;
    std::span<const MenuEntry> entries;
};

enum AcceleratorFlags : std::uint8_t {
    accel_virtkey = 1,
    accel_shift = 4,
    accel_control = 8,
    accel_alt = 16,
};

struct AcceleratorEntry {
    std::uint8_t flags;  // AcceleratorFlags
    std::uint16_t key;   // virtual key code ('A'..'Z' for letters) or character
    unsigned command;
};

struct AcceleratorResource {
    int id;
    std::span<const AcceleratorEntry> entries;
};

enum class ControlKind : std::uint8_t {
    push_button,
    default_push_button,
    check_box,
    radio_button,
    group_box,
    static_text,
    static_frame,  // white or black rectangle drawn by its owner
    edit,
    spin,
    trackbar,
    list_box,
    combo_box,
};

struct DialogControl {
    int id;
    ControlKind kind;
    std::uint32_t style;  // control-specific style bits, as the template gives them
    const char* text;     // template text (UTF-8), may be empty
    int x, y, cx, cy;     // dialog units
};

enum DialogStyle : std::uint32_t {
    dialog_child = 1,      // form view: child window without caption
    dialog_popup = 2,
    dialog_caption = 4,
    dialog_system_menu = 8,
    dialog_visible = 16,
    dialog_modeless = 32,
};

struct DialogTemplate {
    int id;
    std::uint32_t style;  // DialogStyle bits
    const char* caption;
    const char* font_face;
    int font_points;
    int cx, cy;  // dialog units
    std::span<const DialogControl> controls;
};

}  // namespace platform
