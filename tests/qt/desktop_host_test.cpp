// kinor-host end to end on Qt's offscreen platform: it starts, loads the
// module, opens an animation window with the template's menu and toolbar on
// an example, and quits by itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QImage>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/glyph_font.h"
#include "platform/headless/page_recorder.h"
#include "resources/text_scene.h"
#include "tests/support/command_output.h"

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

// Runs kinor-host with the arguments, on Qt's offscreen platform unless the
// environment names another (the X server tests run under xvfb-run with
// QT_QPA_PLATFORM=xcb); `environment` goes before the program (VAR=value ...).
HostRun run_host(const std::string& arguments, const std::string& environment = "") {
    const std::string command = "QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} " + environment +
                                " " + KINOR_BINARY_DIR + "/bin/kinor-host " + arguments + " 2>&1";
    HostRun run;
    run.output = kinor_test::command_output(command, &run.status);
    return run;
}

// The tests run on an X server (xvfb-run with QT_QPA_PLATFORM=xcb).
bool on_x_server() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string(platform) == "xcb";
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

// The line of the window tree that starts with `name` (after the indent).
std::string tree_line(const std::string& tree, const std::string& name) {
    std::size_t at = 0;
    while ((at = tree.find(name, at)) != std::string::npos) {
        if (at == 0 || tree[at - 1] == ' ') {
            const std::size_t end = tree.find('\n', at);
            return tree.substr(at, end == std::string::npos ? std::string::npos : end - at);
        }
        at += name.size();
    }
    return {};
}

TEST_F(DesktopHost, ScreenshotShowsTheStructureAndTheEnglishPanel) {
    const std::string shot = dir.filePath("shot.png").toStdString();
    const std::string example = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const HostRun run = run_host("--settings " + settings + " --unattended --print-tree --model " +
                                 example + " --screenshot " + shot + " --quit-after 1500");
    ASSERT_EQ(run.status, 0) << run.output;
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 300);
    EXPECT_GT(image.height(), 200);

    // The view's place in the frame, which is what the screenshot shows.
    const std::string view = tree_line(run.output, "ANIVIEW id=59649 ");
    int width = 0, height = 0, left = 0, top = 0;
    ASSERT_EQ(
        std::sscanf(view.c_str(), "ANIVIEW id=59649 %dx%d+%d+%d", &width, &height, &left, &top), 4)
        << run.output;
    ASSERT_LE(left + width, image.width());
    ASSERT_LE(top + height, image.height());
    // Inside the border, away from the watermark: the beam's lines are the
    // only pixels that differ from the background.
    const QRgb background = image.pixel(left + 4, top + 4);
    int drawn = 0;
    for (int y = top + 3; y < top + height * 3 / 4; ++y)
        for (int x = left + 3; x < left + width - 3; ++x)
            if (image.pixel(x, y) != background) ++drawn;
    EXPECT_GT(drawn, width) << "the structure is not drawn";

    // Every text the panel shows is English; the Chinese template texts of
    // controls the beam does not need (the result-source label) stay hidden.
    const std::size_t panel = run.output.find("CParaView id=59648");
    const std::size_t panel_end = run.output.find("ANIVIEW id=59649", panel);
    ASSERT_NE(panel, std::string::npos);
    const std::string panel_tree = run.output.substr(panel, panel_end - panel);
    std::size_t line_start = 0;
    int texts = 0;
    while (line_start < panel_tree.size()) {
        std::size_t line_end = panel_tree.find('\n', line_start);
        if (line_end == std::string::npos) line_end = panel_tree.size();
        const std::string line = panel_tree.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        if (line.find(" shown") == std::string::npos || line.find('"') == std::string::npos)
            continue;
        ++texts;
        for (unsigned char c : line) EXPECT_LT(c, 0x80) << line;
    }
    EXPECT_GE(texts, 5) << panel_tree;  // name, label, X, Y, Z, Restore Angle
    EXPECT_NE(tree_line(panel_tree, "StaticControl id=17047 ").find(" hidden"), std::string::npos)
        << panel_tree;
}

