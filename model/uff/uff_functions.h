// Dataset 58 (function at a node direction) in its text form and its binary
// form (58b): the records of a file's 58 datasets, which the pass over the
// file notes as spans, read into measured functions. The binary values are
// turned from the file's byte order straight into the function's arrays;
// the datasets are read on several threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation_model.h"
#include "model/measured/measured_functions.h"
#include "model/uff/uff_file.h"

namespace kinor::uff {

struct FunctionError {
    enum class Kind {
        truncated,       // the dataset ends before its records or values do
        not_a_number,    // a field that must be a number is not one
        bad_precision,   // an ordinate data type other than 2, 4, 5, 6
        byte_count,      // the binary header's byte count does not match the values
        byte_order,      // a byte order other than 1 (little) or 2 (big endian)
        float_format,    // a floating-point format other than IEEE 754 (2)
        not_increasing,  // an abscissa that does not increase
        bad_count,       // a value count below 1 or beyond the limit
        frame,           // the binary frame does not split off (frame says why)
    } kind = Kind::truncated;
    long line = 0;
    long long value = 0;
    long long expected = 0;
    Error frame;
};

// What reading a file's functions found besides the functions.
struct FunctionSummary {
    long long non_finite = 0;  // values that were no finite number, read as 0
};

// The most values one function may hold.
inline constexpr long long max_function_values = 1LL << 28;

// Reads the spans the pass noted (file.functions) of the file [begin, end).
// False at the first dataset that cannot be read, with error set (the line
// is the file's); out then holds nothing.
bool read_functions(const char* begin, const char* end, const File& file,
                    std::vector<measured::MeasuredFunction>& out, FunctionSummary& summary,
                    FunctionError& error);

// Reads the functions of the universal file path for the geometry of model
// (an opened model of any kind) and attaches them (measured_model.h).
// False with message set when the file cannot be read or holds no function
// that gives a shape; notice gets what the user is told besides.
bool attach_function_file(AnimationModel& model, const std::string& path, bool english_ui,
                          std::string& notice, std::string& message);

// "File F, dataset 58, line L: ..." in one language.
std::string function_error_text(bool english_ui, std::string_view path, const FunctionError& error);

}  // namespace kinor::uff
