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
// A chosen entry: true when its file is still there to be opened; else it
// is taken out of the list and false is returned.
bool keep_chosen_file(std::vector<std::string>& files, const std::string& path);
// What a choice of a file that is gone says, with its path.
std::string recent_file_gone_text(const std::string& path, bool english_ui);

// The kept list (at most the limit, blank entries skipped) and folder.
std::vector<std::string> load_recent_files(QSettings& settings);
std::string load_open_folder(QSettings& settings);
void save_recent_files(QSettings& settings, const std::vector<std::string>& files,
                       const std::string& open_folder);

// The submenu's title and its text while empty.
const char* recent_menu_title(bool english_ui);
const char* recent_menu_empty(bool english_ui);

}  // namespace kinor_hosts::desktop
