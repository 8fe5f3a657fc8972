// The dataset readers of a universal file. Each reads its records line by
// line from the line after the dataset number up to the "-1" that closes the
// dataset (a file may end without that last "-1"); datasets kinor does not
// use are passed over whole.
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/number_scanner.h"
#include "model/uff/uff_binary.h"
#include "model/uff/uff_file.h"
#include "model/uff/uff_lines.h"

namespace kinor::uff {

namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// The records of one dataset, with the first error kept.
class DatasetReader {
  public:
    DatasetReader(LineCursor& cursor, int dataset, Error& error)
        : cursor_(cursor), dataset_(dataset), error_(error) {}

    // The next record line; false (after setting the error) when the
    // dataset or the file ends first.
    bool record(Line& line) {
        if (!cursor_.next(line)) return fail(Problem::truncated, cursor_.line_number());
        if (is_delimiter(line)) return fail(Problem::truncated, line.number);
        return true;
    }
    // True when the dataset has no more records: its closing "-1" comes
    // next (it is consumed) or the file ends.
    bool at_close() {
        Line line;
        if (!cursor_.peek(line)) return true;
        if (!is_delimiter(line)) return false;
        cursor_.next(line);
        return true;
    }
    bool ints(int* out, int count, long* line_number = nullptr) {
        Line line;
        if (!record(line)) return false;
        if (line_number) *line_number = line.number;
        if (!read_ints(line, out, count)) return fail(Problem::not_a_number, line.number);
        return true;
    }
    // count integers over as many rows as they take (lists of node labels).
    // With zero_padding, the row that completes the count may go on with
    // zeros (they are passed over).
    bool int_list(int* out, int count, bool zero_padding = false) {
        int got = 0;
        while (got < count) {
            Line line;
            if (!record(line)) return false;
            int n = read_int_row(line, out + got, count - got);
            if (n < 0) {
                int probe[64];
                const int all = read_int_row(line, probe, 64);
                if (all > count - got) {
                    const auto zero = [](int v) { return v == 0; };
                    if (!zero_padding || !std::all_of(probe + (count - got), probe + all, zero))
                        return fail(Problem::count_mismatch, line.number, count);
                    std::copy(probe, probe + (count - got), out + got);
                    n = count - got;
                } else {
                    return fail(Problem::not_a_number, line.number);
                }
            }
            if (n == 0) return fail(Problem::count_mismatch, line.number, count);
            got += n;
        }
        return true;
    }
    // count reals over as many lines as they take; a line may not hold more.
    bool reals(double* out, int count) {
        int got = 0;
        while (got < count) {
            Line line;
            if (!record(line)) return false;
            const char* after = nullptr;
            RealStop stop = RealStop::none;
            const int n = read_reals(line.begin, line.end, out + got, count - got, after, &stop);
            if (n < 0) return real_failure(line, stop, after, out + got);
            if (n == 0 || !only_blanks(after, line.end))
                return fail(Problem::count_mismatch, line.number, count);
            got += n;
        }
        return true;
    }
    bool skip_lines(int count) {
        Line line;
        for (int k = 0; k < count; ++k)
            if (!record(line)) return false;
        return true;
    }
    bool fail(Problem problem, long line, long long value = 0, long long expected = 0) {
        error_ = Error{problem, dataset_, line, value, expected};
        return false;
    }
    bool fail_field(Field field, long line, long long value) {
        fail(Problem::bad_value, line, value);
        error_.field = field;
        return false;
    }
    // Why the reals of line did not read: values holds what read_reals
    // read, at is where it stopped.
    bool real_failure(const Line& line, RealStop stop, const char* at, const double* values) {
        if (stop == RealStop::cut_exponent) {
            fail(Problem::cut_number, line.number);
            const char* e = at;
            while (e != line.end && *e != ' ' && *e != '\t') ++e;
            error_.text.assign(at, e);
            return false;
        }
        if (stop == RealStop::too_large) {
            fail(Problem::real_out_of_range, line.number);
            NumberScanner number(at, line.end);
            double v = 0.0;
            error_.real = number.read_fortran_double(v) ? v : values[0];
            return false;
        }
        return fail(Problem::not_a_number, line.number);
    }
    LineCursor& cursor() { return cursor_; }

