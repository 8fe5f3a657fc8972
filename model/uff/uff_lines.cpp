#include "model/uff/uff_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/number_scanner.h"

namespace kinor::uff {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Parses [begin, end) as one integer between optional spaces; false for
// anything else (an empty field is not a number).
bool parse_int_field(const char* begin, const char* end, int& value) {
    while (begin != end && is_space(*begin)) ++begin;
    while (end != begin && is_space(end[-1])) --end;
    if (begin == end) return false;
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    if (begin == end) return false;
    long long v = 0;
    for (const char* p = begin; p != end; ++p) {
        if (!is_digit(*p)) return false;
        v = v * 10 + (*p - '0');
        if (v > 2147483647LL) return false;
    }
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// A fixed-column field ends in its last column. A line whose fields do not
// (free form with wider gaps) would otherwise be cut through its numbers.
bool right_justified(const char* begin, const char* end) {
    return end != begin && !is_space(end[-1]);
}

}  // namespace

const char* text_begin(const char* begin, const char* end) {
    if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) return begin + 3;
    return begin;
}

const char* text_end(const char* begin, const char* end) {
    const char* stop = end;
    while (stop != begin && (stop[-1] == '\n' || stop[-1] == '\r')) --stop;
    return stop != begin && stop[-1] == '\x1a' ? stop - 1 : end;
}

bool LineCursor::next(Line& line) {
    if (position_ == end_) return false;
    const char* newline = static_cast<const char*>(
        std::memchr(position_, '\n', static_cast<std::size_t>(end_ - position_)));
    const char* stop = newline ? newline : end_;
    line.begin = position_;
    line.end = stop;
    if (line.end != line.begin && line.end[-1] == '\r') --line.end;
    line.number = number_++;
    position_ = newline ? newline + 1 : end_;
    return true;
}

void LineCursor::skip_past_delimiter() {
    // Each line's end is found sixteen bytes at a time, and only a line whose
    // last character (before blanks) is the "1" of "-1" is looked at whole.
    const char* line_start = position_;
    long lines = 0;
    const auto closes = [&](const char* newline) {
        const char* last = newline;
        while (last != line_start && (is_space(last[-1]) || last[-1] == '\r')) --last;
        if (last - line_start < 2 || last[-1] != '1' || last[-2] != '-') return false;
        Line line;  // as next() gives it
        line.begin = line_start;
        line.end = newline != line_start && newline[-1] == '\r' ? newline - 1 : newline;
        return is_delimiter(line);
    };
#if defined(__SSE2__)
    const __m128i newline_bytes = _mm_set1_epi8('\n');
    const char* p = position_;
    for (; end_ - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, newline_bytes)));
        for (; found != 0; found &= found - 1) {
            const char* newline = p + std::countr_zero(found);
            ++lines;
            if (closes(newline)) {
                position_ = newline + 1;
                number_ += lines;
                return;
            }
            line_start = newline + 1;
        }
    }
    position_ = line_start;
    number_ += lines;
#endif
    // The rest (or all, without SSE2) a line at a time.
    Line line;
    while (next(line))
        if (is_delimiter(line)) return;
}

bool LineCursor::peek(Line& line) const {
    LineCursor copy = *this;
    return copy.next(line);
}

bool is_delimiter(const Line& line) {
    const char* p = line.begin;
    const char* e = line.end;
    while (p != e && is_space(*p)) ++p;
    while (e != p && is_space(e[-1])) --e;
    return e - p == 2 && p[0] == '-' && p[1] == '1';
}

bool is_blank(const Line& line) {
    for (const char* p = line.begin; p != line.end; ++p)
        if (!is_space(*p)) return false;
    return true;
}

bool read_fixed_ints(const Line& line, int* out, int count, int width) {
    const long length = line.end - line.begin;
    if (length <= static_cast<long>(width) * (count - 1)) return false;
    for (int k = 0; k < count; ++k) {
        const char* begin = line.begin + static_cast<long>(k) * width;
        const char* end = k + 1 == count && length < static_cast<long>(width) * (k + 1)
                              ? line.end
                              : begin + width;
        if (end > line.end) end = line.end;
        if (!right_justified(begin, end) || !parse_int_field(begin, end, out[k])) return false;
    }
    // A number that runs on past its field (a label of eleven columns) is
    // not cut at the column: the line is then read field by field.
    const char* after = line.begin + static_cast<long>(width) * count;
    return !(after < line.end && !is_space(*after) && is_digit(after[-1]));
}

