// What a UFF (universal file) holds for kinor, read into plain records:
// nodes with their labels and coordinate systems, the coordinate systems
// themselves, trace lines, elements and the data-at-node datasets. Nothing
// here is converted yet: coordinates are as the file gives them, in the
// node's own definition system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kinor::uff {

struct Node {
    int label = 0;
    int definition_system = 0;    // 0 = global Cartesian
    int displacement_system = 0;  // 0 = global Cartesian
    int color = 0;
    std::array<double, 3> coordinates{};
    int dataset = 0;  // 15 or 2411
    long line = 0;    // line of its record, for messages
};

enum class SystemType : int { cartesian = 0, cylindrical = 1, spherical = 2 };

// How far the rows of a system's matrix may be from orthonormal (each
// entry of the matrix times its transpose from the identity's): files
// written with six significant digits are well within it.
inline constexpr double matrix_tolerance = 1e-3;

// A coordinate system as its dataset defines it. For the origin-and-points
// form (dataset 18) the points are kept until the reference system is known;
// the matrix form (dataset 2420) is complete as read.
struct CoordinateSystem {
    int label = 0;
    SystemType type = SystemType::cartesian;
    int reference = 0;  // system the points are given in (dataset 18 only)
    bool from_points = false;
    std::array<double, 3> origin{};
    std::array<double, 3> x_point{};   // on the +x axis (dataset 18)
    std::array<double, 3> xz_point{};  // in the +xz plane (dataset 18)
    // Rows are the system's x, y and z axes in the parent's Cartesian axes
    // (dataset 2420, and dataset 18 once resolved).
    std::array<std::array<double, 3>, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    int dataset = 0;
    long line = 0;
};

// A trace line: node labels in order, 0 lifting the pen.
struct TraceLine {
    int number = 0;
    int color = 0;
    std::vector<int> nodes;
    long line = 0;
};

enum class ElementShape { line, face, other };

struct Element {
    int label = 0;
    int descriptor = 0;  // the element's type number
    int color = 0;
    ElementShape shape = ElementShape::other;
    std::vector<int> nodes;    // as the file lists them
    std::vector<int> corners;  // face corners or the two line ends, in order
    long line = 0;
};

// Which quantity a data-at-node dataset holds.
enum class DataKind : int {
    unknown = 0,
    displacement = 8,
    velocity = 11,
    acceleration = 12,
};

// One data-at-node dataset (55 or 2414): its header and where its node
// records lie in the file. values holds them only when the caller asked.
struct NodeData {
    int dataset = 0;  // 55 or 2414
    int analysis_type = 0;
    int data_characteristic = 0;
    int kind = 0;  // specific data / result type (8 displacement, 11 velocity, ...)
    bool complex = false;
    bool double_precision = false;
    int values_per_node = 0;
    int mode_number = 0;
    double frequency = 0.0;  // Hz
    double damping = 0.0;    // fraction of critical
    double eigenvalue_real = 0.0, eigenvalue_imag = 0.0;
    std::uint64_t records_offset = 0;  // byte offset of the first node record line
    long records_line = 0;             // its line number
    long header_line = 0;              // line of the dataset number
    int node_count = 0;                // node records in the dataset
    bool is_mode = false;              // normal or complex mode of 3 or 6 values
    bool spectrum = false;             // its ID lines name a power spectrum
    // With keep_values: per record, the label and values_per_node real
    // (then as many imaginary) values.
    std::vector<int> labels;
    std::vector<double> real;
    std::vector<double> imag;
};

// A dataset the reader passes over, counted by number.
struct SkippedDataset {
    int number = 0;
    int count = 0;
};

// Where a function dataset (58, 58b) lies: from its number line to after
// the "-1" that closes it (offsets from the file's first byte).
struct FunctionSpan {
    bool binary = false;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    long line = 0;  // of the number line
};

struct File {
    std::vector<Node> nodes;
    std::vector<FunctionSpan> functions;  // read by read_functions (uff_functions.h)
    std::vector<CoordinateSystem> systems;
    std::vector<TraceLine> trace_lines;
    std::vector<Element> elements;
    std::vector<NodeData> node_data;
    std::vector<SkippedDataset> read;     // datasets read, counted by number
    std::vector<SkippedDataset> skipped;  // datasets passed over
    int skipped_elements = 0;             // elements of a kind kinor cannot draw (solids, ...)
    int skipped_node_data = 0;            // data-at-node datasets that are not modes
    long stray_lines = 0;                 // lines of text outside datasets, passed over
    long first_stray_line = 0;            // the first of them
};

// What went wrong, where.
enum class Problem {
    truncated,          // the file ends inside a record
    count_mismatch,     // a count that does not match its records
    unknown_system,     // a node or system refers to an undefined system
    bad_system_type,    // a coordinate system of an unknown type
    degenerate_system,  // points that do not define axes
    not_a_number,       // a field that should be a number is not
    missing_node,       // a line or element refers to a node that is not defined
    duplicate_node,     // a node label defined twice
    bad_value,          // a field out of its range (negative label, ...)
    file_changed,       // the file no longer holds the dataset it held at opening
    binary_past_end,    // a binary dataset's byte count runs past the end of the file
    binary_not_closed,  // something other than the closing "-1" follows a binary block
    cut_number,         // the file ends inside a number ("3.000000E")
    real_out_of_range,  // a real beyond what single precision holds
    bad_matrix,         // a coordinate system's matrix that is not a rotation
};

// Which field a bad_value is about, for its message.
enum class Field {
    none,
    node_label,
    trace_node_count,
    element_node_count,
    values_per_node,
    integer_count,
    real_count,
};

struct Error {
    Problem problem = Problem::truncated;
    int dataset = 0;
    long line = 0;
    long long value = 0;  // the node label, count or system the problem is about
    long long expected = 0;
    Field field = Field::none;
    double real = 0.0;  // the real value of real_out_of_range
    std::string text;   // the text of a cut number
};

struct ParseOptions {
    bool keep_values = false;  // store every data-at-node value in NodeData
};

// Reads [begin, end) as a universal file. False on the first error, with
// error filled; out then holds what was read before it.
bool parse(const char* begin, const char* end, const ParseOptions& options, File& out,
           Error& error);

}  // namespace kinor::uff
