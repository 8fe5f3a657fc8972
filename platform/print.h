// Printing: the print dialog, the printer's page, and the print loop that
// has a view draw each page into a printer context. The pages go to a print
// service: a desktop printer, or the headless page recorder
// (platform/headless/page_recorder.h). Without a service there is no
// printer and every print job ends before its dialog.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/drawing.h"

namespace platform {

class View;
class Window;

// What a printer offers: the printable area in millimetres and in pixels.
struct PageSetup {
    std::string printer_name;
    int printable_width_mm = 200;
    int printable_height_mm = 287;
    int pixels_across = 800;  // 4 pixels per millimetre
    int pixels_down = 1148;
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

enum class PrintKind : std::uint8_t {
    print,         // the print dialog, then the pages
    print_direct,  // the pages on the current printer, no dialog
    preview,       // the pages shown on screen, no dialog
};

// One print job as the loop and the view's hooks see it.
struct PrintInfo {
    PrintKind kind = PrintKind::print;
    int min_page = 1;
    int max_page = 1;
    int current_page = 1;
    PageSetup page;  // what the dialog chose (or the current printer's)
    bool preview() const { return kind == PrintKind::preview; }
};

struct PrintDialogRequest {
    const Window* owner = nullptr;
    int min_page = 1;
    int max_page = 1;
    PageSetup current;  // the current printer, preselected
};

struct PrintedPage {
    int number = 0;  // 1-based
    bool preview = false;
    PageSetup page;
    Drawing drawing;  // device pixels of the printable area
};

// Where the pages go.
class PrintService {
  public:
    virtual ~PrintService() = default;
    // The current printer; nullopt when there is none.
    virtual std::optional<PageSetup> current_printer() = 0;
    // The print dialog: the printer and page chosen, or nullopt when cancelled.
    virtual std::optional<PageSetup> print_dialog(const PrintDialogRequest& request) = 0;
    virtual void start_document(const PrintInfo& info) { (void)info; }
    virtual void page_done(PrintedPage page) = 0;
    // `completed` is false when the job stopped before its last page.
    virtual void end_document(const PrintInfo& info, bool completed) {
        (void)info;
        (void)completed;
    }
};

// Installs the service every print job uses from now on (null uninstalls);
// returns it.
PrintService* install_print_service(std::unique_ptr<PrintService> service);
PrintService* print_service();

// The standard print preparation a view's OnPreparePrinting returns: for a
// print, the print dialog (false when cancelled); for a direct print and a
// preview, the current printer. False without a printer.
bool do_prepare_printing(View& view, PrintInfo& info);

// The print loop of the standard Print and Print Preview commands:
// OnPreparePrinting, OnBeginPrinting, each page's OnDraw with a printer
// context in `info.page`'s pixels, OnEndPrinting. Returns the number of pages
// drawn; 0 when the job was cancelled or there is no printer.
int run_print_job(View& view, PrintKind kind);

}  // namespace platform
