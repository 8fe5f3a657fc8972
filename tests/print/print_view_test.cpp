// Printing a real animation window on the headless page recorder: the
// picture painted before the dialog becomes the page's image, the title
// lines under it, the temporary print bitmap in a private folder removed at
// the end, a cancelled dialog leaving nothing behind, the preview giving
// the same page, and kinor-render's print and preview actions.
#include <sys/stat.h>

#include <cstdlib>

#include "platform/headless/page_recorder.h"
#include "render/capture.h"
#include "render/print_page.h"
#include "tests/host/render_runner.h"
#include "tests/paint/paint_fixture.h"
#include "views/aniview/print_drawing.h"

namespace {

using namespace paint_test;

class PrintView : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        recorder = &platform::headless::install_page_recorder();
    }
    void TearDown() override {
        platform::install_print_service(nullptr);
        PaintTest::TearDown();
    }
    // The beam in the structure view, 163 pixels wide: the capture keeps 160.
    void open_beam() {
        ASSERT_NE(open("beam", "beam"), nullptr);
        ASSERT_TRUE(resize_view(163, kHeight));
        main.execute_command(32775);
        backend->pump();
    }
    std::vector<std::string> texts_of(const platform::PrintedPage& page) const {
        std::vector<std::string> out;
        for (const auto& t : page.drawing.texts) out.push_back(t.text);
        return out;
    }
    platform::headless::PageRecorder* recorder = nullptr;
};

TEST_F(PrintView, PageShowsThePicturePaintedBeforeTheDialogWithItsTitleLines) {
    open_beam();
    recorder->queue_dialog_ok();
    const std::size_t boxes_before = backend->message_boxes().size();
    main.execute_command(57607);
    EXPECT_EQ(backend->message_boxes().size(), boxes_before);
    ASSERT_EQ(recorder->pages().size(), 1u);
    const platform::PrintedPage& page = recorder->pages()[0];
    ASSERT_EQ(page.drawing.bitmaps.size(), 1u);
    const platform::DrawnBitmap& picture = page.drawing.bitmaps[0];
    EXPECT_EQ(picture.source_width, 160);
    EXPECT_EQ(picture.source_height, kHeight);
    // 160 x 120 pixels on 200 mm: 1600 x 1200 units at (200, -150).
    EXPECT_EQ(picture.logical_position, (platform::Point{200, -150}));
    EXPECT_EQ(picture.logical_size, (platform::Size{1600, -1200}));

    // The page's pixels are the presented picture's.
    read_picture();
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{80, 60}, std::pair{150, 110}}) {
        const std::uint8_t* p =
            picture.rgb_rows->data() + (static_cast<std::size_t>(kHeight - 1 - y) * 160 + x) * 3;
        const Pixel shown = at(x, y);
        EXPECT_EQ(p[2], shown.red) << x << "," << y;
        EXPECT_EQ(p[1], shown.green) << x << "," << y;
        EXPECT_EQ(p[0], shown.blue) << x << "," << y;
    }

    const auto texts = texts_of(page);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Name: beam");
    EXPECT_EQ(texts[1], "Display Structure");
    EXPECT_EQ(texts[2].rfind("Date：", 0), 0u);
    EXPECT_EQ(texts[3], "ZEMA Modal Animation");
    EXPECT_EQ(page.drawing.texts[0].logical_position, (platform::Point{50, -1400}));
    EXPECT_EQ(page.drawing.texts[0].font, kinor::print_title_font());

    // The job is over: no print image, no print capture, no temporary file.
    EXPECT_EQ(kinor::module_state().capture.print_image_width, 0);
    EXPECT_FALSE(view->print_capture_pending());
    EXPECT_TRUE(view->print_bitmap_path().empty());
}

// Looks at the temporary print bitmap while the dialog is open.
class WatchingRecorder : public platform::PrintService {
  public:
    kinor::ANIVIEW* view = nullptr;
    std::string path_seen;
    unsigned folder_mode = 0;
    bool file_existed = false;
    int width_seen = -1;
    std::optional<platform::PageSetup> current_printer() override {
        return platform::headless::PageRecorder::default_printer();
    }
    std::optional<platform::PageSetup> print_dialog(const platform::PrintDialogRequest&) override {
        path_seen = view->print_bitmap_path();
        file_existed = std::filesystem::exists(path_seen);
        struct stat st {};
        if (stat(std::filesystem::path(path_seen).parent_path().c_str(), &st) == 0)
            folder_mode = st.st_mode & 0777;
        width_seen = kinor::module_state().capture.print_image_width;
        return std::nullopt;  // cancel
    }
    void page_done(platform::PrintedPage) override { ++pages; }
    int pages = 0;
};

