/*
 * Checks the words of a frame dump action, fills a FrameReport from them and passes its address to
 * the animation view, which answers with JSON text in the same report. The two actions select the
 * frame by phase or by angle and share the sending and writing.
 */
#include "host/render/actions_view.h"

#include <cmath>

#include "host/render/script_numbers.h"
#include "host/render/write_failure.h"
#include "interface/host_application.h"
#include "model/atomic_file.h"

namespace kinor_hosts::render {

namespace {

// Sends the report to the view and writes its JSON to path.
std::optional<std::string> write_frame(RenderHost& host, kinor::FrameReport& report,
                                       const std::string& path) {
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    // The report belongs to the caller and travels as an integer, so it must stay alive until the
    // call returns. A result other than 1 means there is no JSON to write.
    if (view->send_message(kinor::view_frame_message, 0,
                           reinterpret_cast<std::intptr_t>(&report)) != 1)
        return std::string("the animation view gave no frame data");
    const std::string text = report.json + '\n';
    if (const int error = kinor::write_file_atomically(path, text.data(), text.size()); error != 0)
        return cannot_write(path, error);
    return std::nullopt;
}

bool parse_slot(const std::string& text, int& slot) {
    // The range is tested after parsing, so a refused number such as 4 may already be in slot; the
    // callers then return without using it.
    return parse_whole_number(text, slot) && slot >= 0 && slot <= 3;
}

}  // namespace

std::optional<std::string> do_dump_frame(RenderHost& host, const Action& a) {
    if (a.words.size() != 3) return std::string("usage: dump-frame PHASE SLOT FILE");
    kinor::FrameReport report;
    if (!parse_whole_number(a.words[0], report.phase))
        return "dump-frame takes a phase number, not '" + a.words[0] + "'";
    if (!parse_slot(a.words[1], report.slot))
        return "dump-frame takes a shape slot 0 to 3, not '" + a.words[1] + "'";
    return write_frame(host, report, a.words[2]);
}

std::optional<std::string> do_dump_frame_angle(RenderHost& host, const Action& a) {
    if (a.words.size() != 3) return std::string("usage: dump-frame-angle DEGREES SLOT FILE");
    kinor::FrameReport report;
    report.by_angle = true;
    // The finite test turns away an infinity or NaN that the parser lets through.
    if (!parse_whole_number(a.words[0], report.angle_degrees) ||
        !std::isfinite(report.angle_degrees))
        return "dump-frame-angle takes an angle in degrees, not '" + a.words[0] + "'";
    if (!parse_slot(a.words[1], report.slot))
        return "dump-frame-angle takes a shape slot 0 to 3, not '" + a.words[1] + "'";
    return write_frame(host, report, a.words[2]);
}

}  // namespace kinor_hosts::render
