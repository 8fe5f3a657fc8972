// Dataset 58 and 58b written by hand from the format's description: every
// combination of even and uneven abscissa, real and complex, single and
// double precision, text and both binary byte orders reads back the values
// written; broken headers are refused with their line.
#include "model/uff/uff_functions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/uff/uff_file.h"

namespace kinor::uff {
namespace {

using measured::MeasuredFunction;

// The defaults describe a text dataset with even abscissa and real single precision values.
// byte_order has an effect only when binary is set, since the text branch of dataset() does not
// look at it.
struct Layout {
    bool binary = false;
    int byte_order = 1;  // 1 little, 2 big endian
    bool even = true;
    bool complex = false;
    bool double_precision = false;
};

// Anything past 255 characters is cut without notice, so this serves single records and not whole
// datasets.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// The values of point k: abscissa 10 + k^2 / 4 (uneven), re, im.
double abscissa(int k) { return 10.0 + 0.25 * k * k; }
// Point 2 has abscissa 11.0, real part 1.996 and imaginary part -1.75. The three sequences differ
// at every point used here, so a value read from the wrong slot shows up.
double real_part(int k) { return 1.0 + 0.5 * k - 1e-3 * k * k; }
double imag_part(int k) { return -2.0 + 0.125 * k; }

// Shifts the bytes out of the integer image of the value, so the result does not depend on the
// byte order of the machine running the test. For a float, order 1 writes bits 0 to 7 first; any
// other order starts with a shift of 24, the highest byte. T must be 4 or 8 bytes wide for the
// bit_cast to compile.
template <typename T>
void put(std::string& out, double value, int byte_order) {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits = std::bit_cast<U>(static_cast<T>(value));
    unsigned char bytes[sizeof(U)];
    for (std::size_t b = 0; b < sizeof(U); ++b) {
        const std::size_t shift = byte_order == 1 ? b : sizeof(U) - 1 - b;
        bytes[b] = static_cast<unsigned char>(bits >> (8 * shift));
    }
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Records 1 to 11 of a function of node 7 direction -3 against node 1 +3.
std::string header(const Layout& l, int count, int type = 4, int ordinate_type = 0) {
    // Zero means "derive from the layout": 2 and 4 are real single and double, 5 and 6 complex
    // single and double. A nonzero argument is written as given, which lets a broken case ask for
    // a type that no layout yields.
    if (ordinate_type == 0)
        ordinate_type = l.complex ? (l.double_precision ? 6 : 5) : (l.double_precision ? 4 : 2);
    std::string s;
    s += "H1 node 7 -Z / node 1 +Z\nNONE\n04-Jan-27 10:00:00\nNONE\nNONE\n";
    s += format("%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n", type, 1, 1, 0, "RESP", 7, -3, "REF",
                1, 3);
    // With even abscissa no x value is stored in the data, so start 5.0 and step 0.5 given here
    // are the only source of x. Uneven layouts write zeros, and their x values stand among the
    // data.
    s += format("%10d%10d%10d%13.5E%13.5E%13.5E\n", ordinate_type, count, l.even ? 1 : 0,
                l.even ? 5.0 : 0.0, l.even ? 0.5 : 0.0, 0.0);
    s += format("%10d%5d%5d%5d %-20s %-20s\n", 18, 0, 0, 0, "Frequency", "Hz");
    s += format("%10d%5d%5d%5d %-20s %-20s\n", 8, 1, 0, 0, "Displacement", "m");
    s += format("%10d%5d%5d%5d %-20s %-20s\n", 13, 0, 1, 0, "Force", "N");
    s += format("%10d%5d%5d%5d %-20s %-20s\n", 0, 0, 0, 0, "NONE", "NONE");
    return s;
}

// Builds a whole dataset with its delimiters. Values are interleaved point by point: abscissa if
// uneven, real part, then imaginary part if complex.
std::string dataset(const Layout& l, int count) {
    std::string values;
    if (l.binary) {
        for (int k = 0; k < count; ++k) {
            const double v[3] = {abscissa(k), real_part(k), imag_part(k)};
            // Index 0 is the abscissa and 2 the imaginary part, so even real data writes only v[1]
            // and uneven complex data all three.
            for (int part = l.even ? 1 : 0; part < (l.complex ? 3 : 2); ++part)
                if (l.double_precision)
                    put<double>(values, v[part], l.byte_order);
                else
                    put<float>(values, v[part], l.byte_order);
        }
        // The byte count is taken from the finished values, so they must be built first. The 11 is
        // the number of lines header() writes.
        return "    -1\n" +
               format("%6s%6d%6d%12d%12lld%6d%6d%12d%12d\n", "58b", l.byte_order, 2, 11,
                      static_cast<long long>(values.size()), 0, 0, 0, 0) +
               header(l, count) + values + "\n    -1\n";
    }
    // Text: 6E13.5 single, 4E20.12 double; uneven double pairs E13.5 and E20.12.
    int on_line = 0;
    // Lines are broken by the number of values, abscissas included: after 4 in double precision
    // and after 6 in single, whatever their widths.
    auto add = [&](double v, bool wide) {
        values += wide ? format("%20.12E", v) : format("%13.5E", v);
        if (++on_line == (l.double_precision ? 4 : 6)) {
            values += "\n";
            on_line = 0;
        }
    };
    for (int k = 0; k < count; ++k) {
        if (!l.even) add(abscissa(k), false);
        add(real_part(k), l.double_precision);
        if (l.complex) add(imag_part(k), l.double_precision);
    }
    // A partly filled last line must be ended here, or the closing "-1" would be joined to the
    // values.
    if (on_line) values += "\n";
    return "    -1\n    58\n" + header(l, count) + values + "    -1\n";
}

// Defines the nodes 1 and 7 that the function header refers to. It takes exactly five lines, and
// the expected error lines below rely on that.
const std::string nodes =
    "    -1\n    15\n         1         0         0         1  0.00000E+00  0.00000E+00  "
    "0.00000E+00\n"
    "         7         0         0         1  1.00000E+00  0.00000E+00  0.00000E+00\n    -1\n";

// A failed parse is recorded without leaving the function, because the fatal ASSERT macros need a
// void return type. The summary is dropped; tests that need it call read_functions themselves.
bool read(const std::string& text, std::vector<MeasuredFunction>& out, FunctionError& error) {
    File file;
    Error parse_error;
    EXPECT_TRUE(parse(text.data(), text.data() + text.size(), ParseOptions{}, file, parse_error))
        << "line " << parse_error.line;
    FunctionSummary summary;
    return read_functions(text.data(), text.data() + text.size(), file, out, summary, error);
}

class FunctionLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(FunctionLayouts, ReadBackTheValuesWritten) {
    const Layout l = GetParam();
    const int count = 13;  // not a whole number of text lines
    // The second dataset of 2 points shows that reading ends the first one at the right place and
    // goes on from there.
    const std::string text = nodes + dataset(l, count) + dataset(l, 2);
    std::vector<MeasuredFunction> functions;
    FunctionError error;
    ASSERT_TRUE(read(text, functions, error))
        << "line " << error.line << " kind " << int(error.kind);
    ASSERT_EQ(functions.size(), 2u);
    const MeasuredFunction& f = functions[0];
    EXPECT_EQ(f.type, measured::function_frf);
    EXPECT_EQ(f.response_node, 7);
    EXPECT_EQ(f.response_direction, -3);
    EXPECT_EQ(f.reference_node, 1);
    EXPECT_EQ(f.reference_direction, 3);
    EXPECT_EQ(f.abscissa_kind, 18);
    EXPECT_EQ(f.ordinate_kind, 8);
    EXPECT_EQ(f.ordinate_denominator_kind, 13);
    EXPECT_EQ(f.id, "H1 node 7 -Z / node 1 +Z");
    EXPECT_EQ(f.complex, l.complex);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(f.im.size(), l.complex ? f.size() : 0u);
    // The ordinates are kept in single precision; the abscissa of a text
    // file is always written E13.5.
    const double tolerance = l.double_precision ? 1e-6 : 1e-4;
    // Only binary double data stores x with full double digits. E13.5 keeps five decimals of the
    // mantissa, so a value in the tens may be off by 5e-5.
    const double abscissa_tolerance = l.double_precision && l.binary ? 1e-12 : 1e-3;
    for (int k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Even x is computed from the header: point 4 is 5.0 + 0.5 * 4 = 7.0, where the uneven
        // layout has 14.0.
        EXPECT_NEAR(f.x(i), l.even ? 5.0 + 0.5 * k : abscissa(k), abscissa_tolerance) << k;
        EXPECT_NEAR(f.re[i], real_part(k), tolerance) << k;
        if (l.complex) {
            EXPECT_NEAR(f.im[i], imag_part(k), tolerance) << k;
        }
    }
    EXPECT_EQ(functions[1].size(), 2u);
}

// Test names must be unique and made of letters, digits and underscores. The byte order is named
// only for binary layouts, as text has just one form.
std::string layout_name(const ::testing::TestParamInfo<Layout>& param_info) {
    const Layout& l = param_info.param;
    return std::string(l.binary ? (l.byte_order == 1 ? "binary_little" : "binary_big") : "text") +
           (l.even ? "_even" : "_uneven") + (l.complex ? "_complex" : "_real") +
           (l.double_precision ? "_double" : "_single");
}

// Form 0 is text, 1 little endian and 2 big endian binary, which gives 3 * 2 * 2 * 2 = 24 layouts.
std::vector<Layout> all_layouts() {
    std::vector<Layout> out;
    for (int form = 0; form < 3; ++form)
        for (bool even : {true, false})
            for (bool complex : {false, true})
                for (bool dp : {false, true})
                    out.push_back({form > 0, form == 2 ? 2 : 1, even, complex, dp});
    return out;
}

INSTANTIATE_TEST_SUITE_P(All, FunctionLayouts, ::testing::ValuesIn(all_layouts()), layout_name);

// The line is counted in the joined file, with the node dataset in front of the text.
struct Broken {
    const char* name;
    std::string text;
    FunctionError::Kind kind;
    long line;
};

// Changes the first match only. A missing pattern fails the test, so a case cannot pass on text
// that was never altered.
std::string replace_once(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::vector<Broken> broken_cases() {
    const Layout binary{true, 1, true, true, false};
    // 4 points of two floats each: 4 * 2 * 4 = 32, the count the first case alters.
    const std::string good_binary = dataset(binary, 4);  // 32 bytes
    const Layout uneven{false, 1, false, false, false};
    std::string decreasing = dataset(uneven, 3);
    // The abscissas become 10, 10.25, 9. All six values of the three points share one text line,
    // so the error is expected on the first line of values.
    decreasing = replace_once(decreasing, format("%13.5E", abscissa(2)), format("%13.5E", 9.0));
    const Layout text{};
    const int first = 6;  // the dataset's number line in the file after nodes (5 lines)
    return {
        {"byte_count", replace_once(good_binary, "          32", "          33"),
         FunctionError::Kind::byte_count, first + 1},
        {"byte_order", replace_once(good_binary, "58b     1", "58b     3"),
         FunctionError::Kind::byte_order, first + 1},
        {"float_format", replace_once(good_binary, "58b     1     2", "58b     1     1"),
         FunctionError::Kind::float_format, first + 1},
        {"precision", "    -1\n    58\n" + header(text, 2, 4, 3) + " 1.0 2.0\n    -1\n",
         FunctionError::Kind::bad_precision, first + 8},
        {"decreasing_abscissa", decreasing, FunctionError::Kind::not_increasing, first + 13},
        {"values_missing", "    -1\n    58\n" + header(text, 8) + "  1.00000E+00\n    -1\n",
         FunctionError::Kind::truncated, first + 14},
        {"value_not_a_number", "    -1\n    58\n" + header(text, 2) + "  1.00000E+00 abc\n    -1\n",
         FunctionError::Kind::not_a_number, first + 13},
        {"header_cut", "    -1\n    58\nid\nNONE\n    -1\n", FunctionError::Kind::truncated,
         first + 4},
    };
}

// Each text must get through parse(), so that the refusal comes from read_functions. A refused
// file must also leave the output vector empty.
TEST(FunctionDatasets, BrokenHeadersAndValuesAreRefusedWithTheirLine) {
    for (const Broken& b : broken_cases()) {
        std::vector<MeasuredFunction> functions;
        FunctionError error;
        const std::string text = nodes + b.text;
        File file;
        Error parse_error;
        if (!parse(text.data(), text.data() + text.size(), ParseOptions{}, file, parse_error)) {
            ADD_FAILURE() << b.name << ": the pass over the file failed at line "
                          << parse_error.line;
            continue;
        }
        FunctionSummary summary;
        EXPECT_FALSE(
            read_functions(text.data(), text.data() + text.size(), file, functions, summary, error))
            << b.name;
        EXPECT_EQ(error.kind, b.kind) << b.name;
        EXPECT_EQ(error.line, b.line) << b.name;
        EXPECT_TRUE(functions.empty()) << b.name;
    }
}

TEST(FunctionDatasets, MessagesNameFileDatasetAndLineInBothLanguages) {
    // The last two numbers are the bytes the header gives and the bytes the values need, in that
    // order.
    const FunctionError error{FunctionError::Kind::byte_count, 12, 33, 32};
    EXPECT_EQ(
        function_error_text(true, "frf.uff", error),
        "File frf.uff, dataset 58, line 12: the binary header gives 33 bytes, the values need 32.");
    EXPECT_EQ(function_error_text(false, "frf.uff", error),
              "文件 frf.uff,数据集 58,第 12 行:二进制头给出 33 字节,数值需要 32 字节。");
}

TEST(FunctionDatasets, ValuesThatAreNoNumberInBinaryAreReadAsZeroAndCounted) {
    const Layout l{true, 2, true, false, true};
    std::string text = nodes + dataset(l, 3);
    // The second value's bytes (big endian double) become a NaN.
    const std::size_t values = text.size() - std::string("\n    -1\n").size() - 24;
    // Written high byte first to match byte order 2. The file ends with three doubles, 24 bytes,
    // and an 8 character closing, so offset 8 from the first value is the second one.
    const unsigned char nan_bytes[8] = {0x7f, 0xf8, 0, 0, 0, 0, 0, 0};
    std::memcpy(text.data() + values + 8, nan_bytes, 8);
    File file;
    Error parse_error;
    ASSERT_TRUE(parse(text.data(), text.data() + text.size(), ParseOptions{}, file, parse_error));
    std::vector<MeasuredFunction> functions;
    FunctionSummary summary;
    FunctionError error;
    ASSERT_TRUE(
        read_functions(text.data(), text.data() + text.size(), file, functions, summary, error));
    // The bad value keeps its place as a zero, so the third value is still found at index 2.
    EXPECT_EQ(summary.non_finite, 1);
    EXPECT_EQ(functions[0].re[1], 0.0f);
    EXPECT_NEAR(functions[0].re[2], real_part(2), 1e-6);
}

}  // namespace
}  // namespace kinor::uff
