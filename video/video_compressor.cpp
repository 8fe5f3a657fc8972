#include "video/video_compressor.h"

#include "video/jpeg_encoder.h"

namespace kinor {

namespace {

// What every compressor here takes: the view's 24-bit captures, uncompressed,
// with rows of whole 4-byte groups (the capture's width is a multiple of 8).
bool is_plain_24_bit_frame(const BitmapInfoHeader& input) {
    return input.bits_per_pixel == 24 && input.compression == 0 && input.width > 0 &&
           input.height > 0 && input.width % 4 == 0;
}

std::size_t pixel_bytes(const BitmapInfoHeader& header) {
    return static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) * 3;
}

// Writes the bitmap rows as they are.
class UncompressedFrames final : public VideoCompressor {
  public:
    std::string_view name() const override { return uncompressed_compressor_name; }
    FourCC handler() const override { return fourcc("DIB "); }
    std::optional<BitmapInfoHeader> output_format(const BitmapInfoHeader& input) const override {
        if (!is_plain_24_bit_frame(input)) return std::nullopt;
        BitmapInfoHeader format = input;
        format.image_size = static_cast<std::uint32_t>(pixel_bytes(input));
        return format;
    }
    std::optional<std::span<const std::uint8_t>> compress(
        const BitmapInfoHeader& input, std::span<const std::uint8_t> pixels) override {
        if (!is_plain_24_bit_frame(input) || pixels.size() < pixel_bytes(input)) {
            error_ = "the frame is not a whole 24-bit picture";
            return std::nullopt;
        }
        return pixels.first(pixel_bytes(input));
    }
    std::string error() const override { return error_; }

  private:
    std::string error_;
};

// Each frame a baseline JPEG picture (the rows top-down, as JPEG keeps them).
class MotionJpeg final : public VideoCompressor {
  public:
    explicit MotionJpeg(int quality) : encoder_(quality) {}
    std::string_view name() const override { return mjpeg_compressor_name; }
    FourCC handler() const override { return fourcc("MJPG"); }
    std::optional<BitmapInfoHeader> output_format(const BitmapInfoHeader& input) const override {
        if (!is_plain_24_bit_frame(input) || input.width > 65500 || input.height > 65500)
            return std::nullopt;
        BitmapInfoHeader format = input;
        format.compression = fourcc("MJPG");
        format.image_size = static_cast<std::uint32_t>(pixel_bytes(input));
        return format;
    }
    std::optional<std::span<const std::uint8_t>> compress(
        const BitmapInfoHeader& input, std::span<const std::uint8_t> pixels) override {
        if (!is_plain_24_bit_frame(input)) {
            error_ = "the frame is not a 24-bit picture";
            return std::nullopt;
        }
        if (!encoder_.encode(pixels, input.width, input.height)) {
            error_ = encoder_.error();
            return std::nullopt;
        }
        return encoder_.output();
    }
    bool takes_rgba() const override { return true; }
    std::optional<std::span<const std::uint8_t>> compress_rgba(
        const BitmapInfoHeader& input, std::span<const std::uint8_t> rgba) override {
        if (!is_plain_24_bit_frame(input)) {
            error_ = "the frame is not a 24-bit picture";
            return std::nullopt;
        }
        if (!encoder_.encode_rgba(rgba, input.width, input.height)) {
            error_ = encoder_.error();
            return std::nullopt;
        }
        return encoder_.output();
    }
    std::string error() const override { return error_; }

  private:
    JpegEncoder encoder_;
    std::string error_;
};

}  // namespace

std::vector<std::string> compressor_names() {
    return {std::string(uncompressed_compressor_name), std::string(mjpeg_compressor_name)};
}

std::unique_ptr<VideoCompressor> make_compressor(std::string_view name, int quality) {
    if (name == uncompressed_compressor_name) return std::make_unique<UncompressedFrames>();
    if (name == mjpeg_compressor_name) return std::make_unique<MotionJpeg>(quality);
    return nullptr;
}

std::vector<std::uint8_t> bitmap_info_header_bytes(const BitmapInfoHeader& header) {
    std::vector<std::uint8_t> bytes(bitmap_info_header_size);
    write_bitmap_info_header(header, bytes);
    return bytes;
}

}  // namespace kinor
