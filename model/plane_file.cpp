#include "model/plane_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/atomic_file.h"
#include "model/display_style.h"
#include "model/model_files.h"
#include "model/model_messages.h"
#include "model/number_stream.h"

namespace kinor {

namespace {

// Drops a plane set that cannot be kept: the plane arrays go, the counts are
// cleared, the display style stays.
void refuse_planes(AnimationModel& model, const ReaderContext& context, const std::string& text) {
    report(context.sink, text);
    release_plane_arrays(model);
    model.plane_count = 0;
    model.plane_point_total = 0;
}

// The arrays' sizes: what the file announces, and no less than the room a
// model of this many nodes always had, so that planes can be added.
long long initial_size(int formula, int announced) {
    return std::max<long long>(std::min(formula, max_plane_entries), announced);
}

// Why the plane file's counts are refused (negative, beyond the limits, or
// more planes than a file of `file_size` bytes can hold); empty when they
// are accepted. Each plane takes its point count and colour: a plane count
// the file cannot hold (a 30-byte file of 50 million planes) is damage, not
// room to make.
std::string plane_counts_refusal(const AnimationModel& model, const std::string& path, bool english,
                                 std::uint64_t file_size) {
    if (model.plane_count < 0)
        return negative_count_text(english, path, CountKind::planes, model.plane_count);
    if (model.plane_point_total < 0)
        return negative_count_text(english, path, CountKind::plane_points, model.plane_point_total);
    if (model.plane_count > max_plane_entries)
        return count_limit_text(english, path, CountKind::planes, model.plane_count,
                                max_plane_entries);
    if (model.plane_point_total > max_plane_entries)
        return count_limit_text(english, path, CountKind::plane_points, model.plane_point_total,
                                max_plane_entries);
    if (count_beyond_file(2ULL + 2ULL * static_cast<unsigned>(model.plane_count), file_size))
        return count_beyond_file_text(english, path, CountKind::planes, model.plane_count,
                                      file_size);
    return {};
}

}  // namespace

void read_plane_file(AnimationModel& model, const std::string& path, const ReaderContext& context) {
    // Counts start cleared: a model without a plane file, or whose file does
    // not state them, must not show the previous model's plane set.
    release_plane_arrays(model);
    model.plane_count = 0;
    model.plane_point_total = 0;
    // Streamed: a file padded far beyond its planes costs only the blocks
    // its numbers are in.
    NumberStream in;
    if (!in.open(path)) {
        report_unopened(context.sink, context.english_ui, in.refusal(), path, nullptr);
        return;
    }
    const bool english = context.english_ui;
    if (!in.read_int(model.plane_count))
        return refuse_planes(model, context,
                             unreadable_count_text(english, path, CountKind::planes));
    if (!in.read_int(model.plane_point_total))
        return refuse_planes(model, context,
                             unreadable_count_text(english, path, CountKind::plane_points));

    if (const std::string refusal = plane_counts_refusal(model, path, english, in.size());
        !refusal.empty())
        return refuse_planes(model, context, refusal);
    const unsigned long long held = numbers_held(in.size());
    const int announced_points =
        static_cast<int>(std::min<unsigned long long>(model.plane_point_total, held));
    if (!allocate_plane_arrays(
            model, initial_size(plane_points_capacity_for(model.node_count), announced_points),
            initial_size(plane_capacity_for(model.node_count), model.plane_count))) {
        model.plane_count = 0;
        model.plane_point_total = 0;
        return;
    }

    long long points_so_far = 0;
    for (int j = 0; j < model.plane_count; ++j) {
        int count = 0;
        if (!in.read_int(count)) break;
        if (count < 0)
            return refuse_planes(
                model, context, negative_count_text(english, path, CountKind::plane_points, count));
        // A file whose planes hold more points than it announced gets the room.
        if (points_so_far + count > max_plane_entries)
            return refuse_planes(model, context,
                                 count_limit_text(english, path, CountKind::plane_points,
                                                  points_so_far + count, max_plane_entries));
        if (!reserve_plane_arrays(model, points_so_far + count, model.plane_count)) {
            report(context.sink, text::out_of_memory, english);
            release_plane_arrays(model);
            model.plane_count = 0;
            model.plane_point_total = 0;
            return;
        }
        model.plane_point_count[j] = count;
        unsigned color = static_cast<unsigned>(model.plane_color[j]);
        in.read_hex(color);
        model.plane_color[j] = static_cast<int>(color);
        model.plane_first[j] = static_cast<int>(points_so_far);
        for (int p = 0; p < count; ++p) in.read_int(model.plane_points[points_so_far + p]);
        points_so_far += count;
    }
    model.display_style = style_color_plane_and_line;
    model.planes_loaded = 1;
}

int write_plane_file(const AnimationModel& model) {
    return write_plane_file_to(model, plane_file_path(model.base_path));
}

void print_plane_file(const AnimationModel& model, std::FILE* out) {
    std::fprintf(out, "%d\n", model.plane_count);
    std::fprintf(out, "%d", model.plane_point_total);
    const int planes =
        model.plane_count < model.plane_capacity ? model.plane_count : model.plane_capacity;
    long long next = 0;
    for (int j = 0; j < planes; ++j) {
        std::fprintf(out, "\n%d ", model.plane_point_count[j]);
        std::fprintf(out, "%x ", static_cast<unsigned>(model.plane_color[j]));
        for (int p = 0; p < model.plane_point_count[j] && next < model.plane_points_capacity;
             ++p, ++next)
            std::fprintf(out, "%d ", model.plane_points[next]);
    }
}

int write_plane_file_to(const AnimationModel& model, const std::string& path) {
    if (!model.plane_points || !model.plane_point_count || !model.plane_color) return 0;
    AtomicFile file;
    if (file.open(path) != 0) return 0;
    std::FILE* out = file.stream();
    if (!out) return 0;
    print_plane_file(model, out);
    return file.commit() ? 1 : 0;
}

}  // namespace kinor
