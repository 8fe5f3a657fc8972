#include "render/bmp_file.h"

#include "model/atomic_file.h"

namespace kinor {

long long bmp_header_size(const BitmapInfoHeader& header) {
    const long long used = header.colors_used;
    const long long table = used != 0                    ? used
                            : header.bits_per_pixel < 32 ? 1LL << header.bits_per_pixel
                                                         : 1LL << 32;
    switch (header.compression) {
        case 0:
            return header.bits_per_pixel <= 8 || used != 0 ? 40 + 4 * table : 40;
        case 1:
        case 2:
            return 40 + 4 * table;
        case 3:
            return used == 0 ? 52 : 52 + 4 * used;
        default:
            return 40;
    }
}

long long bmp_pixel_bytes(const BitmapInfoHeader& header) {
    if (header.image_size != 0) return header.image_size;
    return padded_pixel_bytes(header);
}

namespace {

// Opens `path` and writes the 14-byte file header of a file whose `h` bytes
// of headers are followed by `n` bytes of pixels; false when the file would
// exceed 2^32 bytes or cannot be opened or written.
bool start_bmp_file(AtomicFile& file, const std::string& path, long long h, long long n) {
    const long long file_size = bmp_file_header_size + h + n;
    if (file_size > 0xFFFFFFFFLL) return false;
    if (file.open(path) != 0) return false;  // file.error() tells why
    std::uint8_t file_header[bmp_file_header_size] = {'B', 'M'};
    write_u32le(file_header + 2, static_cast<std::uint32_t>(file_size));
    write_u32le(file_header + 10, static_cast<std::uint32_t>(bmp_file_header_size + h));
    return file.write(file_header, sizeof file_header);
}

// What a failed write returns: the file's error (an errno or the atomic
// file's own), or -1 when the picture itself could not be written.
int failure_code(const AtomicFile& file) { return file.error() > 0 ? file.error() : -1; }

}  // namespace

int write_bmp_file(const std::string& path, std::span<const std::uint8_t> header_block,
                   std::span<const std::uint8_t> pixels) {
    BitmapInfoHeader header;
    if (!read_bitmap_info_header(header_block, header)) return -1;
    const long long n = bmp_pixel_bytes(header);
    const long long h = bmp_header_size(header);
    // The blocks must hold what the header announces; nothing is read past them.
    if (n < 0 || h > static_cast<long long>(header_block.size()) ||
        n > static_cast<long long>(pixels.size())) {
        return -1;
    }
    AtomicFile file;
    const bool written = start_bmp_file(file, path, h, n) &&
                         file.write(header_block.data(), static_cast<std::size_t>(h)) &&
                         file.write(pixels.data(), static_cast<std::size_t>(n));
    // Nothing replaces the old file unless all of it reached the disk.
    return written && file.commit() ? 0 : failure_code(file);
}

int write_packed_dib_file(const std::string& path, std::span<const std::uint8_t> packed_dib) {
    BitmapInfoHeader header;
    if (!read_bitmap_info_header(packed_dib, header)) return -1;
    const long long h = bmp_header_size(header);
    if (h > static_cast<long long>(packed_dib.size())) return -1;
    return write_bmp_file(path, packed_dib, packed_dib.subspan(static_cast<std::size_t>(h)));
}

int write_bgr_bmp_file(const std::string& path, const BgrPicture& picture,
                       std::int32_t pixels_per_metre) {
    if (picture.width < 0 || picture.height < 0) return -1;
    const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * 3;
    const bool has_pixels = picture.width > 0 && picture.height > 0;
    if (has_pixels && (picture.bottom_row == nullptr || picture.row_bytes < row_bytes)) return -1;
    BitmapInfoHeader header;
    header.width = picture.width;
    header.height = picture.height;
    header.bits_per_pixel = 24;
    header.x_pixels_per_metre = pixels_per_metre;
    header.y_pixels_per_metre = pixels_per_metre;
    const long long n = padded_pixel_bytes(header);
    if (n < 0 || n > 0xFFFFFFFFLL) return -1;
    header.image_size = static_cast<std::uint32_t>(n);
    std::uint8_t info[bitmap_info_header_size];
    write_bitmap_info_header(header, info);

    AtomicFile file;
    bool written =
        start_bmp_file(file, path, bitmap_info_header_size, n) && file.write(info, sizeof info);
    if (!has_pixels) return written && file.commit() ? 0 : failure_code(file);
    const std::size_t padding = (row_bytes + 3) / 4 * 4 - row_bytes;
    if (padding == 0 && picture.row_bytes == row_bytes) {
        // The rows lie as the file stores them.
        written = written && file.write(picture.bottom_row, row_bytes * picture.height);
    } else {
        // Row by row through the file's buffer rather than a system call each.
        written = written && file.stream() != nullptr;
        const std::uint8_t zeros[3] = {};
        for (int y = 0; written && y < picture.height; ++y) {
            written = file.write(picture.bottom_row + y * picture.row_bytes, row_bytes) &&
                      file.write(zeros, padding);
        }
    }
    return written && file.commit() ? 0 : failure_code(file);
}

}  // namespace kinor