// The view's rectangle inside the screenshot, from the window tree.
bool view_rect(const std::string& output, int& width, int& height, int& left, int& top) {
    const std::string view = tree_line(output, "ANIVIEW id=59649 ");
    return std::sscanf(view.c_str(), "ANIVIEW id=59649 %dx%d+%d+%d", &width, &height, &left,
                       &top) == 4;
}

// The frame example has planes drawn with alpha 0.35 over the structure, which
// a picture composited with the widget background would show lighter. At a
// device pixel ratio of 2 the view draws at the screen's device pixels: its
// surface and the picture it saves are twice the window's size, and the
// screen shows them pixel for pixel (not each pixel as a block of 2 x 2).
struct PictureCase {
    const char* arguments;
    int pixel_ratio;           // at the end of the run
    bool two_screens = false;  // the offscreen platform with screens of ratio 1 and 2
};

class DesktopPicture : public DesktopHost, public ::testing::WithParamInterface<PictureCase> {};

// Pixels of `screen` that are not `saved` at the view's place (left, top in
// the window's units, times `ratio` in device pixels), or not opaque; the
// first such one is described in `first`.
int differences(const QImage& screen, const QImage& saved, int left, int top, int ratio,
                std::string& first) {
    int differing = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb shown = screen.pixel(left * ratio + x, top * ratio + y);
            if (shown == (saved.pixel(x, y) | 0xFF000000u)) continue;
            if (differing++ == 0) {
                char text[128];
                std::snprintf(text, sizeof text, "first at %d,%d: saved %08x, shown %08x", x, y,
                              saved.pixel(x, y), shown);
                first = text;
            }
        }
    return differing;
}

// Squares of 2 x 2 pixels (at even places) whose pixels differ: none in a
// picture drawn at half the resolution and shown enlarged, many where single
// device pixels are drawn.
int mixed_squares(const QImage& picture) {
    int mixed = 0;
    for (int y = 0; y + 1 < picture.height(); y += 2)
        for (int x = 0; x + 1 < picture.width(); x += 2) {
            const QRgb p = picture.pixel(x, y);
            if (picture.pixel(x + 1, y) != p || picture.pixel(x, y + 1) != p ||
                picture.pixel(x + 1, y + 1) != p)
                ++mixed;
        }
    return mixed;
}

TEST_P(DesktopPicture, ScreenEqualsTheSavedBitmapPixelForPixel) {
    const std::string shot = dir.filePath("shot.png").toStdString();
    const std::string grab = dir.filePath("grab.png").toStdString();
    const std::string bitmap = dir.filePath("saved.bmp").toStdString();
    const std::string example = std::string(KINOR_SOURCE_DIR) + "/examples/frame/hg8#.mdp";
    const int ratio = GetParam().pixel_ratio;
    // A window moved onto a screen of another ratio: two screens side by
    // side (ratio 1 left, 2 right), which only the offscreen platform makes.
    if (GetParam().two_screens && on_x_server())
        GTEST_SKIP() << "the screen change runs on the offscreen platform";
    const std::string environment = GetParam().two_screens
                                        ? std::string("QT_QPA_PLATFORM=offscreen:configfile=") +
                                              KINOR_TEST_DATA + "/qt/two_screens.json"
                                        : "QT_SCALE_FACTOR=" + std::to_string(ratio);
    const HostRun run =
        run_host("--settings " + settings + " --unattended --print-tree --model '" + example +
                     "' --save-bitmap " + bitmap + " --screenshot " + shot + " --screen-grab " +
                     grab + " " + GetParam().arguments + " --quit-after 1200",
                 environment);
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0, height = 0, left = 0, top = 0;
    ASSERT_TRUE(view_rect(run.output, width, height, left, top)) << run.output;
    // The surface has the view's size in device pixels from the first paint on.
    EXPECT_NE(tree_line(run.output, "ANIVIEW id=59649 ")
                  .find("surface=" + std::to_string(width * ratio) + "x" +
                        std::to_string(height * ratio)),
              std::string::npos)
        << run.output;

    // The widget drawn into a picture, and what the window system shows
    // there; both opaque (alpha kept as it is read).
    const QImage widget_picture =
        QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_ARGB32);
    const QImage on_screen =
        QImage(QString::fromStdString(grab)).convertToFormat(QImage::Format_ARGB32);
    const QImage saved =
        QImage(QString::fromStdString(bitmap)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(widget_picture.isNull());
    ASSERT_FALSE(on_screen.isNull());
    ASSERT_FALSE(saved.isNull());
    // The saved picture is the surface's width cut to a multiple of 8.
    EXPECT_EQ(saved.width(), width * ratio / 8 * 8);
    EXPECT_EQ(saved.height(), height * ratio);
    ASSERT_LE(left * ratio + saved.width(), widget_picture.width());
    ASSERT_LE(top * ratio + saved.height(), widget_picture.height());
    std::string first;
    EXPECT_EQ(differences(widget_picture, saved, left, top, ratio, first), 0) << first;
    // Lines one device pixel wide: the picture is not made of 2 x 2 blocks.
    if (ratio == 2) {
        EXPECT_GT(mixed_squares(saved), saved.width()) << "drawn at half resolution";
    }
    // The texts keep their size on the screen: the watermark, alone at the
    // bottom centre, is about ratio times as tall in device pixels.
    int text_rows = 0;
    for (int y = saved.height() - 2 * ratio - 1; y > saved.height() * 9 / 10; --y) {
        bool ink = false;
        for (int x = saved.width() * 2 / 5; x < saved.width() * 3 / 5 && !ink; ++x)
            ink = qGray(saved.pixel(x, y)) > 128;
        text_rows += ink ? 1 : 0;
    }
    EXPECT_GE(text_rows, 8 * ratio);
    EXPECT_LE(text_rows, 16 * ratio);
    // On an X server the screen holds what was shown; the offscreen
    // platform's screen is no display, and its grab stands for nothing.
    if (on_x_server()) {
        ASSERT_EQ(on_screen.size(), widget_picture.size());
        EXPECT_EQ(differences(on_screen, saved, left, top, ratio, first), 0) << first;
    }
}

