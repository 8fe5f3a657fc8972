// Flattens a menu table into its items with their popup paths, checking the
// nesting on the way.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/resource_types.h"

namespace kinor::test {

struct FlatItem {
    std::string path;  // popup texts from the menu bar down, joined by "/"
    unsigned command;
    std::string text;

    bool operator==(const FlatItem&) const = default;
};

inline void PrintTo(const FlatItem& item, std::ostream* out) {
    *out << item.path << " | " << item.command << " | " << item.text;
}

struct MenuWalk {
    std::vector<FlatItem> items;
    std::vector<std::string> top_popups;
    std::vector<std::string> faults;  // nesting and separator faults, in words
};

MenuWalk walk_menu(const platform::MenuResource& menu);

}  // namespace kinor::test