  private:
    LineCursor& cursor_;
    int dataset_;
    Error& error_;
};

bool valid_system_type(int type) { return type >= 0 && type <= 2; }

bool read_nodes_15(DatasetReader& in, File& out) {
    while (!in.at_close()) {
        Line line;
        if (!in.record(line)) return false;
        Node node;
        int ints[4];
        double xyz[3];
        const char* after = nullptr;
        // 4I10 then 3E13.5; read free form when the columns are not fixed.
        const char* split = line.begin + 40 <= line.end ? line.begin + 40 : line.end;
        bool ok = read_fixed_ints(Line{line.begin, split, line.number}, ints, 4) &&
                  read_reals(split, line.end, xyz, 3, after) == 3 && only_blanks(after, line.end);
        if (!ok) {
            const char* p = line.begin;
            ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                double v = 0.0;
                const char* stop = nullptr;
                ok = read_reals(p, line.end, &v, 1, stop) == 1 && v == std::floor(v) &&
                     std::fabs(v) < 2147483647.0;
                ints[k] = ok ? static_cast<int>(v) : 0;  // converted only when it fits
                p = stop;
            }
            ok = ok && read_reals(p, line.end, xyz, 3, after) == 3 && only_blanks(after, line.end);
        }
        if (!ok) {
            RealStop stop = RealStop::none;
            const int n = read_reals(split, line.end, xyz, 3, after, &stop);
            return in.real_failure(line, n < 0 ? stop : RealStop::text, after, xyz);
        }
        node.label = ints[0];
        node.definition_system = ints[1];
        node.displacement_system = ints[2];
        node.color = ints[3];
        node.coordinates = {xyz[0], xyz[1], xyz[2]};
        node.line = line.number;
        node.dataset = 15;
        if (node.label <= 0) return in.fail_field(Field::node_label, line.number, node.label);
        out.nodes.push_back(node);
    }
    return true;
}

bool read_nodes_2411(DatasetReader& in, File& out) {
    while (!in.at_close()) {
        Node node;
        int ints[4];
        if (!in.ints(ints, 4, &node.line)) return false;
        double xyz[3];
        if (!in.reals(xyz, 3)) return false;
        node.label = ints[0];
        node.definition_system = ints[1];
        node.displacement_system = ints[2];
        node.color = ints[3];
        node.coordinates = {xyz[0], xyz[1], xyz[2]};
        node.dataset = 2411;
        if (node.label <= 0) return in.fail_field(Field::node_label, node.line, node.label);
        out.nodes.push_back(node);
    }
    return true;
}

bool read_systems_18(DatasetReader& in, File& out) {
    while (!in.at_close()) {
        CoordinateSystem system;
        int ints[5];
        if (!in.ints(ints, 5, &system.line)) return false;
        if (!valid_system_type(ints[1]))
            return in.fail(Problem::bad_system_type, system.line, ints[1]);
        if (!in.skip_lines(1)) return false;  // name
        double v[9];
        if (!in.reals(v, 9)) return false;
        system.label = ints[0];
        system.type = static_cast<SystemType>(ints[1]);
        system.reference = ints[2];
        system.from_points = true;
        system.origin = {v[0], v[1], v[2]};
        system.x_point = {v[3], v[4], v[5]};
        system.xz_point = {v[6], v[7], v[8]};
        system.dataset = 18;
        out.systems.push_back(system);
    }
    return true;
}

bool read_systems_2420(DatasetReader& in, File& out) {
    if (!in.skip_lines(2)) return false;  // part UID and part name
    while (!in.at_close()) {
        CoordinateSystem system;
        int ints[3];
        if (!in.ints(ints, 3, &system.line)) return false;
        if (!valid_system_type(ints[1]))
            return in.fail(Problem::bad_system_type, system.line, ints[1]);
        if (!in.skip_lines(1)) return false;  // name
        double v[12];
        if (!in.reals(v, 12)) return false;
        system.label = ints[0];
        system.type = static_cast<SystemType>(ints[1]);
        for (std::size_t r = 0; r < 3; ++r) system.axes[r] = {v[3 * r], v[3 * r + 1], v[3 * r + 2]};
        system.origin = {v[9], v[10], v[11]};
        system.dataset = 2420;
        out.systems.push_back(system);
    }
    return true;
}

