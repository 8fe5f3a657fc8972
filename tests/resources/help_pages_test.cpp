// The help pages the animation window opens: one per language, each with the
// sections Help Topics and F1 lead to, and every key the accelerator table
// binds named on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/key_bindings.h"
#include "interface/command_ids.h"
#include "platform/menu.h"
#include "views/resources/accelerators.h"

namespace {

namespace fs = std::filesystem;

std::string read_page(const char* language) {
    std::ifstream in(fs::path(KINOR_SOURCE_DIR) / "resources" / "help" / language /
                     "animation.html");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HelpPages, BothLanguagesHaveEverySectionAndEveryAcceleratorKey) {
    const platform::AcceleratorResource* keys =
        kinor::resources::find_accelerators(kinor::res::menu_english);
    ASSERT_NE(keys, nullptr);
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const std::string page = read_page(language);
        ASSERT_FALSE(page.empty());
        EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
        // The topic the window opens, then keys, mouse, commands, styles, files.
        for (const char* id : {"animation", "keys", "mouse", "commands", "styles", "files"})
            EXPECT_NE(page.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
        for (const platform::AcceleratorEntry& entry : keys->entries) {
            const std::string key = std::string("Ctrl+") + static_cast<char>(entry.key);
            EXPECT_NE(page.find(key), std::string::npos) << key;
        }
        // Each page leads to the other language.
        EXPECT_NE(
            page.find(std::string("../") + (language[0] == 'e' ? "zh" : "en") + "/animation.html"),
            std::string::npos);
    }
}

// The keys the page's key table names: the first cell of each row, split at
// ", " ("n, p" names n and p).
std::set<std::string> keys_on_page(const std::string& page) {
    std::set<std::string> keys;
    const std::size_t begin = page.find("id=\"keys\"");
    const std::size_t end = page.find("</table>", begin);
    for (std::size_t at = page.find("<tr><td>", begin); at < end;
         at = page.find("<tr><td>", at + 1)) {
        const std::size_t from = at + 8;
        const std::string cell = page.substr(from, page.find("</td>", from) - from);
        for (std::size_t start = 0; start <= cell.size();) {
            const std::size_t comma = cell.find(", ", start);
            keys.insert(cell.substr(start, comma == std::string::npos ? comma : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    }
    return keys;
}

TEST(HelpPages, BothLanguagesNameEveryKeyTheViewBinds) {
    std::vector<std::string> bound;
    // A capital letter is bound as its small letter, which the page names.
    for (unsigned c = 0x21; c < 0x7F; ++c)
        if ((c < 'A' || c > 'Z') &&
            kinor::character_key_binding(c).action != kinor::KeyAction::none)
            bound.emplace_back(1, static_cast<char>(c));
    if (kinor::character_key_binding('\r').action != kinor::KeyAction::none)
        bound.emplace_back("Enter");
    ASSERT_FALSE(bound.empty());
    const std::pair<unsigned, const char*> named_keys[] = {
        {kinor::key::escape, "Esc"}, {kinor::key::f2, "F2"}, {kinor::key::f5, "F5"}};
    for (const auto& [code, name] : named_keys)
        if (kinor::virtual_key_binding(code).action != kinor::KeyAction::none)
            bound.emplace_back(name);
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = keys_on_page(read_page(language));
        for (const std::string& key : bound) EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

}  // namespace
