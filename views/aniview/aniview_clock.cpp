// The animation view's clock: timer 1 swings the structure and follows the
// measured tick interval, timer 5 gives the single delayed first repaint,
// and the restart that every change of mode or display goes through. The
// arithmetic is engine/animation_clock.h; here it meets the window's timers.
#include "model/geometry_reader.h"
#include "model/mode_shape_loader.h"
#include "platform/backend.h"
#include "views/aniview/aniview.h"
#include "views/aniview/view_message_sink.h"
#include "views/panel/para_view.h"

namespace kinor {

namespace {

std::uint32_t system_tick_count() { return platform::backend().tick_count(); }

}  // namespace

void ANIVIEW::act_on_timer(const TimerRequest& request) {
    switch (request.action) {
        case TimerRequest::none:
            return;
        case TimerRequest::start:
        case TimerRequest::restart:
            set_timer(swing_timer_id, static_cast<unsigned>(request.period_ms));
            return;
        case TimerRequest::stop:
            kill_timer(swing_timer_id);
            return;
    }
}

void ANIVIEW::OnTimer(unsigned id) {
    if (id == swing_timer_id) {
        act_on_timer(on_swing_tick(model, clock, module_state().timer_clock, system_tick_count()));
        invalidate();
    } else if (id == first_repaint_timer_id) {
        kill_timer(first_repaint_timer_id);
        invalidate();
    }
}

void ANIVIEW::load_mode_shapes() {
    if (load_compared_pair()) return;
    ViewMessageSink sink(*this);
    // The result source chosen in the panel; the first one without a panel.
    const CParaView* source_panel = panel();
    const int selection = source_panel != nullptr ? source_panel->selected_method() : 0;
    kinor::load_mode_shapes(model, selection, ReaderContext{&sink, english_ui()});
}

void ANIVIEW::restart_animation() {
    act_on_timer(kinor::restart_animation(model, clock, module_state().timer_clock,
                                          system_tick_count(), [this] { load_mode_shapes(); }));
}

double ANIVIEW::swing_phase() { return kinor::swing_phase(model); }

SwingFactor ANIVIEW::swing_factor() { return kinor::swing_factor(model, clock); }

void ANIVIEW::request_restart() { act_on_timer(kinor::request_restart(model)); }

void ANIVIEW::show_static_shape(int view_mode) {
    act_on_timer(kinor::show_static_shape(model, view_mode, [this] { load_mode_shapes(); }));
}

}  // namespace kinor
