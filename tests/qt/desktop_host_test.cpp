// kinor-host end to end on Qt's offscreen platform: it starts, loads the
// module, opens an animation window with the template's menu and toolbar on
// an example, and quits by itself.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

HostRun run_host(const std::string& arguments) {
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen ") + KINOR_BINARY_DIR +
                                "/bin/kinor-host " + arguments + " 2>&1";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class DesktopHost : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::string(KINOR_BINARY_DIR) + "/bin/libkinor.so"))
            << "libkinor.so is not built";
        ASSERT_TRUE(dir.isValid());
        settings = dir.filePath("host.conf").toStdString();
    }
    QTemporaryDir dir;
    std::string settings;
};

TEST_F(DesktopHost, OpensTheAnimationWindowWithItsMenuAndQuitsByItself) {
    const std::string example = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const HostRun run = run_host("--settings " + settings + " --unattended --print-tree --model " +
                                 example + " --quit-after 1500");
    EXPECT_EQ(run.status, 0) << run.output;
    // The template's English menu is in the menu bar while the window is active.
    EXPECT_NE(run.output.find("menu: [File(&F)] [FRF Calculation(&C)]"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[Animation Display(&D)]"), std::string::npos);
    // Toolbar 17000 with its text labels, the toolbar-only ones included.
    EXPECT_NE(run.output.find("toolbar: [Open Animation File] [Save Bitmap]"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("[Colour lines+nodes] [Two-way colours] [One-way colours]"),
              std::string::npos);
    // The frame, its splitter and both panes, each with a widget on screen.
    EXPECT_NE(run.output.find("CANIFRM"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("CLockSplitter id=59648"), std::string::npos);
    EXPECT_NE(run.output.find("CParaView id=59648"), std::string::npos);
    const std::size_t view = run.output.find("ANIVIEW id=59649");
    ASSERT_NE(view, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" shown", view), std::string::npos);
}

TEST_F(DesktopHost, ChineseSettingsGiveTheChineseMenuAndAreKept) {
    {
        std::FILE* f = std::fopen(settings.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("[ui]\nenglish=0\n[angles]\nsaved_x=30\n", f);
        std::fclose(f);
    }
    const HostRun run =
        run_host("--settings " + settings + " --unattended --print-tree --quit-after 500");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[文件(&F)]"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[线]"), std::string::npos);  // a toolbar label in Chinese
    // Written back at the end, the language still Chinese.
    std::FILE* f = std::fopen(settings.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    EXPECT_NE(text.find("english=0"), std::string::npos) << text;
}

TEST_F(DesktopHost, ScreenshotIsTheAnimationWindow) {
    const std::string shot = dir.filePath("shot.png").toStdString();
    const std::string example = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const HostRun run = run_host("--settings " + settings + " --unattended --model " + example +
                                 " --screenshot " + shot + " --quit-after 1500");
    ASSERT_EQ(run.status, 0) << run.output;
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 200);
}

TEST(DesktopHostArguments, UnusableArgumentsStopWithStatusTwo) {
    for (const char* args : {"--quit-after soon", "--quit-after", "--bogus"}) {
        const HostRun run = run_host(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: kinor-host"), std::string::npos);
    }
}

}  // namespace
