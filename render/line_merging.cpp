#include "render/line_merging.h"

#include <GL/gl.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "model/node_ranges.h"

namespace kinor {

namespace {

struct WindowPoint {
    float x, y, depth;
    bool usable;  // placed well inside the range GL can place it in
};

WindowPoint to_window(const WindowProjection& p, const float* v) {
    const double x = v[0], y = v[1], z = v[2];
    const double wx = WindowProjection::apply(p.row_x, x, y, z);
    const double wy = WindowProjection::apply(p.row_y, x, y, z);
    const double wd = WindowProjection::apply(p.row_depth, x, y, z);
    const bool usable = std::fabs(wx) < farthest_window_position &&
                        std::fabs(wy) < farthest_window_position &&
                        std::isfinite(wd);  // false for NaN too
    return {static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wd), usable};
}

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// A direction in the window plane (not normalised).
struct Direction {
    float x, y;
};

// The directions between two edges, `low` turned anticlockwise to `high`,
// less than half a turn apart.
struct Wedge {
    Direction low, high;

    // The directions within the angle of sine `s` (cosine `c`) of (dx, dy).
    static Wedge around(float dx, float dy, float s, float c) {
        return {{dx * c + dy * s, dy * c - dx * s}, {dx * c - dy * s, dy * c + dx * s}};
    }
    bool holds(float dx, float dy) const {
        return cross(low.x, low.y, dx, dy) >= 0.0f && cross(dx, dy, high.x, high.y) >= 0.0f;
    }
    bool holds(const Direction& d) const { return holds(d.x, d.y); }
    // The directions in both; false when none are. Each edge of the wedge
    // both share is this one's edge where the other holds it, else the
    // other's where this one holds that.
    bool narrow_to(const Wedge& other) {
        const auto shared_edge = [&](const Direction& mine, const Direction& theirs,
                                     Direction& edge) {
            if (other.holds(mine)) {
                edge = mine;
            } else if (holds(theirs)) {
                edge = theirs;
            } else {
                return false;
            }
            return true;
        };
        Wedge both = *this;
        if (!shared_edge(low, other.low, both.low) || !shared_edge(high, other.high, both.high))
            return false;
        *this = both;
        return true;
    }
};

// The chords from an anchor that still pass every vertex and segment left
// out so far: their directions, their depth per pixel and how long they
// must at least be.
class Chord {
  public:
    Chord(const WindowPoint& anchor, const MergeTolerance& tolerance)
        : anchor_(anchor),
          tolerance_(tolerance),
          turn_cosine_(std::sqrt(1.0f - tolerance.turn * tolerance.turn)) {}

    // From the anchor's segment to `next`; false when no chord can go on
    // from there (a segment of no length has no direction).
    bool start(const WindowPoint& next) {
        const float dx = next.x - anchor_.x, dy = next.y - anchor_.y;
        if (dx == 0.0f && dy == 0.0f) return false;
        directions_ = Wedge::around(dx, dy, tolerance_.turn, turn_cosine_);
        lowest_slope_ = -std::numeric_limits<float>::infinity();
        highest_slope_ = std::numeric_limits<float>::infinity();
        shortest_ = 0.0f;
        return leave_out(next, std::sqrt(dx * dx + dy * dy));
    }

