/*
 * Turns measured functions into shapes the animation can show, with its working data in the
 * MeasuredState hanging on the model. attach_functions stores the functions and has plan_reference
 * derive a plan and a summed curve for one reference. show_ods and show_peaks then swap just the
 * mode list, after keep_fitted has saved the fitted one, and show_fitted puts it back. The shapes
 * are computed later, in load_measured_slots or for_each_measured_mode, both through ods_into:
 * evaluate, fill, apply the equations, turn the phase. fill_shape_slot runs the same fill on slots
 * loaded elsewhere, with the fill plan cached in the state.
 */
#include "model/measured/measured_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/complex_shapes.h"
#include "model/shape_slots.h"
#include "model/uff/uff_source.h"
#include "model/whole_file.h"
#include "resources/text_measured.h"

namespace kinor::measured {

namespace {

// Six significant digits without trailing zeros: 1234.5678 gives "1234.57" and 50.0 gives "50".
std::string number_text(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Needs state.reference to be a valid index, which is not checked here: attach_functions sets it
// to 0 and choose_reference tests the range first.
void plan_reference(AnimationModel& model, MeasuredState& state) {
    // Both results are reset before the early return, so a state without functions ends with an
    // empty plan, which show_ods and show_peaks test for.
    state.plan = OdsPlan{};
    state.curve = Indicator{};
    if (!state.functions || state.references.empty()) return;
    std::vector<int> rotation_of_node;
    std::vector<std::array<float, 9>> rotations;
    // Without a UFF source both vectors stay empty and the plan is made without node rotations.
    if (model.uff_source) {
        rotation_of_node = model.uff_source->rotation_of_node;
        rotations = model.uff_source->rotations;
    }
    state.plan = plan_ods(
        *state.functions, state.references[static_cast<std::size_t>(state.reference)],
        model.node_count, [&](int label) { return node_index_of(model, label); }, rotation_of_node,
        rotations);
    // The curve is worked out from the plan, so it has to follow it.
    state.curve = indicator(state.plan, *state.functions, IndicatorKind::sum);
}

// Saves the list only while it is the fitted one. Going from the operating shape to the peaks
// would otherwise overwrite the saved list with the single entry of show_ods. Call it before
// changing showing.
void keep_fitted(AnimationModel& model, MeasuredState& state) {
    if (state.showing != MeasuredState::Showing::fitted) return;
    state.fitted_mode_count = model.mode_count;
    state.fitted_current_mode = model.current_mode;
    state.fitted_frequency = model.mode_frequency;
    state.fitted_damping = model.mode_damping;
}

// The states of the fill: measured where has_data says (per node, all
// directions) or the operating shape has data, fixed where an equation says
// "= 0", interpolated elsewhere.
std::vector<DofState> states_for(const AnimationModel& model, const MeasuredState& state,
                                 const unsigned char* has_data, bool from_functions) {
    // The states lie direction by direction: x of all nodes, then y, then z. With 4 nodes, y of
    // node index 2 is entry 1 * 4 + 2 = 6.
    const auto n = static_cast<std::size_t>(model.node_count);
    std::vector<DofState> states(3 * n, DofState::interpolated);
    // With functions each direction counts by itself, so a node measured only in z still gets x
    // and y from the fill.
    if (from_functions) {
        const std::vector<unsigned char> measured = measured_directions(state.plan);
        for (std::size_t k = 0; k < 3 * n; ++k)
            if (measured[k]) states[k] = DofState::measured;
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (!has_data || has_data[i])
                for (std::size_t d = 0; d < 3; ++d) states[d * n + i] = DofState::measured;
    }
    // Comes last so that an equation "= 0" wins over data: a direction marked measured above
    // becomes fixed and is set to zero by the fill.
    for (const auto& step : state.resolved.steps)
        if (step.terms.empty()) states[static_cast<std::size_t>(step.target)] = DofState::fixed;
    return states;
}

// A shape of the model's nodes: real parts, and imaginary ones or nulls.
struct ShapeArrays {
    float* re[3] = {nullptr, nullptr, nullptr};
    // Null pointers here mean a real shape; fill_with looks at the first pointer of a part to
    // decide whether to skip it.
    float* im[3] = {nullptr, nullptr, nullptr};
};

// Points into the model's own arrays, where slot s starts at s * node_count, so writing through
// the result changes the slot. The factors are widened before the product so that it is not formed
// in int.
ShapeArrays slot_arrays(AnimationModel& model, int s) {
    const auto at = static_cast<std::size_t>(s) * static_cast<std::size_t>(model.node_count);
    ShapeArrays a;
    a.re[0] = model.shape_x.get() + at;
    a.re[1] = model.shape_y.get() + at;
    a.re[2] = model.shape_z.get() + at;
    if (slot_is_complex(model, s)) {
        a.im[0] = model.shape_imag_x.get() + at;
        a.im[1] = model.shape_imag_y.get() + at;
        a.im[2] = model.shape_imag_z.get() + at;
    }
    return a;
}

// The fill (its plan worked out again only when the states or the method
// changed) and then the equations, on both parts of a shape.
void fill_with(const AnimationModel& model, MeasuredState& state, const ShapeArrays& shape,
               std::vector<DofState> states) {
    const int n = model.node_count;
    // Kept even when the cached plan is reused, since node_states and info_lines report from it.
    state.states = std::move(states);
    if (!state.fill || state.fill_method != state.method || state.fill_states != state.states) {
        FillGeometry geometry;
        geometry.node_count = n;
        geometry.x = model.node_x.get();
        geometry.y = model.node_y.get();
        geometry.z = model.node_z.get();
        // Only the shape method reads the edges, so the other methods skip gathering them.
        if (state.method == FillMethod::shape) {
            add_line_edges(model.line_table.data(), model.line_entry_count, n, geometry.edges);
            if (model.planes_loaded)
                add_plane_edges(model.plane_points.get(), model.plane_first.get(),
                                model.plane_point_count.get(), model.plane_count, n,
                                geometry.edges);
        }
        // The built plan keeps its own weights and indices and no pointer into geometry, which may
        // therefore go out of scope here.
        state.fill =
            std::make_shared<const NodeFill>(NodeFill::build(state.method, geometry, state.states));
        state.fill_states = state.states;
        state.fill_method = state.method;
    }
    // Counts directions of one part; a complex shape does not double it.
    state.last_filled = state.fill->interpolated_dofs();
    // Real and imaginary parts go through the same plan one after the other. This is enough
    // because the fill is linear with real weights.
    for (float* const* part : {shape.re, shape.im}) {
        if (!part[0]) continue;
        state.fill->apply(part[0], part[1], part[2]);
        // After the fill, so that the equation steps work on filled values and what they write is
        // not overwritten.
        apply_equations(state.resolved, n, part[0], part[1], part[2]);
    }
}

// Turns a complex shape by one phase so that its largest component is
// real: the same motion, but the picture at full swing (swing angle 0)
// shows the shape at its largest rather than a shape in quadrature, which
// is flat.
void turn_largest_real(const ShapeArrays& shape, std::size_t n) {
    // The factor c + i sn is the conjugate of the largest component divided by its magnitude. For
    // 3 + 4i the magnitude is 5, c = 0.6 and sn = -0.8; the turned value is 3 * 0.6 + 4 * 0.8 = 5
    // with imaginary part -2.4 + 2.4 = 0. Both parts must be present, as im is read without a
    // test.
    double largest = 0.0, c = 1.0, sn = 0.0;
    for (int d = 0; d < 3; ++d)
        for (std::size_t i = 0; i < n; ++i) {
            const double m = std::hypot(shape.re[d][i], shape.im[d][i]);
            // The strict comparison keeps the first of several equally large components, so the
            // choice follows direction order, then node order.
            if (m > largest) {
                largest = m;
                c = shape.re[d][i] / m;
                sn = -shape.im[d][i] / m;  // e^{-i arg}
            }
        }
    // A shape that is zero everywhere has no phase to turn by and stays as it is.
    if (largest == 0.0) return;
    for (int d = 0; d < 3; ++d)
        for (std::size_t i = 0; i < n; ++i) {
            // Both old values are read before either is written, because the imaginary line still
            // needs the unturned real part.
            const double a = shape.re[d][i], b = shape.im[d][i];
            shape.re[d][i] = static_cast<float>(a * c - b * sn);
            shape.im[d][i] = static_cast<float>(a * sn + b * c);
        }
}

// The operating shape at hz into shape (both parts), filled and turned.
void ods_into(const AnimationModel& model, MeasuredState& state, const ShapeArrays& shape,
              double hz) {
    // Dereferences state.functions and writes all six arrays, so callers make sure that the
    // functions exist and the shape has imaginary parts.
    ods_at(state.plan, *state.functions, hz, shape.re[0], shape.re[1], shape.re[2], shape.im[0],
           shape.im[1], shape.im[2]);
    fill_with(model, state, shape, states_for(model, state, nullptr, true));
    // Turned last, so that the largest component is looked for among the filled nodes too.
    turn_largest_real(shape, static_cast<std::size_t>(model.node_count));
}

// The operating shape at hz into slot s (complex), filled.
bool ods_into_slot(AnimationModel& model, MeasuredState& state, int s, double hz) {
    // Must come before slot_arrays, which hands out imaginary pointers only for a slot that is
    // already complex.
    if (!begin_complex_slot(model, s)) return false;
    ods_into(model, state, slot_arrays(model, s), hz);
    return true;
}

}  // namespace

// The sign is always written: node 10 with direction -3 gives "10:-z". A direction outside 1 to 6
// appears as its number, so 0 gives "10:+0". The temporary behind c_str lives until the whole
// expression is done, after the text has been appended.
std::string reference_text(const FunctionReference& r) {
    static constexpr const char* names[] = {"", "x", "y", "z", "rx", "ry", "rz"};
    const int d = std::abs(r.direction);
    return std::to_string(r.node) + ":" + (r.direction < 0 ? "-" : "+") +
           (d >= 1 && d <= 6 ? names[d] : std::to_string(d).c_str());
}

// The readers in this code look at model.measured directly and take null as having no measured
// data, so asking for a report does not create a state.
MeasuredState& measured_state(AnimationModel& model) {
    if (!model.measured) model.measured = std::make_shared<MeasuredState>();
    return *model.measured;
}

int node_index_of(const AnimationModel& model, int label) {
    if (model.uff_source) return model.uff_source->index_of(label);
    return label >= 1 && label <= model.node_count ? label - 1 : -1;
}

// The references are looked for before the old functions are touched, so a file that gives no
// shape leaves the earlier functions, plan and view in place. notice is set only on success,
// message only on failure.
bool attach_functions(AnimationModel& model, std::vector<MeasuredFunction> functions,
                      const std::string& path, long long non_finite, bool en, std::string& notice,
                      std::string& message) {
    MeasuredState& state = measured_state(model);
    // The vector has been moved from after this line; count and read the functions through kept,
    // and through state.functions once kept is moved in turn.
    auto kept = std::make_shared<const std::vector<MeasuredFunction>>(std::move(functions));
    const std::vector<FunctionReference> references = shape_references(*kept);
    if (references.empty()) {
        message = fill_text(text::fn_no_shapes, en, {path, std::to_string(kept->size())});
        return false;
    }
    // Back to the fitted list while the old state is still whole: the operating shape and the
    // peaks on show belong to the plan that is about to be replaced.
    show_fitted(model);
    state.functions = std::move(kept);
    state.functions_path = path;
    state.references = references;
    state.reference = 0;
    // Reads functions, references and reference, so all three are set first.
    plan_reference(model, state);
    // What was read, for the info report.
    const auto& all = *state.functions;
    // Kinds are counted in order of first appearance: types A, B, A give A 2 and B 1, and the
    // report lists them in that order.
    std::vector<std::pair<int, long long>> kinds;
    for (const MeasuredFunction& f : all) {
        auto found = std::find_if(kinds.begin(), kinds.end(),
                                  [&](const auto& k) { return k.first == f.type; });
        if (found == kinds.end())
            kinds.emplace_back(f.type, 1);
        else
            ++found->second;
    }
    state.functions_summary.clear();
    state.functions_summary.push_back("functions file: " + path);
    state.functions_summary.push_back("functions: " + std::to_string(all.size()));
    for (const auto& [type, count] : kinds)
        state.functions_summary.push_back("functions " + function_type_name(type) + ": " +
                                          std::to_string(count));
    std::string refs;
    for (const FunctionReference& r : references)
        refs += (refs.empty() ? "" : ", ") + reference_text(r);
    state.functions_summary.push_back("references: " + refs);
    // The same findings go to two places: fixed English lines in the summary for the report, and
    // texts picked by en for the notice.
    std::vector<std::string> told;
    if (state.plan.unknown_nodes > 0) {
        state.functions_summary.push_back("functions of nodes the geometry lacks (dropped): " +
                                          std::to_string(state.plan.unknown_nodes));
        told.push_back(
            fill_text(text::fn_unknown_nodes, en, {std::to_string(state.plan.unknown_nodes)}));
    }
    if (state.plan.other_units > 0) {
        state.functions_summary.push_back("functions of another kind or unit (left out): " +
                                          std::to_string(state.plan.other_units));
        told.push_back(
            fill_text(text::fn_other_units, en, {std::to_string(state.plan.other_units)}));
    }
    if (non_finite > 0) {
        state.functions_summary.push_back("values that were no number (read as 0): " +
                                          std::to_string(non_finite));
        told.push_back(fill_text(text::fn_non_finite, en, {std::to_string(non_finite)}));
    }
    // One finding a line, with the heading and path put in front only if there is something to
    // tell. An empty notice means there is nothing to show.
    notice.clear();
    for (const std::string& t : told) notice += (notice.empty() ? "" : "\n") + t;
    if (!notice.empty()) notice = fill_text(text::fn_notice_head, en, {path}) + "\n" + notice;
    return true;
}

// Works out the plan and the curve anew but leaves the mode list and the slots alone; the next
// load_measured_slots computes its shapes from the new plan.
bool choose_reference(AnimationModel& model, int index) {
    if (!model.measured || index < 0 ||
        index >= static_cast<int>(model.measured->references.size()))
        return false;
    model.measured->reference = index;
    plan_reference(model, *model.measured);
    return true;
}

// Changes just the mode list and the state. The shape itself is computed when load_measured_slots
// next runs, at the cursor_hz stored here.
bool show_ods(AnimationModel& model, double hz, bool en, std::string& message) {
    MeasuredState* state = model.measured.get();
    if (!state || !state->functions || state->plan.entries.empty()) {
        message = text::fn_none_loaded.pick(en);
        return false;
    }
    // Written as a negated "inside" test so that a NaN frequency is refused too; comparing for
    // below or above would let it pass. Both ends of the band are allowed.
    if (!(hz >= state->plan.band_low && hz <= state->plan.band_high)) {
        message = fill_text(text::fn_outside_band, en,
                            {number_text(hz), number_text(state->plan.band_low),
                             number_text(state->plan.band_high)});
        return false;
    }
    // Nothing has been changed up to here, so the refusals above leave the view as it was. The
    // fitted list must be saved before showing and the model's list are overwritten.
    keep_fitted(model, *state);
    state->showing = MeasuredState::Showing::ods;
    state->cursor_hz = hz;
    model.mode_count = 1;
    model.current_mode = 1;
    model.mode_frequency[0] = hz;
    model.mode_damping[0] = 0.0;
    return true;
}

bool show_peaks(AnimationModel& model, int count, bool en, std::string& message) {
    MeasuredState* state = model.measured.get();
    if (!state || !state->functions || state->plan.entries.empty()) {
        message = text::fn_none_loaded.pick(en);
        return false;
    }
    // A count of 0, a negative one or one above max_modes asks for max_modes; 5 stays 5. The bound
    // matters because the loop below writes into arrays of max_modes entries.
    const int wanted = count <= 0 || count > max_modes ? max_modes : count;
    std::vector<Peak> peaks = pick_peaks(state->curve, wanted);
    if (peaks.empty()) {
        message = text::fn_no_peaks.pick(en);
        return false;
    }
    keep_fitted(model, *state);
    state->showing = MeasuredState::Showing::peaks;
    state->peaks = std::move(peaks);
    model.mode_count = static_cast<int>(state->peaks.size());
    model.current_mode = 1;
    for (std::size_t k = 0; k < state->peaks.size(); ++k) {
        model.mode_frequency[k] = state->peaks[k].frequency;
        model.mode_damping[k] = state->peaks[k].damping;
    }
    return true;
}

// Does nothing when the fitted modes are already on show, so it can be called at any time. It
// restores the list and the flags, not the slots' shapes.
void show_fitted(AnimationModel& model) {
    MeasuredState* state = model.measured.get();
    if (!state || state->showing == MeasuredState::Showing::fitted) return;
    state->showing = MeasuredState::Showing::fitted;
    model.mode_count = state->fitted_mode_count;
    // The inner max keeps the upper bound at 1 when there are no modes; std::clamp is undefined
    // with an upper bound below the lower one.
    model.current_mode = std::clamp(state->fitted_current_mode, 1, std::max(1, model.mode_count));
    model.mode_frequency = state->fitted_frequency;
    model.mode_damping = state->fitted_damping;
    clear_complex_shapes(model);
    // load_measured_slots marked the modes it showed as complex and gave them its own phase
    // quality, so both are set again from the file's modes. Phase quality is addressed by mode
    // number from 1, mode_complex by index from 0.
    if (model.uff_source)
        for (std::size_t q = 0; q < model.uff_source->modes.size() && q < std::size_t{max_modes};
             ++q) {
            const UffSource::Mode& m = model.uff_source->modes[q];
            model.mode_complex[q] = m.complex ? 1 : 0;
            set_mode_phase_quality(model, static_cast<int>(q) + 1,
                                   PhaseQuality{m.collinearity, m.deviation_degrees});
        }
}

bool load_equations(AnimationModel& model, const std::string& path, bool en, std::string& message) {
    MeasuredState& state = measured_state(model);
    // Dropping the equations runs no fill. The next one derives its states again and rebuilds its
    // plan if directions are no longer fixed.
    if (path.empty()) {
        state.equations.clear();
        state.resolved = ResolvedEquations{};
        state.equations_path.clear();
        return true;
    }
    WholeFile file;
    if (!file.open(path)) {
        message = equation_error_text(en, path, EquationError{EquationError::Kind::unreadable});
        return false;
    }
    // Parsed and resolved into locals and moved into the state only when both steps succeed, so an
    // error cannot leave half of a new set behind.
    std::vector<Equation> equations;
    EquationError error;
    ResolvedEquations resolved;
    // Resolving is skipped when parsing fails, so error describes the step that went wrong. The
    // view points into file, which has to stay open meanwhile.
    if (!parse_equations(
            std::string_view(file.begin(), static_cast<std::size_t>(file.end() - file.begin())),
            equations, error) ||
        !resolve_equations(
            equations, model.node_count, [&](int label) { return node_index_of(model, label); },
            resolved, error)) {
        message = equation_error_text(en, path, error);
        return false;
    }
    state.equations = std::move(equations);
    state.resolved = std::move(resolved);
    state.equations_path = path;
    return true;
}

bool load_measured_slots(AnimationModel& model, const ReaderContext& context) {
    (void)context;
    MeasuredState* state = model.measured.get();
    if (!state || state->showing == MeasuredState::Showing::fitted || !state->functions)
        return false;
    clear_complex_shapes(model);
    const bool ods = state->showing == MeasuredState::Showing::ods;
    // At least 1: show_peaks refuses an empty list before it switches to peaks. The clamp and the
    // remainder below rely on that.
    const int modes = ods ? 1 : static_cast<int>(state->peaks.size());
    model.mode_count = modes;
    model.current_mode = std::clamp(model.current_mode, 1, modes);
    const int slots = std::min(modes, shape_slot_count);
    for (int s = 0; s < slots; ++s) {
        // Slots hold the current mode and those after it, wrapping round. With 5 modes, current
        // mode 3 and 4 slots, the indices are 2, 3, 4 and 0.
        const int mode = (model.current_mode - 1 + s) % modes;
        const double hz =
            ods ? state->cursor_hz : state->peaks[static_cast<std::size_t>(mode)].frequency;
        if (!ods_into_slot(model, *state, s, hz)) break;
        model.mode_complex[static_cast<std::size_t>(mode)] = 1;
        // Taken from the finished slot, after the fill, the equations and the turn.
        set_mode_phase_quality(model, mode + 1, phase_quality_of_slot(model, s));
    }
    repeat_shape_slots(model, modes);
    finish_shape_slots(model);
    return true;
}

void fill_shape_slot(AnimationModel& model, int s, const unsigned char* has_data) {
    MeasuredState& state = measured_state(model);
    // Nothing to do without a method and without equations. With equations alone the call goes on,
    // because fixed directions must still be zeroed and the steps applied. A state just made
    // starts with the spline method.
    if (state.method == FillMethod::none && state.resolved.steps.empty()) return;
    std::vector<DofState> states = states_for(model, state, has_data, false);
    fill_with(model, state, slot_arrays(model, s), std::move(states));
}

bool for_each_measured_mode(const AnimationModel& model,
                            const std::function<void(int, const MeasuredMode&)>& visit) {
    MeasuredState* state = model.measured.get();
    if (!state || state->showing == MeasuredState::Showing::fitted || !state->functions)
        return false;
    const auto n = static_cast<std::size_t>(model.node_count);
    // One buffer serves all modes: x, y, z of the real part, then of the imaginary part. With 10
    // nodes, imaginary y starts at (3 + 1) * 10 = 40. The next mode overwrites it and it is freed
    // on return, so visit must copy what it wants to keep.
    std::vector<float> parts(6 * n);
    ShapeArrays shape;
    MeasuredMode mode;
    for (int d = 0; d < 3; ++d) {
        mode.re[d] = shape.re[d] = parts.data() + static_cast<std::size_t>(d) * n;
        mode.im[d] = shape.im[d] = parts.data() + static_cast<std::size_t>(3 + d) * n;
    }
    const bool ods = state->showing == MeasuredState::Showing::ods;
    const std::size_t modes = ods ? 1 : state->peaks.size();
    for (std::size_t k = 0; k < modes; ++k) {
        mode.frequency = ods ? state->cursor_hz : state->peaks[k].frequency;
        mode.damping = ods ? 0.0 : state->peaks[k].damping;
        // Although the model is const, this updates the states and the cached fill plan in the
        // shared measured state, so calls on one model must not overlap.
        ods_into(model, *state, shape, mode.frequency);
        visit(static_cast<int>(k), mode);
    }
    return true;
}

std::vector<DofState> node_states(const AnimationModel& model) {
    const MeasuredState* state = model.measured.get();
    // The states are missing until a first fill has run, and their size no longer fits if the node
    // count differs from then; both give an empty result.
    if (!state || state->states.size() != 3 * static_cast<std::size_t>(model.node_count)) return {};
    std::vector<DofState> out(static_cast<std::size_t>(model.node_count));
    bool any = false;
    for (int i = 0; i < model.node_count; ++i) {
        out[static_cast<std::size_t>(i)] = node_state(state->states, model.node_count, i);
        any = any || out[static_cast<std::size_t>(i)] != DofState::measured;
    }
    if (!any) out.clear();
    return out;
}

std::vector<std::string> info_lines(const AnimationModel& model) {
    std::vector<std::string> lines;
    const MeasuredState* state = model.measured.get();
    if (!state) return lines;
    lines = state->functions_summary;
    // A plan with entries exists only when plan_reference found functions and references, so
    // indexing the references is valid here.
    if (state->functions && !state->plan.entries.empty()) {
        lines.push_back(
            "reference shown: " +
            reference_text(state->references[static_cast<std::size_t>(state->reference)]) + " (" +
            std::to_string(state->plan.entries.size()) + " response directions)");
        lines.push_back("band: " + number_text(state->plan.band_low) + " to " +
                        number_text(state->plan.band_high) + " Hz");
        if (state->showing == MeasuredState::Showing::ods)
            lines.push_back("operating shape at " + number_text(state->cursor_hz) + " Hz");
        if (state->showing == MeasuredState::Showing::peaks)
            lines.push_back("pseudo-modes from peaks: " + std::to_string(state->peaks.size()));
    }
    lines.push_back(std::string("fill: ") + fill_method_name(state->method));
    if (!state->states.empty()) {
        // Counts nodes, not directions, by the rule of node_state: one measured direction makes
        // the whole node measured.
        long long measured = 0, fixed = 0, filled = 0;
        for (int i = 0; i < model.node_count; ++i) {
            const DofState s = node_state(state->states, model.node_count, i);
            (s == DofState::measured ? measured : s == DofState::fixed ? fixed : filled) += 1;
        }
        lines.push_back("nodes measured " + std::to_string(measured) + ", interpolated " +
                        std::to_string(filled) + ", fixed " + std::to_string(fixed));
    }
    if (!state->equations_path.empty())
        lines.push_back("equations: " + std::to_string(state->resolved.steps.size()) + " from " +
                        state->equations_path);
    return lines;
}

}  // namespace kinor::measured
