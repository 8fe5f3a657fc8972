// kinor-render's line for a file an action could not write: the file and
// why (a folder that is missing, a full disk, a FIFO that is never replaced).
#pragma once

#include <string>

#include "model/atomic_file.h"

namespace kinor_hosts::render {

inline std::string cannot_write(const std::string& path, int error) {
    if (error <= 0) return "cannot write " + path;
    return "cannot write " + path + ": " + kinor::file_error_reason(error, true);
}

}  // namespace kinor_hosts::render
