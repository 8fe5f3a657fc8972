// Measured data on an animation model: the functions read with the model's
// file (or beside it), the operating shape at the frequency cursor, peaks as
// pseudo-modes, the fill of the nodes without data and the equations between
// node directions. The mode load asks load_measured_slots first: while an
// operating shape or the pseudo-modes are shown, they fill the four slots in
// place of the fitted modes; the fitted modes' load fills their nodes
// without data through fill_shape_slot.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "model/measured/dof_equations.h"
#include "model/measured/measured_functions.h"
#include "model/measured/node_fill.h"
#include "model/reader_context.h"

namespace kinor::measured {

struct MeasuredState {
    // Functions and what was worked out of them for the chosen reference.
    std::shared_ptr<const std::vector<MeasuredFunction>> functions;
    std::string functions_path;
    std::vector<std::string> functions_summary;  // for the info report
    std::vector<FunctionReference> references;
    int reference = 0;  // index into references
    OdsPlan plan;
    Indicator curve;  // summed magnitudes over the band

    // What the view shows instead of the fitted modes.
    enum class Showing { fitted, ods, peaks } showing = Showing::fitted;
    double cursor_hz = 0.0;
    std::vector<Peak> peaks;
    // The fitted modes' list, kept while the view shows something else.
    int fitted_mode_count = 0;
    int fitted_current_mode = 1;
    std::array<double, max_modes> fitted_frequency{}, fitted_damping{};

    // The fill and the equations.
    FillMethod method = FillMethod::spline;
    std::vector<Equation> equations;
    ResolvedEquations resolved;
    std::string equations_path;
    // The states the last fill worked with (3n), and its plans for them.
    std::vector<DofState> states;
    std::shared_ptr<const NodeFill> fill;
    std::vector<DofState> fill_states;
    FillMethod fill_method = FillMethod::none;
    long long last_filled = 0;  // node directions the last fill interpolated
};

// The model's measured state, made on first use.
MeasuredState& measured_state(AnimationModel& model);

// The node index of a label of the model (its file's labels, or 1..n for
// the native files); -1 when there is none.
int node_index_of(const AnimationModel& model, int label);

// Takes functions for the model's geometry (from path). Replaces any
// functions before; the view goes on showing what it showed. notice gets
// what the user is told (functions of unknown nodes dropped, ...; empty:
// nothing). False with message set when no function gives a shape.
bool attach_functions(AnimationModel& model, std::vector<MeasuredFunction> functions,
                      const std::string& path, long long non_finite, bool english_ui,
                      std::string& notice, std::string& message);

// A reference as the user reads it: node, signed direction ("10:+z").
std::string reference_text(const FunctionReference& r);

// Chooses reference index (0-based into the references). False for none.
bool choose_reference(AnimationModel& model, int index);

// Shows the operating shape at hz (the mode list becomes that one shape).
// False with message set without functions or outside the band.
bool show_ods(AnimationModel& model, double hz, bool english_ui, std::string& message);

// The peaks of the summed magnitudes as the model's modes (pseudo-modes:
// their frequency, half-power damping and the operating shape there).
// count 0 takes every peak (at most max_modes). False with message set
// without functions or peaks.
bool show_peaks(AnimationModel& model, int count, bool english_ui, std::string& message);

// The fitted modes again.
void show_fitted(AnimationModel& model);

// Reads equations from path for the model's nodes; an empty path drops
// them. False with message set (the equations before stay).
bool load_equations(AnimationModel& model, const std::string& path, bool english_ui,
                    std::string& message);

// Fills the slots while an operating shape or the pseudo-modes are shown
// (then true, with the slots finished), else false and nothing changed.
bool load_measured_slots(AnimationModel& model, const ReaderContext& context);

// The fill and the equations applied to slot s (real and, for a complex
// slot, imaginary part). has_data: per node 1 where the slot's source gave
// data, or null for every node with data.
void fill_shape_slot(AnimationModel& model, int s, const unsigned char* has_data);

// While an operating shape or the pseudo-modes are shown: calls visit for
// each of them (its index, frequency, damping and complex shape, filled and
// with the equations applied; node_count values an array) and returns
// true; else false without a call. for_each_mode's source of these modes.
struct MeasuredMode {
    double frequency = 0.0;
    double damping = 0.0;
    const float* re[3] = {nullptr, nullptr, nullptr};
    const float* im[3] = {nullptr, nullptr, nullptr};
};
bool for_each_measured_mode(const AnimationModel& model,
                            const std::function<void(int, const MeasuredMode&)>& visit);

// One state per node for drawing (empty when the model has no measured
// state or every node has data).
std::vector<DofState> node_states(const AnimationModel& model);

// The info report's lines.
std::vector<std::string> info_lines(const AnimationModel& model);

}  // namespace kinor::measured
