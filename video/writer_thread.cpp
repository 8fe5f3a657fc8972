/*
 * Moves pictures from the calling thread to a worker through two lists of buffer pointers: add()
 * takes a buffer from free_, fills and queues it, and work() encodes it and gives it back. While
 * the worker runs, mutex_ guards both lists and the flags, and changed_ wakes either side. open()
 * comes first and finish() last.
 */
#include "video/writer_thread.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace kinor {

WriterThread::WriterThread(std::unique_ptr<AnimationWriter> writer, int buffers)
    : writer_(std::move(writer)), buffer_count_(std::max(buffers, 1)) {}

// A joinable std::thread must not be destroyed, so the worker is joined here; queued pictures are
// lost and the wrapped writer's finish() is not called.
WriterThread::~WriterThread() { stop(true); }

bool WriterThread::open(const std::string& path, int width, int height, int frame_ms) {
    // An earlier clip's worker is joined first, so the flags and lists below can change without
    // the lock.
    stop(true);
    failed_ = false;
    closing_ = false;
    if (!writer_->open(path, width, height, frame_ms)) {
        error_ = writer_->error();
        return false;
    }
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 3;
    buffers_.clear();
    free_.clear();
    for (int b = 0; b < buffer_count_; ++b) {
        auto buffer = std::make_unique<Buffer>();
        buffer->bytes.resize(row_bytes * static_cast<std::size_t>(height));
        buffer->picture = {buffer->bytes.data(), width, height, row_bytes};
        free_.push_back(buffer.get());
        buffers_.push_back(std::move(buffer));
    }
    try {
        thread_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // No thread: add() writes at once.
    }
    return true;
}

bool WriterThread::add(const BgrPicture& picture) {
    if (!thread_.joinable()) {
        if (writer_->add(picture)) return true;
        error_ = writer_->error();
        return false;
    }
    if (picture.empty() || buffers_.empty() || picture.width != buffers_[0]->picture.width ||
        picture.height != buffers_[0]->picture.height) {
        error_ = "a picture differs in size from the clip";
        return false;
    }
    Buffer* buffer = nullptr;
    {
        std::unique_lock lock(mutex_);
        // A failure must end this wait too: the worker returns after one, and no more buffers
        // would come back.
        changed_.wait(lock, [this] { return failed_ || !free_.empty(); });
        if (failed_) return false;
        buffer = free_.back();
        free_.pop_back();
    }
    const std::size_t row_bytes = buffer->picture.row_bytes;
    // The buffer is in neither list now, so the copy needs no lock. Rows are packed: at width 5 a
    // row takes 15 bytes, so row 2 of a source with 16-byte rows goes from offset 32 to 30.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(buffer->bytes.data() + static_cast<std::size_t>(y) * row_bytes,
                    picture.bottom_row + static_cast<std::size_t>(y) * picture.row_bytes,
                    row_bytes);
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(buffer);
    }
    changed_.notify_all();
    return true;
}

void WriterThread::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
        if (queued_.empty()) return;  // closing with nothing left
        Buffer* buffer = queued_.front();
        queued_.pop_front();
        lock.unlock();
        // Encoding runs unlocked so that add() can queue more pictures meanwhile.
        const bool added = writer_->add(buffer->picture);
        lock.lock();
        free_.push_back(buffer);
        if (!added) {
            failed_ = true;
            error_ = writer_->error();
            queued_.clear();
        }
        changed_.notify_all();
        if (failed_) return;
    }
}

void WriterThread::stop(bool drop) {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        // Without drop, closing_ still lets work() empty the queue before it returns.
        if (drop) queued_.clear();
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool WriterThread::finish() {
    stop(false);
    if (failed_) return false;
    if (!writer_->finish()) {
        error_ = writer_->error();
        return false;
    }
    return true;
}

}  // namespace kinor
