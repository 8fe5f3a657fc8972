#include "model/number_stream.h"

#include <string.h>

#include <cstring>

namespace kinor {

bool NumberStream::open(const std::string& path) {
    filled_ = cut_ = 0;
    next_offset_ = 0;
    file_ended_ = failed_ = false;
    scanner_ = NumberScanner(nullptr, nullptr);
    return file_.open(path);
}

template <class Read>
bool NumberStream::next(const Read& read) {
    while (!failed_) {
        NumberScanner attempt = scanner_;
        if (read(attempt)) {
            scanner_ = attempt;
            return true;
        }
        // A failure with nothing but white space before the block's end is
        // the block's end, not the text's.
        const bool at_block_end = attempt.position() == buffer_.data() + cut_;
        if (!at_block_end || file_ended_ || !refill()) failed_ = true;
    }
    return false;
}

bool NumberStream::refill() {
    // What lies after the cut opens the new block.
    const std::size_t carried = filled_ - cut_;
    if (carried > 0) std::memmove(buffer_.data(), buffer_.data() + cut_, carried);
    filled_ = carried;
    for (;;) {
        char* bytes = buffer_.grow(filled_ + block_bytes_, filled_);
        const std::size_t got = file_.read_at(next_offset_, bytes + filled_, block_bytes_);
        next_offset_ += got;
        filled_ += got;
        file_ended_ = got < block_bytes_;
        if (file_ended_) {
            cut_ = filled_;
            break;
        }
        if (const void* line_end = ::memrchr(bytes, '\n', filled_)) {
            cut_ = static_cast<std::size_t>(static_cast<const char*>(line_end) - bytes) + 1;
            break;
        }
    }
    scanner_ = NumberScanner(buffer_.data(), buffer_.data() + cut_);
    return true;
}

bool NumberStream::read_int(int& value) {
    return next([&](NumberScanner& in) { return in.read_int(value); });
}
bool NumberStream::read_float(float& value) {
    return next([&](NumberScanner& in) { return in.read_float(value); });
}
bool NumberStream::read_double(double& value) {
    return next([&](NumberScanner& in) { return in.read_double(value); });
}
bool NumberStream::skip_float() {
    return next([](NumberScanner& in) { return in.skip_float(); });
}

}  // namespace kinor
