/*
 * Edits the recent-files list in memory and moves it, with the open dialogs' folder, to and from
 * QSettings. The caller owns the vector and passes it to each step: load it, change it with the
 * add, drop and keep functions, then save it. The editing functions touch no settings, so a change
 * lasts beyond the run only once save_recent_files is called. Entries are compared as plain text.
 */
#include "host/desktop/recent_files.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "host/desktop/host_text.h"

namespace kinor_hosts::desktop {

namespace {

constexpr const char* files_key = "recent/files";
constexpr const char* folder_key = "recent/folder";

// A relative path is resolved against the current directory. Symbolic links are not followed, so a
// file and a link to it stay two entries.
std::string absolute(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

}  // namespace

void add_recent_file(std::vector<std::string>& files, const std::string& path) {
    const std::string full = absolute(path);
    // Erasing first turns a repeat into a move to the front: re-adding one of 8 entries gives 7,
    // then 8, and none is lost. A new file makes 9, and the resize drops the last, oldest one.
    std::erase(files, full);
    files.insert(files.begin(), full);
    if (files.size() > recent_file_limit) files.resize(recent_file_limit);
}

std::vector<std::string> drop_missing_files(std::vector<std::string>& files) {
    std::vector<std::string> gone;
    std::erase_if(files, [&](const std::string& path) {
        // A folder at this path counts as missing too, since isFile() is false for it.
        if (QFileInfo(QString::fromStdString(path)).isFile()) return false;
        gone.push_back(path);
        return true;
    });
    return gone;
}

// The path must be the entry's stored text: it is not made absolute here, and the erase matches
// exact strings.
bool keep_chosen_file(std::vector<std::string>& files, const std::string& path) {
    if (QFileInfo(QString::fromStdString(path)).isFile()) return true;
    std::erase(files, path);
    return false;
}

std::vector<std::string> load_recent_files(QSettings& settings) {
    std::vector<std::string> files;
    for (const QString& entry : settings.value(files_key).toStringList()) {
        const std::string path = entry.trimmed().toStdString();
        // Of repeated entries the first stays, which is the newest. Skipped entries use up none of
        // the 8 places, because the limit counts what was kept.
        if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
        files.push_back(path);
        if (files.size() == recent_file_limit) break;
    }
    return files;
}

std::string load_open_folder(QSettings& settings) {
    return settings.value(folder_key).toString().toStdString();
}

void save_recent_files(QSettings& settings, const std::vector<std::string>& files,
                       const std::string& open_folder) {
    QStringList list;
    for (const std::string& path : files) list << QString::fromStdString(path);
    settings.setValue(files_key, list);
    // An empty folder removes the key, and load_open_folder then reads the absent key back as an
    // empty string.
    if (open_folder.empty())
        settings.remove(folder_key);
    else
        settings.setValue(folder_key, QString::fromStdString(open_folder));
    // Writes the changes out now instead of leaving it to QSettings' own later moment.
    settings.sync();
}

const char* recent_menu_title(bool english_ui) {
    return host_text::recent_menu_title.pick(english_ui);
}

const char* recent_menu_empty(bool english_ui) {
    return host_text::recent_menu_empty.pick(english_ui);
}

std::string recent_file_gone_text(const std::string& path, bool english_ui) {
    return kinor::fill_text(host_text::recent_file_gone, english_ui, {path});
}

}  // namespace kinor_hosts::desktop
