#include "video/animation_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "model/atomic_file.h"
#include "render/png_file.h"
#include "report/json_writer.h"
#include "resources/text_export_reasons.h"
#include "video/video_export.h"
#include "video/writer_thread.h"

namespace kinor {

namespace {

bool is_still_view_mode(int view_mode) {
    return view_mode >= view_trace && view_mode <= view_negative_shape;
}

int half_swing(const AnimationModel& model) { return std::max(model.frames_per_half_swing, 1); }

ExportResult failure(const std::string& path, std::string reason) {
    return {ExportStatus::failed, path, std::move(reason)};
}

ExportResult failure(const std::string& path, const BilingualText& reason) {
    return {.status = ExportStatus::failed,
            .failed_path = path,
            .reason = reason.english,
            .own_reason = reason};
}

std::string errno_text(int error) { return file_error_reason(error, true); }

// The mode data must be there before the first render: a structure view
// never loaded the shapes, and a pending restart would reload them (and
// reset the swing counter) in the middle of the paint.
void make_mode_data_current(AnimationModel& model, const ExportServices& services) {
    if (model.timer_running == 0 || model.view_mode <= view_node_numbers) {
        if (model.view_mode <= view_node_numbers) model.view_mode = view_video;
        services.load_mode(model.current_mode);
    }
}

// A number in its shortest form that reads back the same; empty when it is
// not finite.
std::string exact_number(double value) {
    if (!std::isfinite(value)) return {};
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

int listed_modes(const AnimationModel& model) { return std::clamp(model.mode_count, 0, max_modes); }

}  // namespace

std::optional<ExportKind> export_kind_named(std::string_view name) {
    if (name == "png") return ExportKind::png;
    if (name == "gif") return ExportKind::gif;
    if (name == "mp4") return ExportKind::mp4;
    return std::nullopt;
}

const char* export_kind_extension(ExportKind kind) {
    switch (kind) {
        case ExportKind::png:
            return "png";
        case ExportKind::gif:
            return "gif";
        case ExportKind::mp4:
            return "mp4";
    }
    return "";
}

int swing_picture_count(int frames_per_half_swing) {
    return 4 * std::max(frames_per_half_swing, 1);
}

int export_steps(const AnimationModel& model, ExportKind kind, int swings, int modes) {
    const int per_mode =
        kind == ExportKind::png ? 1 : swing_picture_count(model.frames_per_half_swing) * swings;
    return per_mode * std::max(modes, 1);
}

ExportViewState ExportViewState::keep(const AnimationModel& model) {
    return {model.view_mode, model.frames_per_half_swing, model.current_mode, model.swing_frame};
}

void ExportViewState::restore(AnimationModel& model) const {
    model.view_mode = view_mode;
    model.frames_per_half_swing = frames_per_half_swing;
    model.current_mode = current_mode;
    model.swing_frame = swing_frame;
    model.timer_running = 0;
}

namespace {

// The picture of export_picture into file, not yet committed.
ExportResult picture_into(AnimationModel& model, const std::string& path, AtomicFile& file,
                          const ExportServices& services, int steps_before) {
    make_mode_data_current(model, services);
    if (!is_still_view_mode(model.view_mode)) {
        model.view_mode = view_video;
        model.swing_frame = 2 * half_swing(model);  // full swing
    }
    const CapturedBitmap* picture = services.render_frame();
    if (picture == nullptr || picture->width < 1 || picture->height < 1)
        return failure(path, text::export_no_picture);
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> png = encode_png(picture_of(*picture), reason);
    if (!png) return failure(path, reason);
    if (!file.write(png->data(), png->size())) return failure(path, errno_text(file.error()));
    services.progress(steps_before + 1);
    return {ExportStatus::written, {}, {}};
}

// The clip of export_clip into file, not yet committed.
ExportResult clip_into(AnimationModel& model, AnimationFormat format, const std::string& path,
                       AtomicFile& file, int swings, const ExportServices& services,
                       int steps_before);

// Opens file for path and fills it; then commits it, unless a set does.
template <class Fill>
ExportResult written_whole(const std::string& path, AtomicFileSet* set, Fill fill) {
    AtomicFile single;
    AtomicFile* file = &single;
    if (set != nullptr) {
        file = set->add(path);
        if (file == nullptr) return failure(path, errno_text(set->error()));
    } else if (const int error = single.open(path); error != 0) {
        return failure(path, errno_text(error));
    }
    ExportResult result = fill(*file);
    if (result.status != ExportStatus::written) {
        file->discard();
        return result;
    }
    if (set == nullptr && !single.commit()) return failure(path, errno_text(single.error()));
    return result;
}

}  // namespace

ExportResult export_picture(AnimationModel& model, const std::string& path,
                            const ExportServices& services, int steps_before) {
    return written_whole(path, nullptr, [&](AtomicFile& file) {
        return picture_into(model, path, file, services, steps_before);
    });
}

ExportResult export_clip(AnimationModel& model, AnimationFormat format, const std::string& path,
                         int swings, const ExportServices& services, int steps_before) {
    return written_whole(path, nullptr, [&](AtomicFile& file) {
        return clip_into(model, format, path, file, swings, services, steps_before);
    });
}

namespace {

ExportResult clip_into(AnimationModel& model, AnimationFormat format, const std::string& path,
                       AtomicFile& file, int swings, const ExportServices& services,
                       int steps_before) {
    make_mode_data_current(model, services);
    model.view_mode = view_video;
    const int speed = half_swing(model);
    model.frames_per_half_swing = speed;
    model.swing_frame = speed;  // at rest, rising: the swing starts where it also ends
    const int pictures = swing_picture_count(speed) * std::clamp(swings, 1, largest_swing_count);

    const CapturedBitmap* picture = services.render_frame();
    if (picture == nullptr || picture->width < 1 || picture->height < 1)
        return failure(path, text::export_no_picture);
    const int width = picture->width, height = picture->height;

    // The writer converts and encodes a picture while the next is painted.
    const auto writer = std::make_unique<WriterThread>(make_animation_writer(format));
    if (!writer->open(file.writable_path(), width, height, clip_frame_ms))
        return failure(path, writer->error());
    bool rising = true;
    for (int index = 0; index < pictures; ++index) {
        if (index > 0) {
            model.swing_frame = step_export_swing(model.swing_frame, rising, speed);
            picture = services.render_frame();
        }
        if (picture == nullptr || picture->width != width || picture->height != height)
            return failure(path, text::export_picture_resized);
        if (!writer->add(picture_of(*picture))) return failure(path, writer->error());
        if (!services.progress(steps_before + index + 1))
            return {ExportStatus::cancelled, {}, {}};  // the temporary goes with `file`
    }
    if (!writer->finish()) return failure(path, writer->error());
    return {ExportStatus::written, {}, {}};
}

}  // namespace

std::string mode_file_name(int mode, double frequency_hz, ExportKind kind) {
    char name[96];
    // A frequency beyond any structure's (a damaged file's 1e100) in
    // exponent form, so the name stays short and keeps its extension.
    if (std::isfinite(frequency_hz) && std::fabs(frequency_hz) < 1e9)
        std::snprintf(name, sizeof name, "mode%02d_%.3fHz.%s", mode, frequency_hz,
                      export_kind_extension(kind));
    else if (std::isfinite(frequency_hz))
        std::snprintf(name, sizeof name, "mode%02d_%.3eHz.%s", mode, frequency_hz,
                      export_kind_extension(kind));
    else
        std::snprintf(name, sizeof name, "mode%02d.%s", mode, export_kind_extension(kind));
    return name;
}

std::string modes_csv(const AnimationModel& model, const std::vector<ModeTableEntry>& modes) {
    std::string csv = "mode,frequency_hz,damping_ratio,mpc,file\n";
    for (int k = 0; k < listed_modes(model); ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool exported = i < modes.size();
        csv += std::to_string(k + 1) + "," + exact_number(model.mode_frequency[i]) + "," +
               exact_number(model.mode_damping[i]) + "," +
               (exported ? exact_number(modes[i].phase_collinearity) : std::string()) + "," +
               (exported ? modes[i].file : std::string()) + "\n";
    }
    return csv;
}

std::string modes_json(const AnimationModel& model, const std::vector<ModeTableEntry>& modes) {
    JsonWriter json;
    json.begin_object();
    json.key("modes");
    json.begin_array();
    for (int k = 0; k < listed_modes(model); ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool exported = i < modes.size();
        json.begin_object();
        json.field("mode", k + 1);
        json.field("frequency_hz", model.mode_frequency[i]);
        json.field("damping_ratio", model.mode_damping[i]);
        json.key("mpc");
        if (exported)
            json.value(modes[i].phase_collinearity);
        else
            json.null();
        json.field("file", exported ? std::string_view(modes[i].file) : std::string_view());
        json.end_object();
    }
    json.end_array();
    json.end_object();
    return json.text() + "\n";
}

ExportResult export_all_modes(AnimationModel& model, ExportKind kind, const std::string& folder,
                              int swings, const ExportServices& services) {
    // The structure views have not read the modes yet.
    make_mode_data_current(model, services);
    const int modes = listed_modes(model);
    if (modes == 0) return failure(folder, text::export_no_modes);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        return error ? failure(folder, error.message())
                     : failure(folder, text::export_not_a_folder);

    const int steps_per_mode = export_steps(model, kind, swings, 1);
    // Every file is written before any is renamed into place: a failure or a
    // cancel leaves the folder as it was, not a mix of this run and the last.
    AtomicFileSet set;
    std::vector<ModeTableEntry> files;
    for (int mode = 1; mode <= modes; ++mode) {
        if (!services.progress(steps_per_mode * (mode - 1)))
            return {ExportStatus::cancelled, {}, {}};
        services.load_mode(mode);
        const double collinearity =
            model.mode_phase_collinearity[static_cast<std::size_t>(mode - 1)];
        const std::string name =
            mode_file_name(mode, model.mode_frequency[static_cast<std::size_t>(mode - 1)], kind);
        const std::string path = (std::filesystem::path(folder) / name).string();
        const int before = steps_per_mode * (mode - 1);
        ExportResult result = written_whole(path, &set, [&](AtomicFile& file) {
            return kind == ExportKind::png
                       ? picture_into(model, path, file, services, before)
                       : clip_into(
                             model,
                             kind == ExportKind::gif ? AnimationFormat::gif : AnimationFormat::mp4,
                             path, file, swings, services, before);
        });
        if (result.status != ExportStatus::written) return result;
        files.push_back({name, collinearity});
    }
    const std::filesystem::path base(folder);
    const auto table = [&](const std::string& path, const std::string& text) {
        return written_whole(path, &set, [&](AtomicFile& file) {
            if (!file.write(text)) return failure(path, errno_text(file.error()));
            return ExportResult{ExportStatus::written, {}, {}};
        });
    };
    if (ExportResult r = table((base / "modes.csv").string(), modes_csv(model, files));
        r.status != ExportStatus::written)
        return r;
    if (ExportResult r = table((base / "modes.json").string(), modes_json(model, files));
        r.status != ExportStatus::written)
        return r;
    if (!set.commit()) return failure(set.failed_path(), errno_text(set.error()));
    return {ExportStatus::written, {}, {}};
}

}  // namespace kinor
