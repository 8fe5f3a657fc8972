// Values for the nodes a test did not measure. Each translation direction of
// each node is measured, fixed (at rest, known to be zero) or interpolated
// from the known ones. A fill plan is worked out once per geometry and set
// of known directions; applying it to a field (one direction of a mode or an
// operating shape, real or imaginary part) is then a short sparse pass, so
// a frequency cursor can refill every frame.
//
// The methods:
//   spline   thin-plate spline (r^2 log r over global positions, with the
//            linear terms of the dimensions the neighbourhood spans), worked
//            out over each node's nearest known nodes;
//   idw      inverse distance squared over the nearest known nodes;
//   shape    linear shape functions over the planes and lines: the unknown
//            values are those of the stiff membrane through the known ones
//            along the model's edges; nodes no edge path joins to a known
//            one fall back to the spline.
// Known values are never changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace kinor::measured {

enum class DofState : std::uint8_t { interpolated = 0, measured = 1, fixed = 2 };

enum class FillMethod : int { none = 0, spline = 1, idw = 2, shape = 3 };

// "none", "spline", "idw", "shape"; false for another name.
bool parse_fill_method(std::string_view name, FillMethod& method);
const char* fill_method_name(FillMethod method);

// Node positions in global axes and, for the shape method, the model's edges
// (0-based node index pairs).
struct FillGeometry {
    int node_count = 0;
    const float* x = nullptr;
    const float* y = nullptr;
    const float* z = nullptr;
    std::vector<std::pair<int, int>> edges;
};

// Edges of a line table (-n starts a polyline, +n continues it; 1-based
// node numbers) and of planes (plane_first[p] indexes plane_points, which
// holds 1-based node numbers, plane_point_count[p] of them, closed).
void add_line_edges(const int* line_table, int entries, int node_count,
                    std::vector<std::pair<int, int>>& edges);
void add_plane_edges(const int* plane_points, const int* plane_first, const int* plane_point_count,
                     int plane_count, int node_count, std::vector<std::pair<int, int>>& edges);

// How many known nodes the spline and inverse distance use around a node
// (inverse distance flattens a shape over many).
inline constexpr int spline_neighbours = 24;
inline constexpr int idw_neighbours = 8;

class FillPlan {
  public:
    FillPlan();
    ~FillPlan();
    FillPlan(FillPlan&&) noexcept;
    FillPlan& operator=(FillPlan&&) noexcept;

    // Works the plan out for one direction. states has node_count entries.
    // With no known node at all every interpolated value becomes zero.
    static FillPlan build(FillMethod method, const FillGeometry& geometry, const DofState* states);

    // Writes the interpolated entries of values (node_count floats) from the
    // known ones; fixed entries become zero, measured ones stay.
    void apply(float* values) const;

    FillMethod method() const { return method_; }
    int interpolated_count() const;
    int known_count() const { return known_count_; }

  private:
    struct Membrane;  // the shape method's factorised system
    // The shape method's membrane for the wanted nodes edges join to a known
    // node; the others are added to scattered.
    void build_membrane(const FillGeometry& geometry, const DofState* states,
                        const std::vector<int>& known, const std::vector<int>& wanted,
                        std::vector<int>& scattered);
    // The spline's (or inverse distance's) weights of the scattered nodes.
    void build_weights(const FillGeometry& geometry, const std::vector<int>& known,
                       const std::vector<int>& scattered, bool spline);
    FillMethod method_ = FillMethod::none;
    int node_count_ = 0;
    int known_count_ = 0;
    std::vector<int> fixed_;
    // Interpolated node targets_[k] = sum of weights_[j] * values[sources_[j]]
    // for j in [row_[k], row_[k + 1]).
    std::vector<int> targets_;
    std::vector<int> row_;
    std::vector<int> sources_;
    std::vector<float> weights_;
    std::unique_ptr<Membrane> membrane_;
};

// The three directions' plans, sharing one when two directions have the same
// known nodes.
class NodeFill {
  public:
    // states: 3 * node_count entries, direction d of node i at d * n + i.
    static NodeFill build(FillMethod method, const FillGeometry& geometry,
                          const std::vector<DofState>& states);
    // Fills x, y, z (node_count each); a null array is passed over.
    void apply(float* x, float* y, float* z) const;
    FillMethod method() const { return method_; }
    // Node directions interpolated (measured ones and fixed ones are not).
    long long interpolated_dofs() const;

  private:
    FillMethod method_ = FillMethod::none;
    std::shared_ptr<const FillPlan> plans_[3];
};

// One state a node is drawn with: measured when any direction is, else
// fixed when every direction is, else interpolated.
DofState node_state(const std::vector<DofState>& states, int node_count, int node);

}  // namespace kinor::measured
