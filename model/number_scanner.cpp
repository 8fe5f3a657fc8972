#include "model/number_scanner.h"

#include <fast_float/fast_float.h>

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

namespace kinor {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
char lower(char c) { return static_cast<char>(c | 0x20); }

// Matches word (lower case) at p, ignoring case; returns the end or null.
const char* match_word(const char* p, const char* end, const char* word) {
    for (; *word; ++word, ++p)
        if (p == end || lower(*p) != *word) return nullptr;
    return p;
}

// Converts a token that is not plain decimal (hexadecimal, inf, nan) the way
// the C library's own conversion does.
template <typename T>
T convert_special(const char* begin, const char* end) {
    const std::string text(begin, end);
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text.c_str(), nullptr);
    else
        return std::strtod(text.c_str(), nullptr);
}

}  // namespace

void NumberScanner::skip_space() {
    while (position_ != end_ && is_space(*position_)) ++position_;
}

const char* NumberScanner::float_token_end(FloatKind& kind) const {
    const char* p = position_;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    kind = FloatKind::special;
    if (p != end_ && lower(*p) == 'i') {
        p = match_word(p, end_, "inf");
        if (p && p != end_ && lower(*p) == 'i') p = match_word(p, end_, "inity");
        return p;
    }
    if (p != end_ && lower(*p) == 'n') return match_word(p, end_, "nan");

    const bool hex = end_ - p >= 2 && p[0] == '0' && lower(p[1]) == 'x';
    if (hex) p += 2;
    if (!hex) kind = FloatKind::decimal;
    auto digit = [hex](char c) { return hex ? hex_digit(c) >= 0 : is_digit(c); };
    int digits = 0;
    while (p != end_ && digit(*p)) ++p, ++digits;
    if (p != end_ && *p == '.') {
        ++p;
        while (p != end_ && digit(*p)) ++p, ++digits;
    }
    if (digits == 0) return nullptr;
    // An exponent mark is taken even without digits after it ("1e" reads 1).
    if (p != end_ && lower(*p) == (hex ? 'p' : 'e')) {
        ++p;
        if (p != end_ && (*p == '+' || *p == '-')) ++p;
        while (p != end_ && is_digit(*p)) ++p;
    }
    return p;
}

bool NumberScanner::skip_float() {
    if (failed_) return false;
    skip_space();
    FloatKind kind;
    const char* token_end = float_token_end(kind);
    if (!token_end) return fail();
    position_ = token_end;
    return true;
}

