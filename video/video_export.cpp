#include "video/video_export.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <span>
#include <thread>

#include "render/bitmap_header.h"
#include "resources/text_video.h"
#include "video/avi_frame_pipeline.h"
#include "video/video_compressor.h"

namespace kinor {

namespace {

constexpr int largest_recording_speed = 10;
constexpr std::uint32_t caption_buffer_size = 260;
constexpr int caption_strip_height = 20;

// Threads that convert, compress and write frames while the view paints,
// and the pictures that may wait for them. A Motion JPEG frame of 1280 x 960
// costs about two and a half paints of it (view_video_bench: mjpeg_frame
// against avi_paint), so three keep pace on a machine of a dozen cores or
// more; each one more only takes processor time from the GL's rasteriser,
// which has a thread per core. Fewer on smaller machines, none on one core.
int pipeline_workers() {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores <= 1) return 0;
    return static_cast<int>(std::clamp(cores / 4, 1u, 3u));
}

enum class FramesEnd { swing_complete, stopped, picture_missing, cancelled };

// The frame loop: counters s, s + 1, ..., 2 s, ..., 0, ..., s - 1; the
// render after the last one (counter s again) is not written. Each frame
// goes into the file while the next one is painted. Stops early when a frame
// failed in the pipeline, a render left no picture or the user cancelled (the
// pipeline is then abandoned: no part of the recording is wanted).
FramesEnd record_frames(AnimationModel& model, const RecordingParameters& recording,
                        RgbaPicture* picture, const VideoExportServices& services,
                        AviFramePipeline& frames) {
    bool rising = true;
    std::uint32_t position = 0;
    for (int frame_number = 1;; ++frame_number) {
        if (picture == nullptr) return FramesEnd::picture_missing;
        if (!frames.submit(*picture, frame_number, position)) return FramesEnd::stopped;
        if (services.progress && !services.progress(frame_number, recording.frames)) {
            frames.abandon();
            return FramesEnd::cancelled;
        }
        model.swing_frame = step_export_swing(model.swing_frame, rising, recording.speed);
        picture = services.render_frame();
        position += recording.scale;
        if (rising && model.swing_frame == recording.speed) return FramesEnd::swing_complete;
    }
}

// The messages of one recording, each shown as it arises; a write refused
// for the file's size also says why.
struct RecordingMessages {
    const VideoExportServices& services;
    const AviWriter& writer;
    bool reported = false;

