// The platform's print loop with the headless page recorder: the dialog's
// answer decides whether anything is printed, the hooks run in order, the
// printer context carries the page chosen, and recorded pages render to
// the pixels they describe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/page_recorder.h"
#include "platform/print.h"
#include "platform/view.h"

namespace {

using platform::headless::PageRecorder;

// A view that logs its hooks and draws a filled square in 0.1 mm.
class LoggingView : public platform::View {
  public:
    std::vector<std::string> log;
    platform::DeviceCaps caps_seen;
    bool OnPreparePrinting(platform::PrintInfo& info) override {
        log.push_back("prepare");
        return platform::do_prepare_printing(*this, info);
    }
    void OnBeginPrinting(platform::DrawContext&, platform::PrintInfo&) override {
        log.push_back("begin");
    }
    void OnEndPrinting(platform::DrawContext&, platform::PrintInfo&) override {
        log.push_back("end");
    }
    void OnDraw(platform::DrawContext& context) override {
        log.push_back(context.printing ? "page" : "screen");
        caps_seen = context.graphics.device_caps();
        context.graphics.set_map_mode(platform::MapMode::lometric);
        context.graphics.text_out(50, -50, "Name: x");
    }
};

class PrintLoop : public ::testing::Test {
  protected:
    void SetUp() override { recorder = &platform::headless::install_page_recorder(); }
    void TearDown() override { platform::install_print_service(nullptr); }
    PageRecorder* recorder = nullptr;
    LoggingView view;
};

TEST_F(PrintLoop, CancelledDialogPrintsNothingAndEndsNothing) {
    recorder->queue_dialog_answer(std::nullopt);
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 0);
    EXPECT_EQ(view.log, (std::vector<std::string>{"prepare"}));
    EXPECT_EQ(recorder->dialogs().size(), 1u);
    EXPECT_TRUE(recorder->pages().empty());
    EXPECT_EQ(recorder->documents_started(), 0);
    // With no answer queued the dialog is cancelled as well.
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 0);
    EXPECT_TRUE(recorder->pages().empty());
}

TEST_F(PrintLoop, ChosenPageReachesThePrinterContext) {
    platform::PageSetup a3 = PageRecorder::default_printer();
    a3.printable_width_mm = 400;
    a3.pixels_across = 1600;
    recorder->queue_dialog_answer(a3);
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 1);
    EXPECT_EQ(view.log, (std::vector<std::string>{"prepare", "begin", "page", "end"}));
    EXPECT_EQ(view.caps_seen.horz_size_mm, 400);
    EXPECT_EQ(view.caps_seen.horz_res, 1600);
    ASSERT_EQ(recorder->pages().size(), 1u);
    const platform::PrintedPage& page = recorder->pages()[0];
    EXPECT_EQ(page.number, 1);
    EXPECT_FALSE(page.preview);
    EXPECT_EQ(page.page, a3);
    ASSERT_EQ(page.drawing.texts.size(), 1u);
    EXPECT_EQ(page.drawing.texts[0].position, (platform::Point{20, 20}));
    EXPECT_EQ(recorder->documents_completed(), 1);
}

TEST_F(PrintLoop, PreviewAndDirectPrintSkipTheDialog) {
    for (const auto kind : {platform::PrintKind::preview, platform::PrintKind::print_direct}) {
        recorder->clear_pages();
        EXPECT_EQ(platform::run_print_job(view, kind), 1);
        ASSERT_EQ(recorder->pages().size(), 1u);
        EXPECT_EQ(recorder->pages()[0].preview, kind == platform::PrintKind::preview);
        EXPECT_EQ(recorder->pages()[0].page, PageRecorder::default_printer());
    }
    EXPECT_TRUE(recorder->dialogs().empty());
}

TEST_F(PrintLoop, NoPrinterNoJob) {
    recorder->set_printer(std::nullopt);
    recorder->queue_dialog_ok();
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::preview), 0);
    platform::install_print_service(nullptr);
    EXPECT_EQ(platform::run_print_job(view, platform::PrintKind::print), 0);
    EXPECT_EQ(view.log, (std::vector<std::string>{"prepare", "prepare"}));
}

// 2 x 2 pixels, 8 bits per pixel, indices 0 1 / 2 3 (top row first).
struct TinyDib {
    std::vector<std::uint8_t> table{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::uint8_t> bits{2, 3, 0, 0, 0, 1, 0, 0};  // bottom row first, 4-byte rows
    platform::DibImage image() const { return {2, 2, 8, table, bits}; }
};

TEST(StretchDib, IndexedRowsBecomeTopDownColours) {
    platform::Drawing drawing;
    platform::GraphicsContext gc(drawing);
    TinyDib dib;
    ASSERT_TRUE(gc.stretch_dib(10, 20, 4, 6, dib.image()));
    ASSERT_EQ(drawing.bitmaps.size(), 1u);
    const auto& b = drawing.bitmaps[0];
    EXPECT_EQ(b.rect, (platform::Rect{10, 20, 14, 26}));
    const std::vector<std::uint8_t> expected{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(*b.rgb_rows, expected);
}

TEST(StretchDib, RefusesWhatItCannotRead) {
    platform::Drawing drawing;
    platform::GraphicsContext gc(drawing);
    TinyDib dib;
    platform::DibImage short_rows = dib.image();
    short_rows.bits = std::span<const std::uint8_t>(dib.bits).first(6);
    platform::DibImage bad_index = dib.image();
    bad_index.color_table =
        std::span<const std::uint8_t>(dib.table).first(12);  // 3 entries, index 3 used
    platform::DibImage odd_depth = dib.image();
    odd_depth.bits_per_pixel = 16;
    for (const auto& image : {short_rows, bad_index, odd_depth})
        EXPECT_FALSE(gc.stretch_dib(0, 0, 4, 4, image));
    EXPECT_FALSE(gc.stretch_dib(0, 0, 0, 4, dib.image()));
    EXPECT_TRUE(drawing.empty());
}

TEST(RenderPage, BitmapMirroredByTheMappingAndTextInk) {
    platform::PrintedPage page;
    page.page = PageRecorder::default_printer();
    platform::GraphicsContext gc(page.drawing);
    gc.set_device_caps({200, 287, 800, 1148});
    gc.set_map_mode(platform::MapMode::lometric);
    TinyDib dib;
    // A positive height points up in 0.1 mm: the picture comes out upside down.
    ASSERT_TRUE(gc.stretch_dib(0, -100, 100, 100, dib.image()));
    gc.text_out(0, -500, "MMMM");
    const auto image = platform::headless::render_page(page);
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 1148);
    // 40 x 40 pixels from (0, 0); the top-left quarter shows the bottom-left pixel (blue).
    EXPECT_EQ(image.pixel(5, 5)[0], 255);
    EXPECT_EQ(image.pixel(5, 5)[2], 0);
    EXPECT_EQ(image.pixel(5, 35)[2], 255);  // the top-left pixel (red) at the bottom left
    EXPECT_EQ(image.pixel(5, 35)[0], 0);
    EXPECT_EQ(image.pixel(100, 100)[1], 255);  // paper
    int ink = 0;
    for (int y = 195; y < 230; ++y)
        for (int x = 0; x < 120; ++x) ink += image.pixel(x, y)[0] == 0 ? 1 : 0;
    EXPECT_GT(ink, 20);
}

}  // namespace
