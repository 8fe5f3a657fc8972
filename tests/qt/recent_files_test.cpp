// The recent files' list: newest first without repeats, at most the limit,
// files that are gone taken out, and the list and the open dialogs' folder
// kept in the settings file.
#include "host/desktop/recent_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "host/desktop/host_settings.h"

namespace {

namespace desktop = kinor_hosts::desktop;

// Creates an empty file and returns its full path; the file is closed when `file` goes out of
// scope. EXPECT is used because ASSERT needs a function returning void.
std::string touch(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return dir.filePath(name).toStdString();
}

TEST(RecentFiles, NewestFirstWithoutRepeatsUpToTheLimit) {
    std::vector<std::string> files;
    desktop::add_recent_file(files, "/data/a.mdp");
    desktop::add_recent_file(files, "/data/b.mdp");
    // Adding a name again moves it to the front: b, a becomes a, b.
    desktop::add_recent_file(files, "/data/a.mdp");
    EXPECT_EQ(files, (std::vector<std::string>{"/data/a.mdp", "/data/b.mdp"}));
    // A relative name is kept as the absolute path of the same file.
    desktop::add_recent_file(files, "c.mdp");
    EXPECT_EQ(files.front(), QDir::current().absoluteFilePath("c.mdp").toStdString());
    // The absolute spelling matches the entry made from the relative name, so the list stays at c,
    // a, b.
    desktop::add_recent_file(files, QDir::current().absoluteFilePath("c.mdp").toStdString());
    EXPECT_EQ(files.size(), 3u);
    // Twenty adds push out the three earlier names and m0 to m11. What stays is m19 down to m12,
    // eight names, so the expected last name depends on the limit.
    for (int i = 0; i < 20; ++i)
        desktop::add_recent_file(files, "/data/m" + std::to_string(i) + ".mdp");
    ASSERT_EQ(files.size(), desktop::recent_file_limit);
    EXPECT_EQ(files.front(), "/data/m19.mdp");
    EXPECT_EQ(files.back(), "/data/m12.mdp");
}

TEST(RecentFiles, FilesThatAreGoneAreTakenOut) {
    QTemporaryDir dir;
    const std::string kept = touch(dir, "kept.mdp");
    const std::string gone = dir.filePath("gone.mdp").toStdString();
    const std::string folder = dir.path().toStdString();  // a folder is no model file
    std::vector<std::string> files{gone, kept, folder};
    // The missing names are returned in list order, while the list itself is changed in place.
    EXPECT_EQ(desktop::drop_missing_files(files), (std::vector<std::string>{gone, folder}));
    EXPECT_EQ(files, std::vector<std::string>{kept});
}

TEST(RecentFiles, ChosenFileThatIsGoneLeavesTheListWithAMessageNamingIt) {
    QTemporaryDir dir;
    const std::string kept = touch(dir, "kept.mdp");
    const std::string gone = dir.filePath("gone.mdp").toStdString();
    std::vector<std::string> files{gone, kept};
    // Only the chosen file is checked: `gone` is missing too, yet it stays until it is chosen
    // itself.
    EXPECT_TRUE(desktop::keep_chosen_file(files, kept));
    EXPECT_EQ(files.size(), 2u);
    EXPECT_FALSE(desktop::keep_chosen_file(files, gone));
    EXPECT_EQ(files, std::vector<std::string>{kept});
    EXPECT_EQ(desktop::recent_file_gone_text(gone, true),
              gone + " no longer exists; it is taken off the recent files.");
    // rfind from position 0 can match only at the start, so this checks how the Chinese message
    // begins and leaves its remaining words open.
    EXPECT_EQ(desktop::recent_file_gone_text(gone, false).rfind(gone + " 已不存在", 0), 0u);
}

TEST(RecentFiles, ListAndFolderComeBackFromTheSettingsFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("host.conf").toStdString();
    // Names with non-ASCII letters, a space and a comma. The comma also separates entries in the
    // file, so "/data/d,e.mdp" must not come back as two.
    const std::vector<std::string> files{"/data/模型/a.mdp", "/data/b c.uff", "/data/d,e.mdp"};
    desktop::save_recent_files(*desktop::open_settings(path), files, "/data/模型");
    // Read through a newly opened object, not the one that saved.
    auto settings = desktop::open_settings(path);
    EXPECT_EQ(desktop::load_recent_files(*settings), files);
    EXPECT_EQ(desktop::load_open_folder(*settings), "/data/模型");
    // No folder yet: the entry goes.
    desktop::save_recent_files(*settings, {}, "");
    EXPECT_TRUE(desktop::load_recent_files(*desktop::open_settings(path)).empty());
    EXPECT_EQ(desktop::load_open_folder(*desktop::open_settings(path)), "");
}

TEST(RecentFiles, HandWrittenListIsCutToTheLimitWithoutBlanksOrRepeats) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("host.conf").toStdString();
    {
        // The inner scope closes the file, so its text is written out before the settings are
        // opened.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[recent]\nfiles=/a.mdp, , /b.mdp, /a.mdp, /c, /d, /e, /f, /g, /h, /i, /j\n");
    }
    const std::vector<std::string> files =
        desktop::load_recent_files(*desktop::open_settings(path));
    // Twelve entries lose the blank and the second /a.mdp, leaving ten, and the limit then drops
    // /i and /j. Cutting to eight first would leave only six names, up to /f.
    EXPECT_EQ(files,
              (std::vector<std::string>{"/a.mdp", "/b.mdp", "/c", "/d", "/e", "/f", "/g", "/h"}));
}

}  // namespace
