// The view's side of measured data: what the host asks through
// view_measured_message, carried out on the model, then the shapes read
// again and painted.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/atomic_file.h"
#include "model/measured/measured_model.h"
#include "model/model_messages.h"
#include "model/uff/uff_functions.h"
#include "model/uff/uff_messages.h"
#include "render/function_plot.h"
#include "render/png_file.h"
#include "resources/text_measured.h"
#include "views/aniview/aniview.h"
#include "views/aniview/view_message_sink.h"
#include "views/dialogs/function_dlg.h"

namespace kinor {

namespace {

// The function view's picture size.
constexpr int plot_width = 800;
constexpr int plot_height = 400;

// One line per peak, numbered from 1; no peaks give an empty string. Damping is held as a
// fraction, so 0.02 prints as "2 %".
std::string peaks_text(const measured::MeasuredState& state) {
    std::string out;
    // Long enough for the widest line: a 20-digit number and two values in %g form stay under 70
    // characters.
    char line[96];
    for (std::size_t k = 0; k < state.peaks.size(); ++k) {
        std::snprintf(line, sizeof line, "peak %zu: %.6g Hz, %.4g %%\n", k + 1,
                      state.peaks[k].frequency, state.peaks[k].damping * 100.0);
        out += line;
    }
    return out;
}

}  // namespace

// The delete needs the complete type from function_dlg.h; with only a forward declaration the
// destructor would not run.
void FunctionDialogDeleter::operator()(CFunctionDlg* dialog) const { delete dialog; }

// The model keeps ownership; the result is null while it has no measured state.
const measured::MeasuredState* ANIVIEW::measured_shown() const { return model.measured.get(); }

void ANIVIEW::OnFunctionView() {
    // The dialog is made once and kept, so a later command opens the same object again. A failed
    // allocation gives null here and shares the message below with a failed open().
    if (!function_dialog) function_dialog.reset(new (std::nothrow) CFunctionDlg(*this));
    if (!function_dialog || !function_dialog->open()) {
        ViewMessageSink sink(*this);
        report(&sink, text::fn_out_of_memory.pick(english_ui()));
    }
}

void ANIVIEW::refresh_function_view() {
    if (function_dialog && function_dialog->is_created()) function_dialog->refresh();
}

// Called after each change to the measured data. The view mode is settled first, so that the
// restart, the panel and the repaint work from the new one.
void ANIVIEW::reload_measured() {
    // The structure views read no shapes: an operating shape animates.
    if (model.view_mode <= view_node_numbers && model.measured &&
        model.measured->showing != measured::MeasuredState::Showing::fitted && model.node_count > 0)
        model.view_mode = view_animation;
    request_restart();
    refresh_panel();
    invalidate();
}

void ANIVIEW::OnMeasuredCommand(unsigned command) {
    if (command >= cmd::fill_none && command <= cmd::fill_shape) {
        // Indexed by the distance from fill_none, so the order must follow the command ids:
        // fill_none + 2 picks idw.
        static constexpr measured::FillMethod methods[] = {
            measured::FillMethod::none, measured::FillMethod::spline, measured::FillMethod::idw,
            measured::FillMethod::shape};
        // These commands are enabled even while model.measured is null, so the state is reached
        // through measured_state and not through that pointer.
        measured::measured_state(model).method = methods[command - cmd::fill_none];
        reload_measured();
        return;
    }
    std::string message;
    if (command == cmd::peaks_as_modes) {
        if (!measured::show_peaks(model, 0, english_ui(), message)) {
            ViewMessageSink sink(*this);
            // A refusal is reported and leaves before the reload, so the swing is not restarted
            // for it.
            report(&sink, message);
            return;
        }
    } else {
        // Every command that is neither a fill nor peaks_as_modes ends here; a new one needs its
        // own branch above.
        measured::show_fitted(model);
    }
    reload_measured();
}

void ANIVIEW::OnUpdateMeasuredCommand(platform::CommandUpdate& update) {
    const unsigned id = update.id();
    const measured::MeasuredState* state = model.measured.get();
    if (id >= cmd::fill_none && id <= cmd::fill_shape) {
        // Without a measured state the menu marks spline.
        const auto method = state ? state->method : measured::FillMethod::spline;
        update.enable(true);
        // Compares the enum's value with the command's offset, so FillMethod must count from 0 in
        // the order of the command ids.
        update.check(static_cast<unsigned>(method) == id - cmd::fill_none);
        return;
    }
    const bool functions = state && state->functions;
    update.enable(functions);
    update.check(functions && id == cmd::peaks_as_modes &&
                 state->showing == measured::MeasuredState::Showing::peaks);
}

// Returns 1 when the verb was carried out and 0 when not, with the reason in request->message.
// Verbs that change the model reload the view; save_plot only reads it.
std::intptr_t ANIVIEW::OnHostMeasured(std::uintptr_t /*w*/, std::intptr_t l) {
    auto* request = reinterpret_cast<MeasuredRequest*>(l);  // NOLINT(performance-no-int-to-ptr)
    if (request == nullptr) return 0;
    const bool en = english_ui();
    try {
        switch (request->verb) {
            case MeasuredVerb::functions: {
                // The notice accompanies a success and is shown in the view; a failure's text goes
                // back to the host in request->message.
                std::string notice;
                if (!uff::attach_function_file(model, request->text, en, notice, request->message))
                    return 0;
                ViewMessageSink sink(*this);
                if (!notice.empty()) report(&sink, notice);
                reload_measured();
                return 1;
            }
            case MeasuredVerb::ods:
                if (!measured::show_ods(model, request->value, en, request->message)) return 0;
                reload_measured();
                return 1;
            case MeasuredVerb::fitted:
                measured::show_fitted(model);
                reload_measured();
                return 1;
            case MeasuredVerb::peaks:
                if (!measured::show_peaks(model, request->count, en, request->message)) return 0;
                // The dereference relies on show_peaks leaving a measured state behind when it
                // returns true.
                request->output = peaks_text(*model.measured);
                reload_measured();
                return 1;
            case MeasuredVerb::save_plot: {
                const measured::MeasuredState* state = model.measured.get();
                if (!state || !state->functions) {
                    request->message = text::fn_none_loaded.pick(en);
                    return 0;
                }
                // Only an operating shape has a cursor frequency; otherwise -1.0 is passed, which
                // lies below any real frequency.
                const double cursor = state->showing == measured::MeasuredState::Showing::ods
                                          ? state->cursor_hz
                                          : -1.0;
                const FunctionPlot plot =
                    plot_functions(state->curve, cursor, state->peaks, plot_width, plot_height);
                std::string reason;
                // The picture is encoded in memory first, so a failure here leaves the target file
                // untouched.
                const auto png = encode_png(plot.picture(), reason);
                if (!png) {
                    request->message = uff::write_failure_text(en, request->text, reason);
                    return 0;
                }
                // Zero means written; any other value is an error number for strerror.
                if (const int error =
                        write_file_atomically(request->text, png->data(), png->size())) {
                    request->message =
                        uff::write_failure_text(en, request->text, std::strerror(error));
                    return 0;
                }
                return 1;
            }
            case MeasuredVerb::fill: {
                measured::FillMethod method{};
                // Parsed before the state is touched, so an unknown name leaves the current method
                // in force.
                if (!measured::parse_fill_method(request->text, method)) {
                    request->message = fill_text(text::fn_fill_unknown, en, {request->text});
                    return 0;
                }
                measured::measured_state(model).method = method;
                reload_measured();
                return 1;
            }
            case MeasuredVerb::equations:
                if (!measured::load_equations(model, request->text, en, request->message)) return 0;
                reload_measured();
                return 1;
            case MeasuredVerb::reference:
                // The host counts references from 1 and the model from 0: a count of 3 asks for
                // index 2. The refusal text names the host's number.
                if (!measured::choose_reference(model, request->count - 1)) {
                    request->message =
                        fill_text(text::fn_no_reference, en, {std::to_string(request->count)});
                    return 0;
                }
                reload_measured();
                return 1;
        }
    } catch (const std::bad_alloc&) {
        request->message = text::fn_out_of_memory.pick(en);
    }
    // Reached after the catch above, or for a verb that no case names; the latter leaves
    // request->message as it came.
    return 0;
}

}  // namespace kinor
