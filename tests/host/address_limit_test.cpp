// kinor-render under a real address-space limit (ulimit -v in the shell
// that starts it), as on a shared server: the run ends by itself with a
// status and, where something did not fit, a message; never a signal, never
// an exception that ends the process.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using render_test::quote;
using render_test::RunResult;

// A sanitized program maps terabytes of shadow memory at its start: no
// limit of a real machine lets it run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

class AddressLimit : public render_test::RenderRunner {
  protected:
    RunResult run_limited(long long kib, const std::string& args) const {
        const fs::path out_file = dir / "stdout.txt", err_file = dir / "stderr.txt";
        const std::string command = "ulimit -v " + std::to_string(kib) + " && exec " +
                                    quote(std::string(KINOR_BINARY_DIR) + "/bin/kinor-render") +
                                    " " + args + " >" + quote(out_file.string()) + " 2>" +
                                    quote(err_file.string());
        RunResult result;
        result.status = render_test::exit_status(std::system(command.c_str()));
        result.out = render_test::read_file(out_file);
        result.err = render_test::read_file(err_file);
        return result;
    }
};

TEST_F(AddressLimit, TheExampleEndsByItselfUnderEveryLimit) {
    if (sanitized) GTEST_SKIP() << "a sanitized kinor-render cannot start under a limit";
    struct Case {
        long long kib;
        bool must_save;  // room enough for the whole run
    };
    const Case cases[] = {{300 * 1024, false},
                          {500 * 1024, false},
                          {1024 * 1024, true},
                          {2048 * 1024, true},
                          {3584 * 1024, true}};
    for (const Case& c : cases) {
        const fs::path picture = dir / ("limit" + std::to_string(c.kib) + ".bmp");
        const RunResult run = run_limited(
            c.kib, render_test::example("beam/beam.mdp") + " info 'save " + picture.string() + "'");
        const std::string said = run.out + run.err;
        EXPECT_TRUE(run.status == 0 || run.status == 1) << c.kib << " KiB: " << run.status << "\n"
                                                        << said;
        EXPECT_EQ(said.find("terminate called"), std::string::npos) << c.kib << "\n" << said;
        if (run.status == 1) {
            EXPECT_TRUE(said.find("Out of memory") != std::string::npos ||
                        said.find("Could not create rendering context") != std::string::npos)
                << c.kib << " KiB: a failure says why\n"
                << said;
        }
        if (c.must_save) {
            EXPECT_EQ(run.status, 0) << c.kib << " KiB\n" << said;
            EXPECT_TRUE(fs::exists(picture)) << c.kib;
        }
    }
}

// A view whose buffers need more than the limit leaves (12 000 x 12 000
// pixels, about 4 GB, under 1 GB) is told so, naming its size, before the
// driver is asked for them; nothing is drawn or saved, and the run fails
// cleanly.
TEST_F(AddressLimit, AViewTooLargeForTheMemoryIsToldBeforeTheDriverIsAsked) {
    if (sanitized) GTEST_SKIP() << "a sanitized kinor-render cannot start under a limit";
    const fs::path picture = dir / "large.bmp";
    const RunResult run =
        run_limited(1024 * 1024, "--size 12000x12000 " + render_test::example("beam/beam.mdp") +
                                     " 'save " + picture.string() + "'");
    const std::string said = run.out + run.err;
    EXPECT_EQ(run.status, 1) << said;
    EXPECT_NE(run.out.find("The view of 12000 x 12000 pixels needs"), std::string::npos) << said;
    EXPECT_NE(run.out.find("Out of memory"), std::string::npos) << said;
    EXPECT_EQ(said.find("Could not create rendering context"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(picture));
}

// A model whose node arrays alone need more than the limit leaves: told
// "Out of memory" before anything is asked for, and the run fails cleanly.
TEST_F(AddressLimit, AModelThatCannotFitIsRefusedWithOutOfMemory) {
    if (sanitized) GTEST_SKIP() << "a sanitized kinor-render cannot start under a limit";
    const fs::path model = dir / "huge";
    fs::create_directories(model);
    std::ofstream(model / "huge.xyz") << "1\n1 6000000 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n";
    std::ofstream(model / "huge1.xyz") << "0 0 0\n";
    std::ofstream(model / "huge1.lin") << "1\n";
    const RunResult run = run_limited(1024 * 1024, quote((model / "huge.xyz").string()) + " info");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("message: kinor: Out of memory"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("cannot open the model"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("nodes: 0"), std::string::npos) << run.out;
}

}  // namespace
