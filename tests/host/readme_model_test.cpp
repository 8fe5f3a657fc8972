// The minimal model the README gives users to type in: its four files, taken
// from the README itself, open in kinor-render with the parts, nodes and
// modes the README describes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using render_test::read_file;

// The code block that follows the line "`NAME`:" in the text; empty when none.
std::string block_after(const std::string& text, const std::string& name) {
    const std::string label = "\n`" + name + "`:\n```\n";
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return {};
    const std::size_t start = at + label.size();
    const std::size_t end = text.find("```", start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

class ReadmeModel : public render_test::RenderRunner {};

TEST_F(ReadmeModel, TheMinimalModelOpensWithItsPartNodesAndModes) {
    const std::string readme = read_file(fs::path(KINOR_SOURCE_DIR) / "README.md");
    for (const char* name : {"square.xyz", "square1.xyz", "square1.lin", "square.mdp"}) {
        const std::string content = block_after(readme, name);
        ASSERT_FALSE(content.empty()) << name << " is not in the README";
        std::ofstream(dir / name) << content;
    }
    const render_test::RunResult result = run(quoted("square.mdp") + " 'command 32797' info");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& text = result.out;
    EXPECT_EQ(text.find("message:"), std::string::npos) << text;
    EXPECT_NE(text.find("parts: 1\nnodes: 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("modes: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mode 1: 10 Hz, 1 %"), std::string::npos) << text;
    EXPECT_NE(text.find("mode 2: 25 Hz, 2 %"), std::string::npos) << text;
}

}  // namespace
