#include "video/jpeg_encoder.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <new>

namespace kinor {

namespace {

// The library reports errors by calling error_exit, which must not return:
// it jumps back into encode_frame. Everything the jump crosses is plain C
// data, so nothing is left half destroyed.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Writes into a reusable byte vector, doubling it when it fills up.
struct Destination {
    jpeg_destination_mgr base;
    std::vector<std::uint8_t>* bytes;
    std::size_t written;
};

[[noreturn]] void jump_back(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void no_output_message(j_common_ptr) {}

Destination* destination_of(j_compress_ptr info) {
    return reinterpret_cast<Destination*>(info->dest);
}

void start_destination(j_compress_ptr info) {
    Destination* d = destination_of(info);
    d->base.next_output_byte = d->bytes->data();
    d->base.free_in_buffer = d->bytes->size();
}

boolean grow_destination(j_compress_ptr info) {
    Destination* d = destination_of(info);
    const std::size_t full = d->bytes->size();
    bool grown = true;
    try {
        d->bytes->resize(full * 2);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) {
        auto* errors = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors->message, sizeof errors->message,
                      "out of memory for the JPEG picture");
        std::longjmp(errors->jump, 1);
    }
    d->base.next_output_byte = d->bytes->data() + full;
    d->base.free_in_buffer = d->bytes->size() - full;
    return TRUE;
}

void end_destination(j_compress_ptr info) {
    Destination* d = destination_of(info);
    d->written = d->bytes->size() - d->base.free_in_buffer;
}

}  // namespace

struct JpegEncoder::State {
    jpeg_compress_struct info;
    ErrorManager errors;
    Destination destination;
};

namespace {

// The whole compression of one frame; false with the library's message in
// errors.message. No C++ object with a destructor lives in this frame.
bool encode_frame(jpeg_compress_struct& info, ErrorManager& errors, const std::uint8_t* bottom_up,
                  int width, int height, int bytes_per_pixel, int quality) {
    if (setjmp(errors.jump) != 0) {
        jpeg_abort_compress(&info);
        return false;
    }
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = bytes_per_pixel;
    info.in_color_space = bytes_per_pixel == 4 ? JCS_EXT_RGBX : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * bytes_per_pixel;
    while (info.next_scanline < info.image_height) {
        const std::size_t row = static_cast<std::size_t>(height) - 1 - info.next_scanline;
        JSAMPROW rows[1] = {const_cast<JSAMPLE*>(bottom_up + row * stride)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

JpegEncoder::JpegEncoder(int quality) : quality_(std::clamp(quality, 1, 100)) {}

JpegEncoder::~JpegEncoder() {
    if (state_ != nullptr) jpeg_destroy_compress(&state_->info);
    delete state_;
}

bool JpegEncoder::encode(std::span<const std::uint8_t> bottom_up_bgr, int width, int height) {
    return encode_rows(bottom_up_bgr, width, height, 3);
}

bool JpegEncoder::encode_rgba(std::span<const std::uint8_t> bottom_up_rgba, int width, int height) {
    return encode_rows(bottom_up_rgba, width, height, 4);
}

bool JpegEncoder::encode_rows(std::span<const std::uint8_t> bottom_up_bgr, int width, int height,
                              int bytes_per_pixel) {
    output_size_ = 0;
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        error_ = "a JPEG picture needs a width and height of 1 to 65500 pixels";
        return false;
    }
    if (bottom_up_bgr.size() < static_cast<std::size_t>(width) * height * bytes_per_pixel) {
        error_ = "the picture has fewer bytes than its size needs";
        return false;
    }
    try {
        if (state_ == nullptr) {
            auto* state = new State{};
            state->info.err = jpeg_std_error(&state->errors.base);
            state->errors.base.error_exit = jump_back;
            state->errors.base.output_message = no_output_message;
            if (setjmp(state->errors.jump) != 0) {
                error_ = state->errors.message;
                delete state;
                return false;
            }
            jpeg_create_compress(&state->info);
            state->destination.base.init_destination = start_destination;
            state->destination.base.empty_output_buffer = grow_destination;
            state->destination.base.term_destination = end_destination;
            state->destination.bytes = &output_;
            state->info.dest = &state->destination.base;
            state_ = state;
        }
        // A quarter of the raw size holds a frame of the view at usual
        // qualities; the destination grows when one needs more.
        const std::size_t start_size =
            std::max<std::size_t>(4096, static_cast<std::size_t>(width) * height * 3 / 4);
        if (output_.size() < start_size) output_.resize(start_size);
    } catch (const std::bad_alloc&) {
        error_ = "out of memory for the JPEG encoder";
        return false;
    }
    state_->destination.written = 0;
    if (!encode_frame(state_->info, state_->errors, bottom_up_bgr.data(), width, height,
                      bytes_per_pixel, quality_)) {
        error_ = state_->errors.message;
        return false;
    }
    output_size_ = state_->destination.written;
    return true;
}

}  // namespace kinor
