// Texts of the panel's mode table: its column titles and the complex mark.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText mode_table_mode{"Mode", "阶次"};
inline constexpr BilingualText mode_table_frequency{"Hz", "频率 Hz"};
inline constexpr BilingualText mode_table_damping{"Damping %", "阻尼 %"};
// Modal phase collinearity: 1 for a real shape, towards 0 for a travelling one.
inline constexpr BilingualText mode_table_collinearity{"MPC", "MPC"};
inline constexpr BilingualText mode_table_complex{"Complex", "复模态"};
inline constexpr BilingualText mode_table_complex_yes{"yes", "是"};
// The data kind the shapes are of, shown for a file that holds several.
inline constexpr BilingualText mode_table_kind{"Kind", "类型"};

}  // namespace kinor::text
