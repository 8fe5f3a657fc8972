// Menus and accelerator tables built from resource tables. A menu keeps the
// check mark and enabled state of its items; a frame shows one menu in the
// menu bar at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource_types.h"

namespace platform {

struct MenuItem {
    MenuEntryKind kind = MenuEntryKind::item;  // item, separator or popup_begin (a popup)
    unsigned command = 0;
    std::string text;
    bool checked = false;
    bool enabled = true;
    std::vector<MenuItem> children;  // popups only
};

class Menu {
  public:
    // Builds the menu of a resource. Unbalanced popup markers are tolerated:
    // a stray popup_end is ignored, unclosed popups end with the table.
    static Menu from_resource(const MenuResource& resource);

    int resource_id() const { return resource_id_; }
    const std::vector<MenuItem>& popups() const { return items_; }

    // The first item with this command, searching popups depth-first.
    MenuItem* find(unsigned command);
    const MenuItem* find(unsigned command) const;
    // Set/clear the check mark or enabled state; false when no item has the command.
    bool check(unsigned command, bool checked);
    bool enable(unsigned command, bool enabled);
    bool is_checked(unsigned command) const;

    // Every item (not popup) in menu order, depth-first.
    std::vector<const MenuItem*> items() const;

  private:
    int resource_id_ = 0;
    std::vector<MenuItem> items_;
};

// A key with its modifiers, as a frame sees it before the focused window.
struct KeyStroke {
    unsigned key = 0;        // virtual key code, or character code when !virtual_key
    unsigned modifiers = 0;  // platform::Modifiers
    bool virtual_key = true;
};

class AcceleratorTable {
  public:
    static AcceleratorTable from_resource(const AcceleratorResource& resource);
    int resource_id() const { return resource_id_; }
    // The command bound to the key stroke, if any.
    std::optional<unsigned> translate(const KeyStroke& stroke) const;
    const std::vector<AcceleratorEntry>& entries() const { return entries_; }

  private:
    int resource_id_ = 0;
    std::vector<AcceleratorEntry> entries_;
};

}  // namespace platform