INSTANTIATE_TEST_SUITE_P(AtStartAndAfterAResize, DesktopPicture,
                         ::testing::Values(PictureCase{"", 1}, PictureCase{"--resize 640x480", 1},
                                           PictureCase{"", 2}, PictureCase{"--resize 640x480", 2},
                                           PictureCase{"--move-to 1700,0", 2, true}));

TEST_F(DesktopHost, StartsWithoutTheStructureMessageUnlessTheCurrentTestLacksItsFile) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    for (const std::string& model : {std::string(), " --model " + beam}) {
        const HostRun run =
            run_host("--settings " + settings + " --unattended" + model + " --quit-after 300");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("message:"), std::string::npos) << model << "\n" << run.output;
    }
    // A current test whose structure file is missing is told, naming the file.
    {
        std::FILE* f = std::fopen(settings.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[test]\nname=bridge\nnumber=3\nproject_folder=%s\n",
                     dir.path().toStdString().c_str());
        std::fclose(f);
    }
    const HostRun run = run_host("--settings " + settings + " --unattended --quit-after 300");
    EXPECT_NE(run.output.find("message: kinor: Input geometry structure and constrain information "
                              "first!\n" +
                              dir.path().toStdString() + "/bridge3#.xyz"),
              std::string::npos)
        << run.output;
}

// A settings path naming a device or a FIFO (--settings /dev/null to keep
// nothing): nothing is read from it (a FIFO would block the start), the node
// is not replaced by a settings file, and the user is told once.
TEST_F(DesktopHost, SettingsPathThatIsNoRegularFileIsNeitherReadNorReplaced) {
    struct Node {
        const char* what;
        mode_t type;
    };
    const Node nodes[] = {{"a FIFO", S_IFIFO}, {"a character device", S_IFCHR}};
    for (const Node& node : nodes) {
        const std::string path = dir.filePath(QString("node-%1").arg(node.type)).toStdString();
        // The device is a new node of the null device's numbers, never /dev/null itself.
        if (::mknod(path.c_str(), node.type | 0666, node.type == S_IFCHR ? makedev(1, 3) : 0) !=
            0) {
            ADD_FAILURE() << node.what << ": cannot make the node (root is needed for a device)";
            continue;
        }
        const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
        const HostRun run =
            run_host("--settings " + path + " --unattended --model " + beam + " --quit-after 300");
        EXPECT_EQ(run.status, 0) << node.what << "\n" << run.output;
        const std::string notice = "kinor-host: settings " + path + ": not a regular file";
        const std::size_t first = run.output.find(notice);
        EXPECT_NE(first, std::string::npos) << node.what << "\n" << run.output;
        EXPECT_EQ(run.output.find(notice, first + 1), std::string::npos) << "told once";
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0) << node.what;
        EXPECT_EQ(info.st_mode & S_IFMT, node.type) << node.what << " was replaced";
        for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
            EXPECT_EQ(e.path().filename().string().rfind("node-", 0), 0u)
                << "no settings file beside the node: " << e.path();
    }
}

