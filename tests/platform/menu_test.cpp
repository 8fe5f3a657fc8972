// Menus and accelerator tables built from resource tables.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include "platform/message.h"

namespace {

using platform::MenuEntry;
using K = platform::MenuEntryKind;

constexpr MenuEntry entries[] = {
    {K::popup_begin, 0, "File(&F)"},
    {K::item, 10, "Open\tCtrl+O"},
    {K::separator, 0, ""},
    {K::popup_begin, 0, "Recent"},
    {K::item, 11, "One"},
    {K::popup_end, 0, nullptr},
    {K::item, 12, "Exit"},
    {K::popup_end, 0, nullptr},
    {K::popup_begin, 0, "View"},
    {K::item, 20, "Lines"},
    {K::item, 11, "Duplicate of One"},
    {K::popup_end, 0, nullptr},
    {K::popup_end, 0, nullptr},  // stray: ignored
};
constexpr platform::MenuResource resource{7, entries};

TEST(Menu, KeepsPopupStructureAndItemOrder) {
    const platform::Menu menu = platform::Menu::from_resource(resource);
    EXPECT_EQ(menu.resource_id(), 7);
    ASSERT_EQ(menu.popups().size(), 2u);
    EXPECT_EQ(menu.popups()[0].text, "File(&F)");
    ASSERT_EQ(menu.popups()[0].children.size(), 4u);
    EXPECT_EQ(menu.popups()[0].children[1].kind, K::separator);
    EXPECT_EQ(menu.popups()[0].children[2].children.at(0).text, "One");
    std::vector<unsigned> order;
    for (const platform::MenuItem* item : menu.items()) order.push_back(item->command);
    EXPECT_EQ(order, (std::vector<unsigned>{10, 11, 12, 20, 11}));
}

TEST(Menu, ChecksAndEnablesTheFirstItemOfACommand) {
    platform::Menu menu = platform::Menu::from_resource(resource);
    EXPECT_TRUE(menu.check(11, true));
    EXPECT_TRUE(menu.is_checked(11));
    EXPECT_EQ(menu.find(11)->text, "One");
    EXPECT_FALSE(menu.popups()[1].children[1].checked);
    EXPECT_TRUE(menu.check(11, false));
    EXPECT_FALSE(menu.is_checked(11));
    EXPECT_TRUE(menu.enable(20, false));
    EXPECT_FALSE(menu.find(20)->enabled);
    EXPECT_FALSE(menu.check(99, true));
    EXPECT_FALSE(menu.is_checked(99));
}

TEST(Menu, UnclosedPopupEndsWithTheTable) {
    constexpr MenuEntry open_ended[] = {{K::popup_begin, 0, "A"}, {K::item, 1, "x"}};
    const platform::Menu menu = platform::Menu::from_resource({1, open_ended});
    ASSERT_EQ(menu.popups().size(), 1u);
    EXPECT_EQ(menu.popups()[0].children.size(), 1u);
}

TEST(Accelerators, MatchKeyAndExactModifiers) {
    using namespace platform;
    constexpr AcceleratorEntry table_entries[] = {
        {accel_virtkey | accel_control, 'O', 32816},
        {accel_virtkey | accel_control | accel_shift, 'O', 5},
        {accel_virtkey, key::f1, 57667},
        {0, 'x', 77},  // a character, case as typed
    };
    const AcceleratorTable table = AcceleratorTable::from_resource({130, table_entries});
    struct Case {
        KeyStroke stroke;
        std::optional<unsigned> command;
    };
    const Case cases[] = {
        {{'O', modifier_control, true}, 32816},
        {{'O', modifier_control | modifier_shift, true}, 5},
        {{'O', modifier_none, true}, std::nullopt},
        {{'O', modifier_control | modifier_alt, true}, std::nullopt},
        {{key::f1, modifier_none, true}, 57667},
        {{'x', modifier_none, false}, 77},
        {{'X', modifier_none, false}, std::nullopt},
        {{'x', modifier_none, true}, std::nullopt},  // virtual key 'x' is not the character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stroke.key);
        EXPECT_EQ(table.translate(c.stroke), c.command);
    }
}

}  // namespace
