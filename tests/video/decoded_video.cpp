#include "decoded_video.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace kinor_test {

namespace {

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string field(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key + "=");
    if (at == std::string::npos) return {};
    const std::size_t begin = at + key.size() + 1;
    return text.substr(begin, text.find('\n', begin) - begin);
}

int number(const std::string& text) { return text.empty() ? -1 : std::atoi(text.c_str()); }

}  // namespace

ProbedStream probe_video(const std::filesystem::path& file) {
    ProbedStream s;
    s.raw = command_output(
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,pix_fmt,width,height,nb_read_frames "
        "-of default=noprint_wrappers=1 " +
        quoted(file) + " 2>&1");
    s.codec = field(s.raw, "codec_name");
    s.pixel_format = field(s.raw, "pix_fmt");
    s.width = number(field(s.raw, "width"));
    s.height = number(field(s.raw, "height"));
    s.frames = number(field(s.raw, "nb_read_frames"));
    return s;
}

std::string decode_errors(const std::filesystem::path& file) {
    return command_output("ffmpeg -nostdin -v error -i " + quoted(file) + " -f null - 2>&1");
}

std::vector<std::uint8_t> decoded_rgb(const std::filesystem::path& file, int index, int width,
                                      int height) {
    // Every picture as it is shown (a GIF's frames composed over the ones
    // before), without dropping or repeating any.
    const std::string out = command_output(
        "ffmpeg -nostdin -v error -i " + quoted(file) + " -vf 'select=eq(n\\," +
        std::to_string(index) +
        ")' -fps_mode passthrough -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    const std::size_t expected = static_cast<std::size_t>(width) * height * 3;
    if (out.size() != expected) return {};
    return {out.begin(), out.end()};
}

bool has_ffmpeg_tools() {
    return std::system("command -v ffprobe >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1") ==
           0;
}

}  // namespace kinor_test
