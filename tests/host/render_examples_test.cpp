// kinor-render on every bundled example: it opens the model as Open
// Animation File does, `info` lists it, and `dump-model` writes JSON that an
// independent reader (python3's json.tool) accepts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using render_test::read_file;

using render_test::exit_status;

struct ExampleCase {
    const char* file;     // under examples/
    const char* summary;  // lines `info` prints for it
    const char* sources;
};

class RenderExamples : public render_test::RenderRunner {};

TEST_F(RenderExamples, EveryExampleOpensIsListedAndDumpsValidJson) {
    const ExampleCase cases[] = {
        {"beam/beam.mdp", "parts: 1\nnodes: 84\n", "result sources: none"},
        {"plate/plate.mdp", "parts: 1\nnodes: 117\n", "result sources: none"},
        {"shell/shell.mdp", "parts: 1\nnodes: 216\n", "result sources: none"},
        {"yuxi/yuxi.mdp", "parts: 1\nnodes: 144\n", "result sources: none"},
        {"ModalExample/龙洗.mdp", "parts: 1\nnodes: 144\n", "result sources: none"},
        {"frame/hg8#.mdp", "parts: 3\nnodes: 43\n", "result sources: none"},
        {"methods/fit1#.mdp", "parts: 1\nnodes: 84\n", "result sources: Current, FIT2, SSI"},
        {"temperature/temp1#.mdp", "parts: 1\nnodes: 117\n", "result sources: 20.00, 45.50, 71.25"},
    };
    int index = 0;
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path json = dir / ("model" + std::to_string(++index) + ".json");
        // A positive shape reads the modes, so the dump holds them too.
        const render_test::RunResult result =
            run(render_test::example(c.file) + " 'command 32797' info " +
                render_test::quote("dump-model " + json.string()));
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string& text = result.out;
        EXPECT_NE(text.find(c.summary), std::string::npos) << text;
        EXPECT_NE(text.find(c.sources), std::string::npos) << text;
        EXPECT_NE(text.find("mode 1: "), std::string::npos) << text;
        EXPECT_EQ(result.err, "");

        const fs::path err = dir / "json-check.txt";
        const std::string check = "python3 -m json.tool " + render_test::quote(json.string()) +
                                  " >/dev/null 2>" + render_test::quote(err.string());
        EXPECT_EQ(exit_status(std::system(check.c_str())), 0) << read_file(err);
        const std::string dump = read_file(json);
        EXPECT_NE(dump.find("\"shape_x\":["), std::string::npos);
        EXPECT_EQ(dump.find("\"mode_count\":0"), std::string::npos) << "no modes were read";
    }
}

}  // namespace
