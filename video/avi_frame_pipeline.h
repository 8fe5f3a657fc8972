// The frames of an AVI recording on their way into the file while the view
// paints the next ones: the export hands each captured picture over (its
// buffer is swapped with a free one, nothing is copied or allocated per
// frame), worker threads turn it into the DIB's 24-bit rows and compress it,
// and each writes its frame's video sample and caption in frame order. At
// most `slots` pictures wait; handing one over waits while all are taken.
// Without threads (or when none can be started) each frame is written as it
// is handed over, in the same bytes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/bitmap_header.h"
#include "render/capture.h"
#include "video/avi_writer.h"
#include "video/video_compressor.h"

namespace kinor {

class AviFramePipeline {
  public:
    enum class Failure { none, frame, caption };

    struct Streams {
        AviWriter* writer = nullptr;
        int video = -1;
        int text = -1;
    };

    // Compressors come from make_compressor, one per worker. Throws
    // std::bad_alloc when the slots' buffers cannot be had.
    AviFramePipeline(Streams streams, const BitmapInfoHeader& input,
                     const std::function<std::unique_ptr<VideoCompressor>()>& make_compressor,
                     int workers, int slots);
    ~AviFramePipeline();
    AviFramePipeline(const AviFramePipeline&) = delete;
    AviFramePipeline& operator=(const AviFramePipeline&) = delete;

    // Hands frame `frame_number` (its caption's number) over to be written at
    // `position`; `picture` gets a free buffer in exchange. False once a
    // frame failed (nothing more is written then).
    bool submit(RgbaPicture& picture, int frame_number, std::uint32_t position);

    // Waits until every frame handed over is in the file (or dropped after
    // a failure) and stops the workers. Then frames_written() and failure()
    // are final.
    void finish();
    // Stops as soon as possible: frames not yet written are dropped.
    void abandon();

    int frames_written() const { return frames_written_; }
    Failure failure() const { return failure_; }

  private:
    struct Slot {
        RgbaPicture picture;
        int frame_number = 0;
        std::uint32_t position = 0;
        long long sequence = 0;
    };
    struct Worker {
        std::unique_ptr<VideoCompressor> compressor;
        std::vector<std::uint8_t> rows;  // the 24-bit DIB rows of its frame
        std::thread thread;
    };

    void work(Worker& worker);
    // Converts and compresses the slot's picture with the worker's buffers;
    // false when the frame cannot be compressed.
    bool prepare(Worker& worker, Slot& slot, std::span<const std::uint8_t>& sample);
    // Writes one frame's sample and caption at the writer's turn.
    void write(const Slot& slot, bool prepared, std::span<const std::uint8_t> sample);
    void stop_workers();

    Streams streams_;
    BitmapInfoHeader input_;
    std::vector<Worker> workers_;
    std::vector<std::unique_ptr<Slot>> slots_;

    std::mutex queue_mutex_;
    std::condition_variable slot_freed_;
    std::condition_variable work_queued_;
    std::vector<Slot*> free_;
    std::deque<Slot*> queued_;
    bool closing_ = false;
    long long next_sequence_ = 0;

    // The writer's turn: frame `next_to_write` may write now.
    std::mutex turn_mutex_;
    std::condition_variable turn_passed_;
    long long next_to_write_ = 0;

    std::atomic<bool> failed_{false};
    std::atomic<bool> abandoned_{false};
    // Written only by the frame whose turn it is.
    int frames_written_ = 0;
    Failure failure_ = Failure::none;
};

}  // namespace kinor
