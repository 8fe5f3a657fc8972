// Texts of measured data: functions (UFF dataset 58), operating shapes, the
// fill of unmeasured nodes and the equations between node directions. "{}"
// stands for the values the caller puts in, in order.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText eq_where{"File {}, line {}: {}.", "文件 {},第 {} 行:{}。"};
inline constexpr BilingualText eq_syntax{
    "this is not an equation of the form 12:z = 0.5*11:z + 0.5*13:z",
    "这不是 12:z = 0.5*11:z + 0.5*13:z 形式的方程"};
inline constexpr BilingualText eq_unknown_node{"node {} does not exist", "节点 {} 不存在"};
inline constexpr BilingualText eq_loop{"the equations for {} lead back to it (a loop)",
                                       "{} 的方程又回到它自身(循环)"};
inline constexpr BilingualText eq_twice{"{} is given by a second equation",
                                        "{} 已由另一个方程给出"};
inline constexpr BilingualText eq_unreadable{"File {} cannot be read.", "无法读取文件 {}。"};

}  // namespace kinor::text
