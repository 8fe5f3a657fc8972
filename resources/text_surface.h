// Texts of the OpenGL surface set-up; they exist in English only.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText pixel_format_not_found{
    "Could not select a compatible pixel format!", "Could not select a compatible pixel format!"};
inline constexpr BilingualText pixel_format_not_set{"Could not set a valid pixel format!",
                                                    "Could not set a valid pixel format!"};
inline constexpr BilingualText rendering_context_not_created{"Could not create rendering context!",
                                                             "Could not create rendering context!"};

}  // namespace kinor::text
