/*
 * Exports the open model as a GLB file or as an HTML page with the same GLB inlined in base64.
 * export_shared reads the player if the page needs one, has collect_scene load the modes one after
 * another into a GlbScene, then streams that scene through an AtomicFile in write_shared. For
 * HTML, write_scene puts a Base64Writer between write_glb and the file, so the encoded text goes
 * out in blocks. export_all_modes_shared runs the same path and adds the two mode tables. The
 * model is working state here: loading modes changes what it holds, and nothing loads the earlier
 * mode again.
 */
#include "share/share_export.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "model/atomic_file.h"
#include "model/whole_file.h"
#include "resources/text_share.h"
#include "share/share_scene.h"
#include "video/animation_writer.h"

namespace kinor {

namespace {

constexpr const char* viewer_file_name = "kinor-viewer.js";

ExportResult failure(const std::string& path, std::string reason) {
    return {ExportStatus::failed, path, std::move(reason), {}};
}

// Covers element text and double-quoted attributes. The single quote passes unchanged, so an
// attribute filled from this must use double quotes. UTF-8 sequences pass through byte by byte, as
// their bytes match none of the cases.
std::string html_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

constexpr char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs one to three bytes into 24 bits and cuts them into four 6-bit digits. Absent bytes count
// as zero, and a digit holding no input becomes '='. The single byte 0x4D gives 0x4D0000, so
// digits 19 and 16, written "TQ==". Only the last group of a stream may be short.
void encode_group(const unsigned char* in, int count, std::string& out) {
    const unsigned value = (static_cast<unsigned>(in[0]) << 16) |
                           (count > 1 ? static_cast<unsigned>(in[1]) << 8 : 0u) |
                           (count > 2 ? static_cast<unsigned>(in[2]) : 0u);
    out += base64_digits[(value >> 18) & 63];
    out += base64_digits[(value >> 12) & 63];
    out += count > 1 ? base64_digits[(value >> 6) & 63] : '=';
    out += count > 2 ? base64_digits[value & 63] : '=';
}

// The player script, or the reason there is none.
std::optional<std::string> read_player(std::string& path, bool english_ui, std::string& reason) {
    path = viewer_bundle_path();
    WholeFile file;
    // An empty bundle counts as missing too, since the page would then have nothing to play the
    // model with.
    if (!file.open(path) || file.size() == 0) {
        reason = fill_text(text::share_viewer_missing, english_ui, {path});
        return std::nullopt;
    }
    return std::string(file.begin(), file.end());
}

// Writes `scene` as the format asks through `file`.
bool write_scene(const GlbScene& scene, ShareFormat format, const std::string* player,
                 bool english_ui, AtomicFile& file) {
    const ByteSink to_file = [&file](const void* data, std::size_t size) {
        return file.write(data, size);
    };
    // player is dereferenced only past this return, so it may be null for GLB but not for HTML.
    if (format == ShareFormat::glb) return write_glb(scene, to_file);
    const HtmlPage page = html_page(scene.model_name, scene.version, *player, english_ui);
    if (!file.write(page.head)) return false;
    Base64Writer base64(to_file);
    if (!write_glb(scene, [&base64](const void* data, std::size_t size) {
            return base64.write(data, size);
        }))
        return false;
    // finish has to come before the tail: the writer can still hold encoded text and one or two
    // raw bytes, and these belong inside the script element that the tail closes.
    return base64.finish() && file.write(page.tail);
}

// The structure views have not read the modes (nor their count) yet.
void make_modes_current(AnimationModel& model, const ExportServices& services) {
    if (model.view_mode > view_node_numbers) return;
    model.view_mode = view_video;
    // The max turns a current_mode of 0 or less into mode 1, as modes count from 1.
    services.load_mode(std::max(model.current_mode, 1));
}

// Modes are 1-based and read the per-mode arrays at mode - 1, so the count is held to
// 0..max_modes. A negative count reads as no modes.
int listed_modes(const AnimationModel& model) { return std::clamp(model.mode_count, 0, max_modes); }

// The scene of every mode, or a failure; a cancel gives nullopt with
// `cancelled` set.
std::optional<GlbScene> collect_scene(AnimationModel& model, const ExportServices& services,
                                      bool english_ui, const std::string& path,
                                      ExportResult& result) {
    make_modes_current(model, services);
    // Read after make_modes_current, because a structure view may not have the count before a mode
    // is loaded.
    const int modes = listed_modes(model);
    GlbScene scene = structure_scene(model, module_state().scales);
    // structure_scene leaves the positions empty when there are no drawable nodes, no local
    // coordinates or a zero scene scale.
    if (scene.positions.empty()) {
        result = failure(path, text::share_no_structure.pick(english_ui));
        return std::nullopt;
    }
    for (int mode = 1; mode <= modes; ++mode) {
        // Reports the modes finished so far, starting at 0. A false answer is a cancel, and as no
        // file has been opened yet there is nothing to undo.
        if (!services.progress(mode - 1)) {
            result = {ExportStatus::cancelled, {}, {}, {}};
            return std::nullopt;
        }
        // Load and copy must alternate: add_slot_mode reads the shape the model holds at that
        // moment, so loading ahead would give several modes the same shape.
        services.load_mode(mode);
        add_slot_mode(scene, model, module_state().scales, mode);
    }
    return scene;
}

ExportResult write_shared(const GlbScene& scene, ShareFormat format, const std::string& path,
                          const std::string* player, bool english_ui) {
    // The limit is 4294967280 bytes, 16 below 4 GiB, because GLB keeps its total length in 32
    // bits. It is tested before the file is opened, and it applies to the GLB bytes, not to the
    // longer base64 text.
    if (glb_size(scene) > 0xFFFFFFF0ull)
        return failure(path, text::share_too_large.pick(english_ui));
    AtomicFile file;
    if (const int error = file.open(path); error != 0)
        return failure(path, file_error_reason(error, english_ui));
    // commit is reached only after a complete write; a refused write skips it and reports the
    // file's error.
    if (!write_scene(scene, format, player, english_ui, file) || !file.commit())
        return failure(path, file_error_reason(file.error(), english_ui));
    return {ExportStatus::written, {}, {}, {}};
}

}  // namespace

const char* share_extension(ShareFormat format) {
    return format == ShareFormat::glb ? "glb" : "html";
}

// The match is exact: "GLB" and ".glb" both give nullopt.
std::optional<ShareFormat> share_format_named(std::string_view name) {
    if (name == "glb") return ShareFormat::glb;
    if (name == "html") return ShareFormat::html;
    return std::nullopt;
}

// With 12 modes there are 13 steps: collect_scene reports 0 to 11 before its loads, and
// export_shared reports 13 after the file is written.
int share_export_steps(const AnimationModel& model) { return listed_modes(model) + 1; }

std::string viewer_bundle_path() {
    // A variable that is set but empty counts as unset.
    if (const char* chosen = std::getenv("KINOR_VIEWER"); chosen != nullptr && *chosen != '\0')
        return chosen;
    // No separator is added, so own_folder() has to end with one.
    return own_folder() + viewer_file_name;
}

// Pieces come in any length but base64 needs groups of three, so up to two bytes wait in pending_
// for the next call. Four bytes and then two: the first call encodes three and keeps one, the
// second completes that group. The text is the same however the input is cut.
bool Base64Writer::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    while (pending_count_ > 0 && pending_count_ < 3 && at < size)
        pending_[pending_count_++] = bytes[at++];
    // If the input ran out before the group was full, at equals size and the loops below do
    // nothing.
    if (pending_count_ == 3) {
        encode_group(pending_, 3, buffer_);
        pending_count_ = 0;
    }
    // Leaves at most two bytes over, and pending_ is empty whenever bytes remain, so they fit.
    for (; at + 3 <= size; at += 3) {
        encode_group(bytes + at, 3, buffer_);
        // Passing text on at 64 KiB keeps the sink calls few and the buffer bounded for large
        // pieces. After a refusal the piece is partly consumed, so the caller has to give up.
        if (buffer_.size() >= (1u << 16)) {
            if (!out_(buffer_.data(), buffer_.size())) return false;
            buffer_.clear();
        }
    }
    while (at < size) pending_[pending_count_++] = bytes[at++];
    return true;
}

