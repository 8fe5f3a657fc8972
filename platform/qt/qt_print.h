// The desktop printer: the print dialog and the preview are Qt's, and every
// page of a job is kept as its recorded drawing until the job ends, then
// replayed with a painter onto the printer (or the preview's pages). The
// printer is the desktop's default one; with none installed it prints to a
// PDF file, chosen in the print dialog.
#pragma once

#include <memory>
#include <vector>

#include "platform/print.h"

class QPrinter;
class QPainter;

namespace platform::qt {

class QtPrintService final : public PrintService {
  public:
    QtPrintService();
    ~QtPrintService() override;

    std::optional<PageSetup> current_printer() override;
    std::optional<PageSetup> print_dialog(const PrintDialogRequest& request) override;
    void start_document(const PrintInfo& info) override;
    void page_done(PrintedPage page) override;
    // Prints the pages kept (those in the range the dialog chose), or shows
    // them in the preview; a job stopped early prints nothing.
    void end_document(const PrintInfo& info, bool completed) override;

    // The printer every job uses; a program (or a test) may direct it, for
    // one to a PDF file.
    QPrinter& printer() { return *printer_; }

  private:
    // Draws the pages onto `target`, one sheet each; false when the printer
    // could not be started.
    bool print_pages(QPrinter& target, bool whole_job) const;

    std::unique_ptr<QPrinter> printer_;
    std::vector<PrintedPage> pages_;
};

// Replays one recorded page onto the painter, scaling its pixels onto
// `target_width` x `target_height` device pixels.
void paint_page(QPainter& painter, const PrintedPage& page, int target_width, int target_height);

// Installs a new Qt print service and returns it.
QtPrintService& install_qt_print_service();

}  // namespace platform::qt