// The whole line of the output that starts with `prefix`.
std::string output_line(const std::string& output, const std::string& prefix) {
    const std::size_t at = output.rfind(prefix, 0) == 0 ? 0 : output.find("\n" + prefix);
    if (at == std::string::npos) return {};
    const std::size_t start = at == 0 ? 0 : at + 1;
    return output.substr(start, output.find('\n', start) - start);
}

TEST_F(DesktopHost, ToolbarShowsIconsWithNamedTooltipsAndMenusShowTheKeysThatFire) {
    // With no model the buttons still have names; the display styles too.
    const HostRun run =
        run_host("--settings " + settings + " --unattended --print-tree --quit-after 300");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("toolbar icons: 25 of 25"), std::string::npos) << run.output;
    const std::string tips = output_line(run.output, "tooltips:");
    EXPECT_NE(tips.find("[Next Mode (Ctrl+N)]"), std::string::npos) << tips;
    EXPECT_NE(tips.find("[Previous Mode (Ctrl+P)]"), std::string::npos) << tips;
    EXPECT_NE(tips.find("[Colour lines+nodes]"), std::string::npos) << tips;
    for (char c : output_line(run.output, "toolbar:"))
        EXPECT_FALSE(c >= '0' && c <= '9') << "a raw command number on the toolbar";
    // Ctrl+P is Previous Mode; Print names no key it does not have.
    const std::string file = output_line(run.output, "items File(&F):");
    EXPECT_NE(file.find("[Print(&P)...]"), std::string::npos) << file;
    EXPECT_EQ(file.find("Ctrl+P"), std::string::npos) << file;
    EXPECT_NE(file.find("[Save Bitmap(&B) = Ctrl+B]"), std::string::npos) << file;
    EXPECT_NE(run.output.find("[Previous Mode(&P) = Ctrl+P]"), std::string::npos);
    // Help is in the menu bar's corner, in sight at any width.
    EXPECT_NE(output_line(run.output, "menu:").find("[Help(&H)]"), std::string::npos);
    EXPECT_NE(run.output.find("items Help(&H): [Help Topics(&H)]"), std::string::npos);
}

TEST_F(DesktopHost, CascadeKeepsEveryAnimationWindowUsable) {
    // Animation opens a second window, then Window > Cascade.
    const HostRun run = run_host("--settings " + settings +
                                 " --unattended --print-tree --command 32790 --command 57650"
                                 " --quit-after 300");
    ASSERT_EQ(run.status, 0) << run.output;
    int frames = 0;
    std::size_t at = 0;
    while ((at = run.output.find("CANIFRM id=0 ", at)) != std::string::npos) {
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(run.output.c_str() + at, "CANIFRM id=0 %dx%d", &width, &height), 2);
        EXPECT_GE(width, 320) << run.output;
        EXPECT_GE(height, 240) << run.output;
        ++frames;
        ++at;
    }
    EXPECT_EQ(frames, 2) << run.output;
}

