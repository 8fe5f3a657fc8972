// The folder of the running program's file, the way a host finds files
// installed beside itself.
#pragma once

#include <string>

namespace platform {

// Folder of the running executable without a trailing "/"; empty when the
// system cannot tell.
std::string program_folder();

}  // namespace platform
