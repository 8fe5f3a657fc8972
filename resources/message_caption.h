// The caption of every message box the module shows: the module's name, the
// same in both languages.
#pragma once

namespace kinor::text {

inline constexpr const char* message_caption = "kinor";

}  // namespace kinor::text
