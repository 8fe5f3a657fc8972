// The frame of a binary dataset ("58b"): where its text header lines and its
// bytes lie, and how the bytes are to be read. Its first line (the dataset
// number with its "b") gives, after the number, the byte order (1 little
// endian, 2 big endian), the real format (1 VAX, 2 IEEE 754, 3 IBM), the
// count of text lines that follow it and the count of bytes that follow
// those lines. The closing "    -1" comes right after the bytes, after an
// LF or after a CRLF.
#pragma once

#include <cstdint>

#include "model/uff/uff_file.h"
#include "model/uff/uff_lines.h"

namespace kinor::uff {

enum class ByteOrder : int { unknown = 0, little_endian = 1, big_endian = 2 };
enum class RealFormat : int { unknown = 0, vax = 1, ieee754 = 2, ibm = 3 };

struct BinaryFrame {
    int number = 0;  // the dataset number (58 for "58b")
    long line = 0;   // line of the dataset number
    ByteOrder byte_order = ByteOrder::unknown;
    RealFormat real_format = RealFormat::unknown;
    // False when the first line gives no usable counts: the dataset was
    // then passed over up to the next "-1" line and text, bytes are empty.
    bool counted = false;
    int text_lines = 0;
    // The text header lines, from the line after the dataset number.
    const char* text_begin = nullptr;
    const char* text_end = nullptr;  // the first byte of the binary block
    long text_line = 0;              // line number of the first header line
    // The binary block: byte_count bytes from bytes.
    const char* bytes = nullptr;
    std::uint64_t byte_count = 0;
};

// Splits off the binary dataset whose number line is number_line, cursor
// standing at the line after it; the cursor is left past the dataset's
// closing "-1" (or at the end of the block, which may end after the bytes).
// False, with error naming the dataset and line, when the header lines or
// the bytes run past the end of the block, or when something other than the
// closing "-1" follows the bytes.
bool split_binary(const Line& number_line, int number, LineCursor& cursor, BinaryFrame& frame,
                  Error& error);

}  // namespace kinor::uff