    void tell(const std::string& text) {
        services.show_message(text);
        reported = true;
    }
    // Tells `text` and returns false, for the steps that stop the recording.
    bool failed(const std::string& text) {
        tell(text);
        return false;
    }
    bool write_failed(const char* text) {
        tell(text);
        if (writer.size_limit_reached()) tell(writer.error());
        return false;
    }
};

// The streams of the file being recorded and the compressor chosen for it.
struct RecordingStreams {
    BitmapInfoHeader input;
    CompressorSelection choice;
    int video = -1;
    int text = -1;
};

// Steps 6 to 8: the file, the compressed picture stream and the caption
// stream. False after a failure message.
bool open_recording(AviWriter& writer, const RecordingParameters& recording,
                    const std::string& path, const RgbaPicture* picture,
                    const VideoExportServices& services, RecordingMessages& messages,
                    RecordingStreams& streams) {
    // The old program's words, then which file and why.
    if (!writer.open(path))
        return messages.failed(std::string(text::video_file_open_failed.english) + "\n" +
                               writer.error());

    if (picture == nullptr) return messages.failed(text::video_stream_create_failed.english);
    const BitmapInfoHeader input = capture_bitmap_header(picture->width, picture->height);
    streams.input = input;
    AviStreamInfo video;
    video.type = fourcc("vids");
    video.scale = recording.scale;
    video.rate = recording.rate;
    video.suggested_buffer_size = input.image_size;
    video.right = input.width;
    video.bottom = input.height;
    streams.video = writer.create_stream(video);
    if (streams.video < 0) return messages.failed(text::video_stream_create_failed.english);

    const std::optional<CompressorSelection> choice =
        services.choose_compressor(compressor_names());
    if (!choice) return messages.failed(text::video_options_failed.english);
    streams.choice = *choice;
    const std::unique_ptr<VideoCompressor> compressor =
        make_compressor(choice->name, choice->quality);
    if (!compressor || !writer.set_handler(streams.video, compressor->handler()))
        return messages.failed(text::video_compressed_stream_failed.english);
    const std::optional<BitmapInfoHeader> format = compressor->output_format(input);
    if (!format || !writer.set_format(streams.video, bitmap_info_header_bytes(*format)))
        return messages.failed(text::video_format_failed.english);

    AviStreamInfo text;
    text.type = fourcc("txts");
    text.handler = fourcc("DRAW");
    text.scale = recording.scale;
    text.rate = recording.rate;
    text.suggested_buffer_size = caption_buffer_size;
    text.top = input.height;
    text.right = input.width;
    text.bottom = input.height + caption_strip_height;
    streams.text = writer.create_stream(text);
    if (streams.text < 0) return messages.failed(text::video_text_stream_failed.english);
    constexpr std::uint8_t text_format[4] = {4, 0, 0, 0};
    if (!writer.set_format(streams.text, text_format))
        return messages.failed(text::video_text_format_failed.english);
    return true;
}

// Step 9: the frame loop into the open streams. True when the whole swing
// was recorded; false after a failure message or a cancel.
bool record_into(AviWriter& writer, const RecordingStreams& streams, AnimationModel& model,
                 const RecordingParameters& recording, RgbaPicture* picture,
                 const VideoExportServices& services, RecordingMessages& messages,
                 VideoExportOutcome& outcome) {
    if (!services.show_cursor(true)) messages.tell(text::video_cursor_missing.english);

    // Beside the pictures being compressed, one is being read from the
    // GL and one may wait.
    const int workers = pipeline_workers();
    const CompressorSelection& choice = streams.choice;
    AviFramePipeline frames(
        {&writer, streams.video, streams.text}, streams.input,
        [&] { return make_compressor(choice.name, choice.quality); }, workers, workers + 2);
    const FramesEnd end = record_frames(model, recording, picture, services, frames);
    if (end == FramesEnd::cancelled) {
        outcome.frames_written = frames.frames_written();
        outcome.recording_cancelled = true;
        return false;
    }
    frames.finish();
    outcome.frames_written = frames.frames_written();
    switch (frames.failure()) {
        case AviFramePipeline::Failure::frame:
            return messages.write_failed(text::video_frame_write_failed.english);
        case AviFramePipeline::Failure::caption:
            return messages.write_failed(text::video_caption_write_failed.english);
        case AviFramePipeline::Failure::none:
            break;
    }
    if (end == FramesEnd::picture_missing)
        return messages.write_failed(text::video_frame_write_failed.english);
    return true;
}

// Steps 6 to 9: the file, its streams and the frame loop, after the first
// frame has been rendered. The file is finished, or dropped after a
// failure, on every path.
void record_swing(AnimationModel& model, const RecordingParameters& recording,
                  const std::string& path, RgbaPicture* picture,
                  const VideoExportServices& services, std::uint64_t file_size_limit,
                  VideoExportOutcome& outcome) {
    AviWriter writer(file_size_limit);
    RecordingMessages messages{services, writer};
    RecordingStreams streams;
    const bool recorded =
        open_recording(writer, recording, path, picture, services, messages, streams) &&
        record_into(writer, streams, model, recording, picture, services, messages, outcome);

    if (!writer.is_open()) return;
    // A failed or cancelled recording leaves no fragment, and a video that
    // was there before stays as it was.
    if (!recorded) {
        writer.abandon();
        return;
    }
    const bool closed = writer.close();
    // A file that could not be finished must not pass for a video.
    if (!closed && !messages.reported)
        services.show_message(text::video_frame_write_failed.english);
    outcome.file_complete = closed;
}

}  // namespace

RecordingParameters recording_parameters(int frames_per_half_swing) {
    RecordingParameters r;
    r.speed = std::clamp(frames_per_half_swing, 1, largest_recording_speed);
    r.scale = static_cast<std::uint32_t>(std::max(r.speed / 4, 1));
    r.rate = static_cast<std::uint32_t>(4 * r.speed);
    r.frames = 4 * r.speed;
    return r;
}

int step_export_swing(int swing_frame, bool& rising, int speed) {
    swing_frame += rising ? 1 : -1;
    if (swing_frame < 0) {
        swing_frame = 1;
        rising = true;
    } else if (swing_frame > 2 * speed) {
        swing_frame = 2 * speed - 1;
        rising = false;
    }
    return swing_frame;
}

std::string video_initial_file_name(const AnimationModel& model) {
    return model.project_folder + "/" + model.base_name + ".avi";
}

VideoExportOutcome export_video(AnimationModel& model, int& show_mode_parameters,
                                const VideoExportServices& services,
                                std::uint64_t file_size_limit) {
    VideoExportOutcome outcome;
    const int saved_speed = model.frames_per_half_swing;
    const int saved_show_mode_parameters = show_mode_parameters;

    model.view_mode = view_video;
    services.stop_animation_timer();
    if (show_mode_parameters == 0) show_mode_parameters = 1;

    const std::optional<std::string> path =
        services.choose_save_path(video_initial_file_name(model));
    if (path) {
        outcome.path = *path;
        const RecordingParameters recording = recording_parameters(saved_speed);
        model.frames_per_half_swing = recording.speed;
        model.swing_frame = recording.speed;
        try {
            RgbaPicture* first = services.render_frame();
            // No version to check: the writer is part of the module.
            record_swing(model, recording, *path, first, services, file_size_limit, outcome);
        } catch (const std::bad_alloc&) {
            // Out of memory on the way: the writer drops the unfinished file;
            // the view is restored below like on every other path.
            services.show_message(text::video_frame_write_failed.english);
        }
    } else {
        outcome.cancelled = true;
    }

    services.show_cursor(false);
    services.release_frame();
    model.timer_running = 0;
    model.frames_per_half_swing = saved_speed;
    model.view_mode = view_animation;
    services.invalidate();
    show_mode_parameters = saved_show_mode_parameters;
    return outcome;
}

}  // namespace kinor
