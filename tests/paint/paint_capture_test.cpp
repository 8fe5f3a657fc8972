// Save Bitmap and Copy Graph: the request left for the next paint, the saved
// file as an independent reader (ffprobe) sees it, the packed DIB on the
// clipboard, and the failures.
#include <cstdio>
#include <cstring>

#include "interface/command_ids.h"
#include "platform/clipboard.h"
#include "render/bitmap_header.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/view_arrangement.h"

namespace {

namespace cmd = kinor::cmd;

using namespace paint_test;

std::string run_output(const std::string& command) { return kinor_test::command_output(command); }

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PaintCapture : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        dir = fs::path(KINOR_BINARY_DIR) / "test-output" / "paint" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The beam in the structure view, 163 pixels wide: captures cut it to 160.
    void open_beam_163() {
        ASSERT_NE(open("beam", "beam"), nullptr);
        ASSERT_TRUE(resize_view(163, kHeight));
        main.execute_command(cmd::display_whole);
        backend->pump();
    }
    fs::path dir;
};

TEST_F(PaintCapture, SaveBitmapWritesTheNextPictureUnderTheChosenNameEndingInP) {
    open_beam_163();
    backend->queue_file_dialog_answer((dir / "beam.bmx").string());
    main.execute_command(cmd::save_bitmap);
    ASSERT_EQ(backend->file_dialogs().size(), 2u);  // the open and this save
    const auto& request = backend->file_dialogs().back().request;
    EXPECT_EQ(request.kind, platform::FileDialogKind::save);
    EXPECT_EQ(request.default_extension, "bmp");
    EXPECT_EQ(request.filter, "BMP Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png||");
    EXPECT_TRUE(view->capture_pending());
    EXPECT_FALSE(fs::exists(dir / "beam.bmp"));  // only the paint saves
    backend->pump();
    EXPECT_FALSE(view->capture_pending());
    ASSERT_TRUE(fs::exists(dir / "beam.bmp"));
    EXPECT_EQ(fs::file_size(dir / "beam.bmp"), 54u + 160u * kHeight * 3u);
    const std::string probe = run_output(
        "ffprobe -v error -show_entries stream=codec_name,width,height "
        "-of default=noprint_wrappers=1 '" +
        (dir / "beam.bmp").string() + "'");
    EXPECT_NE(probe.find("codec_name=bmp"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=160"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=" + std::to_string(kHeight)), std::string::npos) << probe;
    // The saved picture is the one presented: the background at the top-left inside.
    const auto bytes = read_bytes(dir / "beam.bmp");
    read_picture();
    const std::size_t row = kHeight - 4, column = 3;
    const std::size_t at_file = 54 + (row * 160 + column) * 3;
    const Pixel shown = at(static_cast<int>(column), static_cast<int>(row));
    EXPECT_EQ((Pixel{bytes[at_file + 2], bytes[at_file + 1], bytes[at_file]}).blue, shown.blue);
    EXPECT_EQ(bytes[at_file + 1], shown.green);
    EXPECT_EQ(bytes[at_file + 2], shown.red);
}

TEST_F(PaintCapture, CopyGraphPutsAPackedDibOnTheClipboard) {
    open_beam_163();
    main.execute_command(cmd::copy_graph);
    EXPECT_TRUE(view->capture_pending());
    backend->pump();
    EXPECT_FALSE(view->capture_pending());
    const auto dib = platform::clipboard().get(platform::ClipboardFormat::dib);
    ASSERT_TRUE(dib.has_value());
    ASSERT_EQ(dib->size(), 40u + 160u * kHeight * 3u);
    kinor::BitmapInfoHeader header;
    ASSERT_TRUE(kinor::read_bitmap_info_header(*dib, header));
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, 160);
    EXPECT_EQ(header.height, kHeight);
    EXPECT_EQ(header.bits_per_pixel, 24);
    EXPECT_EQ(header.x_pixels_per_metre, 2952);
    // The same pixels as a saved file of the same picture.
    backend->queue_file_dialog_answer((dir / "same.bmp").string());
    main.execute_command(cmd::save_bitmap);
    backend->pump();
    const auto file = read_bytes(dir / "same.bmp");
    ASSERT_EQ(file.size(), 14 + dib->size());
    EXPECT_TRUE(std::equal(dib->begin(), dib->end(), file.begin() + 14));
}

