// What the comparison writes (CSV, JSON) and reading whole mode sets from
// the files kinor opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "compare/mode_set_reader.h"
#include "model/message_sink.h"
#include "model/module_state.h"
#include "tests/compare/compare_fixtures.h"

namespace kinor::compare {
namespace {

// Takes small mode sets through compare_sets and checks the exact CSV and JSON text, then reads
// files from the test data folder and from temporary folders with read_mode_set and
// declared_units. This sink stands in for a message window: it keeps the text of each message, so
// that a test can print it or search it, and drops title and icon. The state shared beyond a test
// is module_state, whose scales a read must leave as they were, and the temporary files, which
// carry the process id in their names and are removed at the end.
struct RecordedMessages final : MessageSink {
    std::vector<std::string> texts;
    void show(std::string_view, std::string_view text, MessageIcon) override {
        texts.emplace_back(text);
    }
};

// Three nodes with three values each make nine values per mode, so the fill from value 9 on clears
// B's second mode. Its MAC column is then undefined: blank in the CSV, null in the JSON, and the
// mode cannot be paired.
TEST(CompareFiles, CsvAndJsonHoldTheNumbers) {
    ModeSet a = testing::random_set(3, 2, false, 1);
    ModeSet b = a;
    b.frequency = {10.5, 21.0};
    b.damping = {0.015, 0.02};
    // B's second mode has no motion.
    std::fill(b.real.begin() + 9, b.real.end(), 0.0f);
    a.path = "/x/a.unv";
    b.path = "/x/b.unv";
    const Comparison c = compare_sets(a, b, {}, true);
    ASSERT_TRUE(c.usable);

    const std::string mac = mac_csv(c.mac, a, b);
    EXPECT_EQ(mac.substr(0, mac.find('\n')), "A mode \\ B mode,,1,2");
    EXPECT_NE(mac.find("\n,A Hz \\ B Hz,10.5,21\n1,10,1,\n2,20,0."), std::string::npos) << mac;

    // Mode 1 gives df = (10.5 - 10) / 10 = 5 % and dzeta = 1.5 % - 1 % = 0.5 points. The second
    // modes stay alone, and each gets its own row with the other set's columns left blank.
    const std::string pairs = pairs_csv(c.pairing, a, b);
    EXPECT_EQ(pairs,
              "mode A,Hz A,mode B,Hz B,df %,dzeta %,MAC\n1,10,1,10.5,5,0.5,1\n"
              "2,20,,,,,\n,,2,21,,,\n");

    const std::string json = comparison_json(c, a, b);
    EXPECT_NE(json.find("\"method\":\"order\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"unpaired_a\":[2]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"unpaired_b\":[2]"), std::string::npos) << json;
    EXPECT_NE(json.find("null"), std::string::npos) << json;  // the undefined column

    // Without labels the nodes are numbered from 1, and random_set puts node i at x = i, so the
    // second row starts with 2,2,1,0,0.
    const std::string comac = comac_csv(c, a, b);
    EXPECT_EQ(comac.substr(0, comac.find('\n')), "node A,node B,x,y,z,CoMAC");
    EXPECT_NE(comac.find("\n2,2,1,0,0,"), std::string::npos) << comac;
}

TEST(CompareFiles, ReadsAUniversalFileWhole) {
    // A copy, not a reference, since it is compared with the module's state after the read.
    const ModuleScales before = module_state().scales;
    RecordedMessages messages;
    ModeSet set;
    const std::string path = std::string(KINOR_TEST_DATA) + "/uff/modes_55_normal.unv";
    ASSERT_TRUE(read_mode_set(path, 0, {&messages, true}, set))
        << (messages.texts.empty() ? "" : messages.texts[0]);
    EXPECT_GT(set.modes, 0);
    EXPECT_GT(set.nodes, 0);
    EXPECT_EQ(set.labels.size(), static_cast<std::size_t>(set.nodes));
    EXPECT_FALSE(set.is_complex());
    // Against itself: a unit diagonal.
    const MacMatrix mac = automac(set);
    // A mode without motion has NaN on the diagonal, which EXPECT_NEAR would fail, so such modes
    // are passed over.
    for (int m = 0; m < set.modes; ++m)
        if (!std::isnan(mac.at(m, m))) {
            EXPECT_NEAR(mac.at(m, m), 1.0, 1e-6);
        }
    // The module's scales are those of the windows, untouched.
    EXPECT_EQ(module_state().scales.scene_scale, before.scene_scale);
    EXPECT_EQ(module_state().scales.shape_scale, before.shape_scale);
}

TEST(CompareFiles, ReadsComplexModes) {
    RecordedMessages messages;
    ModeSet set;
    ASSERT_TRUE(read_mode_set(std::string(KINOR_TEST_DATA) + "/uff/modes_55_complex.unv", 0,
                              {&messages, true}, set));
    EXPECT_TRUE(set.is_complex());
}

TEST(CompareFiles, RefusedFilesSayWhyAndLeaveTheSet) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kinor_compare_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string nodes_only = (folder / "nodes_only.unv").string();
    std::filesystem::copy_file(std::string(KINOR_TEST_DATA) + "/uff/nodes_15.unv", nodes_only,
                               std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* name;
        std::string path;
        std::string message_part;
    };
    const std::vector<Case> cases = {
        {"missing file", (folder / "missing.unv").string(), "missing.unv"},
        {"no modes", nodes_only, "nodes_only.unv"},
        {"missing native files", (folder / "none.mdp").string(), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedMessages messages;
        ModeSet set;
        // A marker in the set: a read that fails must leave it in place.
        set.path = "kept";
        EXPECT_FALSE(read_mode_set(c.path, 0, {&messages, true}, set));
        EXPECT_EQ(set.path, "kept");
        // Stops here when nothing was said, because back() on an empty vector is undefined.
        ASSERT_FALSE(messages.texts.empty());
        EXPECT_NE(messages.texts.back().find(c.message_part), std::string::npos)
            << messages.texts.back();
    }
    std::filesystem::remove_all(folder);
}

TEST(CompareFiles, UnitsRecordIsRead) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("kinor_units_" + std::to_string(::getpid()) + ".unv");
    {
        // The inner block closes the stream, so the text is on disk before declared_units opens
        // the file.
        std::ofstream out(file);
        out << "    -1\n   164\n         5IN - in-lbf                 2\n"
               "  1.00000000000000000D+00\n    -1\n    -1\n    15\n";
    }
    // In the record the code 5 runs straight into the padded text; the result puts one space
    // between them and drops the padding.
    EXPECT_EQ(declared_units(file.string()), "5 IN - in-lbf");
    EXPECT_EQ(declared_units("/no/such.mdp"), "");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kinor::compare