bool read_trace_line_82(DatasetReader& in, File& out) {
    TraceLine trace;
    int ints[3];
    if (!in.ints(ints, 3, &trace.line)) return false;
    const int count = ints[1];
    if (count < 0 || count > 100000000)
        return in.fail_field(Field::trace_node_count, trace.line, count);
    if (!in.skip_lines(1)) return false;  // identification
    // Each label takes a digit and a blank at least: a count the rest of the
    // file cannot hold is refused before any room is made for it.
    if (static_cast<std::size_t>(count) > (in.cursor().remaining() + 1) / 2)
        return in.fail(Problem::truncated, in.cursor().line_number());
    trace.number = ints[0];
    trace.color = ints[2];
    trace.nodes.resize(static_cast<std::size_t>(count));
    if (!in.int_list(trace.nodes.data(), count, true)) return false;
    // Writers fill the rows after the count's labels with zeros: padding,
    // not pen-ups. Anything else there is more labels than the count.
    while (!in.at_close()) {
        Line line;
        if (!in.record(line)) return false;
        int padding[64];
        const int n = read_int_row(line, padding, 64);
        if (n < 0 || std::any_of(padding, padding + n, [](int v) { return v != 0; }))
            return in.fail(Problem::count_mismatch, line.number, count);
    }
    out.trace_lines.push_back(std::move(trace));
    return true;
}

bool is_beam(int descriptor) {
    switch (descriptor) {
        case 11:  // rod
        case 21:  // linear beam
        case 22:  // tapered beam
        case 23:  // curved beam
        case 24:  // parabolic beam
        case 31:  // straight pipe
        case 32:  // curved pipe
            return true;
        default:
            return false;
    }
}

// Faces: families 41..96 of triangles and quadrilaterals (linear,
// parabolic, cubic); the corners are every step-th node around the edge.
void classify(Element& e) {
    const int family = e.descriptor / 10;
    const int variant = e.descriptor % 10;
    const int n = static_cast<int>(e.nodes.size());
    if (is_beam(e.descriptor) || (n == 2 && !(family >= 4 && family <= 9))) {
        if (n >= 2) {
            e.shape = ElementShape::line;
            e.corners = {e.nodes.front(), e.nodes.back()};
        }
        return;
    }
    if (family >= 4 && family <= 9 && variant >= 1 && variant <= 6) {
        const int corners = variant <= 3 ? 3 : 4;
        const int step = (variant - 1) % 3 + 1;
        if (n == corners * step) {
            e.shape = ElementShape::face;
            for (int k = 0; k < corners; ++k)
                e.corners.push_back(
                    e.nodes[static_cast<std::size_t>(k) * static_cast<std::size_t>(step)]);
        }
    }
}

bool read_elements_2412(DatasetReader& in, File& out) {
    while (!in.at_close()) {
        Element element;
        int ints[6];
        if (!in.ints(ints, 6, &element.line)) return false;
        element.label = ints[0];
        element.descriptor = ints[1];
        element.color = ints[4];
        const int count = ints[5];
        if (count < 1 || count > 4096)
            return in.fail_field(Field::element_node_count, element.line, count);
        if (is_beam(element.descriptor) && !in.skip_lines(1)) return false;  // beam orientation
        element.nodes.resize(static_cast<std::size_t>(count));
        if (!in.int_list(element.nodes.data(), count)) return false;
        classify(element);
        if (element.shape == ElementShape::other) {
            ++out.skipped_elements;
            continue;
        }
        out.elements.push_back(std::move(element));
    }
    return true;
}

// Frequency and damping of a complex eigenvalue.
void from_eigenvalue(NodeData& data, double re, double im) {
    data.eigenvalue_real = re;
    data.eigenvalue_imag = im;
    const double magnitude = std::hypot(re, im);
    data.frequency = magnitude / two_pi;
    data.damping = magnitude > 0.0 ? -re / magnitude : 0.0;
}

bool is_complex_analysis(int type) { return type == 3 || type == 7; }

void decide_mode(NodeData& data) {
    const bool modal = data.analysis_type == 2 || is_complex_analysis(data.analysis_type);
    const bool vector =
        data.data_characteristic == 2 || data.data_characteristic == 3 ||
        (data.data_characteristic == 0 && (data.values_per_node == 3 || data.values_per_node == 6));
    data.is_mode = modal && vector && data.values_per_node >= 3;
}

