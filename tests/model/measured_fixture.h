// Universal files of a measured plate written for the tests and benches: a
// grid of nodes with its trace lines, and FRFs (dataset 58 as text, or 58b)
// of every third node against one reference, built from known modes as
// receptances sum phi_i phi_ref / (wr^2 - w^2 + 2 i zeta wr w).
#pragma once

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kinor::test {

// Builds the contents of a universal file in memory from a few known modes, so that what is read
// from it can be compared with exact values. file() joins the nodes and trace lines of geometry()
// with functions(), which writes one block for each label of measured_labels(). The values of a
// block come from frf(), which multiplies shape() at the measured label and at reference_label()
// and sums over the modes. The methods only read the fields and keep nothing between calls, so a
// test sets the fields first and then calls them in any order.
struct PlateMode {
    double hz, zeta;
    int m, n;  // half waves along x and y
};

struct MeasuredPlate {
    int nx = 7, ny = 5;
    double spacing = 0.1;
    std::vector<PlateMode> modes = {{12.0, 0.02, 1, 1}, {27.0, 0.015, 2, 1}, {41.0, 0.01, 1, 2}};
    int reference = 0;       // label; 0: node nx + 3
    int every = 3;           // node labels 1, 1 + every, ... carry a function
    double line_step = 0.1;  // Hz
    int lines = 601;         // 0 .. 60 Hz
    bool binary = false;     // 58b little endian single precision
    bool with_functions = true;

    int count() const { return nx * ny; }
    int reference_label() const { return reference > 0 ? reference : nx + 3; }
    // Labels count from 1 along x first: with nx = 7, label 10 is i = 2, j = 1. The half-node
    // offset keeps nodes off the plate's edges, where the sines vanish. Interior nodal lines
    // remain: label 4 (i = 3) gives sin(pi) = 0 in mode (2, 1), so as reference it would remove
    // that mode from every function.
    double shape(const PlateMode& mode, int label) const {
        const int i = (label - 1) % nx, j = (label - 1) / nx;
        return std::sin(mode.m * M_PI * (i + 0.5) / nx) * std::sin(mode.n * M_PI * (j + 0.5) / ny);
    }
    std::complex<double> frf(int label, double hz) const {
        const double w = 2 * M_PI * hz;
        std::complex<double> h = 0;
        for (const PlateMode& mode : modes) {
            const double wr = 2 * M_PI * mode.hz;
            // At w = wr the real part of the denominator is zero, so the mode's own term is purely
            // imaginary and only its damping keeps it finite.
            h += shape(mode, label) * shape(mode, reference_label()) /
                 std::complex<double>(wr * wr - w * w, 2 * mode.zeta * wr * w);
        }
        return h;
    }
    std::vector<int> measured_labels() const {
        std::vector<int> out;
        // With the defaults this gives 1, 4, ... 34, twelve labels, the reference 10 among them.
        // The step must be positive or the loop does not end.
        for (int label = 1; label <= count(); label += every) out.push_back(label);
        return out;
    }

    // Output beyond 159 characters is cut. The result also ends at the first zero byte, so binary
    // values must be appended directly and not passed through here.
    static std::string format(const char* pattern, auto... values) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, pattern, values...);
        return buffer;
    }

    std::string geometry() const {
        std::string s = "    -1\n    15\n";
        for (int label = 1; label <= count(); ++label)
            s += format("%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", label, 0, 0, 1,
                        spacing * ((label - 1) % nx), spacing * ((label - 1) / nx), 0.0);
        s += "    -1\n";
        // A 0 lifts the pen before each row and each column. The default grid gives 5 * (1 + 7) +
        // 7 * (1 + 5) = 82 entries, the number the record below must announce.
        std::vector<int> trace;
        for (int j = 0; j < ny; ++j) {
            trace.push_back(0);
            for (int i = 0; i < nx; ++i) trace.push_back(j * nx + i + 1);
        }
        for (int i = 0; i < nx; ++i) {
            trace.push_back(0);
            for (int j = 0; j < ny; ++j) trace.push_back(j * nx + i + 1);
        }
        s += "    -1\n    82\n" + format("%10d%10d%10d\n", 1, static_cast<int>(trace.size()), 1) +
             "NONE\n";
        // Eight labels a line. The last entry also ends its line, once only even if it is the
        // eighth.
        for (std::size_t k = 0; k < trace.size(); ++k)
            s += format("%10d", trace[k]) + ((k % 8 == 7 || k + 1 == trace.size()) ? "\n" : "");
        return s + "    -1\n";
    }

    // These eleven lines are shared by the text and the binary form; the 58b line announces their
    // number, so a line added here must be counted there too.
    std::string header(int label) const {
        std::string s = "H " + std::to_string(label) + "\nNONE\nNONE\nNONE\nNONE\n";
        s += format("%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n", 4, 1, 1, 0, "NONE", label, 3,
                    "NONE", reference_label(), 3);
        s += format("%10d%10d%10d%13.5E%13.5E%13.5E\n", 5, lines, 1, 0.0, line_step, 0.0);
        s += format("%10d%5d%5d%5d %-20s %-20s\n", 18, 0, 0, 0, "Frequency", "Hz");
        s += format("%10d%5d%5d%5d %-20s %-20s\n", 8, 1, 0, 0, "Displacement", "m");
        s += format("%10d%5d%5d%5d %-20s %-20s\n", 13, 0, 1, 0, "Force", "N");
        s += format("%10d%5d%5d%5d %-20s %-20s\n", 0, 0, 0, 0, "NONE", "NONE");
        return s;
    }

    std::string function(int label) const {
        if (binary) {
            std::string bytes;
            for (int k = 0; k < lines; ++k) {
                const std::complex<double> h = frf(label, k * line_step);
                for (double v : {h.real(), h.imag()}) {
                    const float f = static_cast<float>(v);
                    char raw[4];
                    std::memcpy(raw, &f, 4);  // the machine is little endian
                    bytes.append(raw, 4);
                }
            }
            // The byte count covers the values alone, 601 * 2 * 4 = 4808 by default, not the line
            // break that puts the closing -1 on its own line.
            return "    -1\n" +
                   format("%6s%6d%6d%12d%12d%6d%6d%12d%12d\n", "58b", 1, 2, 11,
                          static_cast<int>(bytes.size()), 0, 0, 0, 0) +
                   header(label) + bytes + "\n    -1\n";
        }
        std::string s = "    -1\n    58\n" + header(label);
        int on_line = 0;
        for (int k = 0; k < lines; ++k) {
            const std::complex<double> h = frf(label, k * line_step);
            for (double v : {h.real(), h.imag()}) {
                s += format("%13.5E", v);
                if (++on_line == 6) {
                    s += "\n";
                    on_line = 0;
                }
            }
        }
        // Ends a last line of fewer than six values, here 2 of 1202, so that the closing -1 does
        // not run into them.
        if (on_line) s += "\n";
        return s + "    -1\n";
    }

    std::string functions() const {
        std::string s;
        for (int label : measured_labels()) s += function(label);
        return s;
    }

    std::string file() const { return geometry() + (with_functions ? functions() : ""); }
};

}  // namespace kinor::test
