// Writing BMP files: the one writer of the module and its hosts. Either a
// device-independent bitmap as the module keeps it (information header,
// colour table, pixels; apart or packed in one block), or a 24-bit picture
// (kinor-render's frames and printed pages).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "render/bgr_picture.h"
#include "render/bitmap_header.h"

namespace kinor {

inline constexpr int bmp_file_header_size = 14;

// Bytes of information header plus colour table that a bitmap with this
// header carries in a file; -1 when the header asks for more than 2^32.
long long bmp_header_size(const BitmapInfoHeader& header);

// Bytes of pixel data: the header's image size, or, when that is 0, the
// padded rows (padded_pixel_bytes); -1 when those do not fit 2^32.
long long bmp_pixel_bytes(const BitmapInfoHeader& header);

// Writes "BM", the file size, the pixel offset, the header block's first
// bmp_header_size bytes and the pixel bytes to `path`, replacing any file
// there only once the whole file is written. Returns 0; the failure's error
// (an errno or the atomic file's own, above 0; file_error_reason tells it)
// when the file cannot be written (an existing file then stays as it was);
// -1 when the blocks are shorter than their header says.
int write_bmp_file(const std::string& path, std::span<const std::uint8_t> header_block,
                   std::span<const std::uint8_t> pixels);

// Writes a packed device-independent bitmap (information header, colour
// table and pixels in one block, as the clipboard holds one) as write_bmp_file
// does; -1 also when the block is shorter than its header says.
int write_packed_dib_file(const std::string& path, std::span<const std::uint8_t> packed_dib);

// Writes the picture as an uncompressed 24-bit BMP (rows padded to 4 bytes)
// stating `pixels_per_metre` both ways, to `path`, whole or not at all as
// write_bmp_file does. An empty picture of 0 rows or columns is a file of
// headers only. Returns 0, the error of a file that cannot be written as
// write_bmp_file does, or -1 when the picture's sizes are negative, its rows
// are closer than 3 x width bytes or missing, or the file would exceed 2^32
// bytes.
int write_bgr_bmp_file(const std::string& path, const BgrPicture& picture,
                       std::int32_t pixels_per_metre);

}  // namespace kinor
