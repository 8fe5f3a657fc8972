// How large a window the hosts make or place: each side (and each
// coordinate of a place on the desktop, either way) within
// largest_window_side pixels. The command-line options and kinor-render's
// resize hold to it.
#pragma once

namespace kinor_hosts {

inline constexpr int largest_window_side = 16384;

}  // namespace kinor_hosts