// Which columns of a band of rows hold ink (pixels darker than mid grey).
std::vector<bool> inked_columns(const QImage& image, int x0, int width, int y0, int height) {
    std::vector<bool> columns(static_cast<std::size_t>(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = y0; y < y0 + height; ++y)
            if (qGray(image.pixel(x0 + x, y)) < 128) columns[static_cast<std::size_t>(x)] = true;
    return columns;
}

TEST_F(DesktopHost, ChineseHintIsDrawnInChineseGlyphs) {
    {
        std::FILE* f = std::fopen(settings.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("[ui]\nenglish=0\n", f);
        std::fclose(f);
    }
    const std::string shot = dir.filePath("shot.png").toStdString();
    const HostRun run =
        run_host("--settings " + settings + " --unattended --print-tree --screenshot " + shot +
                 " --quit-after 500");
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0, height = 0, left = 0, top = 0;
    ASSERT_TRUE(view_rect(run.output, width, height, left, top)) << run.output;
    const QImage screen =
        QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(screen.isNull());

    // The expected glyphs: the same text drawn by the page renderer, which
    // shares the glyphs; its columns of ink are the hint's, character by
    // character (a UTF-8 text read as Latin-1 would be twice as wide).
    const std::string hint = kinor::text::nothing_loaded_hint.chinese;
    platform::PrintedPage page;
    page.page.pixels_across = 800;
    page.page.pixels_down = 40;
    page.drawing.texts.push_back({{10, 10}, {10, 10}, hint, {}, platform::ui_font_pixel_size, 0});
    const platform::headless::PageImage expected = platform::headless::render_page(page);
    const QImage expected_image(expected.bgr.data(), expected.width, expected.height,
                                expected.width * 3, QImage::Format_BGR888);
    const int span = 600;
    ASSERT_LE(left + 10 + span, screen.width());
    const std::vector<bool> wanted = inked_columns(expected_image, 10, span, 5, 30);
    const std::vector<bool> shown = inked_columns(screen, left + 10, span, top + 5, 30);
    int wanted_ink = 0;
    for (bool b : wanted) wanted_ink += b;
    EXPECT_GT(wanted_ink, 200);
    EXPECT_EQ(shown, wanted);
}

TEST_F(DesktopHost, MainWindowComesBackAtTheSizeItWasLeft) {
    const HostRun first =
        run_host("--settings " + settings + " --unattended --resize 900x640 --quit-after 300");
    ASSERT_EQ(first.status, 0) << first.output;
    const HostRun second =
        run_host("--settings " + settings + " --unattended --print-tree --quit-after 300");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(output_line(second.output, "MdiMainFrame id=0 ").find("widget=900x640"),
              std::string::npos)
        << second.output;
}

// File > Save Bitmap at 2x and 4x: the picture has that many times the
// window's size and is drawn anew at it (not the view's pixels enlarged):
// lines stay one pixel wide, the texts grow with the factor, and the
// structure spans that many times the width it has at the window's size.
// The view is put back at its size and shows its picture again.
struct ScaledCase {
    int factor;
    int pixel_ratio;
};

class DesktopScaledBitmap : public DesktopHost, public ::testing::WithParamInterface<ScaledCase> {};

// Columns from the leftmost to the rightmost coloured pixel (the structure;
// the border and the watermark are grey).
std::array<int, 2> coloured_columns(const QImage& picture) {
    std::array<int, 2> span{picture.width(), -1};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) continue;
            span[0] = std::min(span[0], x);
            span[1] = std::max(span[1], x);
        }
    return span;
}

// Rows of the watermark (light ink alone at the bottom centre).
int watermark_rows(const QImage& picture, int border) {
    int rows = 0;
    for (int y = picture.height() - border - 1; y > picture.height() * 9 / 10; --y) {
        bool ink = false;
        for (int x = picture.width() * 2 / 5; x < picture.width() * 3 / 5 && !ink; ++x)
            ink = qGray(picture.pixel(x, y)) > 128;
        rows += ink ? 1 : 0;
    }
    return rows;
}

