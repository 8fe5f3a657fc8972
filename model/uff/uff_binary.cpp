#include "model/uff/uff_binary.h"

#include <algorithm>
#include <cmath>

namespace kinor::uff {

namespace {

// A count field: a whole number from 0 up to limit.
bool count_of(double v, double limit) { return v >= 0.0 && v <= limit && v == std::floor(v); }

}  // namespace

bool split_binary(const Line& number_line, int number, LineCursor& cursor, BinaryFrame& frame,
                  Error& error) {
    frame = BinaryFrame{};
    frame.number = number;
    frame.line = number_line.number;
    const auto fail = [&](Problem problem, long line, long long value) {
        error = Error{problem, number, line, value, 0};
        return false;
    };
    const char* b = number_line.begin;
    while (b != number_line.end && *b != 'b' && *b != 'B') ++b;
    if (b != number_line.end) ++b;
    double fields[4];
    const char* after = nullptr;
    const bool counted = read_reals(b, number_line.end, fields, 4, after) == 4 &&
                         count_of(fields[0], 9) && count_of(fields[1], 9) &&
                         count_of(fields[2], 1e6) && count_of(fields[3], 1e18);
    if (!counted) {
        cursor.skip_past_delimiter();
        return true;
    }
    frame.counted = true;
    frame.byte_order =
        fields[0] == 1 || fields[0] == 2 ? static_cast<ByteOrder>(fields[0]) : ByteOrder::unknown;
    frame.real_format =
        fields[1] >= 1 && fields[1] <= 3 ? static_cast<RealFormat>(fields[1]) : RealFormat::unknown;
    frame.text_lines = static_cast<int>(fields[2]);
    frame.byte_count = static_cast<std::uint64_t>(fields[3]);
    frame.text_begin = cursor.position();
    frame.text_line = cursor.line_number();
    Line line;
    for (int k = 0; k < frame.text_lines; ++k)
        if (!cursor.next(line)) return fail(Problem::truncated, cursor.line_number(), 0);
    frame.text_end = cursor.position();
    if (frame.byte_count > cursor.remaining())
        return fail(Problem::binary_past_end, frame.text_line + frame.text_lines,
                    static_cast<long long>(frame.byte_count));
    frame.bytes = cursor.position();
    const char* p = frame.bytes + frame.byte_count;
    // Editors count the line ends inside the bytes: the lines after them
    // keep the numbers an editor shows.
    const long lines_in_bytes = static_cast<long>(std::count(frame.bytes, p, '\n'));
    LineCursor rest(p, frame.bytes + cursor.remaining(), cursor.line_number() + lines_in_bytes);
    // The closing "-1" at once, or after a line end.
    if (rest.at_end()) {
        cursor = rest;
        return true;
    }
    Line closing;
    rest.peek(closing);
    if (!is_delimiter(closing) && is_blank(closing)) {
        rest.next(closing);  // the line end after the bytes
        if (rest.at_end()) {
            cursor = rest;
            return true;
        }
        rest.peek(closing);
    }
    if (!is_delimiter(closing))
        return fail(Problem::binary_not_closed, closing.number,
                    static_cast<long long>(frame.byte_count));
    rest.next(closing);
    cursor = rest;
    return true;
}

}  // namespace kinor::uff
