#include "model/uff/uff_functions.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "model/measured/measured_model.h"
#include "model/uff/uff_binary.h"
#include "model/uff/uff_lines.h"
#include "model/uff/uff_messages.h"
#include "model/whole_file.h"
#include "resources/text_measured.h"
#include "resources/text_uff.h"

namespace kinor::uff {

namespace {

using measured::MeasuredFunction;
using Kind = FunctionError::Kind;

struct Reader {
    LineCursor cursor;
    FunctionError& error;

    bool fail(Kind kind, long line, long long value = 0, long long expected = 0) {
        error = FunctionError{kind, line, value, expected};
        return false;
    }
    bool record(Line& line) {
        if (!cursor.next(line)) return fail(Kind::truncated, cursor.line_number());
        if (is_delimiter(line)) return fail(Kind::truncated, line.number);
        return true;
    }
};

// Whitespace-separated fields of a line.
std::vector<std::string_view> fields(const Line& line) {
    std::vector<std::string_view> out;
    const char* p = line.begin;
    while (p != line.end) {
        while (p != line.end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
        const char* start = p;
        while (p != line.end && *p != ' ' && *p != '\t' && *p != '\r') ++p;
        if (p != start) out.emplace_back(start, static_cast<std::size_t>(p - start));
    }
    return out;
}

bool to_int(std::string_view text, int& value) {
    double v = 0.0;
    const char* after = nullptr;
    if (read_reals(text.data(), text.data() + text.size(), &v, 1, after) != 1 ||
        !only_blanks(after, text.data() + text.size()) || v != std::floor(v) ||
        std::fabs(v) > 2147483647.0)
        return false;
    value = static_cast<int>(v);
    return true;
}

// A fixed-column integer field [from, from + width) of line; blanks read 0.
bool column_int(const Line& line, long from, long width, int& value) {
    const long length = line.end - line.begin;
    if (from >= length) {
        value = 0;
        return true;
    }
    const std::string_view text(line.begin + from,
                                static_cast<std::size_t>(std::min(width, length - from)));
    if (text.find_first_not_of(" \t\r") == std::string_view::npos) {
        value = 0;
        return true;
    }
    return to_int(text, value);
}

// Record 6: function type, id, version, load case, then response and
// reference: entity name, node, direction. Fixed columns
// (2(I5,I10),2(1X,10A1,I10,I4)); a record written field by field (names
// without blanks) is read so too.
bool read_record6(const Line& line, MeasuredFunction& f) {
    int type = 0, id = 0, version = 0, load_case = 0, rnode = 0, rdir = 0, fnode = 0, fdir = 0;
    if (column_int(line, 0, 5, type) && column_int(line, 5, 10, id) &&
        column_int(line, 15, 5, version) && column_int(line, 20, 10, load_case) &&
        column_int(line, 41, 10, rnode) && column_int(line, 51, 4, rdir) &&
        column_int(line, 66, 10, fnode) && column_int(line, 76, 4, fdir) &&
        line.end - line.begin > 51) {
        f.type = type;
        f.response_node = rnode;
        f.response_direction = rdir;
        f.reference_node = fnode;
        f.reference_direction = fdir;
        return true;
    }
    const auto parts = fields(line);
    if (parts.size() != 10) return false;
    int values[10] = {};
    for (int k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!to_int(parts[static_cast<std::size_t>(k)], values[k])) return false;
    f.type = values[0];
    f.response_node = values[5];
    f.response_direction = values[6];
    f.reference_node = values[8];
    f.reference_direction = values[9];
    return true;
}

// The first integer of a line (records 8 to 11: the specific data type).
bool first_int(const Line& line, int& value) {
    const auto parts = fields(line);
    return !parts.empty() && to_int(parts.front(), value);
}

struct Layout {
    int ordinate_type = 0;  // 2, 4, 5, 6
    long long count = 0;
    bool even = true;
    bool complex = false;
    bool double_precision = false;
    int per_point() const { return (complex ? 2 : 1) + (even ? 0 : 1); }
};

// Records 1 to 11 into f and layout; the cursor stands after record 11.
bool read_header(Reader& in, MeasuredFunction& f, Layout& layout) {
    Line line;
    for (int k = 0; k < 5; ++k) {
        if (!in.record(line)) return false;
        if (k == 0) {
            const std::string_view id(line.begin, static_cast<std::size_t>(line.end - line.begin));
            const std::size_t last = id.find_last_not_of(" \t\r");
            f.id = last == std::string_view::npos ? std::string()
                                                  : std::string(id.substr(0, last + 1));
        }
    }
    if (!in.record(line)) return false;
    if (!read_record6(line, f)) return in.fail(Kind::not_a_number, line.number);
    if (!in.record(line)) return false;
    const auto parts = fields(line);
    int ints[3] = {};
    double reals[2] = {};
    const char* after = nullptr;
    if (parts.size() < 5 || !to_int(parts[0], ints[0]) || !to_int(parts[1], ints[1]) ||
        !to_int(parts[2], ints[2]) ||
        read_reals(parts[3].data(), parts[3].data() + parts[3].size(), &reals[0], 1, after) != 1 ||
        read_reals(parts[4].data(), parts[4].data() + parts[4].size(), &reals[1], 1, after) != 1)
        return in.fail(Kind::not_a_number, line.number);
    layout.ordinate_type = ints[0];
    if (ints[0] != 2 && ints[0] != 4 && ints[0] != 5 && ints[0] != 6)
        return in.fail(Kind::bad_precision, line.number, ints[0]);
    layout.complex = ints[0] == 5 || ints[0] == 6;
    layout.double_precision = ints[0] == 4 || ints[0] == 6;
    layout.count = ints[1];
    if (layout.count < 1 || layout.count > max_function_values)
        return in.fail(Kind::bad_count, line.number, layout.count, max_function_values);
    layout.even = ints[2] == 1;
    f.complex = layout.complex;
    f.start = layout.even ? reals[0] : 0.0;
    f.step = layout.even ? reals[1] : 0.0;
    if (layout.even && layout.count > 1 && !(f.step > 0.0))
        return in.fail(Kind::not_increasing, line.number);
    int kinds[4] = {};
    for (int k = 0; k < 4; ++k) {
        if (!in.record(line)) return false;
        if (!first_int(line, kinds[k])) return in.fail(Kind::not_a_number, line.number);
    }
    f.abscissa_kind = kinds[0];
    f.ordinate_kind = kinds[1];
    f.ordinate_denominator_kind = kinds[2];
    return true;
}

void allocate(MeasuredFunction& f, const Layout& layout) {
    const auto n = static_cast<std::size_t>(layout.count);
    f.re.resize(n);
    if (layout.complex) f.im.resize(n);
    if (!layout.even) f.abscissa.resize(n);
}

bool check_abscissa(const MeasuredFunction& f, Reader& in, long line) {
    for (std::size_t k = 1; k < f.abscissa.size(); ++k)
        if (!(f.abscissa[k] > f.abscissa[k - 1])) return in.fail(Kind::not_increasing, line);
    return true;
}

float keep(double v, long long& non_finite) {
    if (std::isfinite(v) && std::fabs(v) <= largest_real) return static_cast<float>(v);
    ++non_finite;
    return 0.0f;
}

// Record 12 as text: every value in order, as many to a line as it holds.
bool read_text_values(Reader& in, MeasuredFunction& f, const Layout& layout,
                      long long& non_finite) {
    allocate(f, layout);
    const int per = layout.per_point();
    const long long total = layout.count * per;
    long long got = 0;
    double buffer[16];
    const long first_line = in.cursor.line_number();
    while (got < total) {
        Line line;
        if (!in.record(line)) return false;
        const char* p = line.begin;
        while (got < total) {
            const char* after = nullptr;
            const int want = static_cast<int>(std::min<long long>(16, total - got));
            const int n = read_reals(p, line.end, buffer, want, after);
            if (n < 0) return in.fail(Kind::not_a_number, line.number);
            for (int k = 0; k < n; ++k, ++got) {
                const auto point = static_cast<std::size_t>(got / per);
                int part = static_cast<int>(got % per);
                if (!layout.even) {
                    if (part == 0) {
                        f.abscissa[point] = buffer[k];
                        continue;
                    }
                    --part;
                }
                (part == 0 ? f.re : f.im)[point] = keep(buffer[k], non_finite);
            }
            if (n < want) break;
            p = after;
        }
        if (got < total && line.begin == line.end) return in.fail(Kind::truncated, line.number);
    }
    return check_abscissa(f, in, first_line);
}

template <typename T>
T from_bytes(const char* p, bool swap) {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U bits;
    std::memcpy(&bits, p, sizeof bits);
    if (swap) bits = __builtin_bswap64(static_cast<std::uint64_t>(bits)) >> (64 - 8 * sizeof(U));
    return std::bit_cast<T>(bits);
}

template <typename T>
void convert(const char* bytes, bool swap, MeasuredFunction& f, const Layout& layout,
             long long& non_finite) {
    const int per = layout.per_point();
    const auto n = static_cast<std::size_t>(layout.count);
    for (std::size_t i = 0; i < n; ++i) {
        const char* p = bytes + i * static_cast<std::size_t>(per) * sizeof(T);
        if (!layout.even) {
            f.abscissa[i] = static_cast<double>(from_bytes<T>(p, swap));
            p += sizeof(T);
        }
        f.re[i] = keep(static_cast<double>(from_bytes<T>(p, swap)), non_finite);
        if (layout.complex)
            f.im[i] = keep(static_cast<double>(from_bytes<T>(p + sizeof(T), swap)), non_finite);
    }
}

// One dataset, from its number line.
bool read_one(const char* file_begin, const FunctionSpan& span, MeasuredFunction& f,
              long long& non_finite, FunctionError& error) {
    const char* begin = file_begin + span.begin;
    const char* end = file_begin + span.end;
    Reader in{LineCursor(begin, end, span.line), error};
    Line number_line;
    in.cursor.next(number_line);
    f.line = span.line;
    if (!span.binary) {
        Layout layout;
        return read_header(in, f, layout) && read_text_values(in, f, layout, non_finite);
    }
    // 58b: the frame (byte order, real format, header lines, bytes) as the
    // pass over the file split it off.
    BinaryFrame frame;
    Error frame_error;
    if (!split_binary(number_line, 58, in.cursor, frame, frame_error) || !frame.counted) {
        if (!frame.counted)
            frame_error = Error{Problem::not_a_number, 58, number_line.number, 0, 0};
        error = FunctionError{Kind::frame, frame_error.line, 0, 0};
        error.frame = frame_error;
        return false;
    }
    if (frame.byte_order == ByteOrder::unknown)
        return in.fail(Kind::byte_order, number_line.number);
    if (frame.real_format != RealFormat::ieee754)
        return in.fail(Kind::float_format, number_line.number, static_cast<int>(frame.real_format));
    Reader header{LineCursor(frame.text_begin, frame.text_end, frame.text_line), error};
    Layout layout;
    if (!read_header(header, f, layout)) return false;
    const long long expected =
        layout.count * layout.per_point() * (layout.double_precision ? 8 : 4);
    if (static_cast<long long>(frame.byte_count) != expected)
        return in.fail(Kind::byte_count, number_line.number,
                       static_cast<long long>(frame.byte_count), expected);
    allocate(f, layout);
    const bool swap =
        (frame.byte_order == ByteOrder::big_endian) != (std::endian::native == std::endian::big);
    if (layout.double_precision)
        convert<double>(frame.bytes, swap, f, layout, non_finite);
    else
        convert<float>(frame.bytes, swap, f, layout, non_finite);
    return check_abscissa(f, header, number_line.number);
}

}  // namespace

bool read_functions(const char* begin, const char* end, const File& file,
                    std::vector<MeasuredFunction>& out, FunctionSummary& summary,
                    FunctionError& error) {
    (void)end;
    const std::size_t n = file.functions.size();
    std::vector<MeasuredFunction> read(n);
    std::vector<FunctionError> errors(n);
    std::vector<long long> non_finite(n, 0);
    std::vector<unsigned char> ok(n, 0);
    tbb::parallel_for(std::size_t{0}, n, [&](std::size_t k) {
        ok[k] = read_one(begin, file.functions[k], read[k], non_finite[k], errors[k]) ? 1 : 0;
    });
    for (std::size_t k = 0; k < n; ++k)
        if (!ok[k]) {
            error = errors[k];
            out.clear();
            return false;
        }
    for (long long v : non_finite) summary.non_finite += v;
    out = std::move(read);
    return true;
}

bool attach_function_file(AnimationModel& model, const std::string& path, bool en,
                          std::string& notice, std::string& message) {
    if (!has_node_arrays(model)) {
        message = text::fn_no_geometry.pick(en);
        return false;
    }
    WholeFile contents;
    if (!contents.open(path)) {
        message = cannot_open_text(en, path);
        return false;
    }
    File file;
    Error error;
    if (!parse(contents.begin(), contents.end(), ParseOptions{}, file, error)) {
        message = error_text(en, path, error);
        return false;
    }
    std::vector<MeasuredFunction> functions;
    FunctionSummary summary;
    FunctionError function_error;
    if (!read_functions(contents.begin(), contents.end(), file, functions, summary,
                        function_error)) {
        message = function_error_text(en, path, function_error);
        return false;
    }
    return measured::attach_functions(model, std::move(functions), path, summary.non_finite, en,
                                      notice, message);
}

std::string function_error_text(bool english_ui, std::string_view path,
                                const FunctionError& error) {
    std::string what;
    const std::string value = std::to_string(error.value);
    switch (error.kind) {
        case Kind::frame:
            return error_text(english_ui, path, error.frame);
        case Kind::truncated:
            what = text::uff_truncated.pick(english_ui);
            break;
        case Kind::not_a_number:
            what = text::uff_not_a_number.pick(english_ui);
            break;
        case Kind::bad_precision:
            what = fill_text(text::fn_bad_precision, english_ui, {value});
            break;
        case Kind::byte_count:
            what =
                fill_text(text::fn_byte_count, english_ui, {value, std::to_string(error.expected)});
            break;
        case Kind::byte_order:
            what = text::fn_byte_order.pick(english_ui);
            break;
        case Kind::float_format:
            what = text::fn_float_format.pick(english_ui);
            break;
        case Kind::not_increasing:
            what = text::fn_not_increasing.pick(english_ui);
            break;
        case Kind::bad_count:
            what = fill_text(text::fn_bad_count, english_ui, {value});
            break;
    }
    return fill_text(text::uff_where_file, english_ui, {std::string(path)}) +
           fill_text(text::uff_where_dataset, english_ui, {"58"}) +
           fill_text(text::uff_where_line, english_ui, {std::to_string(error.line)}) +
           fill_text(text::uff_problem_joint, english_ui, {what});
}

}  // namespace kinor::uff