TEST_P(DesktopScaledBitmap, SavesThatManyTimesTheWindowsSizeDrawnAnew) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const ScaledCase c = GetParam();
    // These runs watch the pictures; kinor-host's leak check is the other
    // tests' (a loaded sanitizer build can end a run while Qt's own start-up
    // thread still holds memory, reported as Qt's leak).
    const std::string environment = "QT_SCALE_FACTOR=" + std::to_string(c.pixel_ratio) +
                                    " ASAN_OPTIONS=${ASAN_OPTIONS}:detect_leaks=0";
    // The positive shape at rest, saved at the window's size and at the
    // factor, each run from empty settings; after the second, the window
    // shows the first run's picture again.
    QImage pictures[2];
    const std::string shot = dir.filePath("after.png").toStdString();
    int width = 0, height = 0, left = 0, top = 0;
    for (int run_index = 0; run_index < 2; ++run_index) {
        const int factor = run_index == 0 ? 1 : c.factor;
        const std::string bitmap = dir.filePath(QString("saved%1.bmp").arg(factor)).toStdString();
        const std::string fresh = dir.filePath(QString("host%1.conf").arg(run_index)).toStdString();
        const HostRun run =
            run_host("--settings " + fresh + " --unattended --print-tree --model " + beam +
                         " --command 32797 --save-bitmap " + bitmap + " --bitmap-factor " +
                         std::to_string(factor) + (run_index == 1 ? " --screenshot " + shot : "") +
                         " --quit-after 300",
                     environment);
        ASSERT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(view_rect(run.output, width, height, left, top)) << run.output;
        // The view is back at its own size, and the status tells the file.
        EXPECT_NE(tree_line(run.output, "ANIVIEW id=59649 ")
                      .find("surface=" + std::to_string(width * c.pixel_ratio) + "x" +
                            std::to_string(height * c.pixel_ratio)),
                  std::string::npos)
            << run.output;
        EXPECT_NE(output_line(run.output, "status:").find("[Saved " + bitmap + "]"),
                  std::string::npos)
            << run.output;
        pictures[run_index] =
            QImage(QString::fromStdString(bitmap)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(pictures[run_index].isNull()) << bitmap;
    }
    const QImage& shown = pictures[0];
    const QImage& scaled = pictures[1];
    // The window's size times the factor (the width cut to a multiple of 8).
    EXPECT_EQ(scaled.width(), width * c.factor / 8 * 8);
    EXPECT_EQ(scaled.height(), height * c.factor);
    EXPECT_EQ(shown.height(), height * c.pixel_ratio);
    // Drawn at its own pixels: no blocks of 2 x 2.
    EXPECT_GT(mixed_squares(scaled), scaled.width()) << "the view's pixels enlarged";
    // The texts grow with the factor: the watermark is 8 to 16 rows at 1x.
    const int rows = watermark_rows(scaled, 2 * c.factor);
    EXPECT_GE(rows, 8 * c.factor);
    EXPECT_LE(rows, 16 * c.factor);
    // The same picture larger: the structure spans factor / ratio times the
    // columns it spans on the screen (within a few pixels of rounding).
    const std::array<int, 2> small = coloured_columns(shown);
    const std::array<int, 2> large = coloured_columns(scaled);
    ASSERT_GT(small[1], small[0]);
    const double expected = (small[1] - small[0]) * c.factor / double(c.pixel_ratio);
    EXPECT_NEAR(large[1] - large[0], expected, 4.0 * c.factor);
    // The view is put back: the window shows the picture of the window's size.
    const QImage after =
        QImage(QString::fromStdString(shot)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(after.isNull());
    std::string first;
    EXPECT_EQ(differences(after, shown, left, top, c.pixel_ratio, first), 0) << first;
}

INSTANTIATE_TEST_SUITE_P(TwoAndFourTimes, DesktopScaledBitmap,
                         ::testing::Values(ScaledCase{2, 1}, ScaledCase{4, 1}, ScaledCase{4, 2}));

TEST_F(DesktopHost, StatusBarTellsTheModeAndTheLastThingDone) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const std::string bitmap = dir.filePath("still.bmp").toStdString();
    // Positive Shape, then Save Bitmap.
    const HostRun run =
        run_host("--settings " + settings + " --unattended --print-tree --model " + beam +
                 " --command 32797 --save-bitmap " + bitmap + " --quit-after 300");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(output_line(run.output, "status:"),
              "status: [Mode 1 of 8: 6.7151 Hz, damping 1.248 %] [Saved " + bitmap + "]")
        << run.output;
}

