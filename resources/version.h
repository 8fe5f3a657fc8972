// The module's version block, carried as data so a host can show it.
#pragma once

namespace kinor::resources {

struct VersionInfo {
    int file_version[4];
    int product_version[4];
    const char* file_description;
    const char* internal_name;
    const char* original_filename;
    const char* product_name;
    const char* comments;
};

const VersionInfo& version_info();

}  // namespace kinor::resources
