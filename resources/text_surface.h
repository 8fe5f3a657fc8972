// Texts of the OpenGL surface set-up. The three of the format and context
// exist in English only; those of a size that cannot be drawn in both.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText pixel_format_not_found{
    "Could not select a compatible pixel format!", "Could not select a compatible pixel format!"};
inline constexpr BilingualText pixel_format_not_set{"Could not set a valid pixel format!",
                                                    "Could not set a valid pixel format!"};
inline constexpr BilingualText rendering_context_not_created{"Could not create rendering context!",
                                                             "Could not create rendering context!"};
// The view's width and height, then the driver's largest width and height.
inline constexpr BilingualText surface_beyond_driver{
    "The view of %d x %d pixels is larger than the graphics driver can draw (at most %d x %d "
    "pixels): it is not drawn until it is made smaller.",
    "视图 %d x %d 像素超出图形驱动程序能绘制的大小（最多 %d x %d 像素）：缩小之前不绘制。"};
// The view's width and height, then the megabytes its buffers need.
inline constexpr BilingualText surface_beyond_memory{
    "The view of %d x %d pixels needs %llu MB of picture memory, more than is left (Out of "
    "memory): it is not drawn until it is made smaller.",
    "视图 %d x %d 像素需要 %llu MB 图像内存，超出剩余的内存（内存不够）：缩小之前不绘制。"};

}  // namespace kinor::text
