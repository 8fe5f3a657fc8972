// Reads an AVI file back the way a player would: the RIFF tree, the main
// and stream headers, the samples of 'movi' in order and the index. Every
// size is checked against its parent, so a malformed file fails to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinor_test {

struct ProbedStream {
    std::string type, handler;
    std::uint32_t flags = 0, scale = 0, rate = 0, start = 0, length = 0, suggested_buffer_size = 0;
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<std::uint8_t> format;
};

struct ProbedChunk {
    std::string id;
    std::uint32_t offset = 0;  // of the chunk id, from the 'movi' list type
    std::vector<std::uint8_t> data;
};

struct ProbedIndexEntry {
    std::string id;
    std::uint32_t flags = 0, offset = 0, size = 0;
};

struct ProbedAvi {
    std::uint64_t file_size = 0;
    std::uint32_t riff_size = 0;
    std::uint32_t micro_seconds_per_frame = 0, flags = 0, total_frames = 0, stream_count = 0;
    std::uint32_t width = 0, height = 0;
    std::vector<ProbedStream> streams;
    std::vector<ProbedChunk> chunks;
    std::vector<ProbedIndexEntry> index;
    bool has_index = false;
};

// Empty error when the file reads as a well-formed AVI.
ProbedAvi probe_avi(const std::string& path, std::string& error);

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at);

// The chunks of one stream ("00", "01") in file order.
std::vector<const ProbedChunk*> chunks_of(const ProbedAvi& avi, const std::string& stream_digits);

}  // namespace kinor_test
