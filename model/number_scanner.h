// Reads numbers from text held in memory the way formatted input reads them
// ("%d", "%x", "%f", "%lf"): white space is skipped, each conversion takes the
// longest text that can start a number and yields exactly the value the C
// library would. The first conversion that fails stops the scanner: every
// later read fails too and leaves its destination unchanged, as a run of
// formatted reads does once it has hit bad text or the end of the file.
#pragma once

namespace kinor {

class NumberScanner {
  public:
    NumberScanner(const char* begin, const char* end) : position_(begin), end_(end) {}

    bool read_int(int& value);        // "%d"
    bool read_hex(unsigned& value);   // "%x"
    bool read_float(float& value);    // "%f"
    bool read_double(double& value);  // "%lf"
    // Passes over one "%f" number without converting it.
    bool skip_float();
    // A real field as Fortran writes it: "%lf", but the exponent may also be
    // marked with D or d ("1.0D+00"). Fields that touch ("1.0E+00-2.0E+00")
    // are two numbers, since a sign cannot continue a number.
    bool read_fortran_double(double& value);

    bool failed() const { return failed_; }
    const char* position() const { return position_; }

    // How the last plain decimal read was laid out, digits counted: files
    // write their numbers in one format, so the next number is first tried
    // at the places this one had (see read_floating).
    struct DecimalShape {
        int before_point = 0;
        bool point = false;
        int after_point = 0;
        int exponent_digits = 0;  // 0: no exponent; else after a mark and a sign
        bool learned = false;
    };

  private:
    enum class FloatKind { decimal, special };
    // Finds the end of the float token at position_ (white space already
    // skipped); null when the text there cannot be read as a number.
    const char* float_token_end(FloatKind& kind) const;
    // read_float and read_double: one token, converted at the width of T.
    template <typename T>
    bool read_floating(T& value);
    void skip_space();
    bool fail() {
        failed_ = true;
        return false;
    }

    const char* position_;
    const char* end_;
    bool failed_ = false;
    DecimalShape shape_;
};

}  // namespace kinor
