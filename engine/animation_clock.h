// The animation clock of a view: the swing counter that runs up and down
// over 0..2F, the phase it gives the deformation, the restart that every
// change of mode or display goes through, and the timer period that follows
// the measured tick interval.
//
// These functions change the model and the clock state and return what the
// window must do with its timer; they never touch a window themselves.
#pragma once

#include <cstdint>
#include <functional>

#include "model/animation_model.h"
#include "model/module_state.h"

namespace kinor {

// Timer 1 drives the swing, timer 5 the single delayed first repaint.
inline constexpr int swing_timer_id = 1;
inline constexpr int first_repaint_timer_id = 5;
inline constexpr int first_repaint_delay_ms = 200;
inline constexpr int period_tolerance_ms = 2;
inline constexpr int restart_frame = 3;
// The phase uses this value of pi, not pi to full precision.
inline constexpr double swing_pi = 3.141593;

// Per view: the direction of the swing counter.
struct SwingClock {
    int swing_rising = 0;  // 1 while swing_frame counts up
};

// The module-wide TimerClock (one period and one last tick for every
// animation window) is module_state().timer_clock.

// What the window does with timer 1.
struct TimerRequest {
    enum Action { none, start, restart, stop };
    Action action = none;
    int period_ms = 0;  // for start and restart

    bool operator==(const TimerRequest&) const = default;
};

// One step of the swing counter: up to 2F, down to 0, each extreme once.
void swing_step(AnimationModel& model, SwingClock& clock);

// Lengthens the period by 1 ms when a tick came more than 2 ms late, shortens
// it by 1 ms when it came more than 2 ms early, and records the tick.
// now_ms is the system tick count; the subtraction wraps like the count.
TimerRequest adjust_timer_period(TimerClock& timer, std::uint32_t now_ms);

// A tick of timer 1: the swing step and the period adjustment. The window
// then acts on the request and repaints.
TimerRequest on_swing_tick(AnimationModel& model, SwingClock& clock, TimerClock& timer,
                           std::uint32_t now_ms);

// Start of a display cycle, called by the paint while timer_running is 0:
// frame 3, reload of the mode data (reload_mode_data runs the mode-shape
// load, which may change view_mode), data marked loaded, and in animation a
// rising swing at 15 ms from now. Returns start with 15 ms in animation.
TimerRequest restart_animation(AnimationModel& model, SwingClock& clock, TimerClock& timer,
                               std::uint32_t now_ms, const std::function<void()>& reload_mode_data);

// The phase handed to deform_nodes for the current frame: a sine over the
// counter, with the rest shape in view modes 1 and 2 and fixed phases for the
// static shapes.
double swing_phase(AnimationModel& model);

// Marks the mode data stale so the next paint restarts; stops timer 1 when it
// was running.
TimerRequest request_restart(AnimationModel& model);

// A still picture of shape view mode 3..6: stops timer 1 when it was running,
// sets the view mode, reloads the mode data now and marks it loaded without
// starting the timer. The window then repaints.
TimerRequest show_static_shape(AnimationModel& model, int view_mode,
                               const std::function<void()>& reload_mode_data);

}  // namespace kinor