TEST_F(PrintView, CancelLeavesNothingBehindAndLaterPaintsStopCapturing) {
    open_beam();
    auto* watcher = static_cast<WatchingRecorder*>(
        platform::install_print_service(std::make_unique<WatchingRecorder>()));
    watcher->view = view;
    const std::size_t boxes_before = backend->message_boxes().size();
    main.execute_command(57607);
    // While the dialog was open: the picture in tempani.bmp in a private folder.
    EXPECT_EQ(fs::path(watcher->path_seen).filename(), "tempani.bmp");
    EXPECT_NE(fs::path(watcher->path_seen).parent_path(), fs::current_path());
    EXPECT_TRUE(watcher->file_existed);
    EXPECT_EQ(watcher->folder_mode, 0700u);
    EXPECT_EQ(watcher->width_seen, 160);
    // Cancelled: nothing printed, nothing shown, the file and its folder gone.
    EXPECT_EQ(watcher->pages, 0);
    EXPECT_EQ(backend->message_boxes().size(), boxes_before);
    EXPECT_FALSE(fs::exists(watcher->path_seen));
    EXPECT_FALSE(fs::exists(fs::path(watcher->path_seen).parent_path()));
    EXPECT_FALSE(view->print_capture_pending());
    EXPECT_EQ(kinor::module_state().capture.print_image_width, 0);
    paint();
    EXPECT_EQ(kinor::module_state().capture.print_image_width, 0);  // no capture in a later paint
}

TEST_F(PrintView, PreviewGivesTheSamePage) {
    open_beam();
    main.execute_command(57609);
    recorder->queue_dialog_ok();
    main.execute_command(57607);
    ASSERT_EQ(recorder->pages().size(), 2u);
    const auto& preview = recorder->pages()[0];
    const auto& printed = recorder->pages()[1];
    EXPECT_TRUE(preview.preview);
    EXPECT_FALSE(printed.preview);
    EXPECT_EQ(recorder->dialogs().size(), 1u);  // only the print asked
    auto a = texts_of(preview), b = texts_of(printed);
    ASSERT_EQ(a.size(), b.size());
    a.erase(a.begin() + 2);  // the time may have moved on
    b.erase(b.begin() + 2);
    EXPECT_EQ(a, b);
    ASSERT_EQ(preview.drawing.bitmaps.size(), 1u);
    ASSERT_EQ(printed.drawing.bitmaps.size(), 1u);
    EXPECT_EQ(preview.drawing.bitmaps[0].rect, printed.drawing.bitmaps[0].rect);
    EXPECT_EQ(*preview.drawing.bitmaps[0].rgb_rows, *printed.drawing.bitmaps[0].rgb_rows);
}

TEST_F(PrintView, MultiModeLayoutListsFourModes) {
    open_beam();
    main.execute_command(32830);  // animation
    main.execute_command(32802);  // multi-mode
    backend->advance(100);
    recorder->queue_dialog_ok();
    main.execute_command(57607);
    ASSERT_EQ(recorder->pages().size(), 1u);
    const auto texts = texts_of(recorder->pages()[0]);
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[1], "Order   f      Damp");
    EXPECT_EQ(texts[2].substr(0, 2), " 1");
    EXPECT_EQ(texts[5].substr(0, 2), " 4");
}

class PrintRender : public render_test::RenderRunner {
  protected:
    int render(const std::string& args) { return run(args).status; }
};

TEST_F(PrintRender, PrintAndPreviewWritePagesCancelWritesNone) {
    const std::string model = "'" + (view_test::examples / "beam" / "beam.mdp").string() + "'";
    ASSERT_EQ(render("--size 160x120 " + model + " 'print " + (dir / "printed").string() +
                     "' 'preview " + (dir / "preview").string() + "'"),
              0);
    for (const char* sub : {"printed", "preview"}) {
        const fs::path page = dir / sub / "page1.bmp";
        ASSERT_TRUE(fs::exists(page)) << sub;
        EXPECT_EQ(fs::file_size(page), 54u + 800u * 3u * 1148u) << sub;
        EXPECT_FALSE(fs::exists(dir / sub / "page2.bmp")) << sub;
    }
    // The print dialog cancelled: the command runs and prints nothing.
    EXPECT_EQ(render(model + " 'command 57607'"), 0);
}

}  // namespace
