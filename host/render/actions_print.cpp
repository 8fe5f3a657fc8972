/*
 * Runs a print or preview command against the page recorder and writes the recorded pages as BMP
 * files. Both actions share one routine and differ in the command and in whether a dialog answer
 * is queued. Successive actions use the same recorder, so its pages and answers are cleared before
 * the command runs and the pages found afterwards belong to that command.
 */
#include "host/render/actions_print.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "interface/command_ids.h"
#include "platform/headless/page_recorder.h"
#include "render/bmp_file.h"

namespace kinor_hosts::render {
namespace {

using Result = std::optional<std::string>;

constexpr unsigned print_command = kinor::cmd::print;
constexpr unsigned print_preview_command = kinor::cmd::print_preview;

// Writes the page's picture as a BMP file, its rows turned bottom row first.
bool write_page_bmp(const platform::PrintedPage& page, const std::string& path) {
    const platform::headless::PageImage image = platform::headless::render_page(page);
    const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
    std::vector<std::uint8_t> bottom_up(image.bgr.size());
    // Output row 0 takes the last image row: with a height of 3, rows 2, 1 and 0 are copied in
    // that order.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixel(0, image.height - 1 - y), row_bytes,
                    bottom_up.begin() + static_cast<std::ptrdiff_t>(y * row_bytes));
    // The picture points into bottom_up, which must live until the write is done.
    const kinor::BgrPicture picture{bottom_up.data(), image.width, image.height, row_bytes};
    return kinor::write_bgr_bmp_file(path, picture,
                                     platform::headless::PageImage::pixels_per_metre) == 0;
}

Result print_pages(RenderHost& host, const Action& a, unsigned command, const char* usage) {
    if (a.rest.empty()) return std::string("usage: ") + usage;
    auto* recorder = dynamic_cast<platform::headless::PageRecorder*>(platform::print_service());
    if (recorder == nullptr) return std::string("there is no page recorder");
    std::error_code error;
    std::filesystem::create_directories(a.rest, error);
    if (error) return "cannot make the folder " + a.rest + ": " + error.message();

    recorder->clear_pages();
    recorder->clear_dialog_answers();
    // Print is given OK for its dialog; preview runs with an empty answer queue.
    if (command == print_command) recorder->queue_dialog_ok();
    const bool ran = host.main_frame().execute_command(command);
    // An OK that the command did not use must not answer a later dialog.
    recorder->clear_dialog_answers();
    if (!ran) return "command " + std::to_string(command) + " is disabled";
    if (recorder->pages().empty()) return std::string("nothing was printed");
    for (const platform::PrintedPage& page : recorder->pages()) {
        const std::string name = "page" + std::to_string(page.number) + ".bmp";
        const std::string path = (std::filesystem::path(a.rest) / name).string();
        // A failed write ends the action but leaves the pages already written in the folder.
        if (!write_page_bmp(page, path)) return "cannot write " + path;
    }
    return std::nullopt;
}

}  // namespace

Result do_print(RenderHost& host, const Action& action) {
    return print_pages(host, action, print_command, "print DIR");
}

Result do_preview(RenderHost& host, const Action& action) {
    return print_pages(host, action, print_preview_command, "preview DIR");
}

}  // namespace kinor_hosts::render
