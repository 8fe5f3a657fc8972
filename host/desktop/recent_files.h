// The models opened last (File > Recent Files), newest first, and the folder
// the open dialogs used last, both kept in the settings file: [recent] files
// and [recent] folder.
#pragma once

#include <QSettings>
#include <cstddef>
#include <string>
#include <vector>

namespace kinor_hosts::desktop {

inline constexpr std::size_t recent_file_limit = 8;

// Puts the file (as an absolute path) at the front; an earlier entry of the
// same file goes, and the oldest beyond the limit.
void add_recent_file(std::vector<std::string>& files, const std::string& path);
// Takes out the entries whose file no longer exists and returns them.
std::vector<std::string> drop_missing_files(std::vector<std::string>& files);

// The kept list (at most the limit, blank entries skipped) and folder.
std::vector<std::string> load_recent_files(QSettings& settings);
std::string load_open_folder(QSettings& settings);
void save_recent_files(QSettings& settings, const std::vector<std::string>& files,
                       const std::string& open_folder);

// The submenu's title, its text while empty, and what a choice of a file
// that is gone says (with the path for %1).
const char* recent_menu_title(bool english_ui);
const char* recent_menu_empty(bool english_ui);
const char* recent_file_gone(bool english_ui);

}  // namespace kinor_hosts::desktop