namespace {

template <typename T>
bool convert_float(const char* begin, const char* end, bool special, T& value) {
    if (special) {
        value = convert_special<T>(begin, end);
        return true;
    }
    // fast_float takes no leading '+'; the value is the same without it.
    if (*begin == '+') ++begin;
    T result{};
    const auto answer = fast_float::from_chars(begin, end, result);
    if (answer.ec != std::errc() && answer.ec != std::errc::result_out_of_range) return false;
    value = result;
    return true;
}

// Eight bytes of text as one word, the first character in the lowest byte.
std::uint64_t eight_bytes(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

constexpr std::uint64_t every_byte(unsigned char b) { return 0x0101010101010101ULL * b; }

// Non-zero in each byte of the word that is no decimal digit: a digit's high
// half is 3, and stays 3 when 6 is added (a carry out of a byte that is no
// digit reaches only the bytes above it, which are then not all digits).
std::uint64_t not_digit_bytes(std::uint64_t word) {
    const std::uint64_t high = word & every_byte(0xF0);
    const std::uint64_t high_plus_6 = (word + every_byte(0x06)) & every_byte(0xF0);
    return (high ^ every_byte(0x30)) | (high_plus_6 ^ every_byte(0x30));
}

// The value of the word's first n characters (1..8), all digits: moved to
// the top, so that the number reads with leading zeros, and combined in
// pairs, fours and eights by multiplies.
std::uint64_t leading_digits_value(std::uint64_t word, int n) {
    // A borrow starts only at a byte that is no digit, and those are shifted out.
    std::uint64_t v = (word - every_byte('0')) << (8 * (8 - n));
    v = v * 10 + (v >> 8);
    constexpr std::uint64_t pair_mask = 0x000000FF000000FFULL;
    constexpr std::uint64_t hundreds = 100 + (1000000ULL << 32);
    constexpr std::uint64_t units = 1 + (10000ULL << 32);
    return (((v & pair_mask) * hundreds) + (((v >> 16) & pair_mask) * units)) >> 32;
}

// Powers of ten exact in T: up to 10^10 in a float, 10^22 in a double.
template <typename T>
constexpr int exact_power_of_ten = sizeof(T) == sizeof(float) ? 10 : 22;

template <typename T>
constexpr std::array<T, exact_power_of_ten<T> + 1> powers_of_ten = [] {
    std::array<T, exact_power_of_ten<T> + 1> powers{};
    T power = 1;
    for (T& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// The usual number, plain decimal with few digits ("-1.234567e-01", "0.5"),
// converted in the pass that finds its end. Its digits as an integer m and
// its power of ten are both exact in T, so m * 10^e (or m / 10^-e) is one
// correctly rounded operation: the value the full conversion gives. Reads
// the token as the full rules do (an exponent mark is taken without digits);
// null for anything else (hexadecimal, inf, nan, many digits, a large
// power), which the full rules read.
// The powers 10^-k whose product with a float's digits rounds as the
// division would (see exact_decimal), each the double nearest to it.
constexpr int float_by_double_multiply = 8;
constexpr std::array<double, float_by_double_multiply + 1> inverse_powers_of_ten = [] {
    std::array<double, float_by_double_multiply + 1> inverses{};
    double power = 1;
    for (double& inverse : inverses) {
        inverse = 1.0 / power;  // 10^k is exact, so one rounding
        power *= 10;
    }
    return inverses;
}();

// m * 10^power in T when both are exact there (one correctly rounded
// operation); false otherwise.
template <typename T>
bool exact_decimal(std::uint64_t m, int power, bool negative, T& value) {
    constexpr std::uint64_t exact_integer = std::uint64_t{1} << std::numeric_limits<T>::digits;
    if (m > exact_integer || power > exact_power_of_ten<T> || power < -exact_power_of_ten<T>)
        return false;
    T result = static_cast<T>(m);
    if (std::is_same_v<T, float> && power < 0 && -power <= float_by_double_multiply) {
        // A float's division by 10^k done as a multiply in double, which is
        // quicker: the product is within 2^-52 of m / 10^k (relative), and
        // m / 10^k (m < 2^25, k <= 8) is either a float or at least
        // 1 / (10^k 2^25) > 2^-52 away from every halfway point between
        // two floats, so both round to the same float.
        result = static_cast<T>(static_cast<double>(m) *
                                inverse_powers_of_ten[static_cast<std::size_t>(-power)]);
    } else if (power < 0) {
        result /= powers_of_ten<T>[static_cast<std::size_t>(-power)];
    } else {
        result *= powers_of_ten<T>[static_cast<std::size_t>(power)];
    }
    value = negative ? -result : result;
    return true;
}

template <typename T>
const char* read_short_decimal(const char* p, const char* end, T& value,
                               NumberScanner::DecimalShape& shape) {
    constexpr int most_digits = 19;  // any 19 digits fit in 64 bits
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    if (end - p >= 2 && p[0] == '0' && lower(p[1]) == 'x') return nullptr;
    std::uint64_t digits_value = 0;
    int digits = 0;
    int fraction = 0;  // digits after the point
    for (; p != end && is_digit(*p); ++p, ++digits)
        digits_value = digits_value * 10 + static_cast<unsigned>(*p - '0');
    const int before_point = digits;
    const bool point = p != end && *p == '.';
    if (point)
        for (++p; p != end && is_digit(*p); ++p, ++digits, ++fraction)
            digits_value = digits_value * 10 + static_cast<unsigned>(*p - '0');
    if (digits == 0 || digits > most_digits) return nullptr;
    int power = 0;
    int exponent_digits = 0;
    bool exponent_sign = false;
    if (p != end && lower(*p) == 'e') {
        ++p;
        bool negative_power = false;
        exponent_sign = p != end && (*p == '+' || *p == '-');
        if (exponent_sign) negative_power = *p++ == '-';
        constexpr int power_cap = 100000;  // far beyond any exact power; no overflow
        for (; p != end && is_digit(*p); ++p, ++exponent_digits)
            if (power < power_cap) power = power * 10 + (*p - '0');
        if (negative_power) power = -power;
        // A mark without a sign or digits is read, but is no shape to try.
        if (!exponent_sign || exponent_digits == 0) exponent_digits = -1;
    }
    if (!exact_decimal(digits_value, power - fraction, negative, value)) return nullptr;
    shape = {before_point, point, fraction, exponent_digits, false};
    shape.learned = exponent_digits >= 0 && exponent_digits <= 3 &&
                    before_point + (point ? 1 + fraction : 0) <= 8 && (!point || before_point < 7);
    return p;
}

// The number at p read at the places `shape` gives, when the text there has
// exactly that layout: the same token and value read_short_decimal reads,
// or null. The loads are at fixed offsets, so they do not wait on one
// another as a scan from character to character does. Needs 24 bytes of
// text from p.
template <typename T>
const char* read_shaped_decimal(const char* p, T& value, const NumberScanner::DecimalShape& shape) {
    const bool negative = *p == '-';
    p += static_cast<int>(negative || *p == '+');
    const int before = shape.before_point;
    const int after = shape.point ? shape.after_point : 0;
    const int length = before + (shape.point ? 1 + after : 0);  // at most 8
    const std::uint64_t word = eight_bytes(p);
    // The bytes that must be digits: all of the mantissa but the point.
    const std::uint64_t mantissa_bytes =
        length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
    const std::uint64_t point_byte = shape.point ? std::uint64_t{0xFF} << (8 * before) : 0;
    const std::uint64_t digits_word = (word & ~point_byte) | (every_byte('0') & point_byte);
    if ((not_digit_bytes(digits_word) & mantissa_bytes) != 0) return nullptr;
    if (shape.point && static_cast<char>(word >> (8 * before)) != '.') return nullptr;
    const char* q = p + length;
    int power = 0;
    if (shape.exponent_digits > 0) {
        if (lower(q[0]) != 'e' || (q[1] != '+' && q[1] != '-')) return nullptr;
        for (int k = 0; k < shape.exponent_digits; ++k) {
            if (!is_digit(q[2 + k])) return nullptr;
            power = power * 10 + (q[2 + k] - '0');
        }
        if (q[1] == '-') power = -power;
        q += 2 + shape.exponent_digits;
        if (is_digit(*q)) return nullptr;  // a longer exponent
    } else if (is_digit(*q) || *q == '.' || lower(*q) == 'e' || lower(*q) == 'x') {
        return nullptr;  // the number goes on (or "0x" starts a hexadecimal one)
    }
    // The digits side by side: those after the point moved down over it
    // (a shape with a point has fewer than 7 digits before it).
    std::uint64_t side_by_side = word;
    if (shape.point) {
        const std::uint64_t low = before == 0 ? 0 : word & ((std::uint64_t{1} << (8 * before)) - 1);
        side_by_side = low | ((word >> (8 * (before + 1))) << (8 * before));
    }
    const std::uint64_t m = leading_digits_value(side_by_side, before + after);
    if (!exact_decimal(m, power - after, negative, value)) return nullptr;
    return q;
}

}  // namespace

template <typename T>
bool NumberScanner::read_floating(T& value) {
    if (failed_) return false;
    skip_space();
    constexpr std::ptrdiff_t shaped_reach = 24;  // a sign, 8 + 1 + 1 + 3 characters and the next
    if (shape_.learned && end_ - position_ >= shaped_reach) {
        if (const char* token_end = read_shaped_decimal(position_, value, shape_)) {
            position_ = token_end;
            return true;
        }
    }
    if (const char* token_end = read_short_decimal(position_, end_, value, shape_)) {
        position_ = token_end;
        return true;
    }
    FloatKind kind;
    const char* token_end = float_token_end(kind);
    if (!token_end || !convert_float(position_, token_end, kind == FloatKind::special, value))
        return fail();
    position_ = token_end;
    return true;
}

namespace {

// A sign and three digits that end the field (the end, a blank or the next
// field's sign): the exponent of a Fortran E field beyond 99.
bool three_digit_exponent(const char* p, const char* end) {
    if (end - p < 4 || (p[0] != '+' && p[0] != '-')) return false;
    for (int k = 1; k <= 3; ++k)
        if (p[k] < '0' || p[k] > '9') return false;
    return end - p == 4 || p[4] == ' ' || p[4] == '\t' || p[4] == '+' || p[4] == '-';
}

}  // namespace

bool NumberScanner::read_fortran_double(double& value) {
    if (failed_) return false;
    skip_space();
    const char* p = position_;
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    int digits = 0;
    while (p != end_ && is_digit(*p)) ++p, ++digits;
    const bool point = p != end_ && *p == '.';
    if (point) {
        ++p;
        while (p != end_ && is_digit(*p)) ++p, ++digits;
    }
    // inf, nan and hexadecimal numbers as formatted input reads them.
    if (digits == 0 || (p != end_ && lower(*p) == 'x')) return read_floating(value);
    const char* mark = p;  // where the exponent starts
    // Fortran writes an exponent beyond 99 without its letter: "1.23456-101".
    const bool bare_exponent = point && three_digit_exponent(p, end_);
    const bool d_exponent = p != end_ && lower(*p) == 'd';
    if (bare_exponent) {
        p += 4;
    } else if (p != end_ && (lower(*p) == 'e' || d_exponent)) {
        ++p;
        if (p != end_ && (*p == '+' || *p == '-')) ++p;
        while (p != end_ && is_digit(*p)) ++p;
    }
    const char* begin = *position_ == '+' ? position_ + 1 : position_;
    double result = 0.0;
    if (d_exponent || bare_exponent) {
        // The same text with an E for the D (or before the bare exponent),
        // converted on the stack.
        char text[80];
        const std::size_t head = static_cast<std::size_t>(mark - begin);
        const char* tail = bare_exponent ? mark : mark + 1;
        const std::size_t rest = static_cast<std::size_t>(p - tail);
        if (head + 1 + rest > sizeof text) return fail();
        std::memcpy(text, begin, head);
        text[head] = 'e';
        std::memcpy(text + head + 1, tail, rest);
        const auto answer = fast_float::from_chars(text, text + head + 1 + rest, result);
        if (answer.ec != std::errc() && answer.ec != std::errc::result_out_of_range) return fail();
    } else {
        const auto answer = fast_float::from_chars(begin, p, result);
        if (answer.ec != std::errc() && answer.ec != std::errc::result_out_of_range) return fail();
    }
    value = result;
    position_ = p;
    return true;
}

bool NumberScanner::read_float(float& value) { return read_floating(value); }
bool NumberScanner::read_double(double& value) { return read_floating(value); }

bool NumberScanner::read_int(int& value) {
    if (failed_) return false;
    skip_space();
    const char* p = position_;
    const bool negative = p != end_ && *p == '-';
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    if (p == end_ || !is_digit(*p)) return fail();
    // Like the C library: the number is taken as a long (saturating), then
    // cut to int by keeping its low 32 bits.
    std::uint64_t magnitude = 0;
    bool saturated = false;
    for (; p != end_ && is_digit(*p); ++p) {
        if (!saturated) {
            magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
            if (magnitude > std::uint64_t{1} << 63) saturated = true;
        }
    }
    std::int64_t as_long;
    if (negative)
        as_long = saturated || magnitude >= (std::uint64_t{1} << 63)
                      ? LLONG_MIN
                      : -static_cast<std::int64_t>(magnitude);
    else
        as_long = saturated || magnitude > static_cast<std::uint64_t>(LLONG_MAX)
                      ? LLONG_MAX
                      : static_cast<std::int64_t>(magnitude);
    value = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(as_long)));
    position_ = p;
    return true;
}

bool NumberScanner::read_hex(unsigned& value) {
    if (failed_) return false;
    skip_space();
    const char* p = position_;
    const bool negative = p != end_ && *p == '-';
    if (p != end_ && (*p == '+' || *p == '-')) ++p;
    bool prefix = false;
    if (end_ - p >= 2 && p[0] == '0' && lower(p[1]) == 'x') {
        p += 2;
        prefix = true;
    }
    if (!prefix && (p == end_ || hex_digit(*p) < 0)) return fail();
    // An unsigned long, saturating, negated modulo 2^64, then its low 32 bits.
    std::uint64_t magnitude = 0;
    bool saturated = false;
    for (; p != end_ && hex_digit(*p) >= 0; ++p) {
        if (magnitude >> 60) saturated = true;
        magnitude = (magnitude << 4) | static_cast<unsigned>(hex_digit(*p));
    }
    if (saturated)
        magnitude = UINT64_MAX;  // out of range: the largest value, whatever the sign
    else if (negative)
        magnitude = 0 - magnitude;
    value = static_cast<unsigned>(magnitude);
    position_ = p;
    return true;
}

}  // namespace kinor
