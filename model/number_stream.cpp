#include "model/number_stream.h"

#include <algorithm>
#include <cstring>

namespace kinor {

namespace {

// White space or a NUL: no number goes on past it.
bool ends_words(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; }

long long line_ends(const char* begin, const char* end) {
    return static_cast<long long>(std::count(begin, end, '\n'));
}

}  // namespace

bool NumberStream::open(const std::string& path) {
    filled_ = cut_ = 0;
    next_offset_ = 0;
    lines_before_ = 0;
    file_ended_ = failed_ = false;
    scanner_ = NumberScanner(nullptr, nullptr);
    return file_.open(path);
}

template <class Read>
bool NumberStream::next(const Read& read) {
    while (!failed_) {
        if (read(scanner_)) return true;
        // A failure with nothing but white space before the block's end is
        // the block's end, not the text's: the scanner stopped at the cut.
        const bool at_block_end =
            scanner_.position() == (filled_ > 0 ? buffer_.data() + cut_ : nullptr);
        if (!at_block_end || file_ended_ || !refill()) failed_ = true;
    }
    return false;
}

bool NumberStream::refill() {
    // What lies after the cut opens the new block.
    if (filled_ > 0) lines_before_ += line_ends(buffer_.data(), buffer_.data() + cut_);
    const std::size_t carried = filled_ - cut_;
    if (carried > 0) std::memmove(buffer_.data(), buffer_.data() + cut_, carried);
    filled_ = carried;
    const std::uint64_t size = file_.size();
    for (;;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_bytes_, size - next_offset_));
        char* bytes = buffer_.grow(filled_ + wanted, filled_);
        const std::size_t got =
            wanted > 0 ? file_.read_at(next_offset_, bytes + filled_, wanted) : 0;
        const std::size_t searched_from = filled_;
        next_offset_ += got;
        filled_ += got;
        file_ended_ = got < wanted || next_offset_ >= size;
        // A word longer than any number ends the text once it passes the
        // longest one: nothing after it is read.
        if (file_ended_ || filled_ > block_bytes_ + longest_word) {
            file_ended_ = true;
            cut_ = filled_;
            break;
        }
        std::size_t last = filled_;
        while (last > searched_from && !ends_words(bytes[last - 1])) --last;
        if (last > searched_from) {
            cut_ = last;
            break;
        }
    }
    scanner_ = NumberScanner(buffer_.data(), buffer_.data() + cut_);
    return true;
}

long long NumberStream::line() {
    if (filled_ == 0) return lines_before_ + 1;
    return lines_before_ + line_ends(buffer_.data(), scanner_.position()) + 1;
}

bool NumberStream::read_int(int& value) {
    return next([&](NumberScanner& in) { return in.read_int(value); });
}
bool NumberStream::read_hex(unsigned& value) {
    return next([&](NumberScanner& in) { return in.read_hex(value); });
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
