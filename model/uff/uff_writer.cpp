#include "model/uff/uff_writer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "model/atomic_file.h"
#include "model/model_export.h"
#include "model/uff/uff_colors.h"
#include "model/uff/uff_messages.h"

namespace kinor::uff {

namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// Fortran's D exponent form of a double in 25 columns (16 significant digits).
void put_d25(std::FILE* out, double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%25.15E", v);
    for (char* p = text; *p; ++p)
        if (*p == 'E') *p = 'D';
    std::fputs(text, out);
}

// A single-precision value as the double of its shortest decimal text, so
// that 0.15f is written as 0.15 and reads back as the same float.
double decimal_value(float v) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, v);
    double d = v;
    std::from_chars(text, result.ptr, d);
    return d;
}

// A real in 13 columns with seven significant digits; a negative one
// touches the field before it, as the tools that read these files expect.
void put_e13(std::FILE* out, double v) { std::fprintf(out, "%13.6E", v); }

void delimiter(std::FILE* out) { std::fputs("    -1\n", out); }

// The date and the time as two fields of ten columns ("04-JAN-27 14:30:00  ").
std::string date_text() {
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char date[16], time[16], text[40];
    std::snprintf(date, sizeof date, "%02d-%s-%02d", t.tm_mday, months[t.tm_mon], t.tm_year % 100);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    std::snprintf(text, sizeof text, "%-10s%-10s", date, time);
    return text;
}

// 151 has seven records: model name, its description, the program that
// made the database, when it was made (with two version numbers and the
// file type, 0 universal), when it was last saved, the program that wrote
// the file and when.
void write_header(std::FILE* out, const AnimationModel& model) {
    const std::string date = date_text();
    delimiter(out);
    std::fputs("   151\n", out);
    std::fprintf(out, "%s\nNONE\nkinor\n%s%10d%10d%10d\n%s\nkinor\n%s\n",
                 model.base_name.empty() ? "NONE" : model.base_name.c_str(), date.c_str(), 0, 0, 0,
                 date.c_str(), date.c_str());
    delimiter(out);
    delimiter(out);
    std::fputs("   164\n", out);
    std::fprintf(out, "%10d%-20s%10d\n", 1, "SI - mks (Newton)", 2);
    put_d25(out, 1.0);
    put_d25(out, 1.0);
    put_d25(out, 1.0);
    std::fputs("\n", out);
    put_d25(out, 273.15);
    std::fputs("\n", out);
    delimiter(out);
}

void write_nodes(std::FILE* out, const AnimationModel& model, int n) {
    std::vector<float> x, y, z;
    global_rest_positions(model, x, y, z);
    delimiter(out);
    std::fputs("  2411\n", out);
    for (int i = 0; i < n; ++i) {
        std::fprintf(out, "%10d%10d%10d%10d\n", node_display_number(model, i), 0, 0, 1);
        const std::size_t k = static_cast<std::size_t>(i);
        put_d25(out, decimal_value(x[k]));
        put_d25(out, decimal_value(y[k]));
        put_d25(out, decimal_value(z[k]));
        std::fputs("\n", out);
    }
    delimiter(out);
}

// The line table as trace lines of at most max_trace_nodes entries each
// (what readers take in one 82): a 0 lifts the pen before each polyline
// after the first, and a polyline that goes on into the next trace line
// starts it again at its last node.
void write_trace_lines(std::FILE* out, const AnimationModel& model, int n) {
    std::vector<int> nodes;
    int number = 0;
    const auto flush = [&]() {
        if (nodes.empty()) return;
        delimiter(out);
        std::fputs("    82\n", out);
        std::fprintf(out, "%10d%10d%10d\n", ++number, static_cast<int>(nodes.size()), 7);
        std::fputs("lines\n", out);
        for (std::size_t k = 0; k < nodes.size(); ++k)
            std::fprintf(out, "%10d%s", nodes[k],
                         (k % 8 == 7 || k + 1 == nodes.size()) ? "\n" : "");
        delimiter(out);
        nodes.clear();
    };
    const int entries = std::min(model.line_entry_count, max_line_entries);
    int last = 0;  // the label the pen stands at, 0 when it is up
    for (int k = 0; k < entries; ++k) {
        const int v = model.line_table[static_cast<std::size_t>(k)];
        const int index = v < 0 ? -v : v;
        if (v == 0 || index > n) continue;
        const int label = node_display_number(model, index - 1);
        const bool start = v < 0 || last == 0;
        // A new polyline takes a pen-up and its first node; a continuation
        // only its node.
        const std::size_t room = start && !nodes.empty() ? 2 : 1;
        if (nodes.size() + room > static_cast<std::size_t>(max_trace_nodes)) {
            flush();
            if (!start) nodes.push_back(last);
        }
        if (start && !nodes.empty()) nodes.push_back(0);
        nodes.push_back(label);
        last = label;
    }
    flush();
}

