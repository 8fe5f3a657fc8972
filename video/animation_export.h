// Pictures and clips for reports: a still of the current mode as PNG, a clip
// of whole swings as GIF or MP4, and the same for every mode at once with a
// table of the modes. The view supplies the rendering and the progress
// dialog; everything else happens here, over the model. Every file is
// written to a temporary beside its name and renamed when complete, so a
// failure or a cancel leaves nothing under the chosen name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "render/capture.h"
#include "resources/text.h"
#include "video/animation_writer.h"

namespace kinor {

enum class ExportKind { png, gif, mp4 };

std::optional<ExportKind> export_kind_named(std::string_view name);  // "png", "gif", "mp4"
const char* export_kind_extension(ExportKind kind);

// The animation's tick: each picture of a clip lasts this long.
inline constexpr int clip_frame_ms = 15;
inline constexpr int largest_swing_count = 100;

// Pictures of one swing at speed s (frames per half swing): the counters
// s ... 2s ... 0 ... s - 1, 4 s pictures, the last leading into the first.
int swing_picture_count(int frames_per_half_swing);

struct ExportServices {
    // Makes `mode` the current mode and loads its shape data.
    std::function<void(int mode)> load_mode;
    // Renders the current state of the model (view mode, swing counter) and
    // returns its capture, or null when there is none.
    std::function<const CapturedBitmap*()> render_frame;
    // `done` of the whole work's steps are finished; false once the user
    // has cancelled.
    std::function<bool(int done)> progress;
};

enum class ExportStatus { written, cancelled, failed };

struct ExportResult {
    ExportStatus status = ExportStatus::failed;
    std::string failed_path;  // the file that could not be written
    std::string reason;       // why, in the libraries' words (or own_reason in English)
    std::string notice;       // what a written file lacks, to tell the user
    BilingualText own_reason{nullptr, nullptr};  // why, when kinor itself tells

    // The reason in the user's language where kinor tells it, else as the
    // system or the library gave it.
    std::string reason_in(bool english_ui) const {
        return own_reason.english != nullptr ? own_reason.pick(english_ui) : reason;
    }
};

// Steps of export_picture / export_clip / export_all_modes, for the
// progress dialog's total.
int export_steps(const AnimationModel& model, ExportKind kind, int swings, int modes);

// The view's state for an export: the view mode the pictures are rendered
// in, the speed, the mode, the swing counter; restore() puts them back and
// marks the mode data stale, so the next paint restarts the display.
struct ExportViewState {
    int view_mode = 0;
    int frames_per_half_swing = 0;
    int current_mode = 0;
    int swing_frame = 0;
    static ExportViewState keep(const AnimationModel& model);
    void restore(AnimationModel& model) const;
};

// A still of the current mode: the picture of a still view mode (3 to 6)
// as it is; otherwise the animation's picture at full swing, rendered in
// video view mode. Written as PNG at `path`.
ExportResult export_picture(AnimationModel& model, const std::string& path,
                            const ExportServices& services, int steps_before = 0);

// `swings` whole swings of the current mode at its speed, rendered in video
// view mode, as a GIF or MP4 clip at `path`.
ExportResult export_clip(AnimationModel& model, AnimationFormat format, const std::string& path,
                         int swings, const ExportServices& services, int steps_before = 0);

// The file of mode k in an export of every mode: "mode03_12.345Hz.png".
std::string mode_file_name(int mode, double frequency_hz, ExportKind kind);

// One row of the table of an export of every mode: the mode's file and its
// modal phase collinearity (MPC, 1 for a real shape), taken while its shape
// was loaded.
struct ModeTableEntry {
    std::string file;
    double phase_collinearity = 1.0;
};

// The table of the modes: a header line, then per mode its number,
// frequency in Hz, damping ratio (a fraction, not percent), MPC and file
// name; numbers in their shortest exact form.
std::string modes_csv(const AnimationModel& model, const std::vector<ModeTableEntry>& modes);
std::string modes_json(const AnimationModel& model, const std::vector<ModeTableEntry>& modes);

// Every mode in turn, as pictures or clips in `folder` (made when missing),
// then modes.csv and modes.json there. Stops at the first failure or
// cancel, and then replaces no file: every file is renamed into place only
// when all are written.
ExportResult export_all_modes(AnimationModel& model, ExportKind kind, const std::string& folder,
                              int swings, const ExportServices& services);

}  // namespace kinor
