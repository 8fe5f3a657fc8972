// A clip writer fed on a thread of its own, so that a clip's export paints
// and reads back the next picture while the writer converts and encodes the
// one before: add() copies the picture into one of a few buffers kept for
// the clip and returns, the thread hands the pictures to the wrapped writer
// in order. add() waits while every buffer is taken. The file is the one
// the wrapped writer makes from the same pictures on the calling thread.
// When no thread can be started, the pictures go to the wrapped writer as
// they are added.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "video/animation_writer.h"

namespace kinor {

class WriterThread : public AnimationWriter {
  public:
    // `buffers` pictures may wait for the writer (at least one).
    explicit WriterThread(std::unique_ptr<AnimationWriter> writer, int buffers = 3);
    ~WriterThread() override;
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    bool open(const std::string& path, int width, int height, int frame_ms) override;
    // False (with error()) once the wrapped writer refused a picture: the
    // pictures added after it are dropped.
    bool add(const BgrPicture& picture) override;
    // Waits for the pictures still queued, then finishes the wrapped writer.
    bool finish() override;
    int encoded_width() const override { return writer_->encoded_width(); }
    int encoded_height() const override { return writer_->encoded_height(); }

  private:
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        BgrPicture picture;
    };
    void work();
    // Stops the thread; the pictures still queued are dropped when `drop`.
    void stop(bool drop);

    std::unique_ptr<AnimationWriter> writer_;
    int buffer_count_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Buffer*> free_;
    std::deque<Buffer*> queued_;
    bool closing_ = false;
    bool failed_ = false;
};

}  // namespace kinor
