#include "model/geometry_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "model/model_files.h"
#include "model/model_messages.h"
#include "model/number_stream.h"
#include "model/part_coordinates.h"
#include "model/plane_file.h"

namespace kinor {

namespace {

// The part tables as the structure file fills them, read apart from the
// model so that a refused file changes nothing in the tables.
struct PartTables {
    std::array<int, max_parts> coord_type;
    std::array<int, max_parts> node_count;
    std::array<int, max_parts + 1> line_count;
    std::array<float, max_parts> origin_x, origin_y, origin_z;
    decltype(AnimationModel::part_matrix) matrix;
};

// A refused structure leaves nothing of the previous model's counts behind,
// the plane set included.
void clear_counts(AnimationModel& model) {
    model.part_count = 0;
    model.node_count = 0;
    model.line_entry_count = 0;
    release_plane_arrays(model);
    model.plane_count = 0;
    model.plane_point_total = 0;
}

// The line where the index-th number (from 0) of a file ends; used only to
// name the line of a node whose conversion went out of range.
long long line_of_number(const std::string& path, long long index) {
    NumberStream in;
    if (!in.open(path)) return 1;
    for (long long k = 0; k < index; ++k)
        if (!in.skip_float()) break;
    in.skip_float();
    return in.line();
}

// The line (from 1) of the first number of a file that is not finite.
long long first_non_finite_line(const std::string& path) {
    NumberStream in;
    if (!in.open(path)) return 1;
    for (;;) {
        float value = 0;
        if (!in.read_float(value) || !std::isfinite(value)) return in.line();
    }
}

// True (and said, naming file) when `count` items of `numbers_each`
// numbers are out of all proportion to a file of file_size bytes.
bool refused_beyond_file(const ReaderContext& context, const std::string& file, CountKind kind,
                         int count, unsigned numbers_each, std::uint64_t file_size) {
    if (count <= 0 ||
        !count_beyond_file(std::uint64_t{numbers_each} * static_cast<unsigned>(count), file_size))
        return false;
    report(context.sink, count_beyond_file_text(context.english_ui, file, kind, count, file_size));
    return true;
}

// Checks the counts of the parts; on refusal reports and returns false.
bool counts_accepted(const PartTables& tables, int part_count, const std::string& file,
                     const ReaderContext& context) {
    auto refuse = [&](const std::string& text) {
        report(context.sink, text);
        return false;
    };
    long long nodes = 0;
    long long lines = 0;
    for (int k = 0; k < part_count; ++k) {
        if (tables.node_count[k] < 0)
            return refuse(negative_count_text(context.english_ui, file, CountKind::nodes,
                                              tables.node_count[k]));
        if (tables.line_count[k] < 0)
            return refuse(negative_count_text(context.english_ui, file, CountKind::line_entries,
                                              tables.line_count[k]));
        nodes += tables.node_count[k];
        lines += tables.line_count[k];
    }
    const int extra = tables.line_count[part_count];
    if (extra < 0)
        return refuse(
            negative_count_text(context.english_ui, file, CountKind::line_entries, extra));
    if (part_count >= 2) lines += extra;  // the extra line file is read only then
    if (nodes > max_node_count)
        return refuse(
            count_limit_text(context.english_ui, file, CountKind::nodes, nodes, max_node_count));
    if (lines > max_line_entries)
        return refuse(count_limit_text(context.english_ui, file, CountKind::line_entries, lines,
                                       max_line_entries));
    return true;
}

void commit(AnimationModel& model, const PartTables& tables) {
    model.part_coord_type = tables.coord_type;
    model.part_node_count = tables.node_count;
    model.part_line_count = tables.line_count;
    model.part_origin_x = tables.origin_x;
    model.part_origin_y = tables.origin_y;
    model.part_origin_z = tables.origin_z;
    model.part_matrix = tables.matrix;
}

// Reads count line entries into line_table from line_entry_count on; the
// first starts a polyline whatever its sign, and part-local numbers move by
// offset into global numbering. Entries the file does not hold stay as they
// were.
void read_line_entries(AnimationModel& model, NumberStream& in, int count, int offset) {
    const int first = model.line_entry_count;
    const int room = static_cast<int>(model.line_table.size());
    for (int i = 0; i < count && first + i < room; ++i) {
        int v = model.line_table[first + i];
        if (!in.read_int(v)) break;
        long long entry = v;
        if (i == 0) entry = -std::llabs(entry);
        if (entry < 0) entry -= offset;
        if (entry > 0) entry += offset;
        if (entry < INT_MIN) entry = INT_MIN;
        if (entry > INT_MAX) entry = INT_MAX;
        model.line_table[first + i] = static_cast<int>(entry);
    }
}

// The parts' origins, then their axes (column by column), as the structure
// file lists them; numbers the file lacks stay as they were.
void read_part_frames(NumberStream& in, PartTables& t, int part_count) {
    for (int k = 0; k < part_count; ++k) {
        in.read_float(t.origin_x[k]);
        in.read_float(t.origin_y[k]);
        in.read_float(t.origin_z[k]);
    }
    for (int k = 0; k < part_count; ++k)
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) in.read_float(t.matrix[row][column][k]);
}

// True when every part's origin and axes are finite numbers.
bool part_frames_finite(const PartTables& t, int part_count) {
    for (int k = 0; k < part_count; ++k) {
        bool finite = std::isfinite(t.origin_x[k]) && std::isfinite(t.origin_y[k]) &&
                      std::isfinite(t.origin_z[k]);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                finite = finite && std::isfinite(t.matrix[row][column][k]);
        if (!finite) return false;
    }
    return true;
}

}  // namespace