TEST_F(PaintCapture, NothingWhileTheAnimationRuns) {
    open_beam_163();
    main.execute_command(cmd::single_view);
    backend->pump();
    ASSERT_EQ(view->animation().view_mode, kinor::view_animation);
    const std::size_t dialogs = backend->file_dialogs().size();
    main.execute_command(cmd::save_bitmap);
    main.execute_command(cmd::copy_graph);
    EXPECT_EQ(backend->file_dialogs().size(), dialogs);
    EXPECT_FALSE(view->capture_pending());
}

TEST_F(PaintCapture, UnwritablePathIsReportedAndTheRequestEnds) {
    open_beam_163();
    backend->queue_file_dialog_answer((dir / "missing" / "folder" / "x.bmp").string());
    main.execute_command(cmd::save_bitmap);
    backend->pump();
    EXPECT_FALSE(view->capture_pending());
    ASSERT_FALSE(backend->message_boxes().empty());
    EXPECT_EQ(backend->message_boxes().back().text,
              "Save Bitmap Failure!\nFile " + (dir / "missing" / "folder" / "x.bmp").string() +
                  " cannot be written: No such file or directory.");
}

TEST_F(PaintCapture, CancelledDialogLeavesNoRequest) {
    open_beam_163();
    backend->queue_file_dialog_answer(std::nullopt);
    main.execute_command(cmd::save_bitmap);
    EXPECT_FALSE(view->capture_pending());
}

// Save Bitmap at 2x and 4x: Save Bitmap's own dialog, then one picture of
// that many times the window's size (the width cut to a multiple of 8), and
// the view back at its size: the next Save Bitmap is the window's size again.
TEST_F(PaintCapture, SaveBitmapAtTwoAndFourTimesSavesThatManyTimesTheSizeAndPutsTheViewBack) {
    open_beam_163();
    for (const auto& [command, factor] :
         {std::pair{cmd::save_bitmap_2x, 2}, std::pair{cmd::save_bitmap_4x, 4}}) {
        SCOPED_TRACE(factor);
        const fs::path scaled = dir / ("scaled" + std::to_string(factor) + ".bmp");
        backend->queue_file_dialog_answer(scaled.string());
        main.execute_command(command);
        EXPECT_EQ(backend->file_dialogs().back().request.filter,
                  "BMP Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png||");
        ASSERT_TRUE(fs::exists(scaled));
        const auto width = static_cast<unsigned>(163 * factor / 8 * 8);
        const auto height = static_cast<unsigned>(kHeight * factor);
        EXPECT_EQ(fs::file_size(scaled), 54u + width * height * 3u);
        ASSERT_NE(view->gl_surface(), nullptr);
        EXPECT_EQ(view->gl_surface()->width(), 163);
        EXPECT_EQ(view->gl_surface()->height(), kHeight);
        backend->pump();
        const fs::path after = dir / ("after" + std::to_string(factor) + ".bmp");
        backend->queue_file_dialog_answer(after.string());
        main.execute_command(cmd::save_bitmap);
        backend->pump();
        ASSERT_TRUE(fs::exists(after));
        EXPECT_EQ(fs::file_size(after), 54u + 160u * kHeight * 3u);
    }
}

// Nothing is drawn larger when nothing is to be saved: a cancelled dialog,
// or the animation running (Save Bitmap shows no dialog then).
TEST_F(PaintCapture, SaveBitmapAtTwoTimesCancelledOrWhileAnimatingLeavesTheViewAsItWas) {
    open_beam_163();
    backend->queue_file_dialog_answer(std::nullopt);
    main.execute_command(cmd::save_bitmap_2x);
    EXPECT_FALSE(view->needs_paint());
    EXPECT_EQ(view->gl_surface()->width(), 163);
    main.execute_command(cmd::single_view);
    backend->pump();
    const std::size_t dialogs = backend->file_dialogs().size();
    main.execute_command(cmd::save_bitmap_4x);
    EXPECT_EQ(backend->file_dialogs().size(), dialogs);
    EXPECT_EQ(view->gl_surface()->width(), 163);
    EXPECT_EQ(view->gl_surface()->height(), kHeight);
}

}  // namespace