TEST_F(DesktopHost, OpenedModelsComeBackUnderRecentFilesAndGoneOnesAreDropped) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const std::string plate = std::string(KINOR_SOURCE_DIR) + "/examples/plate/plate.mdp";
    const std::string gone = dir.filePath("gone.mdp").toStdString();
    // A file that does not open is not kept.
    const std::string garbled = dir.filePath("garbled.mdp").toStdString();
    {
        std::FILE* f = std::fopen(garbled.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    ASSERT_EQ(
        run_host("--settings " + settings + " --unattended --model " + plate + " --quit-after 300")
            .status,
        0);
    ASSERT_EQ(run_host("--settings " + settings + " --unattended --model " + garbled +
                       " --quit-after 300")
                  .status,
              0);
    const HostRun opened =
        run_host("--settings " + settings + " --unattended --print-tree --model " + beam +
                 " --quit-after 300");
    ASSERT_EQ(opened.status, 0) << opened.output;
    EXPECT_EQ(output_line(opened.output, "items Recent Files(&T):"),
              "items Recent Files(&T): [&1 " + beam + "] [&2 " + plate + "]")
        << opened.output;

    // A file gone since: dropped at the start with a message naming it.
    {
        QSettings kept(QString::fromStdString(settings), QSettings::IniFormat);
        kept.setValue("recent/files",
                      QStringList{QString::fromStdString(gone), QString::fromStdString(plate)});
    }
    const HostRun again =
        run_host("--settings " + settings + " --unattended --print-tree --open-recent 1" +
                 " --quit-after 300");
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find(gone + " no longer exists"), std::string::npos) << again.output;
    EXPECT_EQ(output_line(again.output, "items Recent Files(&T):"),
              "items Recent Files(&T): [&1 " + plate + "]")
        << again.output;
    // Entry 1 opened the plate, as Open Animation File would have.
    const std::string plate_base = plate.substr(0, plate.size() - 4);
    EXPECT_NE(tree_line(again.output, "CANIFRM").find("\"Animation:" + plate_base + "\""),
              std::string::npos)
        << again.output;
    QSettings back(QString::fromStdString(settings), QSettings::IniFormat);
    EXPECT_EQ(back.value("recent/files").toStringList(),
              QStringList{QString::fromStdString(plate)});
}

TEST_F(DesktopHost, DisplayStyleAndColouringComeBackInTheNextRun) {
    const std::string plate = std::string(KINOR_SOURCE_DIR) + "/examples/plate/plate.mdp";
    const auto kept_in = [](const std::string& file, const char* key) {
        return QSettings(QString::fromStdString(file), QSettings::IniFormat)
            .value(key)
            .toString()
            .toStdString();
    };
    const auto kept = [&](const char* key) { return kept_in(settings, key); };
    // What opening the plate gives without a kept state.
    const std::string fresh = dir.filePath("fresh.conf").toStdString();
    ASSERT_EQ(
        run_host("--settings " + fresh + " --unattended --model " + plate + " --quit-after 300")
            .status,
        0);
    const std::string opened_style = kept_in(fresh, "display/style");
    ASSERT_FALSE(opened_style.empty());
    ASSERT_NE(opened_style, "4");
    // Run 1: Colour Planes and One-way Colours.
    ASSERT_EQ(run_host("--settings " + settings + " --unattended --model " + plate +
                       " --command 32824 --command 32832 --quit-after 300")
                  .status,
              0);
    EXPECT_EQ(kept("display/style"), "4");
    EXPECT_EQ(kept("display/color_direction"), "1");
    // A run that opens no model leaves the kept state alone.
    ASSERT_EQ(run_host("--settings " + settings + " --unattended --quit-after 300").status, 0);
    EXPECT_EQ(kept("display/style"), "4");
    // Run 2 opens the model with the style of run 1; its Two-way Colours
    // is what it leaves behind.
    const HostRun second = run_host("--settings " + settings + " --unattended --model " + plate +
                                    " --command 32831 --quit-after 300");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(kept("display/style"), "4") << second.output;
    EXPECT_EQ(kept("display/color_direction"), "0");

    // Unusable entries are named and the view keeps what opening gave it.
    {
        QSettings garbled(QString::fromStdString(settings), QSettings::IniFormat);
        garbled.setValue("display/style", "12");
        garbled.setValue("display/color_direction", "up");
    }
    const HostRun third =
        run_host("--settings " + settings + " --unattended --model " + plate + " --quit-after 300");
    ASSERT_EQ(third.status, 0) << third.output;
    EXPECT_NE(third.output.find("display/style: 12 is outside 0..9"), std::string::npos)
        << third.output;
    EXPECT_NE(third.output.find("display/color_direction: 'up' is not a number"), std::string::npos)
        << third.output;
    EXPECT_EQ(kept("display/style"), opened_style);
    EXPECT_EQ(kept("display/color_direction"), kept_in(fresh, "display/color_direction"));
}