int read_structure(AnimationModel& model, const ReaderContext& context) {
    const std::string file = structure_file_path(model.base_path);
    NumberStream in;
    if (!in.open(file)) {
        // A file that is simply not there is told with its path: a user
        // whose test lacks it learns which name the structure needs.
        if (file_refusal_text(context.english_ui, file, in.refusal()).empty())
            report(context.sink,
                   std::string(text::structure_missing.pick(context.english_ui)) + "\n" + file);
        else
            report_unopened(context.sink, context.english_ui, in.refusal(), file, nullptr);
        clear_counts(model);
        return 0;
    }
    auto refuse_unreadable = [&](CountKind kind) {
        report(context.sink, unreadable_count_text(context.english_ui, file, kind));
        clear_counts(model);
        return 0;
    };
    // Counts start cleared: a count the file does not hold is refused, never
    // taken from the previous model.
    int part_count = 0;
    if (!in.read_int(part_count)) return refuse_unreadable(CountKind::parts);
    if (part_count < 0) {
        report(context.sink,
               negative_count_text(context.english_ui, file, CountKind::parts, part_count));
        clear_counts(model);
        return 0;
    }
    if (part_count > max_parts) {
        report(context.sink,
               count_limit_text(context.english_ui, file, CountKind::parts, part_count, max_parts));
        clear_counts(model);
        return 0;
    }

    PartTables t{{},
                 {},
                 {},
                 model.part_origin_x,
                 model.part_origin_y,
                 model.part_origin_z,
                 model.part_matrix};
    for (int k = 0; k < part_count; ++k) {
        if (!in.read_int(t.coord_type[k]) || !in.read_int(t.node_count[k]))
            return refuse_unreadable(CountKind::nodes);
        if (!in.read_int(t.line_count[k])) return refuse_unreadable(CountKind::line_entries);
    }
    // The extra line count matters only where the extra line file is read.
    if (!in.read_int(t.line_count[part_count]) && part_count >= 2)
        return refuse_unreadable(CountKind::line_entries);
    read_part_frames(in, t, part_count);
    // A part's origin or axes that are not finite would make every node of
    // the part so: the structure file is named, not the part's coordinates.
    if (!part_frames_finite(t, part_count)) {
        report(context.sink,
               non_finite_number_text(context.english_ui, file, first_non_finite_line(file)));
        clear_counts(model);
        return 0;
    }

    if (!counts_accepted(t, part_count, file, context)) {
        clear_counts(model);
        return 0;
    }
    commit(model, t);
    model.part_count = part_count;
    int nodes = 0;
    for (int k = 0; k < part_count; ++k) nodes += model.part_node_count[k];
    model.node_count = nodes;

    release_plane_arrays(model);
    read_plane_file(model, plane_file_path(model.base_path), context);
    return 1;
}

