#include "render/png_file.h"

#include <png.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace kinor {

namespace {

// The rows one task filters and compresses: enough that a task's start and
// its stream's flush cost little against its work, few enough that an
// 800 x 600 picture keeps the cores busy. Each band's stream starts without
// the previous band's last 32 KiB as its dictionary, which costs a few
// bytes of compression per band.
constexpr int band_rows = 48;
// A fast zlib level (1 to 3 share zlib's quick matcher; 3 looks further
// for a match): on the view's pictures, mostly flat background, it makes
// files about a quarter smaller than level 1 for a quarter more time.
constexpr int deflate_level = 3;
// The PNG filter of every row: each byte less the same channel's byte of
// the pixel to its left (the first pixel's "left" is zeros, so it is stored
// as it is). Cheap, and it turns the rows of flat background and the
// colour map's gradients into runs of zeros and small numbers.
constexpr std::uint8_t filter_sub = 1;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Ends the chunk open_chunk began at chunk_at, whose data has been
// appended since: its length goes in front, its CRC (of type and data) after.
void close_chunk(std::vector<std::uint8_t>& out, std::size_t chunk_at) {
    const std::size_t data_at = chunk_at + 8;
    const auto length = static_cast<std::uint32_t>(out.size() - data_at);
    for (int k = 0; k < 4; ++k)
        out[chunk_at + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(length >> (24 - 8 * k));
    const uLong crc = crc32(0L, out.data() + chunk_at + 4, static_cast<uInt>(length + 4));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// Begins a chunk of `type`: room for its length, then the type; returns
// where it begins.
std::size_t open_chunk(std::vector<std::uint8_t>& out, const char* type) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    out.insert(out.end(), type, type + 4);
    return at;
}

// One band of the picture: its rows filtered as PNG stores them (filter
// byte, then red, green, blue per pixel) and that compressed as raw deflate
// blocks ending on a byte boundary (the last band's with the stream's end),
// so the bands' output put side by side is one deflate stream.
struct Band {
    std::vector<std::uint8_t> compressed;
    uLong adler = 0;
    uLong length = 0;  // bytes of filtered rows
    bool ok = false;
};

void compress_band(const BgrPicture& picture, int first_row, int end_row, bool last, Band& band) {
    const auto width = static_cast<std::size_t>(picture.width);
    const std::size_t row_length = 1 + 3 * width;
    std::vector<std::uint8_t> rows(row_length * static_cast<std::size_t>(end_row - first_row));
    // PNG's row r (from the top) is the picture's row height - 1 - r.
    const auto source_row = [&](int r) {
        return picture.bottom_row +
               static_cast<std::size_t>(picture.height - 1 - r) * picture.row_bytes;
    };
    for (int r = first_row; r < end_row; ++r) {
        std::uint8_t* out = rows.data() + row_length * static_cast<std::size_t>(r - first_row);
        const std::uint8_t* bgr = source_row(r);
        out[0] = filter_sub;
        std::uint8_t left[3] = {0, 0, 0};  // red, green, blue of the pixel to the left
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = bgr + 3 * x;
            std::uint8_t* o = out + 1 + 3 * x;
            o[0] = static_cast<std::uint8_t>(p[2] - left[0]);
            o[1] = static_cast<std::uint8_t>(p[1] - left[1]);
            o[2] = static_cast<std::uint8_t>(p[0] - left[2]);
            left[0] = p[2];
            left[1] = p[1];
            left[2] = p[0];
        }
    }
    band.length = static_cast<uLong>(rows.size());
    band.adler = adler32(adler32(0L, nullptr, 0), rows.data(), static_cast<uInt>(rows.size()));

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // Raw deflate (negative window bits): the zlib header and check are
    // written once around all the bands.
    if (deflateInit2(&stream, deflate_level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    band.compressed.resize(deflateBound(&stream, static_cast<uLong>(rows.size())) + 16);
    stream.next_in = rows.data();
    stream.avail_in = static_cast<uInt>(rows.size());
    stream.next_out = band.compressed.data();
    stream.avail_out = static_cast<uInt>(band.compressed.size());
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.ok = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0;
    band.compressed.resize(band.compressed.size() - stream.avail_out);
    deflateEnd(&stream);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode_png(const BgrPicture& picture, std::string& error) {
    if (picture.empty()) {
        error = "the picture is empty";
        return std::nullopt;
    }
    if (picture.row_bytes > static_cast<std::size_t>(INT_MAX) ||
        picture.row_bytes < 3 * static_cast<std::size_t>(picture.width)) {
        error = "the picture's rows do not fit its width";
        return std::nullopt;
    }
    // A band's filtered rows are one zlib call's input (a 32-bit count).
    if (static_cast<unsigned long long>(picture.width) * 3 + 1 >
        static_cast<unsigned long long>(UINT_MAX) / band_rows) {
        error = "the picture is too wide for a PNG file";
        return std::nullopt;
    }

    const int bands = (picture.height + band_rows - 1) / band_rows;
    std::vector<Band> compressed(static_cast<std::size_t>(bands));
    tbb::parallel_for(tbb::blocked_range<int>(0, bands, 1), [&](const tbb::blocked_range<int>& r) {
        for (int b = r.begin(); b < r.end(); ++b) {
            const int first = b * band_rows;
            compress_band(picture, first, std::min(first + band_rows, picture.height),
                          b == bands - 1, compressed[static_cast<std::size_t>(b)]);
        }
    });

    std::size_t size = 64;
    for (const Band& band : compressed) {
        if (!band.ok) {
            error = "zlib could not compress the picture";
            return std::nullopt;
        }
        size += band.compressed.size();
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        error = "the compressed picture is too large for a PNG file";
        return std::nullopt;
    }

    std::vector<std::uint8_t> out;
    out.reserve(size);
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), signature, signature + 8);

    const std::size_t header = open_chunk(out, "IHDR");
    put_u32(out, static_cast<std::uint32_t>(picture.width));
    put_u32(out, static_cast<std::uint32_t>(picture.height));
    out.push_back(8);  // bits per channel
    out.push_back(2);  // colour type: RGB
    out.push_back(0);  // deflate
    out.push_back(0);  // adaptive filtering (a filter byte per row)
    out.push_back(0);  // not interlaced
    close_chunk(out, header);

    const std::size_t data = open_chunk(out, "IDAT");
    // zlib header: deflate with a 32 KiB window, no dictionary, the fast
    // levels' flag (0); the check bits make 0x7801 a multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    uLong adler = adler32(0L, nullptr, 0);
    for (const Band& band : compressed) {
        out.insert(out.end(), band.compressed.begin(), band.compressed.end());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    put_u32(out, static_cast<std::uint32_t>(adler));
    close_chunk(out, data);

    close_chunk(out, open_chunk(out, "IEND"));
    return out;
}

bool has_png_extension(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string tail = path.substr(path.size() - 4);
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'p' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'n' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'g';
}

}  // namespace kinor
