// The one way the end-to-end tests run kinor-render: in a fresh folder of
// test-output/ per test, standard output and error kept in files and read
// back, and the program's own exit status (not the shell's raw wait status).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace render_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` as one word for the shell, whatever it holds (a "'" too).
inline std::string quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A bundled example model, quoted for the shell: example("beam/beam.mdp").
inline std::string example(const std::string& relative) {
    return quote((fs::path(KINOR_SOURCE_DIR) / "examples" / relative).string());
}

// The exit status of a finished program from std::system's result; -1 when
// it did not exit by itself (a signal, a shell that could not run it).
inline int exit_status(int raw) { return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class RenderRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(KINOR_BINARY_DIR) / "test-output" / test->test_suite_name() / test->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs kinor-render with `args` (already quoted for the shell), in
    // `working_dir` when one is given.
    RunResult run(const std::string& args, const fs::path& working_dir = {}) const {
        const fs::path out_file = dir / "stdout.txt", err_file = dir / "stderr.txt";
        const std::string command =
            (working_dir.empty() ? std::string() : "cd " + quote(working_dir.string()) + " && ") +
            quote(std::string(KINOR_BINARY_DIR) + "/bin/kinor-render") + " " + args + " >" +
            quote(out_file.string()) + " 2>" + quote(err_file.string());
        RunResult result;
        result.status = exit_status(std::system(command.c_str()));
        result.out = read_file(out_file);
        result.err = read_file(err_file);
        return result;
    }
    // The same with `script` played from a file of the test's folder.
    RunResult run_script(const std::string& args, const std::string& script) const {
        std::ofstream(dir / "run.script", std::ios::binary) << script;
        return run(args + " --script " + quoted("run.script"));
    }
    // A path in the test's folder, quoted for the shell.
    std::string quoted(const std::string& name) const { return quote((dir / name).string()); }

    fs::path dir;
};

}  // namespace render_test