namespace {

// Sizes the line table for every entry the part files announce (the extra
// line file's only with two parts or more, as only then is it read). Entries
// of an earlier model below that size stay until overwritten.
bool size_line_table(AnimationModel& model, const ReaderContext& context) {
    long long total = 0;
    for (int k = 0; k < model.part_count; ++k) total += std::max(model.part_line_count[k], 0);
    if (model.part_count >= 2) total += std::max(model.part_line_count[model.part_count], 0);
    total = std::min<long long>(total, max_line_entries);  // the reader refuses beyond it
    try {
        model.line_table.resize(static_cast<std::size_t>(total));
    } catch (const std::bad_alloc&) {
        report(context.sink, text::out_of_memory, context.english_ui);
        return false;
    }
    return true;
}

// Part `part`'s coordinate file into nodes [offset, offset + count): the
// local coordinates as read, the node positions in global Cartesian ones.
// False after a message (a file missing or refused, a value that is no
// finite number).
bool read_part_coordinates(AnimationModel& model, const ReaderContext& context, int part,
                           const std::string& coordinates, int offset, int count) {
    NumberStream in;
    if (!in.open(coordinates)) {
        report_unopened(context.sink, context.english_ui, in.refusal(), coordinates,
                        &text::local_coordinates_missing);
        return false;
    }
    if (refused_beyond_file(context, coordinates, CountKind::nodes, count, 3, in.size()))
        return false;
    for (int i = offset; i < offset + count; ++i) {
        float& x = model.node_x[i];
        float& y = model.node_y[i];
        float& z = model.node_z[i];
        const bool whole = in.read_float(x) && in.read_float(y) && in.read_float(z);
        // NaN or infinity would blank the whole scene: the file is refused,
        // also for a value the file ends with.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
            report(context.sink,
                   non_finite_number_text(context.english_ui, coordinates, in.line()));
            return false;
        }
        if (!whole) break;
        model.local_c1[i] = x;
        model.local_c2[i] = y;
        model.local_c3[i] = z;
    }
    const int type = model.part_coord_type[part];
    if (type >= coord_cartesian && type <= coord_spherical) {
        for (int i = offset; i < offset + count; ++i) {
            float& x = model.node_x[i];
            float& y = model.node_y[i];
            float& z = model.node_z[i];
            part_local_to_cartesian(type, x, y, z);
            part_local_to_global(model, part, x, y, z);
            // Finite numbers near the float limit can still overflow here.
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                report(context.sink,
                       non_finite_number_text(context.english_ui, coordinates,
                                              line_of_number(coordinates, 3LL * (i - offset) + 2)));
                return false;
            }
        }
    }
    return true;
}

// Part `part`'s line file into the line table (its node numbers from
// `offset` on). False after a message.
bool read_part_lines(AnimationModel& model, const ReaderContext& context, int part, int offset) {
    const std::string line_file = part_line_path(model.base_path, part + 1);
    NumberStream line_in;
    if (!line_in.open(line_file)) {
        report_unopened(context.sink, context.english_ui, line_in.refusal(), line_file,
                        &text::local_lines_missing);
        return false;
    }
    const int lines = model.part_line_count[part];
    if (lines < 0 || lines > max_line_entries - model.line_entry_count) {
        report(context.sink,
               count_limit_text(context.english_ui, line_file, CountKind::line_entries,
                                static_cast<long long>(model.line_entry_count) + lines,
                                max_line_entries));
        return false;
    }
    if (refused_beyond_file(context, line_file, CountKind::line_entries, lines, 1, line_in.size()))
        return false;
    read_line_entries(model, line_in, lines, offset);
    model.line_entry_count += lines;
    return true;
}

}  // namespace

int read_parts(AnimationModel& model, const ReaderContext& context) {
    invalidate_rest_cache(model);  // the local coordinates are rewritten below
    model.node_count = 0;
    model.line_entry_count = 0;
    module_state().scales.scene_scale = 0.0f;
    if (!size_line_table(model, context)) return 0;

    for (int k = 1; k <= model.part_count; ++k) {
        const int part = k - 1;
        const int offset = model.node_count;
        const int count = model.part_node_count[part];
        const std::string coordinates = part_coordinate_path(model.base_path, k);
        if (!has_node_arrays(model) || count < 0 || count > model.allocated_node_count - offset) {
            report(context.sink, count_limit_text(context.english_ui, coordinates, CountKind::nodes,
                                                  static_cast<long long>(offset) + count,
                                                  model.allocated_node_count));
            return 0;
        }
        if (!read_part_coordinates(model, context, part, coordinates, offset, count) ||
            !read_part_lines(model, context, part, offset))
            return 0;
        model.node_count += count;
    }

    const int parts = model.part_count;
    if (parts < 2) return 1;
    // A missing extra line file is no failure; a refused one is said.
    NumberStream extra;
    const std::string extra_file = part_line_path(model.base_path, parts + 1);
    if (!extra.open(extra_file)) {
        report_unopened(context.sink, context.english_ui, extra.refusal(), extra_file, nullptr);
        return 1;
    }
    const int lines = model.part_line_count[parts];
    if (refused_beyond_file(context, extra_file, CountKind::line_entries, lines, 1, extra.size()))
        return 1;
    if (lines >= 0 && lines <= max_line_entries - model.line_entry_count) {
        read_line_entries(model, extra, lines, 0);
        model.line_entry_count += lines;
    }
    return 1;
}

}  // namespace kinor
