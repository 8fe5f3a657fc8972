// The examples are generated: the committed files must be exactly what the
// generator writes, and every example must open and animate cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "model/mode_shape_loader.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

namespace fs = std::filesystem;
const fs::path examples = fs::path(KINOR_SOURCE_DIR) / "examples";

// The match is exact and case-sensitive. A file with another extension is left out of both trees,
// so a stray one on either side goes unnoticed.
bool is_model_file(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".xyz" || e == ".lin" || e == ".pcl" || e == ".mdp" || e == ".div";
}

// Reads every model file under root into memory, keyed by its path relative to root:
// examples/beam/beam.mdp becomes beam/beam.mdp. Relative keys let two trees in different places be
// compared name by name.
std::map<std::string, std::string> model_files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && is_model_file(entry.path()))
            files[fs::relative(entry.path(), root).string()] =
                test::read_text(entry.path().string());
    return files;
}

TEST(Examples, GeneratorReproducesTheCommittedFiles) {
    test::ScratchFolder folder;
    // Both paths are quoted because the command goes through a shell, which would split them at
    // spaces.
    const std::string command =
        std::string("\"") + KINOR_MAKE_EXAMPLES + "\" \"" + folder.path() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto generated = model_files(folder.path());
    const auto committed = model_files(examples);
    // If both maps were empty, the two loops below would pass without comparing anything.
    ASSERT_FALSE(generated.empty());
    for (const auto& [name, text] : generated) {
        auto found = committed.find(name);
        // Fatal, because the next line dereferences found.
        ASSERT_NE(found, committed.end()) << name << " is generated but not committed";
        // Comparing inside EXPECT_TRUE keeps two whole file texts out of the failure output.
        EXPECT_TRUE(found->second == text) << name << " differs from the generator's output";
    }
    for (const auto& [name, text] : committed)
        EXPECT_TRUE(generated.count(name)) << name << " is committed but no longer generated";
}

struct ExampleCase {
    const char* file;  // relative to examples/
    int parts, nodes, modes, planes;
    // Expected source labels. Their number also sets how often the example is opened; an empty
    // list means one load with source -1.
    std::vector<std::string> labels;
};

TEST(Examples, EveryExampleOpensAndLoadsItsModes) {
    const ExampleCase cases[] = {
        {"beam/beam.mdp", 1, 84, 8, 0, {}},
        {"plate/plate.mdp", 1, 117, 6, 96, {}},
        {"shell/shell.mdp", 1, 216, 6, 0, {}},
        {"yuxi/yuxi.mdp", 1, 144, 5, 120, {}},
        {"ModalExample/龙洗.mdp", 1, 144, 5, 120, {}},
        {"frame/hg8#.mdp", 3, 43, 5, 2, {}},
        {"methods/fit1#.mdp", 1, 84, 8, 0, {"Current", "FIT2", "SSI"}},
        {"temperature/temp1#.mdp", 1, 117, 6, 96, {"20.00", "45.50", "71.25"}},
    };
    for (const ExampleCase& c : cases) {
        // Without labels max(1, 0) gives one pass; three labels give sources 0, 1 and 2, each on a
        // fresh model.
        for (int source = 0; source < std::max<int>(1, static_cast<int>(c.labels.size()));
             ++source) {
            // The scales live in module state, outside the model, so they would otherwise carry
            // over from the previous pass.
            test::reset_module_scales();
            AnimationModel model;
            test::RecordingSink sink;
            ViewHooks view;
            open_chosen_file(model, (examples / c.file).string(), HostNames{}, nullptr, &sink, view,
                             text::out_of_memory);
            ASSERT_EQ(model.view_mode, view_structure) << c.file;
            EXPECT_EQ(model.part_count, c.parts) << c.file;
            EXPECT_EQ(model.node_count, c.nodes) << c.file;
            EXPECT_EQ(model.plane_count, c.planes) << c.file;
            EXPECT_EQ(model.source_labels, c.labels) << c.file;

            // Set before the load so that the check afterwards shows whether the load kept the
            // animation view.
            model.view_mode = view_animation;
            model.ortho_half_width = model.ortho_half_height = 100.0f;
            // Within range for every case, as the smallest mode count is 5.
            model.current_mode = 2;
            load_mode_shapes(model, c.labels.empty() ? -1 : source, {&sink, true});
            // The sink also served the open, so a message from either step fails here.
            EXPECT_TRUE(sink.texts.empty())
                << c.file << ": " << (sink.texts.empty() ? "" : sink.texts[0]);
            EXPECT_EQ(model.view_mode, view_animation) << c.file << " source " << source;
            EXPECT_EQ(model.mode_count, c.modes) << c.file;
            // Amplitude times shape scale must come to 5: a scale of 50 would need an amplitude of
            // 0.1.
            EXPECT_FLOAT_EQ(model.slot_max_amplitude, 5.0f / module_state().scales.shape_scale)
                << c.file;
            EXPECT_GT(model.mode_frequency[0], 0.0) << c.file;
        }
    }
}

}  // namespace
}  // namespace kinor
