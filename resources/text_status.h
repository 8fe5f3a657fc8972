// Texts of the desktop window's status bar: what the view shows and what
// was last done.
#pragma once

#include "resources/text.h"

namespace kinor::text {

// What the view shows: the structure alone, or the current mode.
inline constexpr BilingualText status_structure{"Structure: %d parts, %d nodes",
                                                "结构: %d 个部件, %d 个结点"};
inline constexpr BilingualText status_mode{"Mode %d of %d: %.4f Hz, damping %.3f %%",
                                           "第 %d 阶 (共 %d 阶): %.4f Hz, 阻尼 %.3f %%"};

// The last thing done.
inline constexpr BilingualText status_saved{"Saved %s", "已保存 %s"};
// While a video or an animation clip is recorded, and how it ended.
inline constexpr BilingualText status_recording{"Recording frame %d of %d",
                                                "正在录制第 %d 帧 (共 %d 帧)"};
inline constexpr BilingualText status_recording_stopped{"Recording stopped: no video was saved",
                                                        "录制已停止: 未保存视频"};
inline constexpr BilingualText status_copied{"Copied the picture to the clipboard",
                                             "图形已复制到剪贴板"};
inline constexpr BilingualText status_stop_animation_first{
    "Save Bitmap and Copy Graph keep a still picture: stop the animation first (1: Positive "
    "Shape, the mode at rest)",
    "位图存盘和图形复制保存静止图形: 请先停止动画 (按 1: 正向振型, 当前模态静止)"};

}  // namespace kinor::text
