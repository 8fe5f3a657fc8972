/*
 * Runs the export commands of the animation view for a script and finds out whether they worked.
 * An action checks its arguments, works out which file should appear and calls run_export, which
 * queues the answer for the save dialog before it executes the command. It then judges the outcome
 * from what the backend recorded and from the disk, as the command's own result does not tell
 * enough. For clips and whole sets of modes the number of swings is set in the view first and put
 * back to 1 afterwards.
 */
#include "host/render/actions_export.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "host/render/script_numbers.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"

namespace kinor_hosts::render {
namespace {

using Result = std::optional<std::string>;

// The export commands of the animation view.
constexpr unsigned export_picture_png_command = kinor::cmd::export_picture_png;
constexpr unsigned export_animation_gif_command = kinor::cmd::export_animation_gif;
constexpr unsigned export_animation_mp4_command = kinor::cmd::export_animation_mp4;
constexpr unsigned export_all_modes_png_command = kinor::cmd::export_all_modes_png;
constexpr unsigned export_all_modes_gif_command = kinor::cmd::export_all_modes_gif;
constexpr unsigned export_all_modes_mp4_command = kinor::cmd::export_all_modes_mp4;
constexpr unsigned export_3d_gltf_command = kinor::cmd::export_3d_gltf;
constexpr unsigned export_3d_html_command = kinor::cmd::export_3d_html;
constexpr unsigned export_all_modes_gltf_command = kinor::cmd::export_all_modes_gltf;
constexpr unsigned export_all_modes_html_command = kinor::cmd::export_all_modes_html;
// The message in take_swings states the upper limit in figures, so a change of the limit has to
// reach that text too.
constexpr int largest_swing_count = kinor::largest_export_swings;

// Takes a leading "--swings N" off `rest`; false with the reason in `error`.
bool take_swings(std::string& rest, int& swings, std::string& error) {
    // Set before anything can return, so text without the option means one swing and is left
    // untouched.
    swings = 1;
    const std::string option = "--swings";
    if (rest.compare(0, option.size(), option) != 0) return true;
    // Traced for "--swings 3 out.gif": the value begins at 9 and ends at 10, the remainder begins
    // at 11, and `rest` becomes "out.gif".
    const std::size_t value_begin = rest.find_first_not_of(" \t", option.size());
    const std::size_t value_end = value_begin == std::string::npos
                                      ? std::string::npos
                                      : rest.find_first_of(" \t", value_begin);
    // With nothing after the value, value_end is npos and the length is huge; substr cuts it to
    // what is there.
    const std::string value = value_begin == std::string::npos
                                  ? std::string()
                                  : rest.substr(value_begin, value_end - value_begin);
    if (!parse_whole_number(value, swings) || swings < 1 || swings > largest_swing_count) {
        error = "--swings takes a number of swings from 1 to 100, not '" + value + "'";
        return false;
    }
    const std::size_t after = value_end == std::string::npos
                                  ? std::string::npos
                                  : rest.find_first_not_of(" \t", value_end);
    // A line that ends with the number leaves `rest` empty and still counts as success. The
    // callers test for the missing path themselves.
    rest = after == std::string::npos ? std::string() : rest.substr(after);
    return true;
}

// The number stays in the view after the call, so a caller that sets it for one export has to set
// it back. False means either no view or an answer other than 1.
bool set_swings(RenderHost& host, int swings) {
    platform::View* view = host.animation_view();
    return view != nullptr &&
           view->send_message(kinor::view_request_message,
                              static_cast<std::uintptr_t>(kinor::ViewRequest::export_swings),
                              swings) == 1;
}

// What identifies a file's version: a file replaced whole (renamed over
// its name) is another file.
struct FileStamp {
    bool exists = false;
    std::uintmax_t inode = 0;
    // Compares both fields, so two missing files are equal. A file written in place keeps its
    // inode and counts as the same version.
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp_of(const std::filesystem::path& path) {
    // The word struct is needed, because the function of the same name hides the type.
    struct stat info {};
    // A failure of any sort counts as a missing file, with the inode left at 0.
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, static_cast<std::uintmax_t>(info.st_ino)};
}

// Runs an export command with `answer` queued for its dialog, then tells
// what went wrong: the command disabled, the user's cancel, a message the
// module showed, or no file at `expected`. With `notices` a message that
// came with a newly written file at `expected` tells about it (it is
// printed) and is no failure.
Result run_export(RenderHost& host, unsigned command, const std::string& answer,
                  const std::filesystem::path& expected, const char* what, bool notices = false) {
    // Taken before the command runs, as afterwards the old file may already be replaced.
    const FileStamp before = stamp_of(expected);
    if (host.animation_view() == nullptr) return std::string("there is no animation view");
    auto& backend = host.backend();
    // The backend's lists also hold what earlier actions caused. The sizes noted here let the
    // tests below look only at what this export added.
    const std::size_t boxes = backend.message_boxes().size();
    const std::size_t progress = backend.progress_dialogs().size();
    const std::size_t answers = backend.queued_file_dialog_answers();
    backend.queue_file_dialog_answer(answer);
    const bool ran = host.main_frame().execute_command(command);
    // Starting from 0 waiting answers, queuing makes it 1 and a dialog that takes it brings it
    // back to 0. A count still above the start means that no dialog asked.
    if (backend.queued_file_dialog_answers() > answers) {
        // No dialog came up: take the answer back for the next one.
        backend.queue_file_dialog_answer(std::nullopt);
        return std::string("there is nothing to export (no model is open)");
    }
    if (!ran) return "command " + std::to_string(command) + " is disabled";
    // The size is compared first, so that a cancel left from an earlier export is not blamed on
    // this one. This test stands before the message boxes, so a cancel is reported as such even if
    // a message came too.
    if (backend.progress_dialogs().size() > progress && backend.progress_dialogs().back().cancelled)
        return std::string("the export was cancelled in its progress dialog");
    if (backend.message_boxes().size() > boxes) {
        const FileStamp after = stamp_of(expected);
        // With `notices`, a message is forgiven only if the file exists and its stamp changed:
        // inode 5 before and 9 after passes on to the last check, 5 and 5 is a failure.
        if (!notices || !after.exists || after == before)
            return "the export failed: " + backend.message_boxes().back().text;
    }
    std::error_code error;
    // The form with an error code does not throw; if the path cannot be examined, the file counts
    // as not written.
    if (!std::filesystem::exists(expected, error))
        return std::string("no ") + what + " was written at " + expected.string();
    return std::nullopt;
}

// The save dialog adds the extension to a name without one.
std::filesystem::path with_extension(const std::string& chosen, const char* extension) {
    // Gives only the path to look for; the dialog itself is answered with the name as typed. So
    // "out" is expected as "out.gif" for a clip, while "out.gif" stays as it is.
    std::filesystem::path path(chosen);
    if (!path.has_extension()) path += extension;
    return path;
}

}  // namespace

Result do_save_png(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: save-png FILE.png");
    return run_export(host, export_picture_png_command, a.rest, with_extension(a.rest, ".png"),
                      "picture");
}

Result do_clip(RenderHost& host, const Action& a) {
    const bool gif = a.name == "gif";
    const std::string usage =
        gif ? "usage: gif [--swings N] FILE.gif" : "usage: mp4 [--swings N] FILE.mp4";
    std::string path = a.rest, error;
    int swings = 1;
    // The option must come off before the path is tested, or a line holding nothing but the option
    // would pass as a path.
    if (!take_swings(path, swings, error)) return error;
    if (path.empty()) return usage;
    if (!set_swings(host, swings)) return std::string("there is no animation view");
    Result result =
        run_export(host, gif ? export_animation_gif_command : export_animation_mp4_command, path,
                   with_extension(path, gif ? ".gif" : ".mp4"), "clip");
    // The result is held in a variable so that this line runs after a failed export as well;
    // otherwise the next one would inherit the swings.
    set_swings(host, 1);
    return result;
}

Result do_export_modes(RenderHost& host, const Action& a) {
    const std::string usage = "usage: export-modes [--swings N] DIR [png|gif|mp4|glb|html]";
    std::string rest = a.rest, error;
    int swings = 1;
    if (!take_swings(rest, swings, error)) return error;
    // The format is the last word when it names one; the folder is the rest.
    unsigned command = export_all_modes_png_command;
    // For "out png" the last blank is at 3, the last word is "png" and the folder becomes "out".
    // For "my modes" the last word names no format, so the whole text is the folder and the format
    // stays png. A lone "gif" has no blank before it and is a folder too.
    const std::size_t last_blank = rest.find_last_of(" \t");
    if (last_blank != std::string::npos) {
        const std::string last = rest.substr(last_blank + 1);
        const unsigned named = last == "png"    ? export_all_modes_png_command
                               : last == "gif"  ? export_all_modes_gif_command
                               : last == "mp4"  ? export_all_modes_mp4_command
                               : last == "glb"  ? export_all_modes_gltf_command
                               : last == "html" ? export_all_modes_html_command
                                                : 0;
        if (named != 0) {
            command = named;
            // Goes back over the whole run of blanks before the format, so "out   png" also leaves
            // "out" without blanks at its end.
            rest = rest.substr(0, rest.find_last_not_of(" \t", last_blank) + 1);
        }
    }
    if (rest.empty()) return usage;
    if (!set_swings(host, swings)) return std::string("there is no animation view");
    // The table of modes in the folder is the file looked for, whichever format was chosen.
    Result result = run_export(host, command, rest, std::filesystem::path(rest) / "modes.csv",
                               "table of modes");
    set_swings(host, 1);
    return result;
}

// Unlike the other exports this one passes true for `notices`, so a message that comes with a
// newly written file does not fail the action. It takes no swings option.
Result do_share(RenderHost& host, const Action& a) {
    const bool glb = a.name == "glb";
    if (a.rest.empty()) return std::string(glb ? "usage: glb FILE.glb" : "usage: html FILE.html");
    return run_export(host, glb ? export_3d_gltf_command : export_3d_html_command, a.rest,
                      with_extension(a.rest, glb ? ".glb" : ".html"),
                      glb ? "glTF file" : "HTML page", true);
}

Result do_cancel_progress(RenderHost& host, const Action& a) {
    int steps = 0;
    if (a.words.size() != 1 || !parse_whole_number(a.words[0], steps) || steps < 0)
        return std::string("usage: cancel-progress STEPS");
    // Only queues the cancel in the backend, so it belongs before the export it is meant for;
    // run_export then reports that export as cancelled. Zero steps are accepted, negative ones are
    // not.
    host.backend().queue_progress_cancel(steps);
    return std::nullopt;
}

}  // namespace kinor_hosts::render
