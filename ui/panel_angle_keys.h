// The panel's angle keys: "X", "Y", "Z" turn the model one degree forwards
// about that axis, "x", "y", "z" one degree backwards, starting from the
// angles the panel published last and wrapping at the circle's ends.
#pragma once

#include <array>
#include <optional>

namespace kinor {

struct AngleKeyStep {
    int axis = 0;          // 0 x, 1 y, 2 z
    unsigned spin_id = 0;  // spin button whose position receives new_angle
    int new_angle = 0;
};

// Angle one key step away: +1 with 360 becoming 0, -1 with -1 becoming 359.
// Values outside 0..360 (typed into an edit box) step without wrapping and
// saturate at the int limits.
int stepped_angle(int angle, int delta);

// The step of an angle key, from the published angles (x, y, z); nothing for
// any other character, which the panel hands on to the animation view.
std::optional<AngleKeyStep> angle_key_step(unsigned character,
                                           const std::array<int, 3>& published_angles);

}  // namespace kinor
