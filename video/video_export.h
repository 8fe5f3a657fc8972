// Output AVI File: one full swing of the current mode, rendered frame by
// frame outside the animation timer and written as key frames of a video
// stream, with a caption per frame in a text stream. The window supplies
// the dialogs, the render-and-capture of one frame, the timer, the cursor
// and the message boxes; everything else happens here, over the model.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "render/capture.h"
#include "video/avi_writer.h"

namespace kinor {

// The recording of speed s (frames_per_half_swing, limited to 10).
struct RecordingParameters {
    int speed = 0;            // s
    std::uint32_t scale = 1;  // s / 4, at least 1: time scale and position step
    std::uint32_t rate = 0;   // 4 s
    int frames = 0;           // 4 s: one full cycle
};
RecordingParameters recording_parameters(int frames_per_half_swing);

// The export's own step of the swing counter between 0 and 2 s, turning
// at both ends.
int step_export_swing(int swing_frame, bool& rising, int speed);

// "%s/%s.avi" of the project folder and base name.
std::string video_initial_file_name(const AnimationModel& model);

struct CompressorSelection {
    std::string name;
    int quality = 90;
};

struct VideoExportServices {
    // Stops timer 1 of the view.
    std::function<void()> stop_animation_timer;
    // The save dialog; the chosen path, or nullopt when cancelled.
    std::function<std::optional<std::string>(const std::string& initial_name)> choose_save_path;
    // Renders the frame of model.swing_frame (which captures it) and returns
    // the newest capture, or null when there is none. The export may swap
    // the capture's buffer for another of the same size.
    std::function<RgbaPicture*()> render_frame;
    // Releases the last capture.
    std::function<void()> release_frame;
    // The compression options dialog over these names; nullopt when cancelled.
    std::function<std::optional<CompressorSelection>(const std::vector<std::string>& names)>
        choose_compressor;
    // The wait cursor (true) or the arrow; false when it cannot be shown.
    std::function<bool(bool wait)> show_cursor;
    // Repaints the view without erasing.
    std::function<void()> invalidate;
    // A message box with an OK button.
    std::function<void(const std::string& text)> show_message;
    // `done` of `total` frames are in the file; false once the user has
    // cancelled the recording. Optional.
    std::function<bool(int done, int total)> progress;
};

struct VideoExportOutcome {
    bool cancelled = false;  // at the save dialog
    std::string path;        // the file chosen
    int frames_written = 0;  // video samples that reached the file
    bool file_complete = false;
    bool recording_cancelled = false;  // in the progress dialog: the file is removed
};

// The whole command. On every path it ends with the arrow cursor,
// timer_running 0, the speed restored, view_mode 11, a repaint and
// show_mode_parameters restored.
VideoExportOutcome export_video(AnimationModel& model, int& show_mode_parameters,
                                const VideoExportServices& services,
                                std::uint64_t file_size_limit = AviWriter::riff_size_limit);

}  // namespace kinor
