/*
 * Carries out script actions by name. A single table joins an action's first word to its handler;
 * run_action looks the word up and calls the handler, and is_action_name asks the same table. The
 * handlers written here check the words, then act on the host, its backend or the animation view;
 * the others come from the included headers. A handler returns nullopt for success and otherwise
 * the text of the reason, so a result that holds a value means failure. Reports from the view,
 * including the one model_view_mode needs, go through view_report.
 */
#include "host/render/actions.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "host/render/actions_dialogs.h"
#include "host/render/actions_export.h"
#include "host/render/actions_files.h"
#include "host/render/actions_forms.h"
#include "host/render/actions_measured.h"
#include "host/render/actions_paint.h"
#include "host/render/actions_planes.h"
#include "host/render/actions_print.h"
#include "host/render/actions_video.h"
#include "host/render/actions_view.h"
#include "host/render/script_numbers.h"
#include "host/render/write_failure.h"
#include "interface/host_application.h"
#include "model/atomic_file.h"

namespace kinor_hosts::render {

namespace {

using Result = std::optional<std::string>;

// Comes first in the handlers that read words by index: without the exact count, words[0] or
// words[1] could lie beyond the end of the vector. It gives back the usage text on a mismatch,
// which the caller returns unchanged.
Result expect_words(const Action& a, std::size_t count, const char* usage) {
    if (a.words.size() != count) return std::string("usage: ") + usage;
    return std::nullopt;
}

// Asks the animation view for a report.
Result view_report(RenderHost& host, kinor::ViewReport kind, std::string& text) {
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    // The message carries the kind in its first parameter and the address of the caller's string
    // in its second. The string has to outlive the call, and it does, since the result is awaited
    // here.
    const std::intptr_t done =
        view->send_message(kinor::view_report_message, static_cast<std::uintptr_t>(kind),
                           reinterpret_cast<std::intptr_t>(&text));
    // Only an answer of 1 means that the string holds a report. The callers return on any other
    // answer without using the string.
    if (done != 1) return std::string("the animation view gave no report");
    return std::nullopt;
}

// The number is handed to the main frame just as a menu choice would be, by command number. A
// false answer is passed on to the script as a disabled command.
Result do_command(RenderHost& host, const Action& a) {
    if (Result e = expect_words(a, 1, "command ID")) return e;
    unsigned id = 0;
    if (!parse_whole_number(a.words[0], id))
        return "command takes a command number, not '" + a.words[0] + "'";
    if (!host.main_frame().execute_command(id)) return "command " + a.words[0] + " is disabled";
    return std::nullopt;
}

Result do_wait(RenderHost& host, const Action& a) {
    if (Result e = expect_words(a, 1, "wait MS")) return e;
    std::uint32_t ms = 0;
    if (!parse_whole_number(a.words[0], ms))
        return "wait takes milliseconds, not '" + a.words[0] + "'";
    // The time passes through the backend, so a script's wait is the backend's matter and not a
    // sleep in this handler.
    host.backend().advance(ms);
    return std::nullopt;
}

// Needs an animation view but reports nothing about the picture: success only means that the view
// was asked to update.
Result do_paint(RenderHost& host, const Action& a) {
    if (Result e = expect_words(a, 0, "paint")) return e;
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    view->update_window();
    return std::nullopt;
}

Result do_paint_cost(RenderHost& host, const Action& a) {
    if (Result e = expect_words(a, 1, "paint-cost MS")) return e;
    std::uint32_t ms = 0;
    if (!parse_whole_number(a.words[0], ms))
        return "paint-cost takes milliseconds, not '" + a.words[0] + "'";
    // Stays set in the backend after this action, so it also bears on the actions that follow
    // until it is set again.
    host.backend().set_paint_cost(ms);
    return std::nullopt;
}

Result do_resize(RenderHost& host, const Action& a) {
    if (Result e = expect_words(a, 2, "resize W H")) return e;
    int w = 0, h = 0;
    if (!parse_whole_number(a.words[0], w) || !parse_whole_number(a.words[1], h))
        return std::string("resize takes a width and a height in pixels");
    std::string error;
    // Only the form of the numbers is checked above. Whether the size can be used is up to
    // resize_view, whose own reason is passed on.
    if (!host.resize_view(w, h, error)) return error;
    return std::nullopt;
}

// Serves three action names. Opening and saving queue their path in the same way, and cancelling
// queues nullopt in place of a path. The answer waits in the backend for a file dialog, so the
// action belongs before the one that opens the dialog.
Result do_answer(RenderHost& host, const Action& a) {
    if (a.name == "answer-cancel") {
        if (Result e = expect_words(a, 0, "answer-cancel")) return e;
        host.backend().queue_file_dialog_answer(std::nullopt);
        return std::nullopt;
    }
    // The rest of the line is used instead of the words, so a path with blanks in it stays whole.
    if (a.rest.empty()) return "usage: " + a.name + " PATH";
    host.backend().queue_file_dialog_answer(a.rest);  // paths are taken as they stand
    return std::nullopt;
}

Result do_info(RenderHost& host, const Action& a) {
    if (Result e = expect_words(a, 0, "info")) return e;
    std::string text;
    if (Result e = view_report(host, kinor::ViewReport::info, text)) return e;
    host.print(text);
    return std::nullopt;
}

// The report is fetched before the file is touched, so a view that gives none leaves an existing
// file as it was.
Result do_dump_model(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: dump-model FILE");
    std::string json;
    if (Result e = view_report(host, kinor::ViewReport::model_json, json)) return e;
    const std::string text = json + '\n';
    // Zero means written; any other value is the error number from which cannot_write makes the
    // message.
    if (const int error = kinor::write_file_atomically(a.rest, text.data(), text.size());
        error != 0)
        return cannot_write(a.rest, error);
    return std::nullopt;
}

using Handler = std::function<Result(RenderHost&, const Action&)>;

// Built on the first call and then shared, so a word is_action_name accepts is one run_action can
// find. Several names may lead to one handler, which tells them apart by the action's name: gif
// and mp4 both reach do_clip. A new action needs a row here.
const std::map<std::string, Handler>& action_handlers() {
    static const std::map<std::string, Handler> handlers{
        {"command", do_command},
        {"wait", do_wait},
        {"paint", do_paint},
        {"paint-cost", do_paint_cost},
        {"resize", do_resize},
        {"answer-open", do_answer},
        {"answer-save", do_answer},
        {"answer-cancel", do_answer},
        {"info", do_info},
        {"dump-model", do_dump_model},
        {"dump-frame", do_dump_frame},
        {"export-uff", do_export_uff},
        {"convert", do_convert},
        {"dump-frame-angle", do_dump_frame_angle},
        {"char", do_char},
        {"key", do_key},
        {"drag", do_drag},
        {"press", do_pointer},
        {"move", do_pointer},
        {"release", do_pointer},
        {"dblclick", do_dblclick},
        {"pick", do_pick},
        {"wheel", do_wheel},
        {"rclick", do_rclick},
        {"panel", do_panel},
        {"save", do_save},
        {"copy", do_copy},
        {"frames", do_frames},
        {"frame-at", do_frame_at},
        {"dialog", do_dialog},
        {"answer-color", do_answer_color},
        {"print", do_print},
        {"preview", do_preview},
        {"answer-compressor", do_answer_compressor},
        {"video", do_video},
        {"save-png", do_save_png},
        {"gif", do_clip},
        {"mp4", do_clip},
        {"export-modes", do_export_modes},
        {"glb", do_share},
        {"html", do_share},
        {"cancel-progress", do_cancel_progress},
        {"frf", do_frf},
        {"ods", do_ods},
        {"ods-sweep", do_ods_sweep},
        {"peaks", do_peaks},
        {"save-frf", do_save_frf},
        {"fill", do_fill},
        {"equations", do_equations},
        {"reference", do_reference},
    };
    return handlers;
}

}  // namespace

bool is_action_name(const std::string& name) { return action_handlers().count(name) != 0; }

// The handler's result is returned as it is. An unknown word is an ordinary failure with a text,
// not an exception.
std::optional<std::string> run_action(RenderHost& host, const Action& action) {
    const auto& handlers = action_handlers();
    auto it = handlers.find(action.name);
    if (it != handlers.end()) return it->second(host, action);
    return "unknown action '" + action.name + "'";
}

std::optional<int> model_view_mode(RenderHost& host) {
    // Asked on its own: the whole model as JSON is hundreds of megabytes for
    // a model of a million nodes.
    std::string text;
    // The condition holds when there is an error text, that is, when the report failed. No view
    // and no report both end as nullopt here, and the reason is dropped.
    if (view_report(host, kinor::ViewReport::view_mode, text)) return std::nullopt;
    int mode = 0;
    // The report is text, so it must be a whole number to count; "3" becomes 3.
    if (!parse_whole_number(text, mode)) return std::nullopt;
    return mode;
}

}  // namespace kinor_hosts::render