// The node records that follow a data-at-node header, up to the dataset's end.
bool read_node_records(DatasetReader& in, const ParseOptions& options, NodeData& data) {
    const int numbers = data.values_per_node * (data.complex ? 2 : 1);
    double values[2 * 64];
    while (!in.at_close()) {
        int label = 0;
        long line = 0;
        if (!in.ints(&label, 1, &line)) return false;
        if (label <= 0) return in.fail_field(Field::node_label, line, label);
        if (!in.reals(values, numbers)) return false;
        ++data.node_count;
        if (options.keep_values) {
            data.labels.push_back(label);
            const std::size_t step = data.complex ? 2 : 1;
            for (std::size_t k = 0; k < static_cast<std::size_t>(data.values_per_node); ++k) {
                data.real.push_back(values[k * step]);
                data.imag.push_back(data.complex ? values[k * step + 1] : 0.0);
            }
        }
    }
    return true;
}

bool skip_to_close(DatasetReader& in) {
    in.cursor().skip_past_delimiter();
    return true;
}

// A data-at-node dataset kinor does not draw (not a mode, or data at
// elements) is passed over by its delimiter: its records cannot refuse the
// file.
bool skip_unused(DatasetReader& in, NodeData& data, File& out) {
    data.is_mode = false;
    ++out.skipped_node_data;
    out.node_data.push_back(std::move(data));
    return skip_to_close(in);
}

// True when an ID line names a power spectrum ("Autopower", "PSD", ...) or
// gives units of a squared displacement or acceleration ("m^2", "g²/Hz"):
// such datasets hold spectra at nodes, not shapes, though their headers
// may read as modes of the same data type.
bool names_power_spectrum(const Line& line) {
    std::string text(line.begin, line.end);
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    static const char* const words[] = {"autopower",      "auto power",     "auto-power",
                                        "auto spectrum",  "autospectrum",   "auto-spectrum",
                                        "power spectrum", "power spectral", "psd"};
    for (const char* w : words)
        if (text.find(w) != std::string::npos) return true;
    for (const char* square : {"^2", "\xc2\xb2", "**2"}) {
        for (std::size_t at = text.find(square); at != std::string::npos;
             at = text.find(square, at + 1)) {
            if (at > 0 && text[at - 1] == ')') return true;  // (m/s)^2
            std::size_t from = at;
            while (from > 0 && ((text[from - 1] >= 'a' && text[from - 1] <= 'z') ||
                                static_cast<unsigned char>(text[from - 1]) >= 0x80))
                --from;
            const std::string unit = text.substr(from, at - from);
            for (const char* u : {"m", "mm", "um", "\xc2\xb5m", "\xce\xbcm", "nm", "in", "g"})
                if (unit == u) return true;
        }
    }
    return false;
}

// The five ID lines of a data-at-node dataset.
bool read_id_lines(DatasetReader& in, NodeData& data) {
    for (int k = 0; k < 5; ++k) {
        Line line;
        if (!in.record(line)) return false;
        if (names_power_spectrum(line)) data.spectrum = true;
    }
    return true;
}

bool check_values_per_node(DatasetReader& in, NodeData& data, long line) {
    if (data.values_per_node < 1 || data.values_per_node > 64)
        return in.fail_field(Field::values_per_node, line, data.values_per_node);
    return true;
}

bool read_data_55(DatasetReader& in, const ParseOptions& options, const char* file_begin,
                  File& out) {
    NodeData data;
    data.dataset = 55;
    data.header_line = in.cursor().line_number() - 1;
    if (!read_id_lines(in, data)) return false;
    int header[6];
    long line = 0;
    if (!in.ints(header, 6, &line)) return false;
    data.analysis_type = header[1];
    data.data_characteristic = header[2];
    data.kind = header[3];
    data.complex = header[4] == 5;
    data.values_per_node = header[5];
    decide_mode(data);
    if (!data.is_mode) return skip_unused(in, data, out);
    if (!check_values_per_node(in, data, line)) return false;
    // Record 7: counts of the integer and real values, then the integers.
    Line row;
    if (!in.record(row)) return false;
    int ints[8] = {};
    const int got = read_int_row(row, ints, 8);
    if (got < 2) return in.fail(Problem::not_a_number, row.number);
    const int nint = ints[0], nrv = ints[1];
    if (nint < 0 || nint > 64) return in.fail_field(Field::integer_count, row.number, nint);
    if (nrv < 0 || nrv > 64) return in.fail_field(Field::real_count, row.number, nrv);
    int rest[72] = {};
    std::copy(ints + 2, ints + got, rest);
    if (got - 2 < nint && !in.int_list(rest + got - 2, nint - (got - 2))) return false;
    double reals[64] = {};
    if (!in.reals(reals, nrv)) return false;
    if (data.analysis_type == 2) {
        data.mode_number = nint >= 2 ? rest[1] : 0;
        data.frequency = reals[0];
        data.damping = nrv >= 3 ? reals[2] : 0.0;
    } else if (is_complex_analysis(data.analysis_type)) {
        data.mode_number = nint >= 2 ? rest[1] : 0;
        from_eigenvalue(data, reals[0], nrv >= 2 ? reals[1] : 0.0);
    }
    data.records_offset = static_cast<std::uint64_t>(in.cursor().position() - file_begin);
    data.records_line = in.cursor().line_number();
    if (!read_node_records(in, options, data)) return false;
    out.node_data.push_back(std::move(data));
    return true;
}

