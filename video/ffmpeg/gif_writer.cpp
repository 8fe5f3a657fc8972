// Animated GIF through libavfilter and libavcodec: one palette of 256
// colours made for the whole clip from all its pictures (palettegen), each
// picture mapped onto it with error diffusion (paletteuse), so the colour
// map's gradients do not band and the palette does not flicker when the
// clip loops.
#include "video/ffmpeg/gif_writer.h"

#include <cstring>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace kinor {

namespace {

constexpr AVRational centiseconds{1, 100};
// True once close_output has written the trailer and closed the file.
bool output_closed(const AVFormatContext& output) { return output.pb == nullptr; }

constexpr const char* palette_filters =
    "split[pictures][statistics];"
    "[statistics]palettegen=stats_mode=full[palette];"
    "[pictures][palette]paletteuse=dither=sierra2_4a";

}  // namespace

bool GifWriter::open(const std::string& path, int width, int height, int frame_ms) {
    ffmpeg::quiet_library_log();
    if (width < 1 || height < 1 || width > 65535 || height > 65535 || frame_ms < 1) {
        error_ = "a GIF picture is 1 to 65535 pixels each way";
        return false;
    }
    width_ = width;
    height_ = height;
    frame_ms_ = frame_ms;
    step_ = gif_picture_step(frame_ms);
    pictures_added_ = pictures_kept_ = 0;
    path_ = path;

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    if (codec == nullptr) {
        error_ = "this FFmpeg has no GIF encoder";
        return false;
    }
    graph_.reset(avfilter_graph_alloc());
    if (!graph_) {
        error_ = "out of memory";
        return false;
    }
    const std::string source_arguments = "video_size=" + std::to_string(width) + "x" +
                                         std::to_string(height) +
                                         ":pix_fmt=bgr24:time_base=1/100:pixel_aspect=1/1";
    if (avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "pictures",
                                     source_arguments.c_str(), nullptr, graph_.get()) < 0 ||
        avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "gif", nullptr,
                                     nullptr, graph_.get()) < 0) {
        error_ = "this FFmpeg has no buffer filters";
        return false;
    }
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    if (outputs == nullptr || inputs == nullptr) {
        avfilter_inout_free(&outputs);
        avfilter_inout_free(&inputs);
        error_ = "out of memory";
        return false;
    }
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    int parsed =
        avfilter_graph_parse_ptr(graph_.get(), palette_filters, &inputs, &outputs, nullptr);
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&inputs);
    if (parsed >= 0) parsed = avfilter_graph_config(graph_.get(), nullptr);
    if (parsed < 0) {
        error_ = "this FFmpeg has no palettegen/paletteuse filters: " + ffmpeg::error_text(parsed);
        return false;
    }

    encoder_.reset(avcodec_alloc_context3(codec));
    input_.reset(av_frame_alloc());
    if (!encoder_ || !input_) {
        error_ = "out of memory";
        return false;
    }
    encoder_->width = width;
    encoder_->height = height;
    encoder_->pix_fmt = AV_PIX_FMT_PAL8;
    encoder_->time_base = centiseconds;
    if (const int opened = avcodec_open2(encoder_.get(), codec, nullptr); opened < 0) {
        error_ = "the GIF encoder refused the pictures: " + ffmpeg::error_text(opened);
        return false;
    }
    input_->format = AV_PIX_FMT_BGR24;
    input_->width = width;
    input_->height = height;
    if (av_frame_get_buffer(input_.get(), 0) < 0) {
        error_ = "out of memory";
        return false;
    }
    // The file is made only at finish(), when the palette is known.
    return true;
}

bool GifWriter::add(const BgrPicture& picture) {
    if (!graph_ || !input_) {
        error_ = "the GIF is not open";
        return false;
    }
    if (picture.empty() || picture.width < width_ || picture.height < height_) {
        error_ = "a picture is smaller than the GIF";
        return false;
    }
    const bool kept = pictures_added_ % step_ == 0;
    ++pictures_added_;
    if (!kept) return true;
    if (av_frame_make_writable(input_.get()) < 0) {
        error_ = "out of memory";
        return false;
    }
    // Top row first, as the filters expect.
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    const std::uint8_t* from = picture.top_row();
    for (int y = 0; y < height_; ++y, from -= picture.row_bytes)
        std::memcpy(input_->data[0] + static_cast<std::ptrdiff_t>(y) * input_->linesize[0], from,
                    row);
    // Each kept picture starts where its tick did, rounded to hundredths.
    input_->pts = (pictures_kept_ * step_ * frame_ms_ + 5) / 10;
    ++pictures_kept_;
    const int added =
        av_buffersrc_add_frame_flags(source_, input_.get(), AV_BUFFERSRC_FLAG_KEEP_REF);
    if (added < 0) {
        error_ = "the palette filter refused a picture: " + ffmpeg::error_text(added);
        return false;
    }
    return true;
}

bool GifWriter::drain_filter() {
    ffmpeg::Frame mapped(av_frame_alloc());
    if (!mapped) {
        error_ = "out of memory";
        return false;
    }
    for (;;) {
        const int got = av_buffersink_get_frame(sink_, mapped.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) {
            error_ = "the palette filter failed: " + ffmpeg::error_text(got);
            return false;
        }
        const bool encoded = ffmpeg::encode_and_write(*encoder_, mapped.get(), *output_, error_);
        av_frame_unref(mapped.get());
        if (!encoded) return false;
    }
}

bool GifWriter::finish() {
    if (!graph_ || !encoder_) {
        error_ = "the GIF is not open";
        return false;
    }
    if (pictures_kept_ == 0) {
        error_ = "a GIF needs at least one picture";
        return false;
    }
    output_ = ffmpeg::open_output("gif", path_, error_);
    if (!output_) return false;
    AVStream* stream = avformat_new_stream(output_.get(), nullptr);
    if (stream == nullptr ||
        avcodec_parameters_from_context(stream->codecpar, encoder_.get()) < 0) {
        error_ = "out of memory";
        return false;
    }
    stream->time_base = centiseconds;
    if (const int opened = avio_open(&output_->pb, path_.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        error_ = "cannot create the file: " + ffmpeg::error_text(opened);
        return false;
    }
    AVDictionary* options = nullptr;
    av_dict_set(&options, "loop", "0", 0);  // for ever
    // The last picture is shown as long as the others, then the first follows.
    av_dict_set(&options, "final_delay", "-1", 0);
    const int header = avformat_write_header(output_.get(), &options);
    av_dict_free(&options);
    if (header < 0) {
        error_ = "cannot write: " + ffmpeg::error_text(header);
        return false;
    }
    const int ended = av_buffersrc_add_frame_flags(source_, nullptr, 0);
    if (ended < 0) {
        error_ = "the palette filter failed: " + ffmpeg::error_text(ended);
        return false;
    }
    const bool written = drain_filter() &&
                         ffmpeg::encode_and_write(*encoder_, nullptr, *output_, error_) &&
                         ffmpeg::close_output(*output_, error_);
    // The GIF muxer holds the last picture's packet until its trailer is
    // written; after a failure (a full disk) the trailer is still asked for,
    // its own failure ignored, so the packet is freed with the rest.
    if (!written && !output_closed(*output_)) av_write_trailer(output_.get());
    output_.reset();
    graph_.reset();
    encoder_.reset();
    return written;
}

}  // namespace kinor
