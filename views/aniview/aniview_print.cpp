// ANIVIEW's printing: before the print dialog the view paints once and
// keeps that picture as its print image (the paint's print capture, into a
// temporary BMP file read back into `dib`); each page then shows the image
// scaled to the paper with its title lines.
#include <ctime>
#include <fstream>
#include <new>

#include "interface/command_ids.h"
#include "platform/drawing_gl.h"
#include "platform/gl_surface.h"
#include "platform/message_box.h"
#include "platform/print.h"
#include "platform/status_bar.h"
#include "render/bmp_file.h"
#include "render/capture.h"
#include "render/print_bitmap_file.h"
#include "render/print_page.h"
#include "resources/message_caption.h"
#include "resources/text_capture.h"
#include "resources/text_desktop_status.h"
#include "ui/panel_format.h"
#include "views/aniview/aniview.h"
#include "views/aniview/print_drawing.h"

namespace kinor {

namespace {

platform::PrintKind print_kind_for(unsigned command) {
    if (command == cmd::print_preview) return platform::PrintKind::preview;
    if (command == cmd::print_direct) return platform::PrintKind::print_direct;
    return platform::PrintKind::print;
}

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

void ANIVIEW::OnFilePrint(unsigned command) {
    try {
        const platform::PrintKind kind = print_kind_for(command);
        const int pages = platform::run_print_job(*this, kind);
        // Printing shows nothing else when it ends: the status bar tells.
        const bool english = english_ui();
        platform::show_status(
            *this, platform::StatusPart::last_done,
            kind == platform::PrintKind::preview ? std::string(text::status_previewed.pick(english))
            : pages > 0 ? panel_format(text::status_printed.pick(english), pages)
                        : std::string(text::status_print_cancelled.pick(english)));
    } catch (const std::bad_alloc&) {
        // Out of memory in the print loop: the job ends, the view stays as it was.
        end_printing();
    }
}

bool ANIVIEW::OnPreparePrinting(platform::PrintInfo& info) {
    print_capture_pending_ = true;
    module_state().capture.print_image_width = 0;
    remove_print_bitmap(print_bitmap_path_);
    print_bitmap_path_ = make_print_bitmap_path();
    {
        // A screen paint, which ends with the print capture.
        platform::DrawContext screen;
        OnDraw(screen);
        if (!screen.drawing.empty() && gl_surface() != nullptr && gl_surface()->has_context())
            platform::present_drawing(screen.drawing, *gl_surface());
    }
    if (platform::do_prepare_printing(*this, info)) return true;
    // Cancelled (or no printer): nothing is printed, so nothing stays
    // prepared either; later paints stop capturing for the printer.
    end_printing();
    return false;
}

void ANIVIEW::OnBeginPrinting(platform::DrawContext& context, platform::PrintInfo& info) {
    (void)context;
    (void)info;
}

void ANIVIEW::OnEndPrinting(platform::DrawContext& context, platform::PrintInfo& info) {
    (void)context;
    (void)info;
    end_printing();
}

void ANIVIEW::end_printing() {
    module_state().capture.print_image_width = 0;
    print_capture_pending_ = false;
    remove_print_bitmap(print_bitmap_path_);
    print_bitmap_path_.clear();
}

void ANIVIEW::capture_for_printing() {
    const bool english = english_ui();
    const auto report = [this](const char* text) {
        platform::message_box(this, text, text::message_caption);
    };
    std::optional<CapturedBitmap> bitmap = capture_view();
    if (!bitmap) {
        report(text::read_bitmap_failure.pick(english));
        module_state().capture.print_image_width = 0;
        return;
    }
    if (print_bitmap_path_.empty() ||
        write_bmp_file(print_bitmap_path_, bitmap->header_block(), bitmap->pixel_block()) != 0) {
        report(text::save_bitmap_failure.pick(english));
    }
    bitmap.reset();
    std::ifstream file;
    if (!print_bitmap_path_.empty()) file.open(print_bitmap_path_, std::ios::binary);
    if (dib.read_bmp(file, report) == 0) report(text::print_bitmap_read_failure.pick(english));
    dib.make_halftone_palette();
}

void ANIVIEW::print_page(platform::DrawContext& context) {
    compose_print_page(context.graphics, dib, model, english_ui(),
                       module_state().capture.print_image_width, local_now());
}

}  // namespace kinor
