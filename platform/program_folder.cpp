#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string program_folder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string();
}

}  // namespace platform
