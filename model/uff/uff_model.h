// A universal file as an animation model: the file is read and checked in
// full before the model changes (prepare), then the model is filled as the
// native readers fill it (commit): one Cartesian part in global
// coordinates, the labels kept, lines from the trace lines (or the element
// edges), planes from the shell faces, the modes sorted by frequency. The
// mode load reads the shapes of the four slots straight from the file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/animation_model.h"
#include "model/measured/measured_functions.h"
#include "model/reader_context.h"
#include "model/uff/uff_file.h"
#include "model/uff/uff_source.h"
#include "resources/text.h"

namespace kinor::uff {

// True for a name ending in .uff or .unv (any case).
bool is_uff_path(std::string_view path);

struct Face {
    std::uint32_t color = 0;     // 0x00BBGGRR
    int count = 0;               // 3 or 4
    std::array<int, 4> nodes{};  // 1-based node numbers
};

// Everything the model takes from a file, built apart from the model.
struct Prepared {
    std::shared_ptr<UffSource> source;
    std::vector<int> labels;
    std::vector<float> x, y, z;  // global coordinates
    std::vector<int> lines;      // line table entries (1-based node numbers)
    std::vector<Face> faces;
    std::string notice;  // what the user is told at opening (empty: nothing)
    // The functions of its datasets 58 (58b), for the model's measured state.
    std::vector<measured::MeasuredFunction> functions;
    long long non_finite_values = 0;
};

// Reads and checks path. False, with message set, when the file cannot be
// used; the caller's model is untouched either way.
bool prepare(const std::string& path, bool english_ui, Prepared& out, std::string& message);

// Releases the model's arrays and fills it from prepared (the notice is
// shown through context). Returns 1, or 0 after the memory message.
int commit(AnimationModel& model, Prepared& prepared, const ReaderContext& context,
           const BilingualText& memory_message);

// The mode load's reading for a model from a universal file: the shapes of
// current_mode and the three after it into the four slots, scaled, with
// their signs. A file that is gone leaves view_mode 2 as a missing
// mode-shape file does; a changed file also says so.
void load_mode_slots(AnimationModel& model, const ReaderContext& context);

// The global displacement of mode (0-based, in the model's order) into x, y,
// z (node_count each, zero where the file has no data). Imaginary parts go
// to ix, iy, iz when those are given (zero for real modes). False with
// error set when the file no longer holds the mode as at opening.
// With seen given (node_count bytes), each node the mode has a record for
// is marked 1, the others 0.
bool read_mode(const UffSource& source, int mode, int node_count, float* x, float* y, float* z,
               float* ix, float* iy, float* iz, Error& error, unsigned char* seen = nullptr);

}  // namespace kinor::uff
