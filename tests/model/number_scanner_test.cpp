// The scanner must read exactly what the C library's formatted input reads:
// same success, same value to the bit, same stopping place.
#include "model/number_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kinor {
namespace {

// One conversion's outcome: whether it succeeded, the value's bits, and how
// far into the text the reading had got.
struct Outcome {
    bool ok;
    unsigned long long bits;
    long position;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << (o.ok ? "read " : "failed ") << std::hex << o.bits << std::dec << " at " << o.position;
}

template <typename T>
unsigned long long bits_of(T v) {
    unsigned long long b = 0;
    std::memcpy(&b, &v, sizeof v);
    return b;
}

// Reads up to `most` conversions of kind ('d', 'x', 'f' or 'l') with
// fscanf, stopping at the first failure.
std::vector<Outcome> with_fscanf(const std::string& text, char kind, int most = 8) {
    std::vector<Outcome> out;
    std::string copy = text;
    FILE* f = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "r");
    if (!f) f = fmemopen(nullptr, 1, "w+");  // an empty stream
    for (int k = 0; k < most; ++k) {
        int r = 0;
        unsigned long long b = 0;
        if (kind == 'd') {
            int v = 0;
            r = std::fscanf(f, "%d", &v);
            b = bits_of(v);
        }
        if (kind == 'x') {
            unsigned v = 0;
            r = std::fscanf(f, "%x", &v);
            b = bits_of(v);
        }
        if (kind == 'f') {
            float v = 0;
            r = std::fscanf(f, "%f", &v);
            b = bits_of(v);
        }
        if (kind == 'l') {
            double v = 0;
            r = std::fscanf(f, "%lf", &v);
            b = bits_of(v);
        }
        if (r != 1) {
            out.push_back({false, 0, 0});
            break;
        }
        out.push_back({true, b, std::ftell(f)});
    }
    std::fclose(f);
    return out;
}

std::vector<Outcome> with_scanner(const std::string& text, char kind, int most = 8) {
    std::vector<Outcome> out;
    NumberScanner in(text.data(), text.data() + text.size());
    for (int k = 0; k < most; ++k) {
        bool ok = false;
        unsigned long long b = 0;
        if (kind == 'd') {
            int v = 0;
            ok = in.read_int(v);
            b = bits_of(v);
        }
        if (kind == 'x') {
            unsigned v = 0;
            ok = in.read_hex(v);
            b = bits_of(v);
        }
        if (kind == 'f') {
            float v = 0;
            ok = in.read_float(v);
            b = bits_of(v);
        }
        if (kind == 'l') {
            double v = 0;
            ok = in.read_double(v);
            b = bits_of(v);
        }
        if (!ok) {
            out.push_back({false, 0, 0});
            break;
        }
        out.push_back({true, b, static_cast<long>(in.position() - text.data())});
    }
    return out;
}

const char* const awkward_texts[] = {
    "",
    "   ",
    "1",
    "-17 +4 0 -0",
    "1e",
    "1e+",
    "1e-",
    "1E5",
    "1e5.3",
    "1.e3",
    "5.",
    ".5",
    "+.5",
    "-.5",
    "-.",
    ".",
    "+",
    "-",
    "+-5",
    "..5",
    "e5",
    "0x",
    "0xg",
    "0x1p3",
    "0x1.8",
    "0X1P-2",
    "-0x.8p1",
    "0x1p",
    "0xffffffff",
    "0xFFFFFFFFF",
    "ff",
    "FFFFFFFFFF",
    "+1a",
    "-5",
    "inf",
    "INF",
    "infx",
    "infin",
    "infinity",
    "-Infinity",
    "nan",
    "NaN",
    "-nan",
    "nanq",
    "nan(123)",
    "1.5x",
    "12abc",
    "00012",
    "  \n\t12 \v\f\r 13",
    "1e-400",
    "1e40",
    "-1e40",
    "3.4028235e38",
    "3.4028236e38",
    "1.17549435e-38",
    "1e-45",
    "7e-46",
    "0.1 0.2 0.3 0.7",
    "1.0000000596046447 1.00000005960464477539062499 1.000000059604644775390625",
    "2.2250738585072011e-308 4.9e-324 1.7976931348623157e308 1.8e308",
    "3.14159265358979323846264338327950288419716939937510582097494459230781640628620899",
    "0.000000000000000000000000000000000000000000001401298464324817070923729583289916131280",
    "99999999999",
    "-99999999999",
    "4294967297",
    "99999999999999999999999",
    "-9223372036854775809",
    "2147483647 2147483648 -2147483648 -2147483649",
    "1,5",
    "1;2",
    "\xef\xbb\xbf"
    "1",
};

