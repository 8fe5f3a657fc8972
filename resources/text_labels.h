// Texts about the labels drawn into the view.
#pragma once

#include "resources/text.h"

namespace kinor::text {

// Told in the status bar when a paint left node numbers out: how many it
// drew of those in the view. printf conversions: drawn, in the view.
inline constexpr BilingualText status_node_numbers_left_out{
    "Node numbers: %lld of %lld shown; the others would overlap or crowd the view (zoom in to "
    "read them)",
    "结点编号: 显示 %lld 个 (共 %lld 个); 其余的会重叠或过于密集 (放大后可查看)"};

}  // namespace kinor::text
