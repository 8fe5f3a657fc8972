// The headless printer: every printed (or previewed) page is kept as its
// recorded drawing, and can be rendered to an image (kinor-render writes
// that as a BMP file). The print dialog is answered from a queue, like the
// file dialogs: with no answer queued it is cancelled.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/print.h"

namespace platform::headless {

struct RecordedPrintDialog {
    PrintDialogRequest request;  // owner cleared: it may be gone by the time this is read
    std::optional<PageSetup> answer;
};

class PageRecorder final : public PrintService {
  public:
    // The printer every job starts on: 200 x 287 mm printable, 4 px per mm.
    static PageSetup default_printer();

    std::optional<PageSetup> current_printer() override { return printer_; }
    std::optional<PageSetup> print_dialog(const PrintDialogRequest& request) override;
    void start_document(const PrintInfo& info) override;
    void page_done(PrintedPage page) override;
    void end_document(const PrintInfo& info, bool completed) override;

    // nullopt: no printer is installed.
    void set_printer(std::optional<PageSetup> printer) { printer_ = std::move(printer); }
    // The next print dialog is answered with this page set-up (nullopt cancels).
    void queue_dialog_answer(std::optional<PageSetup> answer);
    // OK on the current printer.
    void queue_dialog_ok() { queue_dialog_answer(printer_); }
    void clear_dialog_answers() { answers_.clear(); }

    const std::vector<RecordedPrintDialog>& dialogs() const { return dialogs_; }
    const std::vector<PrintedPage>& pages() const { return pages_; }
    int documents_started() const { return started_; }
    int documents_completed() const { return completed_; }
    void clear_pages() { pages_.clear(); }

  private:
    std::optional<PageSetup> printer_ = default_printer();
    std::deque<std::optional<PageSetup>> answers_;
    std::vector<RecordedPrintDialog> dialogs_;
    std::vector<PrintedPage> pages_;
    int started_ = 0;
    int completed_ = 0;
};

// Installs a new page recorder as the print service and returns it.
PageRecorder& install_page_recorder();

// A page as pixels: white paper, rectangles, lines, stretched bitmaps and
// texts (in the user-interface font at each text's device height; Chinese
// and other characters it lacks from the CJK face, as TextGlyphs draws them).
struct PageImage {
    // The resolution a page's picture file states: 96 dots per inch.
    static constexpr std::int32_t pixels_per_metre = 3780;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;  // top row first, 3 bytes a pixel
    std::uint8_t* pixel(int x, int y) {
        return bgr.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
    const std::uint8_t* pixel(int x, int y) const {
        return bgr.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};
PageImage render_page(const PrintedPage& page);

}  // namespace platform::headless
