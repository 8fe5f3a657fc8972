// The accelerator tables of both menus: the keys, and that each key agrees
// with the shortcut its menu item shows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "interface/command_ids.h"
#include "menu_walk.h"
#include "views/resources/accelerators.h"
#include "views/resources/menus.h"

namespace kinor::test {
namespace {

struct ExpectedKey {
    char key;
    unsigned command;
};

// The order counts, since the test below compares this list with the table index by index; a new
// key must be put at the same place in both.
const ExpectedKey kKeys[] = {
    {'A', kinor::cmd::increase_speed},     {'B', kinor::cmd::save_bitmap},
    {'C', kinor::cmd::copy_graph},         {'D', kinor::cmd::decrease_amplitude},
    {'I', kinor::cmd::increase_amplitude}, {'J', kinor::cmd::decrease_speed},
    {'N', kinor::cmd::next_mode},          {'O', kinor::cmd::open_animation_file},
    {'P', kinor::cmd::previous_mode},      {'R', kinor::cmd::realised_shape},
    {'1', kinor::cmd::view_front},         {'2', kinor::cmd::view_back},
    {'3', kinor::cmd::view_left},          {'4', kinor::cmd::view_right},
    {'5', kinor::cmd::view_top},           {'6', kinor::cmd::view_bottom},
    {'7', kinor::cmd::view_isometric},     {'F', kinor::cmd::fit_all},
};

class AcceleratorTest : public ::testing::TestWithParam<int> {};

// One id selects both the accelerator table and the menu of a language, so each test can look up
// the pair with the same parameter.
INSTANTIATE_TEST_SUITE_P(BothLanguages, AcceleratorTest,
                         ::testing::Values(res::menu_chinese, res::menu_english));

TEST_P(AcceleratorTest, MapsEachCtrlLetterToItsCommand) {
    const platform::AcceleratorResource* table = resources::find_accelerators(GetParam());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->id, GetParam());
    ASSERT_EQ(table->entries.size(), std::size(kKeys));
    std::set<std::uint16_t> keys;
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const auto& entry = table->entries[i];
        // Compared for equality, so an additional modifier such as Shift would fail as well as a
        // missing Ctrl.
        EXPECT_EQ(entry.flags, platform::accel_virtkey | platform::accel_control) << kKeys[i].key;
        // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so the
        // character can be compared directly.
        EXPECT_EQ(entry.key, static_cast<std::uint16_t>(kKeys[i].key));
        EXPECT_EQ(entry.command, kKeys[i].command) << kKeys[i].key;
        EXPECT_TRUE(keys.insert(entry.key).second) << "key bound twice: " << entry.key;
    }
}

// A key must not reach a command whose menu item shows another shortcut,
// or none: the user reads the keys off the menu.
TEST_P(AcceleratorTest, AgreesWithTheShortcutShownInItsMenu) {
    const MenuWalk walk = walk_menu(*resources::find_menu(GetParam()));
    for (const auto& entry : resources::find_accelerators(GetParam())->entries) {
        // In menu text a tab separates the label from the shortcut, so key 'A' must appear as a
        // tab followed by "Ctrl+A" at the very end of the item.
        const std::string shortcut = std::string("\tCtrl+") + static_cast<char>(entry.key);
        int items = 0;
        for (const auto& item : walk.items) {
            if (item.command != entry.command) continue;
            ++items;
            EXPECT_TRUE(item.text.ends_with(shortcut)) << item.text << " for " << shortcut;
        }
        // Without this count a key whose command is in no menu item would pass, because the text
        // check above would never run. Two items for one command fail as well.
        EXPECT_EQ(items, 1) << "command " << entry.command;
    }
}

// Zero, negative and unused ids must all give null and not fall back to one of the two tables.
TEST(AcceleratorLookup, UnknownIdsGiveNull) {
    for (int id : {0, -1, 129, 132, 17000}) EXPECT_EQ(resources::find_accelerators(id), nullptr);
}

}  // namespace
}  // namespace kinor::test
