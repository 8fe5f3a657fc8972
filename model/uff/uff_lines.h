// Lines and fields of a universal file: a cursor over the lines of a block
// of memory (LF or CRLF ends, the last line may lack its end), the "-1"
// lines that close datasets, and the fixed-column integer and real fields
// of the records.
#pragma once

#include <cstddef>

namespace kinor::uff {

struct Line {
    const char* begin = nullptr;
    const char* end = nullptr;  // before the line end (LF, CRLF)
    long number = 0;            // 1-based
};

class LineCursor {
  public:
    LineCursor(const char* begin, const char* end, long first_line = 1)
        : position_(begin), end_(end), number_(first_line) {}

    bool at_end() const { return position_ == end_; }
    // The next line; false at the end of the block.
    bool next(Line& line);
    // The next line without moving past it.
    bool peek(Line& line) const;
    const char* position() const { return position_; }
    long line_number() const { return number_; }  // of the next line
    // Bytes from the next line to the end of the block.
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - position_); }
    // Moves past the next line that is a delimiter (is_delimiter), or to the
    // end when none follows: the lines a dataset passed over whole takes.
    void skip_past_delimiter();
    // Moves to position, which must start a line, numbered line.
    void seek(const char* position, long line) {
        position_ = position;
        number_ = line;
    }

  private:
    const char* position_;
    const char* end_;
    long number_;
};

// The text of a file without what editors and DOS tools put around it: a
// UTF-8 byte order mark before, a Ctrl-Z (and line ends) after. Offsets into
// the file stay offsets from its first byte.
const char* text_begin(const char* begin, const char* end);
const char* text_end(const char* begin, const char* end);

// True for the line that opens and closes a dataset ("    -1").
bool is_delimiter(const Line& line);
// True for a line of nothing but spaces and tabs.
bool is_blank(const Line& line);

// Reads count integers of width columns each (a Fortran "I10" record);
// a line written without fixed columns is read field by field instead.
// False when the line holds fewer than count integers.
bool read_ints(const Line& line, int* out, int count, int width = 10);
// The fixed-column reading alone: false unless the first count fields of
// width columns each hold one right-justified integer.
bool read_fixed_ints(const Line& line, int* out, int count, int width = 10);

// The dataset number at the start of a dataset's first line, and whether it
// is marked binary ("58b"). False when the line does not start with one.
bool read_dataset_number(const Line& line, int& number, bool& binary);

// The largest magnitude a real field may have: the model keeps single
// precision. Larger ones are refused as out of range.
inline constexpr double largest_real = 3.4028234663852886e38;

// Why read_reals stopped before its count.
enum class RealStop {
    none,          // the count was read, or only blanks were left
    text,          // text that is not a number, or a number that is not finite
    cut_exponent,  // an exponent mark without its digits ("3.000000E")
    too_large,     // a finite number beyond largest_real (it is left in out)
};

// Reads up to count reals from text (E, D or free form; fields may touch
// when the second has a sign). Returns how many were read, or -1 when text
// that is not a number, a number that is not finite, one whose exponent is
// cut or one beyond largest_real stands before the count is reached (stop,
// when given, says which). after is where reading stopped.
int read_reals(const char* begin, const char* end, double* out, int count, const char*& after,
               RealStop* stop = nullptr);

// A double as the float the model keeps, within the float's range.
float to_float(double v);

// Reads up to max integers from a row of width-column fields (8I10 lists of
// node labels), free form when the row is not in fixed columns. Returns how
// many were read, or -1 when a field is not an integer.
int read_int_row(const Line& line, int* out, int max, int width = 10);

// True when [begin, end) holds nothing but blanks.
bool only_blanks(const char* begin, const char* end);

}  // namespace kinor::uff