TEST(NumberScanner, MatchesFormattedInputOnAwkwardText) {
    for (const char* raw : awkward_texts) {
        const std::string text(raw);
        for (char kind : {'d', 'x', 'f', 'l'}) {
            EXPECT_EQ(with_scanner(text, kind), with_fscanf(text, kind))
                << "text \"" << text << "\" read as %" << kind;
        }
    }
}

TEST(NumberScanner, MatchesFormattedInputOnRandomDecimals) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 20), exponent(-50, 50), coin(0, 3);
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        if (coin(random) == 0) text += '-';
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (coin(random) != 0) text += "e" + std::to_string(exponent(random));
        for (char kind : {'f', 'l'}) {
            ASSERT_EQ(with_scanner(text, kind), with_fscanf(text, kind)) << text << " as %" << kind;
        }
    }
}

// Numbers of few digits and small powers of ten, as mode files hold them,
// are converted in one pass of their own: around the largest exact integer
// (2^24, 2^53) and the largest exact power of ten (10^10, 10^22) it must
// still give the C library's value and stop where it stops.
TEST(NumberScanner, MatchesFormattedInputOnShortDecimals) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int> digit(0, 9), length(1, 17), exponent(-25, 25), coin(0, 3);
    std::vector<std::string> texts = {"16777216",
                                      "16777217",
                                      "1677721.7",
                                      "16777215e3",
                                      "16777216e-10",
                                      "16777217e-10",
                                      "9007199254740992",
                                      "9007199254740993",
                                      "9007199254740993e-22",
                                      "1e10",
                                      "1e11",
                                      "1e-10",
                                      "1e-11",
                                      "3e22",
                                      "3e23",
                                      "1e-22",
                                      "-0",
                                      "-0.0e5",
                                      "+0.5e+1",
                                      "0000000000000000001e-3",
                                      "0000000000000000000001",
                                      "5e-0",
                                      "1e+",
                                      "2.5E-3x"};
    char number[48];
    for (int k = 0; k < 20000; ++k) {
        // As a writer of mode files prints them ...
        std::snprintf(number, sizeof number, coin(random) == 0 ? "%f" : "%.6e", value(random));
        texts.emplace_back(number);
        // ... and digits with a power of ten close to the exact ones.
        std::string text = coin(random) == 0 ? "-" : "";
        const int digits = length(random);
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        texts.push_back(text + "e" + std::to_string(exponent(random)));
    }
    for (const std::string& text : texts)
        for (char kind : {'f', 'l'})
            ASSERT_EQ(with_scanner(text, kind), with_fscanf(text, kind)) << text << " as %" << kind;
}