    enum class Extension { refused, ends_there, goes_on };
    // Whether the chord may end at `end`, reached from `previous` (every
    // vertex left out so far passes it), and if so whether it may go on
    // past `end`, which it then leaves out.
    Extension extend_to(const WindowPoint& previous, const WindowPoint& end) {
        const float sx = end.x - previous.x, sy = end.y - previous.y;
        Wedge narrowed = directions_;
        if ((sx != 0.0f || sy != 0.0f) &&
            !narrowed.narrow_to(Wedge::around(sx, sy, tolerance_.turn, turn_cosine_)))
            return Extension::refused;
        const float dx = end.x - anchor_.x, dy = end.y - anchor_.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0.0f && length >= shortest_ && narrowed.holds(dx, dy)))
            return Extension::refused;
        const float rise = end.depth - anchor_.depth;
        if (!(rise >= lowest_slope_ * length && rise <= highest_slope_ * length))
            return Extension::refused;
        directions_ = narrowed;
        return leave_out(end, length) ? Extension::goes_on : Extension::ends_there;
    }

  private:
    // Narrows the chords to those that pass within the tolerance of `v`,
    // `distance` from the anchor, so that v can be left out; false when
    // none do.
    bool leave_out(const WindowPoint& v, float distance) {
        const float dx = v.x - anchor_.x, dy = v.y - anchor_.y, dd = v.depth - anchor_.depth;
        shortest_ = std::max(shortest_, distance);
        const float low = dd - tolerance_.depth, high = dd + tolerance_.depth;
        if (distance == 0.0f) return low <= 0.0f && high >= 0.0f;
        const float across = tolerance_.across;
        // Within `across` of the anchor any chord passes close enough, and
        // v lies anywhere from -distance to distance along it.
        if (distance <= across) {
            const float inverse = 1.0f / distance;
            return narrow_slopes(std::max(low, -high) * inverse, std::min(high, -low) * inverse);
        }
        // The chords within `across` of v turn from the direction of v by
        // the angle of sine across / distance, at most thirty degrees
        // either way so that the wedges stay narrow (a narrower one is
        // stricter); v then lies between `nearest` and `distance` along the
        // chord. The wedge's edges are scaled by distance.
        constexpr float half = 0.5f, cosine_of_thirty = 0.8660254f;
        const bool wide = distance < 2.0f * across;
        const float nearest =
            wide ? distance * cosine_of_thirty : std::sqrt(distance * distance - across * across);
        const float scaled = 1.0f / (distance * nearest);
        const float inverse = nearest * scaled, inverse_nearest = distance * scaled;
        return narrow_slopes(std::max(low * inverse, low * inverse_nearest),
                             std::min(high * inverse, high * inverse_nearest)) &&
               directions_.narrow_to(wide ? Wedge::around(dx, dy, half, cosine_of_thirty)
                                          : Wedge::around(dx, dy, across, nearest));
    }

    // Narrows the chords' depth per pixel to [low, high] as well; false
    // when no depth per pixel is left.
    bool narrow_slopes(float low, float high) {
        lowest_slope_ = std::max(lowest_slope_, low);
        highest_slope_ = std::min(highest_slope_, high);
        return lowest_slope_ <= highest_slope_;
    }

    WindowPoint anchor_;
    MergeTolerance tolerance_;
    float turn_cosine_;
    Wedge directions_{};
    float lowest_slope_ = 0.0f, highest_slope_ = 0.0f;
    float shortest_ = 0.0f;
};

// Runs of fewer vertices are handed to GL as they are.
constexpr int shortest_mergeable_run = 3;

// Below this many pixels per segment on average, merging pays.
constexpr double short_segment = 1.0;

// Every n-th segment of a long batch shows its segments' length closely
// enough.
constexpr int sample_stride = 64;
constexpr int sampled_from = 65536;

// The mean window length of (a sample of) the segments of the batch's
// mergeable runs; infinite when there are none.
double mean_segment_length(const WindowProjection& projection, const VertexBatch& batch) {
    const int vertices = batch.vertex_count();
    const int stride = vertices >= sampled_from ? sample_stride : 1;
    const std::size_t runs = batch.run_starts.size();
    double total = 0.0;
    long long samples = 0;
    std::size_t r = 0;
    for (int v = 0; v + 1 < vertices; v += stride) {
        while (r + 1 < runs && batch.run_starts[r + 1] <= v) ++r;
        const int end = r + 1 < runs ? batch.run_starts[r + 1] : vertices;
        if (v + 1 >= end || end - batch.run_starts[r] < shortest_mergeable_run) continue;
        const float* p = batch.positions.data() + static_cast<std::size_t>(v) * 3;
        const WindowPoint a = to_window(projection, p), b = to_window(projection, p + 3);
        if (!a.usable || !b.usable) continue;
        total += std::hypot(b.x - a.x, b.y - a.y);
        ++samples;
    }
    return samples == 0 ? std::numeric_limits<double>::infinity()
                        : total / static_cast<double>(samples);
}

struct RunCounts {
    std::vector<int> kept;  // per run, then where each run's vertices go
};

RunCounts& run_counts() {
    static RunCounts counts;
    return counts;
}

