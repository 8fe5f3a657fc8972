// The video compressors the export offers: each turns a captured 24-bit
// bitmap into the sample bytes of one frame and names the stream's codec.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/bitmap_header.h"
#include "video/avi_writer.h"

namespace kinor {

inline constexpr std::string_view uncompressed_compressor_name = "Full Frames (Uncompressed)";
inline constexpr std::string_view mjpeg_compressor_name = "Motion JPEG";
inline constexpr int default_compressor_quality = 90;

class VideoCompressor {
  public:
    virtual ~VideoCompressor() = default;
    virtual std::string_view name() const = 0;
    // The stream header's handler once the compressor is attached.
    virtual FourCC handler() const = 0;
    // The format of the compressed stream for frames of `input`, or nullopt
    // when this compressor cannot take such frames.
    virtual std::optional<BitmapInfoHeader> output_format(const BitmapInfoHeader& input) const = 0;
    // One frame of the size and depth the format was made for; the bytes
    // stay valid until the next call. nullopt when it cannot be compressed.
    virtual std::optional<std::span<const std::uint8_t>> compress(
        const BitmapInfoHeader& input, std::span<const std::uint8_t> pixels) = 0;
    // True when compress_rgba takes the frame in the GL's byte order (red,
    // green, blue, alpha) and gives the bytes compress gives for its 24-bit rows.
    virtual bool takes_rgba() const { return false; }
    virtual std::optional<std::span<const std::uint8_t>> compress_rgba(
        const BitmapInfoHeader& input, std::span<const std::uint8_t> rgba) {
        (void)input;
        (void)rgba;
        return std::nullopt;
    }
    // Why the last call failed.
    virtual std::string error() const = 0;
};

// The names offered in the compression options dialog, in that order.
std::vector<std::string> compressor_names();

// The compressor of that name at quality 1..100 (ignored where there is no
// choice), or null for a name no compressor has.
std::unique_ptr<VideoCompressor> make_compressor(std::string_view name, int quality);

// Serialises the 40-byte header for a stream format.
std::vector<std::uint8_t> bitmap_info_header_bytes(const BitmapInfoHeader& header);

}  // namespace kinor