// Call once, after the last write: it may add padding, and more data behind padding would not be
// valid base64. With nothing written the sink is not called and the result is true.
bool Base64Writer::finish() {
    if (pending_count_ > 0) encode_group(pending_, pending_count_, buffer_);
    pending_count_ = 0;
    const bool ok = buffer_.empty() || out_(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

HtmlPage html_page(const std::string& title, const std::string& version, const std::string& player,
                   bool english_ui) {
    // The name appears in both the title and the heading, so it is escaped once here. An empty
    // name shows as "model".
    const std::string name = html_escaped(title.empty() ? std::string("model") : title);
    const auto says = [english_ui](const BilingualText& text) {
        return html_escaped(text.pick(english_ui));
    };
    HtmlPage page;
    // The head ends inside an open script element whose type browsers do not execute, so the GLB
    // can follow as plain text; base64 has no '<' that could end the element early. Translated
    // texts for the player travel in the panel's data attributes. Both sliders start at 0 while
    // their labels read 1.00x, so a slider's value is not the factor itself.
    page.head =
        "<!DOCTYPE html>\n<html lang=\"" + says(text::page_language) +
        "\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        // Nothing may be fetched: the page is all there is.
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data: blob:; "
        "connect-src data: blob:\">\n"
        "<meta name=\"generator\" content=\"kinor " +
        html_escaped(version) + "\">\n<title>" + name +
        " - kinor</title>\n<style>\n"
        "html,body{margin:0;height:100%;font:13px/1.4 system-ui,sans-serif;color:#222}\n"
        "body{display:flex}\n"
        "#kinor-panel{width:280px;padding:10px;box-sizing:border-box;overflow:auto;"
        "background:#f4f4f4;border-right:1px solid #ccc}\n"
        "#kinor-view{flex:1;position:relative;min-width:0}\n"
        "#kinor-view canvas{display:block;position:absolute;inset:0}\n"
        "h1{font-size:15px;margin:0 0 6px}\n"
        "#kinor-modes{list-style:none;margin:8px 0;padding:0}\n"
        "#kinor-modes li{padding:3px 5px;cursor:pointer;border-radius:3px;display:flex;gap:6px;"
        "white-space:nowrap}\n"
        "#kinor-modes li:hover{background:#e2e2e2}\n"
        "#kinor-modes li.current{background:#2a62c9;color:#fff}\n"
        "#kinor-modes .number{width:2em;text-align:right}\n"
        "#kinor-modes .hz{width:6.5em;text-align:right}\n"
        "#kinor-modes .complex{font-style:italic}\n"
        "label{display:block;margin-top:6px}\ninput[type=range]{width:100%}\n"
        "button{margin:2px 4px 2px 0}\nfooter{margin-top:12px;color:#666;font-size:11px}\n"
        "</style>\n</head>\n<body>\n"
        "<div id=\"kinor-panel\" data-play=\"" +
        says(text::page_play) + "\" data-pause=\"" + says(text::page_pause) + "\" data-complex=\"" +
        says(text::page_complex) + "\" data-none=\"" + says(text::page_no_modes) +
        "\" data-failed=\"" + says(text::page_failed) + "\">\n<h1 id=\"kinor-model-name\">" + name +
        "</h1>\n"
        "<div><button id=\"kinor-play\" type=\"button\">" +
        says(text::page_pause) + "</button><button id=\"kinor-reset\" type=\"button\">" +
        says(text::page_reset_view) + "</button></div>\n<label>" + says(text::page_speed) +
        " <span id=\"kinor-speed-value\">1.00x</span>"
        "<input id=\"kinor-speed\" type=\"range\" min=\"-3\" max=\"3\" step=\"0.25\" value=\"0\">"
        "</label>\n<label>" +
        says(text::page_amplitude) +
        " <span id=\"kinor-amplitude-value\">1.00x</span>"
        "<input id=\"kinor-amplitude\" type=\"range\" min=\"-4\" max=\"4\" step=\"0.25\" "
        "value=\"0\"></label>\n"
        "<ul id=\"kinor-modes\"></ul>\n<footer>" +
        says(text::page_help) + "<br>" +
        html_escaped(fill_text(text::page_made_with, english_ui, {version})) +
        "</footer>\n</div>\n<div id=\"kinor-view\"></div>\n"
        "<script id=\"kinor-model\" type=\"application/octet-stream\">";
    // The player goes in unescaped because HTML does not decode entities inside a script. It must
    // therefore not contain a closing script tag.
    page.tail = "</script>\n<script>\n" + player + "\n</script>\n</body>\n</html>\n";
    return page;
}

ExportResult export_shared(AnimationModel& model, ShareFormat format, const std::string& path,
                           const ExportServices& services, bool english_ui) {
    std::optional<std::string> player;
    // Done first, so that a missing player ends the export before any mode is loaded or the view
    // mode changes.
    if (format == ShareFormat::html) {
        std::string player_path, reason;
        player = read_player(player_path, english_ui, reason);
        if (!player) return failure(path, reason);
    }
    ExportResult result;
    const std::optional<GlbScene> scene = collect_scene(model, services, english_ui, path, result);
    // collect_scene has already put the failure or the cancel into result.
    if (!scene) return result;
    result = write_shared(*scene, format, path, player ? &*player : nullptr, english_ui);
    if (result.status != ExportStatus::written) return result;
    // The answer is ignored: the file is committed, so a cancel has nothing left to stop.
    services.progress(listed_modes(model) + 1);
    if (scene->modes.empty())
        result.notice = fill_text(text::share_structure_only, english_ui, {path});
    return result;
}

ExportResult export_all_modes_shared(AnimationModel& model, ShareFormat format,
                                     const std::string& folder, const ExportServices& services,
                                     bool english_ui) {
    make_modes_current(model, services);
    const int modes = listed_modes(model);
    // Unlike export_shared, which writes the structure alone, this fails without modes, and does
    // so before the folder is made.
    if (modes == 0) return failure(folder, "the model has no modes");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that exists already is no error. The second test catches a path that is something
    // else, and the fixed text serves when no error code was set.
    if (error || !std::filesystem::is_directory(folder))
        return failure(folder, error ? error.message() : "it is not a folder");
    const std::string name = std::string("modes.") + share_extension(format);
    const std::filesystem::path base(folder);
    ExportResult result =
        export_shared(model, format, (base / name).string(), services, english_ui);
    // The tables follow only a written 3-D file, so a cancel or failure leaves none that name a
    // file which was not made.
    if (result.status != ExportStatus::written) return result;
    std::vector<ModeTableEntry> files;
    // Each entry has the same file name, because one file holds every mode.
    for (int mode = 1; mode <= modes; ++mode)
        files.push_back({name, model.mode_phase_collinearity[static_cast<std::size_t>(mode - 1)]});
    // Both texts are built before the first is written. If a table fails, the files written before
    // it stay in the folder.
    for (const auto& [file, text] : {std::pair{"modes.csv", modes_csv(model, files)},
                                     std::pair{"modes.json", modes_json(model, files)}}) {
        const std::string path = (base / file).string();
        if (const int e = write_file_atomically(path, text.data(), text.size()); e != 0)
            return failure(path, file_error_reason(e, english_ui));
    }
    return result;
}

}  // namespace kinor
