/*
 * Carries out a video export as one script step: it queues the dialog answers, runs the command,
 * then judges the outcome from what the backend recorded and from the file on disk. The answers
 * must be queued first, since the dialogs take them while the command runs.
 */
#include "host/render/actions_video.h"

#include <filesystem>

#include "interface/command_ids.h"

namespace kinor_hosts::render {
namespace {

using Result = std::optional<std::string>;

constexpr unsigned output_avi_file_command = kinor::cmd::output_avi_file;
constexpr const char* default_video_compressor = "Motion JPEG";
constexpr int default_video_quality = 90;

std::string without_outer_quotes(const std::string& text) {
    // The length test keeps a lone quote from counting as both ends. A pair of quotes with nothing
    // between them becomes empty, which the caller answers with the usage text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

Result do_answer_compressor(RenderHost& host, const Action& a) {
    const std::string name = without_outer_quotes(a.rest);
    if (name.empty()) return std::string("usage: answer-compressor NAME");
    host.backend().queue_compressor_dialog_answer(
        platform::CompressorChoice{name, default_video_quality});
    return std::nullopt;
}

Result do_video(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: video FILE.avi");
    if (host.animation_view() == nullptr) return std::string("there is no animation view");
    // A choice queued by answer-compressor is left to be used; the default joins only an empty
    // queue.
    if (host.backend().queued_compressor_dialog_answers() == 0)
        host.backend().queue_compressor_dialog_answer(
            platform::CompressorChoice{default_video_compressor, default_video_quality});
    const std::size_t messages = host.backend().message_boxes().size();
    host.backend().queue_file_dialog_answer(a.rest);
    if (!host.main_frame().execute_command(output_avi_file_command))
        return std::string("Output AVI File is disabled");
    // Every message of the export is a failure (they are on standard
    // output too); a failed export leaves no video, whatever was there.
    const auto& boxes = host.backend().message_boxes();
    // With 2 messages before the command and 3 now, boxes[2] is the first one this export raised.
    if (boxes.size() > messages) return "the video export failed: " + boxes[messages].text;
    // The save dialog adds the extension to a name without one.
    const auto& dialog = host.backend().file_dialogs().back();
    if (!dialog.answer) return std::string("no file name was chosen");
    std::error_code error;
    // For a missing file file_size sets error and returns a huge value, not 0, so both tests are
    // needed.
    if (std::filesystem::file_size(*dialog.answer, error) == 0 || error)
        return "no video was written at " + *dialog.answer;
    return std::nullopt;
}

}  // namespace kinor_hosts::render
