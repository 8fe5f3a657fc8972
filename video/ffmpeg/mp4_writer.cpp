// H.264 in yuv420p inside MP4, through libx264 in libavcodec: what browsers
// and slide tools play. The file's index goes to its front (faststart), so
// a web page can start playing before the whole file has arrived.
#include "video/ffmpeg/mp4_writer.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace kinor {

namespace {

constexpr const char* h264_encoder = "libx264";
// Fast enough to keep up with the animation, and sharp enough for thin
// structure lines (a lower rate factor is a higher quality).
constexpr const char* encoder_preset = "veryfast";
constexpr const char* constant_rate_factor = "18";

// The H.264 encoder's settings for pictures of width x height, one every
// frame_ms milliseconds.
void configure_encoder(AVCodecContext& encoder, int width, int height, int frame_ms,
                       bool global_header) {
    encoder.width = width;
    encoder.height = height;
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    encoder.time_base = AVRational{frame_ms, 1000};
    encoder.framerate = AVRational{1000, frame_ms};
    // Players read untagged SD video as BT.601 limited range; say so anyway.
    encoder.colorspace = AVCOL_SPC_SMPTE170M;
    encoder.color_primaries = AVCOL_PRI_SMPTE170M;
    encoder.color_trc = AVCOL_TRC_SMPTE170M;
    encoder.color_range = AVCOL_RANGE_MPEG;
    if (global_header) encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(encoder.priv_data, "preset", encoder_preset, 0);
    av_opt_set(encoder.priv_data, "crf", constant_rate_factor, 0);
}

// The conversion of BGR pictures into BT.601 limited-range 4:2:0; null when
// it cannot be made.
SwsContext* bt601_scaler(int width, int height) {
    SwsContext* scaler =
        sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P,
                       SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return nullptr;
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(scaler, bt601, 1, bt601, 0, 0, 1 << 16, 1 << 16);
    return scaler;
}

}  // namespace

bool Mp4Writer::open(const std::string& path, int width, int height, int frame_ms) {
    ffmpeg::quiet_library_log();
    // 4:2:0 chroma covers 2 x 2 pixels: an odd size drops its last column
    // or its bottom row.
    width_ = width & ~1;
    height_ = height & ~1;
    if (width_ < 2 || height_ < 2 || frame_ms < 1) {
        error_ = "the pictures are too small for a video";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(h264_encoder);
    if (codec == nullptr) {
        error_ = "this FFmpeg has no H.264 encoder (libx264)";
        return false;
    }
    output_ = ffmpeg::open_output("mp4", path, error_);
    if (!output_) return false;

    encoder_.reset(avcodec_alloc_context3(codec));
    if (!encoder_) {
        error_ = "out of memory";
        return false;
    }
    configure_encoder(*encoder_, width_, height_, frame_ms,
                      (output_->oformat->flags & AVFMT_GLOBALHEADER) != 0);
    if (const int opened = avcodec_open2(encoder_.get(), codec, nullptr); opened < 0) {
        error_ = "the H.264 encoder refused " + std::to_string(width_) + "x" +
                 std::to_string(height_) + ": " + ffmpeg::error_text(opened);
        return false;
    }

    AVStream* stream = avformat_new_stream(output_.get(), nullptr);
    if (stream == nullptr ||
        avcodec_parameters_from_context(stream->codecpar, encoder_.get()) < 0) {
        error_ = "out of memory";
        return false;
    }
    stream->time_base = encoder_->time_base;
    stream->avg_frame_rate = encoder_->framerate;

    frame_.reset(av_frame_alloc());
    if (!frame_) {
        error_ = "out of memory";
        return false;
    }
    frame_->format = AV_PIX_FMT_YUV420P;
    frame_->width = width_;
    frame_->height = height_;
    frame_->colorspace = encoder_->colorspace;
    frame_->color_range = encoder_->color_range;
    if (av_frame_get_buffer(frame_.get(), 0) < 0) {
        error_ = "out of memory";
        return false;
    }
    scaler_.reset(bt601_scaler(width_, height_));
    if (!scaler_) {
        error_ = "no colour conversion to yuv420p";
        return false;
    }

    if (const int opened = avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        error_ = "cannot create the file: " + ffmpeg::error_text(opened);
        return false;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    const int header = avformat_write_header(output_.get(), &options);
    av_dict_free(&options);
    if (header < 0) {
        error_ = "cannot write: " + ffmpeg::error_text(header);
        return false;
    }
    next_pts_ = 0;
    return true;
}

bool Mp4Writer::add(const BgrPicture& picture) {
    if (!encoder_ || !output_ || !frame_) {
        error_ = "the video is not open";
        return false;
    }
    if (picture.empty() || picture.width < width_ || picture.height < height_) {
        error_ = "a picture is smaller than the video";
        return false;
    }
    if (av_frame_make_writable(frame_.get()) < 0) {
        error_ = "out of memory";
        return false;
    }
    // From the top row down (a negative stride); the rows and the column
    // beyond the even size are left out.
    const std::uint8_t* source[1] = {picture.top_row()};
    const int source_stride[1] = {-static_cast<int>(picture.row_bytes)};
    sws_scale(scaler_.get(), source, source_stride, 0, height_, frame_->data, frame_->linesize);
    frame_->pts = next_pts_++;
    return ffmpeg::encode_and_write(*encoder_, frame_.get(), *output_, error_);
}

bool Mp4Writer::finish() {
    if (!encoder_ || !output_) {
        error_ = "the video is not open";
        return false;
    }
    const bool flushed = ffmpeg::encode_and_write(*encoder_, nullptr, *output_, error_);
    const bool closed = flushed && ffmpeg::close_output(*output_, error_);
    output_.reset();
    encoder_.reset();
    return closed;
}

}  // namespace kinor
