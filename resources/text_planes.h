// Texts of the plane definition dialog beyond those of its template: why a
// Set is refused and why the plane file was not saved.
#pragma once

#include "resources/text.h"

namespace kinor::text {

// Followed by the capacity: "... %d planes of %d points in all."
inline constexpr BilingualText plane_arrays_full{
    "No room for this plane: the plane set holds at most", "平面已满, 不能再设定: 最多"};
inline constexpr BilingualText plane_arrays_full_planes{"planes with", "个面, 共"};
inline constexpr BilingualText plane_arrays_full_points{"points in all.", "个点."};
// Followed by the file name.
inline constexpr BilingualText plane_file_not_written{"The plane file could not be written:",
                                                      "面定义文件不能写入:"};

}  // namespace kinor::text
