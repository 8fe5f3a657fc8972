// Every mode of the open model as one 3-D file anyone opens: a binary glTF
// file (GLB), or an HTML page that plays it offline (the GLB inlined in
// base64 beside the player script the build bundled). The view supplies
// the mode loads and the progress dialog through ExportServices; files are
// written whole or not at all.
#pragma once

#include <optional>
#include <string>

#include "model/animation_model.h"
#include "share/glb_file.h"
#include "video/animation_export.h"

namespace kinor {

enum class ShareFormat { glb, html };

const char* share_extension(ShareFormat format);  // "glb", "html"
std::optional<ShareFormat> share_format_named(std::string_view name);

// The progress dialog's steps: one per mode and the writing.
int share_export_steps(const AnimationModel& model);

// Where the HTML export takes its player from: $KINOR_VIEWER when set,
// otherwise kinor-viewer.js beside the module.
std::string viewer_bundle_path();

// The page around a GLB file: `glb` is base64-encoded into it, `player` is
// the bundled player script. `title` is the model's name.
struct HtmlPage {
    std::string head;  // up to the GLB's base64
    std::string tail;  // after it: the player and the end of the page
};
// The page's texts are in English or Chinese.
HtmlPage html_page(const std::string& title, const std::string& version, const std::string& player,
                   bool english_ui = true);

// Base64 of bytes given piece by piece.
class Base64Writer {
  public:
    explicit Base64Writer(ByteSink out) : out_(std::move(out)) {}
    bool write(const void* data, std::size_t size);
    bool finish();  // the last one or two bytes and their padding

  private:
    ByteSink out_;
    unsigned char pending_[3] = {};
    int pending_count_ = 0;
    std::string buffer_;
};

// Writes every mode of the model to `path`. With no modes the file holds
// the structure alone and result.notice says so.
ExportResult export_shared(AnimationModel& model, ShareFormat format, const std::string& path,
                           const ExportServices& services, bool english_ui);

// The same as modes.glb (or modes.html) in `folder`, made when missing,
// with modes.csv and modes.json naming it for every mode.
ExportResult export_all_modes_shared(AnimationModel& model, ShareFormat format,
                                     const std::string& folder, const ExportServices& services,
                                     bool english_ui);

}  // namespace kinor
