#include "model/animation_model.h"

#include <algorithm>
#include <new>

namespace kinor {

void invalidate_rest_cache(AnimationModel& model) { model.rest_cache.reset(); }

int allocate_node_arrays(AnimationModel& model) {
    const std::size_t n = model.node_count > 0 ? static_cast<std::size_t>(model.node_count) : 0;
    const std::size_t slots = shape_slot_count * n;
    // The fixed order matters to the caller: after a failure, the arrays
    // before the failed one exist and the rest are still null.
    struct Request {
        FloatArray* array;
        std::size_t size;
    };
    const Request requests[] = {
        {&model.local_c1, n},       {&model.local_c2, n},    {&model.local_c3, n},
        {&model.node_x, n},         {&model.node_y, n},      {&model.node_z, n},
        {&model.shape_x, slots},    {&model.shape_y, slots}, {&model.shape_z, slots},
        {&model.frame_x, n},        {&model.frame_y, n},     {&model.frame_z, n},
        {&model.extreme_x, n},      {&model.extreme_y, n},   {&model.extreme_z, n},
        {&model.shape_sign, slots},
    };
    model.allocated_node_count = 0;
    invalidate_rest_cache(model);
    model.finished_slots.reset();
    model.mode_file_notice.clear();
    model.mode_file_nodes.clear();
    model.picked_node = -1;
    for (const Request& request : requests) {
        *request.array = zeroed_array<float>(request.size);
        if (!*request.array) return 0;
    }
    model.allocated_node_count = static_cast<int>(n);
    return 1;
}

void release_node_arrays(AnimationModel& model) {
    FloatArray* arrays[] = {
        &model.local_c1,  &model.local_c2,  &model.local_c3,  &model.node_x,
        &model.node_y,    &model.node_z,    &model.shape_x,   &model.shape_y,
        &model.shape_z,   &model.frame_x,   &model.frame_y,   &model.frame_z,
        &model.extreme_x, &model.extreme_y, &model.extreme_z, &model.shape_sign,
    };
    for (FloatArray* array : arrays) array->reset();
    model.allocated_node_count = 0;
    model.mode_file_nodes.clear();
    invalidate_rest_cache(model);
    model.finished_slots.reset();
    release_imaginary_arrays(model);
    if (model.planes_loaded == 1) release_plane_arrays(model);
}

int allocate_imaginary_arrays(AnimationModel& model) {
    const int n = model.allocated_node_count;
    if (n <= 0) return 0;
    if (model.imaginary_node_count == n) return 1;
    release_imaginary_arrays(model);
    const std::size_t slots = shape_slot_count * static_cast<std::size_t>(n);
    struct Request {
        FloatArray* array;
        std::size_t size;
    };
    const Request requests[] = {
        {&model.shape_imag_x, slots},
        {&model.shape_imag_y, slots},
        {&model.shape_imag_z, slots},
        {&model.motion_x, static_cast<std::size_t>(n)},
        {&model.motion_y, static_cast<std::size_t>(n)},
        {&model.motion_z, static_cast<std::size_t>(n)},
        {&model.motion_sign, static_cast<std::size_t>(n)},
    };
    for (const Request& request : requests) {
        *request.array = zeroed_array<float>(request.size);
        if (!*request.array) {
            release_imaginary_arrays(model);
            return 0;
        }
    }
    model.imaginary_node_count = n;
    return 1;
}

void release_imaginary_arrays(AnimationModel& model) {
    for (FloatArray* array :
         {&model.shape_imag_x, &model.shape_imag_y, &model.shape_imag_z, &model.motion_x,
          &model.motion_y, &model.motion_z, &model.motion_sign})
        array->reset();
    model.imaginary_node_count = 0;
    model.slot_complex.fill(0);
}

void release_plane_arrays(AnimationModel& model) {
    model.plane_points.reset();
    model.plane_point_count.reset();
    model.plane_color.reset();
    model.plane_first.reset();
    model.plane_points_capacity = 0;
    model.plane_capacity = 0;
    model.planes_loaded = 0;
}

int plane_points_capacity_for(int node_count) {
    const long long n = node_count > 0 ? node_count : 0;
    if (n > 10000) return static_cast<int>(16 * n);
    if (n >= 100) return static_cast<int>(20 * n);
    return static_cast<int>(24 * n);
}

int plane_capacity_for(int node_count) {
    const long long n = node_count > 0 ? node_count : 0;
    if (n < 100) return static_cast<int>(4 * ((3 * n) / 2));
    return static_cast<int>(4 * n);
}

int allocate_plane_arrays(AnimationModel& model, long long points, long long planes) {
    release_plane_arrays(model);
    if (points < 0 || planes < 0 || points > max_plane_entries || planes > max_plane_entries)
        return 0;
    const auto p = static_cast<std::size_t>(points);
    const auto q = static_cast<std::size_t>(planes);
    model.plane_points = zeroed_array<int>(p);
    if (model.plane_points) model.plane_point_count = zeroed_array<int>(q);
    if (model.plane_point_count) model.plane_color = zeroed_array<int>(q);
    if (model.plane_color) model.plane_first = zeroed_array<int>(q);
    if (!model.plane_first) {
        release_plane_arrays(model);
        return 0;
    }
    model.plane_points_capacity = static_cast<int>(points);
    model.plane_capacity = static_cast<int>(planes);
    return 1;
}

namespace {

// The size to grow an array of capacity have to when need elements are asked
// for: half again at least, so that appending one plane at a time stays linear.
long long grown_size(long long have, long long need) {
    if (need <= have) return have;
    const long long step = std::max<long long>(have + have / 2, 16);
    return std::min<long long>(std::max(need, step), max_plane_entries);
}

// A zero-filled copy of size elements holding the first keep of old.
IntArray grown_copy(const IntArray& old, long long keep, long long size) {
    IntArray grown = zeroed_array<int>(static_cast<std::size_t>(size));
    if (grown && old && keep > 0) std::copy_n(old.get(), keep, grown.get());
    return grown;
}

}  // namespace

int reserve_plane_arrays(AnimationModel& model, long long points, long long planes) {
    if (points < 0 || planes < 0 || points > max_plane_entries || planes > max_plane_entries)
        return 0;
    const bool present =
        model.plane_points && model.plane_point_count && model.plane_color && model.plane_first;
    const long long have_points = present ? model.plane_points_capacity : 0;
    const long long have_planes = present ? model.plane_capacity : 0;
    if (points <= have_points && planes <= have_planes) return 1;
    const long long new_points = grown_size(have_points, points);
    const long long new_planes = grown_size(have_planes, planes);
    // All four are made before any is replaced, so a failure changes nothing.
    IntArray p = grown_copy(model.plane_points, have_points, new_points);
    IntArray c = grown_copy(model.plane_point_count, have_planes, new_planes);
    IntArray k = grown_copy(model.plane_color, have_planes, new_planes);
    IntArray f = grown_copy(model.plane_first, have_planes, new_planes);
    if (!p || !c || !k || !f) return 0;
    model.plane_points = std::move(p);
    model.plane_point_count = std::move(c);
    model.plane_color = std::move(k);
    model.plane_first = std::move(f);
    model.plane_points_capacity = static_cast<int>(new_points);
    model.plane_capacity = static_cast<int>(new_planes);
    return 1;
}

bool has_node_arrays(const AnimationModel& model) {
    const FloatArray* arrays[] = {
        &model.local_c1,  &model.local_c2,  &model.local_c3,  &model.node_x,
        &model.node_y,    &model.node_z,    &model.shape_x,   &model.shape_y,
        &model.shape_z,   &model.frame_x,   &model.frame_y,   &model.frame_z,
        &model.extreme_x, &model.extreme_y, &model.extreme_z, &model.shape_sign,
    };
    for (const FloatArray* array : arrays)
        if (!*array) return false;
    return true;
}

}  // namespace kinor
