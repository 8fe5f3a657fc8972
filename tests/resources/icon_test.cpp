// The module's icons: the frames' icon under both menu numbers and the
// display-style dialog's picture, each at the two sizes a desktop shows,
// with every pixel filled in and a picture of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "interface/command_ids.h"
#include "views/resources/dialogs.h"
#include "views/resources/icons.h"

namespace kinor::test {
namespace {

TEST(Icons, EachIconHasBothSizesFullyDrawn) {
    for (const int id : {res::menu_chinese, res::menu_english, res::display_style_icon}) {
        SCOPED_TRACE(id);
        const platform::IconResource* icon = resources::find_icon(id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->id, id);
        ASSERT_EQ(icon->images.size(), 2u);
        int expected_size = 16;
        for (const platform::IconImage& image : icon->images) {
            EXPECT_EQ(image.size, expected_size);
            ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.size * image.size));
            // A picture, not a blank: several colours, most of it opaque.
            std::set<std::uint32_t> colours(image.pixels.begin(), image.pixels.end());
            EXPECT_GE(colours.size(), 4u);
            int opaque = 0;
            for (const std::uint32_t p : image.pixels) opaque += (p >> 24) == 0xFF ? 1 : 0;
            EXPECT_GT(opaque, image.size * image.size / 2);
            expected_size *= 2;
        }
    }
    EXPECT_EQ(resources::find_icon(res::menu_chinese)->images.data(),
              resources::find_icon(res::menu_english)->images.data());
    EXPECT_NE(resources::find_icon(res::menu_english)->images[1].pixels[16 * 32 + 16],
              resources::find_icon(res::display_style_icon)->images[1].pixels[16 * 32 + 16]);
    EXPECT_EQ(resources::find_icon(0), nullptr);
    EXPECT_EQ(resources::find_icon(132), nullptr);
}

TEST(Icons, EveryIconControlOfTheDialogsNamesAnIcon) {
    int found = 0;
    for (const int id : {res::parameter_form, res::display_style_dialog, res::part_chooser_dialog,
                         res::plane_dialog}) {
        const platform::DialogTemplate* dialog = resources::find_dialog(id);
        ASSERT_NE(dialog, nullptr) << id;
        for (const platform::DialogControl& control : dialog->controls) {
            if (control.kind != platform::ControlKind::icon) continue;
            ++found;
            EXPECT_NE(resources::find_icon(std::atoi(control.text)), nullptr)
                << "dialog " << id << " names icon " << control.text;
        }
    }
    EXPECT_EQ(found, 1);  // 135 in the display-style dialog
}

}  // namespace
}  // namespace kinor::test