// Planes as thin shells: triangles and quadrilaterals as they are, larger
// polygons as a fan of triangles.
void write_elements(std::FILE* out, const AnimationModel& model, int n) {
    if (!model.planes_loaded || !model.plane_points || !model.plane_point_count) return;
    const int planes = std::min(model.plane_count, model.plane_capacity);
    int label = 0;
    bool begun = false;
    const auto element = [&](int descriptor, int color, const int* nodes, int count) {
        if (!begun) {
            delimiter(out);
            std::fputs("  2412\n", out);
            begun = true;
        }
        std::fprintf(out, "%10d%10d%10d%10d%10d%10d\n", ++label, descriptor, 1, 1, color, count);
        for (int k = 0; k < count; ++k)
            std::fprintf(out, "%10d%s", node_display_number(model, nodes[k] - 1),
                         k + 1 == count ? "\n" : "");
    };
    for (int j = 0; j < planes; ++j) {
        const int first = model.plane_first ? model.plane_first[j] : 0;
        const int count = model.plane_point_count[j];
        if (first < 0 || count < 3 || count > model.plane_points_capacity - first) continue;
        const int* points = model.plane_points.get() + first;
        bool valid = true;
        for (int k = 0; k < count; ++k) valid = valid && points[k] >= 1 && points[k] <= n;
        if (!valid) continue;
        const int color = number_of_color(static_cast<std::uint32_t>(model.plane_color[j]));
        if (count == 3) element(91, color, points, 3);
        if (count == 4) element(94, color, points, 4);
        for (int k = 1; count > 4 && k + 1 < count; ++k) {
            const int triangle[3] = {points[0], points[k], points[k + 1]};
            element(91, color, triangle, 3);
        }
    }
    if (begun) delimiter(out);
}

void write_mode(std::FILE* out, const AnimationModel& model, int n, int q,
                const ModeShapeForExport& m) {
    delimiter(out);
    std::fputs("    55\n", out);
    std::fprintf(out, "Mode %d\nNONE\nNONE\nNONE\nNONE\n", q + 1);
    std::fprintf(out, "%10d%10d%10d%10d%10d%10d\n", 1, m.complex ? 3 : 2, 2, 8, m.complex ? 5 : 2,
                 3);
    std::fprintf(out, "%10d%10d%10d%10d\n", 2, m.complex ? 6 : 4, 1, q + 1);
    if (m.complex) {
        // The eigenvalue whose magnitude and angle give the frequency and damping.
        const double omega = two_pi * m.frequency;
        put_e13(out, -m.damping * omega);
        put_e13(out, omega * std::sqrt(std::max(0.0, 1.0 - m.damping * m.damping)));
        for (int k = 0; k < 4; ++k) put_e13(out, 0.0);
    } else {
        put_e13(out, m.frequency);
        put_e13(out, 0.0);
        put_e13(out, m.damping);
        put_e13(out, 0.0);
    }
    std::fputs("\n", out);
    for (int i = 0; i < n; ++i) {
        std::fprintf(out, "%10d\n", node_display_number(model, i));
        const float* re[3] = {m.x, m.y, m.z};
        const float* im[3] = {m.ix, m.iy, m.iz};
        for (int k = 0; k < 3; ++k) {
            put_e13(out, re[k][i]);
            if (m.complex) put_e13(out, im[k] ? im[k][i] : 0.0f);
        }
        std::fputs("\n", out);
    }
    delimiter(out);
}

std::string write_failure(bool english_ui, const std::string& path, int error) {
    return write_failure_text(english_ui, path, file_error_reason(error, english_ui));
}

}  // namespace

int write_uff(const AnimationModel& model, const std::string& path, int selected_source,
              bool english_ui, std::string& message) {
    if (!has_node_arrays(model)) {
        message = no_model_text(english_ui);
        return 0;
    }
    AtomicFile file;
    if (const int error = file.open(path); error != 0) {
        message = write_failure(english_ui, path, error);
        return 0;
    }
    std::FILE* out = file.stream();
    if (out == nullptr) {
        message = write_failure(english_ui, path, file.error() ? file.error() : EIO);
        return 0;
    }
    const int n = std::min(model.node_count, model.allocated_node_count);
    write_header(out, model);
    write_nodes(out, model, n);
    write_trace_lines(out, model, n);
    write_elements(out, model, n);
    if (!for_each_mode(
            model, selected_source, english_ui,
            [&](int q, const ModeShapeForExport& m) { write_mode(out, model, n, q, m); },
            message)) {
        file.discard();
        return 0;
    }
    if (!file.commit()) {
        message = write_failure(english_ui, path, file.error() ? file.error() : EIO);
        return 0;
    }
    return 1;
}

}  // namespace kinor::uff
