#include "platform/menu.h"

#include "platform/message.h"

namespace platform {

Menu Menu::from_resource(const MenuResource& resource) {
    Menu menu;
    menu.resource_id_ = resource.id;
    // Stack of the popups being filled; the bottom is the menu bar itself.
    std::vector<std::vector<MenuItem>*> open{&menu.items_};
    for (const MenuEntry& entry : resource.entries) {
        std::vector<MenuItem>& into = *open.back();
        switch (entry.kind) {
            case MenuEntryKind::popup_begin:
                into.push_back(
                    {MenuEntryKind::popup_begin, 0, entry.text ? entry.text : "", false, true, {}});
                open.push_back(&into.back().children);
                break;
            case MenuEntryKind::popup_end:
                if (open.size() > 1) open.pop_back();
                break;
            case MenuEntryKind::item:
                into.push_back({MenuEntryKind::item,
                                entry.command,
                                entry.text ? entry.text : "",
                                false,
                                true,
                                {}});
                break;
            case MenuEntryKind::separator:
                into.push_back({MenuEntryKind::separator, 0, "", false, true, {}});
                break;
        }
    }
    return menu;
}

namespace {

template <class Item>
Item* find_in(std::vector<Item>& items, unsigned command) {
    for (auto& item : items) {
        if (item.kind == MenuEntryKind::item && item.command == command) return &item;
        if (item.kind == MenuEntryKind::popup_begin)
            if (Item* found = find_in(item.children, command)) return found;
    }
    return nullptr;
}

void collect(const std::vector<MenuItem>& items, std::vector<const MenuItem*>& out) {
    for (const auto& item : items) {
        if (item.kind == MenuEntryKind::popup_begin)
            collect(item.children, out);
        else if (item.kind == MenuEntryKind::item)
            out.push_back(&item);
    }
}

}  // namespace

MenuItem* Menu::find(unsigned command) { return find_in(items_, command); }

const MenuItem* Menu::find(unsigned command) const {
    return find_in(const_cast<std::vector<MenuItem>&>(items_), command);
}

bool Menu::check(unsigned command, bool checked) {
    MenuItem* item = find(command);
    if (item == nullptr) return false;
    item->checked = checked;
    return true;
}

bool Menu::enable(unsigned command, bool enabled) {
    MenuItem* item = find(command);
    if (item == nullptr) return false;
    item->enabled = enabled;
    return true;
}

bool Menu::is_checked(unsigned command) const {
    const MenuItem* item = find(command);
    return item != nullptr && item->checked;
}

std::vector<const MenuItem*> Menu::items() const {
    std::vector<const MenuItem*> out;
    collect(items_, out);
    return out;
}

AcceleratorTable AcceleratorTable::from_resource(const AcceleratorResource& resource) {
    AcceleratorTable table;
    table.resource_id_ = resource.id;
    table.entries_.assign(resource.entries.begin(), resource.entries.end());
    return table;
}

std::optional<unsigned> AcceleratorTable::translate(const KeyStroke& stroke) const {
    for (const AcceleratorEntry& e : entries_) {
        const bool entry_virtual = (e.flags & accel_virtkey) != 0;
        if (entry_virtual != stroke.virtual_key || e.key != stroke.key) continue;
        if (entry_virtual) {
            const bool shift = (stroke.modifiers & modifier_shift) != 0;
            const bool control = (stroke.modifiers & modifier_control) != 0;
            const bool alt = (stroke.modifiers & modifier_alt) != 0;
            if (shift != ((e.flags & accel_shift) != 0)) continue;
            if (control != ((e.flags & accel_control) != 0)) continue;
            if (alt != ((e.flags & accel_alt) != 0)) continue;
        }
        return e.command;
    }
    return std::nullopt;
}

}  // namespace platform
