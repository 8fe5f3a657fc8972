// A model handed over in memory instead of files: the parts, coordinates,
// lines, planes and real modes the native files hold, as numbers. The
// geometry goes into the model as the native readers put it there and the
// mode load takes its four slots from the numbers as the mode-file load
// takes them from the records, so the model (and every picture of it) is
// that of the same numbers written as native files and opened.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "model/geometry_reader.h"
#include "resources/text.h"

namespace kinor {

struct ArrayPart {
    int coord_type = coord_cartesian;
    int node_count = 0;
    std::array<float, 3> origin{};
    // axes[3 * r + c]: row r, column c of the part's rotation (column c is
    // local axis c in global coordinates), as part_matrix holds it.
    std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The part's line entries: -k starts a polyline at the part's node k
    // (from 1), +k goes on to it.
    std::vector<int> lines;
};

struct ArrayPlane {
    std::uint32_t color = 0;   // 0x00BBGGRR
    std::vector<int> corners;  // global node numbers from 1
};

// The modes: mode q's displacement of node i in direction d (the part's
// local directions, as the mode file gives them) at (q * node_count + i) * 3 + d.
struct ArrayModes {
    int node_count = 0;
    std::vector<double> frequency;  // Hz
    std::vector<double> damping;    // as the mode file's second row
    std::vector<float> shapes;
    int mode_count() const { return static_cast<int>(frequency.size()); }
};

struct ArrayGeometry {
    std::vector<ArrayPart> parts;
    // Three local coordinates per node, the parts' nodes one part after another.
    std::vector<float> coordinates;
    // Line entries between parts (global node numbers from 1; drawn with two
    // parts or more, as the extra line file).
    std::vector<int> extra_lines;
    std::vector<ArrayPlane> planes;
};

// Why the numbers cannot make a model (counts beyond the limits, a node
// number out of range, a number that is not finite, modes of another node
// count); null when they can.
const BilingualText* array_model_refusal(const ArrayGeometry& geometry, const ArrayModes* modes);

// The geometry load of an array model, in the native readers' order (the
// model's name, base_path, set before). Returns 1, or 0 after a message
// (view_mode 0).
int load_array_geometry(AnimationModel& model, const ArrayGeometry& geometry,
                        std::shared_ptr<const ArrayModes> modes, const ReaderContext& context,
                        const BilingualText& memory_message);

// The mode load of a model with array modes: the current mode and the three
// after it into the four slots, then finished as the mode-file load
// finishes them. A model without modes shows its node numbers.
void load_array_slots(AnimationModel& model);

}  // namespace kinor