template <typename Work>
void over_runs(const VertexBatch& batch, const Work& work) {
    const auto runs = static_cast<int>(batch.run_starts.size());
    const int vertices = batch.vertex_count();
    if (vertices < light_node_work.worth_threads) {
        for (int r = 0; r < runs; ++r) work(r);
        return;
    }
    // About per_task vertices a task, however long the runs are.
    const auto per_task =
        std::max<long long>(1, static_cast<long long>(light_node_work.per_task) * runs / vertices);
    tbb::parallel_for(tbb::blocked_range<int>(0, runs, static_cast<std::size_t>(per_task)),
                      [&](const tbb::blocked_range<int>& range) {
                          for (int r = range.begin(); r < range.end(); ++r) work(r);
                      });
}

}  // namespace

std::optional<WindowProjection> line_merging_projection() {
    if (glIsEnabled(GL_LINE_STIPPLE) == GL_TRUE) return std::nullopt;
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    if (width != 1.0f) return std::nullopt;
    if (glIsEnabled(GL_BLEND) == GL_TRUE) {
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        if (source != GL_ONE || destination != GL_ZERO) return std::nullopt;
    }
    return WindowProjection::from_gl_state();
}

int merge_run(float* positions, int count, const WindowProjection& projection,
              const MergeTolerance& tolerance) {
    if (count < shortest_mergeable_run) return count;
    int kept = 0;
    // Kept vertices move forward over left-out ones: vertex i is read
    // before anything is written at i.
    auto keep = [&](int i) {
        if (kept != i)
            std::copy_n(positions + static_cast<std::ptrdiff_t>(i) * 3, 3,
                        positions + static_cast<std::ptrdiff_t>(kept) * 3);
        ++kept;
    };
    auto at = [&](int i) {
        return to_window(projection, positions + static_cast<std::ptrdiff_t>(i) * 3);
    };

    keep(0);
    int anchor = 0;
    WindowPoint anchor_point = at(0), previous = anchor_point;
    Chord chord(anchor_point, tolerance);
    bool open = false;  // the chord from the anchor may go on past `previous`
    for (int j = 1; j < count; ++j) {
        const WindowPoint v = at(j);
        if (j > anchor + 1) {
            const auto extension =
                open && v.usable ? chord.extend_to(previous, v) : Chord::Extension::refused;
            if (extension != Chord::Extension::refused) {
                open = extension == Chord::Extension::goes_on;
                previous = v;
                continue;
            }
            // The chord ends at the vertex before; j starts from there.
            keep(j - 1);
            anchor = j - 1;
            anchor_point = previous;
        }
        // A chord to the next vertex leaves nothing out.
        if (anchor_point.usable && v.usable) {
            chord = Chord(anchor_point, tolerance);
            open = chord.start(v);
        } else {
            open = false;
        }
        previous = v;
    }
    if (anchor != count - 1) keep(count - 1);
    return kept;
}

bool merge_sub_pixel_runs(const WindowProjection& projection, VertexBatch& batch,
                          VertexBatch& merged, const MergeTolerance& tolerance) {
    if (batch.run_starts.empty() || !(mean_segment_length(projection, batch) < short_segment))
        return false;
    const int vertices = batch.vertex_count();
    const std::size_t runs = batch.run_starts.size();
    auto run_end = [&](std::size_t r) { return r + 1 < runs ? batch.run_starts[r + 1] : vertices; };
    std::vector<int>& kept = run_counts().kept;
    kept.resize(runs + 1);
    over_runs(batch, [&](int r) {
        const auto k = static_cast<std::size_t>(r);
        const int first = batch.run_starts[k];
        kept[k + 1] = merge_run(batch.positions.data() + static_cast<std::size_t>(first) * 3,
                                run_end(k) - first, projection, tolerance);
    });
    kept[0] = 0;
    for (std::size_t r = 1; r <= runs; ++r) kept[r] += kept[r - 1];

    merged.clear();
    merged.run_starts.resize(runs);
    merged.positions.resize(static_cast<std::size_t>(kept[runs]) * 3);
    over_runs(batch, [&](int r) {
        const auto k = static_cast<std::size_t>(r);
        merged.run_starts[k] = kept[k];
        std::copy_n(batch.positions.data() + static_cast<std::size_t>(batch.run_starts[k]) * 3,
                    static_cast<std::size_t>(kept[k + 1] - kept[k]) * 3,
                    merged.positions.data() + static_cast<std::size_t>(kept[k]) * 3);
    });
    return true;
}

}  // namespace kinor
