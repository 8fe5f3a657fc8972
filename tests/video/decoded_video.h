// Reading written clips back with FFmpeg's command-line tools, which share
// no code with the module's writers: ffprobe for the stream's facts, ffmpeg
// for the pictures as raw RGB and for a full decode that must stay silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace kinor_test {

struct ProbedStream {
    std::string codec;
    std::string pixel_format;
    int width = 0;
    int height = 0;
    int frames = 0;   // counted by decoding
    std::string raw;  // ffprobe's whole output, for messages
};

ProbedStream probe_video(const std::filesystem::path& file);

// Everything `ffmpeg -v error` says while decoding the whole file (empty
// for a clean file).
std::string decode_errors(const std::filesystem::path& file);

// Picture `index` decoded as rows of RGB bytes, top row first; empty when
// there is no such picture.
std::vector<std::uint8_t> decoded_rgb(const std::filesystem::path& file, int index, int width,
                                      int height);

bool has_ffmpeg_tools();

}  // namespace kinor_test
