// kinor-host's settings file: what it writes it reads back, and unusable
// entries keep their defaults with a note.
#include "host/desktop/host_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using kinor_hosts::desktop::load_host_values;
using kinor_hosts::desktop::open_settings;
using kinor_hosts::desktop::save_host_values;

TEST(HostSettings, ValuesComeBackAsWritten) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("host.conf").toStdString();
    kinor::HostValues v;
    v.english_ui = 0;
    v.hide_parameter_panel = 1;
    v.demo_mode = 1;
    v.efdd_enabled = 0;
    v.strain_modal_enabled = 0;
    v.colors = {0x00010203, 0x00000000, 0x00FFFFFF, 0x0000FF00, 0x00123456, 0x00ABCDEF};
    v.test_name = "frame";
    v.test_number = "hg8";
    v.project_folder = "/data/tests/框架";
    v.preset_base_name = "beam";
    v.preset_folder = "/data/presets";
    v.saved_x_angle = -30;
    v.saved_y_angle = 45;
    v.saved_z_angle = 360;
    save_host_values(*open_settings(path), v);

    std::vector<std::string> problems;
    const kinor::HostValues back = load_host_values(*open_settings(path), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back.english_ui, 0);
    EXPECT_EQ(back.hide_parameter_panel, 1);
    EXPECT_EQ(back.demo_mode, 1);
    EXPECT_EQ(back.efdd_enabled, 0);
    EXPECT_EQ(back.strain_modal_enabled, 0);
    EXPECT_EQ(back.colors, v.colors);
    EXPECT_EQ(back.test_name, "frame");
    EXPECT_EQ(back.test_number, "hg8");
    EXPECT_EQ(back.project_folder, "/data/tests/框架");
    EXPECT_EQ(back.preset_base_name, "beam");
    EXPECT_EQ(back.preset_folder, "/data/presets");
    EXPECT_EQ(back.saved_x_angle, -30);
    EXPECT_EQ(back.saved_y_angle, 45);
    EXPECT_EQ(back.saved_z_angle, 360);
}

TEST(HostSettings, AFreshFileGivesTheDefaults) {
    QTemporaryDir dir;
    std::vector<std::string> problems;
    const kinor::HostValues v =
        load_host_values(*open_settings(dir.filePath("none.conf").toStdString()), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(v.english_ui, 1);
    EXPECT_EQ(v.efdd_enabled, 1);
    EXPECT_EQ(v.colors[1], kinor::default_host_colors[1]);
    EXPECT_TRUE(v.project_folder.empty());
    // A new user's first window shows the model as Restore Angle does.
    EXPECT_EQ(v.saved_x_angle, 120);
    EXPECT_EQ(v.saved_y_angle, 180);
    EXPECT_EQ(v.saved_z_angle, 210);
}

TEST(HostSettings, UnusableEntriesKeepTheirDefaults) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("bad.conf").toStdString();
    {
        auto s = open_settings(path);
        s->setValue("ui/english", "yes please");
        s->setValue("ui/colors", "0x00FFFFFF,0x00000000");  // two of six
        s->setValue("angles/saved_x", 9999);
        s->setValue("angles/saved_y", 12);
        s->sync();
    }
    std::vector<std::string> problems;
    const kinor::HostValues v = load_host_values(*open_settings(path), problems);
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(v.english_ui, 1);
    EXPECT_EQ(v.colors[2], kinor::default_host_colors[2]);
    EXPECT_EQ(v.saved_x_angle, kinor::default_saved_x_angle);
    EXPECT_EQ(v.saved_y_angle, 12);
}

}  // namespace
