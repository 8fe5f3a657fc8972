// Why a picture or clip export failed, in kinor's own words (the reason in
// text::export_failed); reasons from the system or the media libraries are
// given in their words.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText export_no_picture{"the view gave no picture", "视图没有给出图片"};
inline constexpr BilingualText export_picture_resized{
    "the view's picture changed its size during the recording", "录制过程中视图图片的尺寸改变了"};
inline constexpr BilingualText export_no_modes{"the model has no modes", "模型没有模态"};
inline constexpr BilingualText export_not_a_folder{"it is not a folder", "它不是文件夹"};
inline constexpr BilingualText export_out_of_memory{"out of memory", "内存不足"};

}  // namespace kinor::text
