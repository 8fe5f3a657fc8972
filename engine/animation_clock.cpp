/*
 * Moves the swing counter and the tick period of an animation, and turns the counter into the
 * phase that deforms the shape. A tick goes through on_swing_tick, which steps the counter and
 * then compares the measured interval with the period. Clearing timer_running in request_restart
 * asks for a new cycle, and restart_animation or show_static_shape sets it again once the mode
 * data is reloaded. The caller must carry out each returned TimerRequest, since no timer is
 * touched here.
 */
#include "engine/animation_clock.h"

#include <cmath>

namespace kinor {

// With F = 2 the counter runs 0, 1, 2, 3, 4, 3, 2, 1, 0, 1: a step past an end lands one inside
// it, so no extreme shows twice and a full swing takes 4F ticks.
void swing_step(AnimationModel& model, SwingClock& clock) {
    const int top = 2 * model.frames_per_half_swing;
    if (clock.swing_rising == 1) {
        ++model.swing_frame;
        if (model.swing_frame > top) {
            model.swing_frame = top - 1;
            clock.swing_rising = 0;
        }
    } else {
        --model.swing_frame;
        if (model.swing_frame < 0) {
            model.swing_frame = 1;
            clock.swing_rising = 1;
        }
    }
}

TimerRequest adjust_timer_period(TimerClock& timer, std::uint32_t now_ms) {
    // Unsigned subtraction keeps the interval right across a wrap of the count.
    const std::uint32_t elapsed = now_ms - timer.last_tick;
    TimerRequest request;
    // At a period of 15 ms, an interval of 18 gives 16, one of 12 gives 14, and 13 to 17 change
    // nothing. The shortening branch first checks that its limit is positive, because a negative
    // one would turn into a huge unsigned number.
    if (elapsed > static_cast<std::uint32_t>(timer.timer_period_ms + period_tolerance_ms)) {
        ++timer.timer_period_ms;
        request = {TimerRequest::restart, timer.timer_period_ms};
    } else if (timer.timer_period_ms - period_tolerance_ms > 0 &&
               elapsed < static_cast<std::uint32_t>(timer.timer_period_ms - period_tolerance_ms)) {
        --timer.timer_period_ms;
        request = {TimerRequest::restart, timer.timer_period_ms};
    }
    timer.last_tick = now_ms;
    return request;
}

TimerRequest on_swing_tick(AnimationModel& model, SwingClock& clock, TimerClock& timer,
                           std::uint32_t now_ms) {
    swing_step(model, clock);
    return adjust_timer_period(timer, now_ms);
}

TimerRequest restart_animation(AnimationModel& model, SwingClock& clock, TimerClock& timer,
                               std::uint32_t now_ms,
                               const std::function<void()>& reload_mode_data) {
    // The reload comes before the view_mode test because it may change the mode. Outside
    // animation, timer_running still becomes 1, but no timer start is requested.
    model.swing_frame = restart_frame;
    if (reload_mode_data) reload_mode_data();
    model.timer_running = 1;
    if (model.view_mode != view_animation) return {};
    clock.swing_rising = 1;
    timer.timer_period_ms = start_period_ms;
    timer.last_tick = now_ms;
    return {TimerRequest::start, start_period_ms};
}

double swing_phase(AnimationModel& model) {
    // The speed commands keep F at 2 or more; a smaller value from elsewhere
    // must not divide by zero.
    const int frames = model.frames_per_half_swing > 0 ? model.frames_per_half_swing : 1;
    // Putting the counter at F makes the sine argument zero, so this call also changes the model.
    // With F = 10, frames 0, 10 and 20 give about -1, 0 and 1.
    if (model.view_mode <= view_node_numbers) model.swing_frame = model.frames_per_half_swing;
    const double phase = std::sin((model.swing_frame - frames) * swing_pi / (2.0 * frames));
    switch (model.view_mode) {
        case view_positive_shape:
            return 1.0;
        case view_negative_shape:
            return -1.0;
        case view_two_direction_shape:
            return 0.0;
        case view_trace:
            return -1.0;
        default:
            return phase;
    }
}

TimerRequest request_restart(AnimationModel& model) {
    // The flag is read before it is cleared. It is also 1 while a still picture shows, so a stop
    // can be returned with no swing timer running.
    const bool was_running = model.timer_running == 1;
    model.timer_running = 0;
    return was_running ? TimerRequest{TimerRequest::stop, 0} : TimerRequest{};
}

TimerRequest show_static_shape(AnimationModel& model, int view_mode,
                               const std::function<void()>& reload_mode_data) {
    // The stop request is taken first, while timer_running still tells the old state; the new mode
    // is set before the reload so that the loader can see it.
    const TimerRequest request = request_restart(model);
    model.view_mode = view_mode;
    if (reload_mode_data) reload_mode_data();
    model.timer_running = 1;
    return request;
}

}  // namespace kinor
