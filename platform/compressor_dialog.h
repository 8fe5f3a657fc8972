// The compression options dialog: the user picks one of the video
// compressors a program offers for a stream, and its quality.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Window;

struct CompressorDialogRequest {
    const Window* owner = nullptr;
    std::vector<std::string> compressors;  // the names offered, in order
    int default_quality = 90;              // 1..100
};

struct CompressorChoice {
    std::string compressor;  // one of the names offered
    int quality = 90;
};

// The user's choice, or nullopt when the dialog was cancelled or could not
// be shown.
std::optional<CompressorChoice> run_compressor_dialog(const CompressorDialogRequest& request);

}  // namespace platform
