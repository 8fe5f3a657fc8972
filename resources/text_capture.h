// Texts of saving, copying and printing the picture: the capture messages,
// the save dialog's filter and the title lines of a printed page.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText read_bitmap_failure{"Read Bitmap Failure!", "读位图失败!"};
inline constexpr BilingualText save_bitmap_failure{"Save Bitmap Failure!", "存位图失败!"};
// Reading the temporary print bitmap back: the reader's own message, then
// the print capture's.
inline constexpr BilingualText bitmap_read_error{"Read error", "Read error"};
inline constexpr BilingualText print_bitmap_read_failure{"Read Failure!", "Read Failure!"};

inline constexpr BilingualText save_bitmap_filter{
    "BMP Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png||",
    "BMP Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png||"};
// Save Bitmap at 2x or 4x when the larger picture cannot be drawn: its size,
// then the view's, in pixels.
inline constexpr BilingualText scaled_bitmap_not_drawn{
    "The picture cannot be drawn at %d x %d pixels; it is saved at the view's size, %d x %d.",
    "无法绘制 %d x %d 像素的图形; 已按视图大小 %d x %d 保存。"};

// Title lines under the printed picture.
inline constexpr BilingualText print_test_name{"Name: %s", "试验名: %s"};
inline constexpr BilingualText print_mode_header{"Order   f      Damp", " 阶数   频率    阻尼"};
inline constexpr BilingualText print_display_structure{"Display Structure", "显示几何结构"};
inline constexpr BilingualText print_display_node{"Display Node", "显示结点号"};
inline constexpr BilingualText print_project{"Project", "三视图"};
inline constexpr BilingualText print_part{" Part: %d", " 部件: %d"};
inline constexpr BilingualText print_date{"Date：", "日期："};
inline constexpr BilingualText print_time{"       Time：", "       时间："};
inline constexpr BilingualText print_footer{"ZEMA Modal Animation", "ZEMA 模态动画"};

}  // namespace kinor::text
