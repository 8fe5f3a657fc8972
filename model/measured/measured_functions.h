// Measured functions (UFF dataset 58: frequency response functions, spectra,
// time responses, coherences, ...) and what is worked out from them: the
// operating deflection shape at a frequency, the summed magnitudes (or the
// mode indicator) over frequency, and peaks with their half-power damping.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kinor::measured {

// The function types of the format (its record 6, field 1).
enum FunctionType : int {
    function_general = 0,
    function_time_response = 1,
    function_auto_spectrum = 2,
    function_cross_spectrum = 3,
    function_frf = 4,
    function_transmissibility = 5,
    function_coherence = 6,
    function_auto_correlation = 7,
    function_cross_correlation = 8,
    function_psd = 9,
    function_esd = 10,
    function_pdf = 11,
    function_spectrum = 12,
    function_cdf = 13,
    function_histogram = 14,
    function_weighted_frf = 15,
    function_mif = 16,
    function_multiple_coherence = 17,
};

// A name for a function type ("FRF", "coherence", ...; "type N" for others).
std::string function_type_name(int type);
// Types whose values form a shape at a frequency (FRFs, spectra,
// transmissibilities): the others (time responses, coherences, ...) are
// kept and counted but give no operating shape.
bool gives_shape(int type);

struct MeasuredFunction {
    int type = function_general;
    int response_node = 0;
    int response_direction = 0;  // signed: 1..3 translation x, y, z, 4..6 rotation; -3 is -z
    int reference_node = 0;
    int reference_direction = 0;
    bool complex = false;
    // Abscissa: even (start, step) when abscissa is empty, else the values.
    double start = 0.0;
    double step = 0.0;
    std::vector<double> abscissa;
    std::vector<float> re, im;  // im is empty for a real function
    int abscissa_kind = 0;      // the format's data type of the abscissa (18 frequency, 17 time)
    int ordinate_kind = 0;  // ... of the ordinate numerator (8 displacement, 12 acceleration ...)
    int ordinate_denominator_kind = 0;
    long line = 0;  // the dataset's first line in its file
    std::string id;

    std::size_t size() const { return re.size(); }
    double x(std::size_t line_index) const {
        return abscissa.empty() ? start + step * static_cast<double>(line_index)
                                : abscissa[line_index];
    }
    double first_x() const { return x(0); }
    double last_x() const { return size() ? x(size() - 1) : start; }
    // The value at x, linear between the lines around it. False outside
    // [first_x, last_x] or for an empty function.
    bool value_at(double at, std::complex<double>& value) const;
};

struct FunctionReference {
    int node = 0;
    int direction = 0;
    bool operator==(const FunctionReference&) const = default;
};

// The references of the functions that give shapes, in the order met.
std::vector<FunctionReference> shape_references(const std::vector<MeasuredFunction>& functions);

// How a node's shape is made from functions: each used function adds its
// value (signed) to one local direction of one node, then the node's local
// directions are turned into global ones.
struct OdsPlan {
    struct Entry {
        std::uint32_t function = 0;
        int node = 0;
        int component = 0;  // 0..2
        float sign = 1.0f;
    };
    int node_count = 0;
    FunctionReference reference;
    std::vector<Entry> entries;
    // rotation_of_node[i] indexes rotations (row-major, global = R * local),
    // -1 for global directions; empty when every node is global.
    std::vector<int> rotation_of_node;
    std::vector<std::array<float, 9>> rotations;
    double band_low = 0.0, band_high = 0.0;  // the common band of the entries
    // The functions used, for the indicator.
    std::vector<std::uint32_t> used;
    // What was left out: functions of nodes the geometry lacks, of
    // rotations, of another unit than the first used one.
    long long unknown_nodes = 0;
    long long rotations_left = 0;
    long long other_units = 0;
    long long repeated = 0;  // a second function of a node direction
};

// index_of: a label's node index or -1. rotation_of_node and rotations as in
// OdsPlan (may be empty).
OdsPlan plan_ods(const std::vector<MeasuredFunction>& functions, const FunctionReference& reference,
                 int node_count, const std::function<int(int)>& index_of,
                 const std::vector<int>& rotation_of_node,
                 const std::vector<std::array<float, 9>>& rotations);

// The operating shape at frequency hz into re_x..im_z (node_count each,
// zero where no function gives data). False when hz lies outside the band.
bool ods_at(const OdsPlan& plan, const std::vector<MeasuredFunction>& functions, double hz,
            float* re_x, float* re_y, float* re_z, float* im_x, float* im_y, float* im_z);

// The measured state of each node direction (3 * node_count, direction d
// of node i at d * n + i): measured where the shape has data in that
// global direction.
std::vector<unsigned char> measured_directions(const OdsPlan& plan);

enum class IndicatorKind { sum, mif };

// The curve of the frequency view over the lines of the first used
// function: the sum of the used functions' magnitudes, or the normal mode
// indicator sum(|Re H| |H|) / sum(|H|^2) (near 1 between modes, dipping
// towards 0 at a lightly damped normal mode).
struct Indicator {
    std::vector<double> frequency;
    std::vector<double> value;
};
Indicator indicator(const OdsPlan& plan, const std::vector<MeasuredFunction>& functions,
                    IndicatorKind kind);

// A peak of the summed magnitudes: the line of a local maximum, refined by
// a parabola through it and its neighbours, and the damping ratio the
// half-power points around it give (0 when neither is found).
struct Peak {
    double frequency = 0.0;
    double damping = 0.0;
    double height = 0.0;
    std::size_t line = 0;
};
// The count highest peaks (every local maximum that stands out of its
// surroundings by more than the half-power drop on a side), by frequency.
std::vector<Peak> pick_peaks(const Indicator& curve, int count);

// The local maximum of the curve nearest frequency hz (the line a click on
// a peak snaps to).
double snap_to_peak(const Indicator& curve, double hz);

}  // namespace kinor::measured