bool read_data_2414(DatasetReader& in, const ParseOptions& options, const char* file_begin,
                    File& out) {
    NodeData data;
    data.dataset = 2414;
    data.header_line = in.cursor().line_number() - 1;
    if (!in.skip_lines(2)) return false;  // label and name
    int location = 0;
    if (!in.ints(&location, 1)) return false;
    if (!read_id_lines(in, data)) return false;
    int header[6];
    long line = 0;
    if (!in.ints(header, 6, &line)) return false;
    data.analysis_type = header[1];
    data.data_characteristic = header[2];
    data.kind = header[3];
    data.complex = header[4] == 5 || header[4] == 6;
    data.double_precision = header[4] == 4 || header[4] == 6;
    data.values_per_node = header[5];
    decide_mode(data);
    if (location != 1 || !data.is_mode) return skip_unused(in, data, out);
    if (!check_values_per_node(in, data, line)) return false;
    Line row;
    if (!in.record(row)) return false;
    int ints[8] = {};
    if (read_int_row(row, ints, 8) < 0) return in.fail(Problem::not_a_number, row.number);
    if (!in.record(row)) return false;  // creation option, number retained
    double reals[12];
    if (!in.reals(reals, 12)) return false;
    data.mode_number = ints[5];
    if (data.analysis_type == 2) {
        data.frequency = reals[1];
        if (data.frequency == 0.0 && reals[2] > 0.0) data.frequency = std::sqrt(reals[2]) / two_pi;
        data.damping = reals[4];
    } else if (is_complex_analysis(data.analysis_type)) {
        from_eigenvalue(data, reals[6], reals[7]);
    }
    data.records_offset = static_cast<std::uint64_t>(in.cursor().position() - file_begin);
    data.records_line = in.cursor().line_number();
    if (!read_node_records(in, options, data)) return false;
    out.node_data.push_back(std::move(data));
    return true;
}

void count_dataset(std::vector<SkippedDataset>& counts, int number) {
    for (SkippedDataset& s : counts)
        if (s.number == number) {
            ++s.count;
            return;
        }
    counts.push_back({number, 1});
}
void count_skipped(File& out, int number) { count_dataset(out.skipped, number); }

// A data-at-node dataset found by the pass over the file, its records read
// afterwards beside the others' (they are most of a large file).
struct DeferredNodeData {
    LineCursor start;           // at the line after the dataset number
    int number = 0;             // 55 or 2414
    std::size_t slot = 0;       // its place in File::node_data
    const char* end = nullptr;  // after the "-1" the pass found closing it
};

// One dataset of text after its number line, read into `out` (a
// data-at-node dataset only noted, with `deferred`) or passed over; counted
// among the datasets read when it is of a kind kinor reads.
bool read_text_dataset(DatasetReader& in, int number, LineCursor& cursor,
                       const ParseOptions& options, const char* begin, File& out,
                       std::vector<DeferredNodeData>* deferred) {
    bool ok = true;
    switch (number) {
        case 15:
            ok = read_nodes_15(in, out);
            break;
        case 2411:
            ok = read_nodes_2411(in, out);
            break;
        case 18:
            ok = read_systems_18(in, out);
            break;
        case 2420:
            ok = read_systems_2420(in, out);
            break;
        case 82:
            ok = read_trace_line_82(in, out);
            break;
        case 2412:
            ok = read_elements_2412(in, out);
            break;
        case 55:
        case 2414:
            if (deferred) {
                deferred->push_back({cursor, number, out.node_data.size(), nullptr});
                out.node_data.emplace_back();
                ok = skip_to_close(in);
                deferred->back().end = cursor.position();
            } else {
                ok = number == 55 ? read_data_55(in, options, begin, out)
                                  : read_data_2414(in, options, begin, out);
            }
            break;
        default:
            count_skipped(out, number);
            return skip_to_close(in);
    }
    if (ok) count_dataset(out.read, number);
    return ok;
}

