// Names of the files that make up a model: every one is the model's base
// path (folder + "/" + base name, no extension) followed by a suffix.
#pragma once

#include <string>

namespace kinor {

inline std::string structure_file_path(const std::string& base_path) { return base_path + ".xyz"; }
inline std::string part_coordinate_path(const std::string& base_path, int part_number) {
    return base_path + std::to_string(part_number) + ".xyz";
}
// The extra line file is the line file of part number part_count + 1.
inline std::string part_line_path(const std::string& base_path, int part_number) {
    return base_path + std::to_string(part_number) + ".lin";
}
inline std::string plane_file_path(const std::string& base_path) { return base_path + ".pcl"; }
inline std::string mode_shape_path(const std::string& base_path) { return base_path + ".mdp"; }

}  // namespace kinor