bool read_ints(const Line& line, int* out, int count, int width) {
    // Fixed columns first: labels of a full field's width touch each other.
    if (read_fixed_ints(line, out, count, width)) return true;
    // Free form: fields separated by blanks.
    const char* p = line.begin;
    for (int k = 0; k < count; ++k) {
        while (p != line.end && is_space(*p)) ++p;
        const char* start = p;
        while (p != line.end && !is_space(*p)) ++p;
        if (!parse_int_field(start, p, out[k])) return false;
    }
    return true;
}

bool read_dataset_number(const Line& line, int& number, bool& binary) {
    const char* p = line.begin;
    while (p != line.end && is_space(*p)) ++p;
    const char* start = p;
    while (p != line.end && is_digit(*p) && p - start < 9) ++p;
    if (p == start) return false;
    int value = 0;
    for (const char* q = start; q != p; ++q) value = value * 10 + (*q - '0');
    binary = p != line.end && (*p == 'b' || *p == 'B');
    if (!binary && p != line.end && !is_space(*p)) return false;
    number = value;
    return true;
}

bool only_blanks(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p)
        if (!is_space(*p)) return false;
    return true;
}

int read_reals(const char* begin, const char* end, double* out, int count, const char*& after,
               RealStop* stop) {
    NumberScanner in(begin, end);
    const auto stopped = [&](RealStop why, const char* at, int read) {
        after = at;
        if (stop) *stop = why;
        return read;
    };
    for (int k = 0; k < count; ++k) {
        const char* before = in.position();
        if (!in.read_fortran_double(out[k])) {
            // Only blanks left: the line simply holds fewer fields.
            if (only_blanks(before, end)) return stopped(RealStop::none, before, k);
            return stopped(RealStop::text, before, -1);
        }
        // An exponent mark (and sign) without digits: the number was cut.
        const char* p = in.position();
        if (p != begin && (p[-1] == '+' || p[-1] == '-') && p - 1 != begin) --p;
        const char mark = p != begin ? static_cast<char>(p[-1] | 0x20) : ' ';
        if (mark == 'e' || mark == 'd') {
            while (before != end && (*before == ' ' || *before == '\t')) ++before;
            return stopped(RealStop::cut_exponent, before, -1);
        }
        if (!std::isfinite(out[k])) return stopped(RealStop::text, before, -1);
        if (std::fabs(out[k]) > largest_real) return stopped(RealStop::too_large, before, -1);
    }
    return stopped(RealStop::none, in.position(), count);
}

float to_float(double v) {
    if (!(v == v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -largest_real, largest_real));
}

int read_int_row(const Line& line, int* out, int max, int width) {
    const char* end = line.end;
    while (end != line.begin && is_space(end[-1])) --end;
    const long length = end - line.begin;
    if (length == 0) return 0;
    const long fields = (length + width - 1) / width;
    if (fields <= max) {
        bool fixed = true;
        for (long k = 0; k < fields && fixed; ++k) {
            const char* b = line.begin + k * width;
            const char* e = b + width < end ? b + width : end;
            fixed = right_justified(b, e) && parse_int_field(b, e, out[k]);
            // A short last field that touches the one before it is the end
            // of a number wider than its field, not a field of its own.
            if (fixed && k > 0 && k + 1 == fields && e - b < width && !is_space(*b) &&
                !is_space(b[-1]))
                fixed = false;
        }
        if (fixed) return static_cast<int>(fields);
    }
    const char* p = line.begin;
    int count = 0;
    for (;;) {
        while (p != end && is_space(*p)) ++p;
        if (p == end) return count;
        const char* start = p;
        while (p != end && !is_space(*p)) ++p;
        if (count == max || !parse_int_field(start, p, out[count])) return -1;
        ++count;
    }
}

}  // namespace kinor::uff
