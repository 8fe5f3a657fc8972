// Baseline JPEG encoding of 24-bit bottom-up device-independent bitmap rows
// (blue, green, red), the form the view's captures take, or of the same
// picture in the GL's byte order (red, green, blue, alpha): both give the
// same JPEG bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kinor {

class JpegEncoder {
  public:
    explicit JpegEncoder(int quality);  // 1..100, clamped
    ~JpegEncoder();
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // Encodes width x height pixels whose rows run from the bottom of the
    // picture up, each row `width * 3` bytes. The picture comes out top row
    // first, as JPEG stores it. The result lives until the next call; false
    // (with error()) for empty or short input or an encoder failure.
    bool encode(std::span<const std::uint8_t> bottom_up_bgr, int width, int height);
    // The same with rows of `width * 4` bytes, red, green, blue, alpha.
    bool encode_rgba(std::span<const std::uint8_t> bottom_up_rgba, int width, int height);
    std::span<const std::uint8_t> output() const { return {output_.data(), output_size_}; }
    const std::string& error() const { return error_; }
    int quality() const { return quality_; }

  private:
    struct State;
    bool encode_rows(std::span<const std::uint8_t> bottom_up, int width, int height,
                     int bytes_per_pixel);
    int quality_;
    State* state_ = nullptr;
    std::vector<std::uint8_t> output_;  // reused from frame to frame
    std::size_t output_size_ = 0;
    std::string error_;
};

}  // namespace kinor
