#include "video/avi_frame_pipeline.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "resources/text_video.h"

namespace kinor {

namespace {

// The caption sample of frame n, with its terminating zero byte.
std::span<const std::uint8_t> caption_for(int frame_number, std::array<char, 32>& buffer) {
    const int length = std::snprintf(buffer.data(), buffer.size(),
                                     text::video_frame_caption.english, frame_number);
    return {reinterpret_cast<const std::uint8_t*>(buffer.data()),
            static_cast<std::size_t>(length) + 1};
}

}  // namespace

AviFramePipeline::AviFramePipeline(
    Streams streams, const BitmapInfoHeader& input,
    const std::function<std::unique_ptr<VideoCompressor>()>& make_compressor, int workers,
    int slots)
    : streams_(streams), input_(input) {
    const std::size_t picture_bytes =
        static_cast<std::size_t>(input.width) * static_cast<std::size_t>(input.height) * 4;
    const std::size_t row_bytes = picture_bytes / 4 * 3;
    // Without workers one slot is the frame being written.
    const int slot_count = workers > 0 ? std::max(slots, 1) : 1;
    for (int s = 0; s < slot_count; ++s) {
        auto slot = std::make_unique<Slot>();
        slot->picture.pixels = std::make_unique<std::uint8_t[]>(picture_bytes);
        slot->picture.capacity = picture_bytes;
        free_.push_back(slot.get());
        slots_.push_back(std::move(slot));
    }
    workers_.resize(static_cast<std::size_t>(std::max(workers, 1)));
    for (Worker& w : workers_) {
        w.compressor = make_compressor();
        if (w.compressor && !w.compressor->takes_rgba()) w.rows.resize(row_bytes);
    }
    if (workers <= 0) return;
    for (Worker& w : workers_) {
        try {
            w.thread = std::thread([this, &w] { work(w); });
        } catch (const std::system_error&) {
            break;  // the threads started so far carry on alone
        }
    }
    if (!workers_.front().thread.joinable()) workers_.resize(1);  // none: write in submit
}

AviFramePipeline::~AviFramePipeline() { abandon(); }

bool AviFramePipeline::submit(RgbaPicture& picture, int frame_number, std::uint32_t position) {
    if (failed_.load()) return false;
    Slot* slot = nullptr;
    {
        std::unique_lock<std::mutex> lock(queue_mutex_);
        slot_freed_.wait(lock, [&] { return !free_.empty(); });
        slot = free_.back();
        free_.pop_back();
    }
    std::swap(slot->picture.pixels, picture.pixels);
    std::swap(slot->picture.capacity, picture.capacity);
    slot->picture.pending = std::move(picture.pending);
    picture.pending = {};
    slot->picture.width = picture.width;
    slot->picture.height = picture.height;
    slot->frame_number = frame_number;
    slot->position = position;
    slot->sequence = next_sequence_++;
    if (!workers_.front().thread.joinable()) {
        // No threads: this frame is written now.
        Worker& w = workers_.front();
        std::span<const std::uint8_t> sample;
        const bool prepared = prepare(w, *slot, sample);
        free_.push_back(slot);
        write(*slot, prepared, sample);
        return !failed_.load();
    }
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        queued_.push_back(slot);
    }
    work_queued_.notify_one();
    return !failed_.load();
}

bool AviFramePipeline::prepare(Worker& worker, Slot& slot, std::span<const std::uint8_t>& sample) {
    RgbaPicture& p = slot.picture;
    if (!p.settle()) return false;  // the GL could not read the picture
    if (p.width != input_.width || p.height != input_.height || !worker.compressor) return false;
    const std::size_t pixels = static_cast<std::size_t>(p.width) * p.height;
    // A compressor that reads the GL's order spares the conversion.
    std::optional<std::span<const std::uint8_t>> compressed;
    if (worker.compressor->takes_rgba()) {
        compressed = worker.compressor->compress_rgba(input_, {p.pixels.get(), pixels * 4});
    } else {
        bgr_from_rgba(p.pixels.get(), pixels, worker.rows.data());
        compressed = worker.compressor->compress(input_, {worker.rows.data(), pixels * 3});
    }
    if (!compressed) return false;
    sample = *compressed;
    return true;
}

void AviFramePipeline::write(const Slot& slot, bool prepared,
                             std::span<const std::uint8_t> sample) {
    {
        std::unique_lock<std::mutex> lock(turn_mutex_);
        turn_passed_.wait(lock, [&] { return next_to_write_ == slot.sequence; });
    }
    // This frame's turn: nobody else writes until it passes the turn on.
    if (!failed_.load() && !abandoned_.load()) {
        std::array<char, 32> caption;
        if (!prepared || !streams_.writer->write(streams_.video, slot.position, sample, true)) {
            failure_ = Failure::frame;
            failed_.store(true);
        } else {
            ++frames_written_;
            if (!streams_.writer->write(streams_.text, slot.position,
                                        caption_for(slot.frame_number, caption), true)) {
                failure_ = Failure::caption;
                failed_.store(true);
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(turn_mutex_);
        ++next_to_write_;
    }
    turn_passed_.notify_all();
}

void AviFramePipeline::work(Worker& worker) {
    for (;;) {
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> lock(queue_mutex_);
            work_queued_.wait(lock, [&] { return !queued_.empty() || closing_; });
            if (queued_.empty()) return;
            slot = queued_.front();
            queued_.pop_front();
        }
        std::span<const std::uint8_t> sample;
        const bool prepared =
            !failed_.load() && !abandoned_.load() && prepare(worker, *slot, sample);
        // The picture is compressed (or in the worker's rows), or dropped
        // once its read is over: its slot takes the next frame.
        slot->picture.settle();
        const Slot frame{RgbaPicture{}, slot->frame_number, slot->position, slot->sequence};
        {
            std::lock_guard<std::mutex> lock(queue_mutex_);
            free_.push_back(slot);
        }
        slot_freed_.notify_one();
        write(frame, prepared, sample);
    }
}

void AviFramePipeline::stop_workers() {
    {
        std::lock_guard<std::mutex> lock(queue_mutex_);
        closing_ = true;
    }
    work_queued_.notify_all();
    for (Worker& w : workers_)
        if (w.thread.joinable()) w.thread.join();
}

void AviFramePipeline::finish() { stop_workers(); }

void AviFramePipeline::abandon() {
    abandoned_.store(true);
    stop_workers();
}

}  // namespace kinor