TEST_F(DesktopHost, HelpTopicsOpensTheAnimationPageInTheHostsLanguage) {
    for (const bool english : {true, false}) {
        {
            std::FILE* f = std::fopen(settings.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fprintf(f, "[ui]\nenglish=%d\n", english ? 1 : 0);
            std::fclose(f);
        }
        const HostRun run =
            run_host("--settings " + settings + " --unattended --command 57667 --quit-after 300");
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string page = std::string(KINOR_BINARY_DIR) + "/bin/help/" +
                                 (english ? "en" : "zh") + "/animation.html";
        EXPECT_EQ(output_line(run.output, "help:"), "help: file://" + page + "#animation")
            << run.output;
        EXPECT_TRUE(std::filesystem::exists(page)) << page;
    }
}

// With no browser to start (none on PATH, no BROWSER), Help Topics shows the
// page in a window of the host's own, and the status bar names the page.
TEST_F(DesktopHost, HelpWithoutABrowserOpensInTheHostsOwnWindow) {
    const HostRun run =
        run_host("--settings " + settings + " --command 57667 --print-tree --quit-after 300",
                 "/usr/bin/env -u BROWSER PATH=" + dir.path().toStdString());
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string page = std::string(KINOR_BINARY_DIR) + "/bin/help/en/animation.html";
    EXPECT_EQ(output_line(run.output, "help window:"), "help window: kinor: mode-shape animation")
        << run.output;
    EXPECT_NE(output_line(run.output, "status:").find("[Help: " + page + "]"), std::string::npos)
        << run.output;
}

// A panel text too long for its place is cut with "…" and shown whole in
// its tooltip (a long model name vanished from "Name:"); a text that fits
// has no tooltip.
TEST_F(DesktopHost, LongPanelTextsAreCutWithTheirWholeTextInATooltip) {
    const std::string name = "modal_test_of_the_long_bridge_deck_north_span";
    const std::filesystem::path beam = std::filesystem::path(KINOR_SOURCE_DIR) / "examples/beam";
    for (const char* file : {"beam.mdp", "beam.xyz", "beam1.lin", "beam1.xyz"}) {
        std::string copy = file;
        copy.replace(0, 4, name);
        std::filesystem::copy_file(beam / file,
                                   dir.filePath(QString::fromStdString(copy)).toStdString());
    }
    struct Case {
        std::string model;
        std::string tooltip;  // empty: none
    };
    for (const Case& c :
         {Case{dir.filePath(QString::fromStdString(name + ".mdp")).toStdString(), "Name: " + name},
          Case{(beam / "beam.mdp").string(), ""}}) {
        SCOPED_TRACE(c.model);
        const HostRun run =
            run_host("--settings " + settings + " --unattended --print-tree --model " + c.model +
                     " --quit-after 300");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string label = tree_line(run.output, "StaticControl id=1037 ");
        ASSERT_FALSE(label.empty()) << run.output;
        if (c.tooltip.empty())
            EXPECT_EQ(label.find("tooltip="), std::string::npos) << label;
        else
            EXPECT_NE(label.find("tooltip=\"" + c.tooltip + "\""), std::string::npos) << label;
    }
}

TEST_F(DesktopHost, AboutNamesTheVersion) {
    const HostRun run =
        run_host("--settings " + settings + " --unattended --command 57664 --quit-after 300");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(
        run.output.find("message: About kinor: kinor mode-shape animation\nVersion " KINOR_VERSION),
        std::string::npos)
        << run.output;
}

TEST(DesktopHostArguments, VersionNamesTheProgramAndItsVersion) {
    const HostRun run = run_host("--version");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.rfind("kinor-host " KINOR_VERSION "\n", 0), 0u) << run.output;
}

TEST(DesktopHostArguments, UnusableArgumentsStopWithStatusTwo) {
    for (const char* args :
         {"--quit-after soon", "--quit-after", "--bogus", "--resize 0x10", "--resize 640",
          "--command", "--command zero", "--move-to 10", "--move-to 1,x", "--open-recent 0"}) {
        const HostRun run = run_host(args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("usage: kinor-host"), std::string::npos);
    }
}

}  // namespace