// One pass over the datasets of [begin, end). With `deferred`, each
// data-at-node dataset is only passed over up to the first "-1" after it
// and noted there, a record being never a "-1": its records are read later
// (read_deferred), and it either ends at that "-1" or its reading fails.
bool parse_datasets(const char* begin, const char* end, const ParseOptions& options, File& out,
                    Error& error, std::vector<DeferredNodeData>* deferred) {
    end = text_end(begin, end);
    LineCursor cursor(text_begin(begin, end), end);
    Line line;
    // Text between datasets (comments, notes some writers put between
    // them) is passed over and counted.
    const auto stray = [&](const Line& text) {
        if (out.stray_lines++ == 0) out.first_stray_line = text.number;
    };
    while (cursor.next(line)) {
        if (is_blank(line)) continue;
        if (!is_delimiter(line)) {
            stray(line);
            continue;
        }
        Line number_line;
        bool more = cursor.next(number_line);
        while (more && is_blank(number_line)) more = cursor.next(number_line);
        if (!more) return true;                   // a lone "-1" at the end
        if (is_delimiter(number_line)) continue;  // an empty dataset
        int number = 0;
        bool binary = false;
        if (!read_dataset_number(number_line, number, binary)) {
            stray(number_line);
            continue;
        }
        DatasetReader in(cursor, number, error);
        bool ok = true;
        if (binary) {
            count_skipped(out, number);
            BinaryFrame frame;
            ok = split_binary(number_line, number, cursor, frame, error);
        } else {
            ok = read_text_dataset(in, number, cursor, options, begin, out, deferred);
        }
        if (!ok) {
            if (error.line == 0) error.line = number_line.number;
            return false;
        }
        if (number == 58)
            out.functions.push_back({binary, static_cast<std::uint64_t>(number_line.begin - begin),
                                     static_cast<std::uint64_t>(cursor.position() - begin),
                                     number_line.number});
    }
    return true;
}

// Reads the records of the datasets the pass noted, on several threads,
// into their places; false when one of them does not read as it would have
// in the pass (it fails, or ends elsewhere).
bool read_deferred(const std::vector<DeferredNodeData>& deferred, const char* begin,
                   const ParseOptions& options, File& out) {
    std::vector<File> read(deferred.size());
    // One flag a dataset (not vector<bool>, whose elements share bytes).
    std::vector<unsigned char> whole(deferred.size(), 0);
    tbb::parallel_for(std::size_t{0}, deferred.size(), [&](std::size_t k) {
        LineCursor cursor = deferred[k].start;
        Error error;
        DatasetReader in(cursor, deferred[k].number, error);
        const bool ok = deferred[k].number == 55 ? read_data_55(in, options, begin, read[k])
                                                 : read_data_2414(in, options, begin, read[k]);
        whole[k] =
            ok && cursor.position() == deferred[k].end && read[k].node_data.size() == 1 ? 1 : 0;
    });
    if (std::find(whole.begin(), whole.end(), 0) != whole.end()) return false;
    for (std::size_t k = 0; k < deferred.size(); ++k) {
        out.node_data[deferred[k].slot] = std::move(read[k].node_data.front());
        out.skipped_node_data += read[k].skipped_node_data;
    }
    return true;
}

}  // namespace

bool parse(const char* begin, const char* end, const ParseOptions& options, File& out,
           Error& error) {
    std::vector<DeferredNodeData> deferred;
    const bool whole = parse_datasets(begin, end, options, out, error, &deferred);
    if (read_deferred(deferred, begin, options, out)) return whole;
    // A dataset whose records do not read: the file is read again in one
    // pass, which stops at the first error in the file's order and leaves
    // what was read before it.
    out = File{};
    error = Error{};
    return parse_datasets(begin, end, options, out, error, nullptr);
}

}  // namespace kinor::uff
