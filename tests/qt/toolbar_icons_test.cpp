// The toolbar's buttons: a name in both languages and an icon for every
// button of toolbar 17000, each icon drawn in the theme's text colour so it
// reads on a light and on a dark theme.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QString>
#include <cstdlib>

#include "host/desktop/toolbar_buttons.h"
#include "host/shared/module_loading.h"
#include "platform/qt/qt_icons.h"
#include "platform/resource_types.h"
#include "qt_test_app.h"

namespace {

// The icon's file in the source tree (the program has it as a resource).
QString source_icon(unsigned command) {
    QString path = QString::fromStdString(kinor_hosts::desktop::toolbar_button_icon(command));
    path.replace(":/icons/", QStringLiteral(KINOR_SOURCE_DIR) + "/resources/icons/");
    return path;
}

QPalette palette_with_text(QColor text, QColor window) {
    QPalette p;
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, window);
    return p;
}

// Opaque pixels of the icon that are near `colour`.
int pixels_near(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && std::abs(c.red() - colour.red()) < 40 &&
                std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

int opaque_pixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 200) ++count;
    return count;
}

TEST(ToolbarButtons, EveryButtonHasNamesInBothLanguagesAndAnIconForBothThemes) {
    qt_test::ensure_application();
    const platform::ToolbarResource* toolbar = kinor_hosts::find_animation_toolbar(17000);
    ASSERT_NE(toolbar, nullptr);
    const QPalette light = palette_with_text(Qt::black, QColor(240, 240, 240));
    const QPalette dark = palette_with_text(QColor(235, 235, 235), QColor(40, 40, 40));
    int buttons = 0;
    for (const unsigned command : toolbar->buttons) {
        if (command == 0) continue;  // a separator
        ++buttons;
        SCOPED_TRACE(command);
        const std::string english = kinor_hosts::desktop::toolbar_button_label(command, true);
        const std::string chinese = kinor_hosts::desktop::toolbar_button_label(command, false);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(chinese.empty());
        EXPECT_NE(english, chinese);
        for (unsigned char c : english) EXPECT_LT(c, 0x80) << english;

        const QIcon on_light = platform::qt::themed_svg_icon(source_icon(command), light);
        const QIcon on_dark = platform::qt::themed_svg_icon(source_icon(command), dark);
        ASSERT_FALSE(on_light.isNull()) << source_icon(command).toStdString();
        ASSERT_FALSE(on_dark.isNull());
        const QImage light_image = on_light.pixmap(24, 24).toImage();
        const QImage dark_image = on_dark.pixmap(24, 24).toImage();
        // Something is drawn, and nothing in a colour the theme's own
        // background would swallow (black on dark, near white on light).
        EXPECT_GT(pixels_near(light_image, Qt::black) + opaque_pixels(light_image), 20);
        EXPECT_EQ(pixels_near(light_image, QColor(240, 240, 240)), 0);
        EXPECT_EQ(pixels_near(dark_image, Qt::black), 0);
    }
    EXPECT_EQ(buttons, 25);
    EXPECT_TRUE(
        kinor_hosts::desktop::toolbar_button_label(57607, true).empty());  // not on the toolbar
    EXPECT_TRUE(kinor_hosts::desktop::toolbar_button_icon(57607).empty());
}

}  // namespace
