// Writing a device-independent bitmap (information header, colour table,
// pixels) as a BMP file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "render/bitmap_header.h"

namespace kinor {

inline constexpr int bmp_file_header_size = 14;

// Bytes of information header plus colour table that a bitmap with this
// header carries in a file; -1 when the header asks for more than 2^32.
long long bmp_header_size(const BitmapInfoHeader& header);

// Bytes of pixel data: the header's image size, or, when that is 0,
// |height| x ((bits per pixel x width + 7) / 8).
long long bmp_pixel_bytes(const BitmapInfoHeader& header);

// Writes "BM", the file size, the pixel offset, the header block's first
// bmp_header_size bytes and the pixel bytes to `path`, replacing any file
// there. Returns 0, or -1 when the file cannot be written or the blocks are
// shorter than their header says.
int write_bmp_file(const std::string& path, std::span<const std::uint8_t> header_block,
                   std::span<const std::uint8_t> pixels);

}  // namespace kinor
