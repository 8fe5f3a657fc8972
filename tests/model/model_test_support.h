// Helpers for the model tests: a scratch folder that writes small files, and
// a message sink that records what the user would have been shown.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "model/message_sink.h"

namespace kinor::test {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kinor-model-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes text to name (folders are created as needed); returns the path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::string full = file(name);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << text;
        return full;
    }

  private:
    std::string path_;
};

struct RecordingSink : MessageSink {
    std::vector<std::string> texts;
    void show(std::string_view, std::string_view text, MessageIcon) override {
        texts.emplace_back(text);
    }
};

// Resets the module-wide scales so each test starts from a fresh module.
inline void reset_module_scales() { module_state().scales = ModuleScales{}; }

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kinor::test
