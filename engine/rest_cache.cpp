#include "engine/rest_cache.h"

#include <bit>
#include <cstdint>
#include <new>

#include "engine/deform_loops.h"

namespace kinor {

namespace {

using namespace deform_detail;

bool round_type(int type) { return type == coord_cylindrical || type == coord_spherical; }

// Calls work(part, type, begin, end) for every round part's node range, in
// the node order deform_nodes uses.
template <typename Work>
void for_round_parts(const RestCache& cache, const Work& work) {
    int begin = 0;
    for (int part = 0; part < cache.part_count && begin < cache.nodes; ++part) {
        const int count = cache.part_node_count[static_cast<std::size_t>(part)];
        if (count <= 0) continue;
        const int end = count > cache.nodes - begin ? cache.nodes : begin + count;
        const int type = cache.part_coord_type[static_cast<std::size_t>(part)];
        if (round_type(type)) work(part, type, begin, end);
        begin = end;
    }
}

// Bit for bit: a value that changed only in the sign of a zero changes the
// output's sign of zero too.
bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
template <typename T, std::size_t N>
bool same_bits(const std::array<T, N>& a, const std::array<T, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (!same_bits(a[i], b[i])) return false;
    return true;
}

bool angles_match(const RestCache& cache, const AnimationModel& model, int nodes) {
    return cache.has_angles && cache.c1 == model.local_c1.get() &&
           cache.c2 == model.local_c2.get() && cache.c3 == model.local_c3.get() &&
           cache.nodes == nodes && cache.part_count == std::min(model.part_count, max_parts) &&
           cache.part_coord_type == model.part_coord_type &&
           cache.part_node_count == model.part_node_count;
}

bool positions_match(const RestCache& cache, const AnimationModel& model, double zoom, double g) {
    return cache.has_positions && same_bits(cache.zoom, zoom) && same_bits(cache.g, g) &&
           same_bits(cache.part_matrix, model.part_matrix) &&
           same_bits(cache.part_origin_x, model.part_origin_x) &&
           same_bits(cache.part_origin_y, model.part_origin_y) &&
           same_bits(cache.part_origin_z, model.part_origin_z) &&
           same_bits(cache.first_center, model.first_center);
}

// Sine and cosine of c[n] degrees into sine[n], cosine[n] for n in begin..end.
void angle_table(const float* c, int begin, int end, double* sine, double* cosine) {
    alignas(32) double s[block_size], co[block_size];
    for (int first = begin; first < end; first += block_size) {
        const int count = std::min(block_size, end - first);
        stored_angles(c + first, count, s, co);
        std::copy(s, s + count, sine + first);
        std::copy(co, co + count, cosine + first);
    }
}

void work_out_angles(RestCache& cache, const AnimationModel& model, int nodes) {
    cache.has_angles = false;
    cache.has_positions = false;
    cache.c1 = model.local_c1.get();
    cache.c2 = model.local_c2.get();
    cache.c3 = model.local_c3.get();
    cache.nodes = nodes;
    cache.part_count = std::min(model.part_count, max_parts);
    cache.part_coord_type = model.part_coord_type;
    cache.part_node_count = model.part_node_count;

    bool spherical = false, round = false;
    for_round_parts(cache, [&](int, int type, int, int) {
        round = true;
        spherical = spherical || type == coord_spherical;
    });
    const std::size_t size = static_cast<std::size_t>(nodes);
    // Only what the model's part types need is kept.
    for (NodeTable<double>* table : {&cache.sin_a, &cache.cos_a}) table->resize(round ? size : 0);
    for (NodeTable<double>* table : {&cache.sin_b, &cache.cos_b})
        table->resize(spherical ? size : 0);
    for (NodeTable<float>* table : {&cache.rest_x, &cache.rest_y, &cache.rest_z})
        table->resize(round ? size : 0);

    for_round_parts(cache, [&](int, int type, int begin, int end) {
        over_nodes(begin, end, [&](int from, int to) {
            angle_table(cache.c2, from, to, cache.sin_a.data(), cache.cos_a.data());
            if (type == coord_spherical)
                angle_table(cache.c3, from, to, cache.sin_b.data(), cache.cos_b.data());
        });
    });
    cache.has_angles = true;
}

// The rest positions, as the deformation works them out without a cache.
void work_out_positions(RestCache& cache, const AnimationModel& model, double zoom, double g) {
    cache.zoom = zoom;
    cache.g = g;
    cache.part_matrix = model.part_matrix;
    cache.part_origin_x = model.part_origin_x;
    cache.part_origin_y = model.part_origin_y;
    cache.part_origin_z = model.part_origin_z;
    cache.first_center = model.first_center;
    const Nodes rest{
        cache.c1,           cache.c2, cache.c3, cache.rest_x.data(), cache.rest_y.data(),
        cache.rest_z.data()};
    FrameScales scales{};
    scales.g = g;
    scales.zoom = zoom;
    for_round_parts(cache, [&](int part, int type, int begin, int end) {
        const PartFrame frame = part_frame(model, part, zoom);
        over_nodes(begin, end, [&](int from, int to) {
            round_rest_positions(frame, scales, type, rest, &cache, from, to);
        });
    });
    cache.has_positions = true;
}

RestCache* cache_of(const AnimationModel& model) {
    if (!model.rest_cache) model.rest_cache = std::make_shared<RestCache>();
    return model.rest_cache.get();
}

}  // namespace

const RestCache* rest_angles(const AnimationModel& model, int nodes) {
    try {
        RestCache* cache = cache_of(model);
        if (!angles_match(*cache, model, nodes)) work_out_angles(*cache, model, nodes);
        return cache;
    } catch (const std::bad_alloc&) {
        model.rest_cache.reset();  // nothing half-made stays
        return nullptr;
    }
}

const RestCache* rest_positions(const AnimationModel& model, int nodes, double zoom, double g) {
    const RestCache* angles = rest_angles(model, nodes);
    if (angles == nullptr) return nullptr;
    RestCache* cache = model.rest_cache.get();
    if (!positions_match(*cache, model, zoom, g)) work_out_positions(*cache, model, zoom, g);
    return cache;
}

}  // namespace kinor
