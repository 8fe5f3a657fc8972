// kinor-host's own texts: every entry has both languages, and the two halves
// take the same values, the same mnemonic and the same shortcut, so that
// switching the language changes only the words.
#include "host/desktop/host_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kinor_hosts::desktop {
namespace {

// The marks a text takes values or keys through: "{}" places, printf
// conversions, the "&" mnemonic letter and the shortcut after "\t".
std::vector<std::string> marks_of(std::string_view text) {
    std::vector<std::string> marks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "{}") == 0) {
            marks.emplace_back("{}");
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size()) {
            marks.push_back(std::string("%") + text[i + 1]);
            ++i;
        } else if (text[i] == '&' && i + 1 < text.size()) {
            marks.push_back(std::string("&") + text[i + 1]);
            ++i;
        } else if (text[i] == '\t') {
            marks.push_back("shortcut " + std::string(text.substr(i + 1)));
            break;
        }
    }
    return marks;
}

TEST(HostText, EveryTextHasBothLanguagesWithTheSameMarks) {
    for (const host_text::NamedHostText& entry : host_text::every_host_text) {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(entry.text.english, nullptr);
        ASSERT_NE(entry.text.chinese, nullptr);
        EXPECT_NE(std::string_view(entry.text.english), "");
        EXPECT_NE(std::string_view(entry.text.chinese), "");
        EXPECT_EQ(marks_of(entry.text.english), marks_of(entry.text.chinese));
    }
}

TEST(HostText, MarksTellAPlaceAMnemonicAndAShortcutApart) {
    // The check above is only as good as what it sees.
    EXPECT_EQ(marks_of("Open(&O)...\tCtrl+O"), (std::vector<std::string>{"&O", "shortcut Ctrl+O"}));
    EXPECT_NE(marks_of("Open(&O)\tCtrl+O"), marks_of("打开(&O)\tCtrl+P"));
    EXPECT_NE(marks_of("{} gone"), marks_of("没有了"));
    EXPECT_NE(marks_of("%d of %d"), marks_of("%d / %s"));
}

TEST(HostText, FillPutsValuesInOrderAndNeverRereadsThem) {
    constexpr HostText two{"{} then {}", "{} 然后 {}"};
    EXPECT_EQ(kinor::fill_text(two, true, {"a", "b"}), "a then b");
    EXPECT_EQ(kinor::fill_text(two, false, {"a", "b"}), "a 然后 b");
    // A value holding a mark (a file named "{}") is not filled again.
    EXPECT_EQ(kinor::fill_text(two, true, {"{}", "b"}), "{} then b");
    // Fewer values leave the later marks; more are dropped.
    EXPECT_EQ(kinor::fill_text(two, true, {"a"}), "a then {}");
    EXPECT_EQ(kinor::fill_text(two, true, {"a", "b", "c"}), "a then b");
}

}  // namespace
}  // namespace kinor_hosts::desktop