// A file's numbers usually share one layout, and the scanner first tries
// each at the places the last one had. Runs of one format, with numbers of
// other layouts (one digit more or less, another exponent, a number that
// goes on, text that is no number) dropped in, must read as fscanf reads
// them, number after number.
TEST(NumberScanner, MatchesFormattedInputOnRunsOfOneFormat) {
    std::mt19937_64 random(20261223);
    std::uniform_real_distribution<double> magnitude(-12.0, 4.0);
    std::uniform_int_distribution<int> coin(0, 1), intruder_kind(0, 11), gap(0, 12);
    const char* formats[] = {"%.6e", "%e",    "%+.7e", "%.2E", "%12.5e", "%f",
                             "%.3f", "%9.4f", "%.0f",  "%g",   "%.5g",   "%.8e"};
    const char* intruders[] = {"1.2345678e-01",   "1.234567e-101", "1.234567e5", "1.234567e",
                               "1.5e+00-2.5e+00", "12.34567e-02",  ".5e-01",     "7.",
                               "0x1.8p1",         "inf",           "-nan",       "1.0e+00x"};
    for (const char* format : formats) {
        for (int round = 0; round < 20; ++round) {
            std::string text;
            char number[64];
            for (int k = 0; k < 300; ++k) {
                const double v = (coin(random) ? -1.0 : 1.0) * std::pow(10.0, magnitude(random));
                std::snprintf(number, sizeof number, format, v);
                text += number;
                text += k % 3 == 2 ? "\n" : " ";
                if (gap(random) == 0) {
                    text += intruders[intruder_kind(random)];
                    text += ' ';
                }
            }
            for (char kind : {'f', 'l'}) {
                const std::vector<Outcome> read = with_scanner(text, kind, 1000);
                const std::vector<Outcome> expected = with_fscanf(text, kind, 1000);
                const auto [first, _] =
                    std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
                if (first == read.end() && read.size() == expected.size()) continue;
                const auto at = static_cast<std::size_t>(first - read.begin());
                const long from = at == 0 ? 0 : read[at - 1].position;
                ADD_FAILURE() << format << " as %" << kind << ": conversion " << at << " after \""
                              << text.substr(static_cast<std::size_t>(from), 40) << "\"";
                return;
            }
        }
    }
}

// A float of few digits divided by a small power of ten is worked out by a
// multiply in double, which must round as the division does: every power it
// is used for, over digits near 2^24 and spread below it.
TEST(NumberScanner, ShortFloatsMatchTheCLibraryAtEverySmallNegativePower) {
    std::mt19937_64 random(20261224);
    std::uniform_int_distribution<std::uint32_t> digits(0, (1u << 24) + 1);
    char text[40];
    for (int power = 1; power <= 10; ++power) {
        for (int k = 0; k < 40000; ++k) {
            std::uint32_t m =
                k < 64 ? (1u << 24) + 1 - static_cast<std::uint32_t>(k) : digits(random);
            std::snprintf(text, sizeof text, "%ue-%d", m, power);
            NumberScanner in(text, text + std::strlen(text));
            float value = 0.0f;
            ASSERT_TRUE(in.read_float(value)) << text;
            const float expected = std::strtof(text, nullptr);
            ASSERT_EQ(bits_of(value), bits_of(expected)) << text;
        }
    }
}

TEST(NumberScanner, SkipPassesOverExactlyWhatAReadConverts) {
    for (const char* raw : awkward_texts) {
        const std::string text(raw);
        NumberScanner reader(text.data(), text.data() + text.size());
        NumberScanner skipper(text.data(), text.data() + text.size());
        for (int k = 0; k < 8; ++k) {
            float ignored;
            const bool read = reader.read_float(ignored);
            ASSERT_EQ(skipper.skip_float(), read) << text;
            if (!read) break;
            ASSERT_EQ(skipper.position(), reader.position()) << text;
        }
    }
}

TEST(NumberScanner, StopsAtTheFirstFailureAndLeavesDestinationsAlone) {
    const std::string text = "1 2 x 4";
    NumberScanner in(text.data(), text.data() + text.size());
    int a = 0, b = 0, c = -7, d = -7;
    EXPECT_TRUE(in.read_int(a));
    EXPECT_TRUE(in.read_int(b));
    EXPECT_FALSE(in.read_int(c));
    EXPECT_FALSE(in.read_int(d));  // "4" is never reached
    EXPECT_TRUE(in.failed());
    EXPECT_EQ(c, -7);
    EXPECT_EQ(d, -7);
}

}  // namespace
}  // namespace kinor
