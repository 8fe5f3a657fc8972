#include "model/native_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "model/atomic_file.h"
#include "model/model_export.h"
#include "model/model_files.h"
#include "model/plane_file.h"
#include "model/uff/uff_messages.h"

namespace kinor {

namespace {

std::string failure_text(bool english_ui, const std::string& path, int error) {
    return uff::write_failure_text(english_ui, path, file_error_reason(error, english_ui));
}

// Adds path to set and fills it from what fill prints into its stream;
// false with message set. The file is renamed into place with the set.
template <class Fill>
bool write_text(AtomicFileSet& set, const std::string& path, bool english_ui, std::string& message,
                Fill fill) {
    AtomicFile* file = set.add(path);
    if (file == nullptr) {
        message = failure_text(english_ui, path, set.error());
        return false;
    }
    std::FILE* out = file->stream();
    if (out == nullptr) {
        message = failure_text(english_ui, path, file->error());
        return false;
    }
    return fill(out);
}

// The modes: every shape is read first, the file is written after. The file
// holds real shapes only; message then says so when modes were complex.
int write_mode_shape_file(AtomicFileSet& set, const AnimationModel& model, const std::string& base,
                          int n, int selected_source, bool english_ui, std::string& message,
                          long long& complex_modes) {
    std::vector<double> frequency, damping;
    std::vector<float> shapes;
    const std::size_t size = static_cast<std::size_t>(n);
    if (!for_each_mode(
            model, selected_source, english_ui,
            [&](int, const ModeShapeForExport& m) {
                if (m.complex) ++complex_modes;
                frequency.push_back(m.frequency);
                damping.push_back(m.damping);
                for (std::size_t i = 0; i < size; ++i) {
                    shapes.push_back(m.x[i]);
                    shapes.push_back(m.y[i]);
                    shapes.push_back(m.z[i]);
                }
            },
            message))
        return 0;
    if (frequency.empty()) return 1;
    const bool modes_ok =
        write_text(set, mode_shape_path(base), english_ui, message, [&](std::FILE* out) {
            std::fprintf(out, "%d %d\n", static_cast<int>(frequency.size()), n);
            for (double f : frequency) std::fprintf(out, "%.17g ", f);
            std::fputs("\n", out);
            for (double d : damping) std::fprintf(out, "%.17g ", d);
            std::fputs("\n", out);
            for (std::size_t k = 0; k < shapes.size(); k += 3)
                std::fprintf(out, "%.9g %.9g %.9g\n", shapes[k], shapes[k + 1], shapes[k + 2]);
            return true;
        });
    return modes_ok ? 1 : 0;
}

// Every file of the model into set (not yet renamed into place); 1, or 0
// with message set.
int write_file_set(AtomicFileSet& set, const AnimationModel& model, const std::string& base,
                   const std::vector<std::vector<int>>& part_lines, int n, int selected_source,
                   bool english_ui, std::string& message, long long& complex_modes) {
    const int parts = model.part_count;
    const bool ok =
        write_text(set, structure_file_path(base), english_ui, message, [&](std::FILE* out) {
            std::fprintf(out, "%d\n", parts);
            for (int p = 0; p < parts; ++p)
                std::fprintf(out, "%d %d %d\n", model.part_coord_type[p], model.part_node_count[p],
                             static_cast<int>(part_lines[static_cast<std::size_t>(p)].size()));
            std::fprintf(out, "%d\n",
                         static_cast<int>(part_lines[static_cast<std::size_t>(parts)].size()));
            for (int p = 0; p < parts; ++p)
                std::fprintf(out, "%.9g %.9g %.9g\n", model.part_origin_x[p],
                             model.part_origin_y[p], model.part_origin_z[p]);
            for (int p = 0; p < parts; ++p)
                for (int c = 0; c < 3; ++c)
                    std::fprintf(out, "%.9g %.9g %.9g\n", model.part_matrix[0][c][p],
                                 model.part_matrix[1][c][p], model.part_matrix[2][c][p]);
            return true;
        });
    if (!ok) return 0;
    int first = 0;
    for (int p = 0; p < parts; ++p) {
        const int count = std::min(model.part_node_count[p], n - first);
        if (!write_text(set, part_coordinate_path(base, p + 1), english_ui, message,
                        [&](std::FILE* out) {
                            for (int i = first; i < first + count; ++i)
                                std::fprintf(out, "%.9g %.9g %.9g\n", model.local_c1[i],
                                             model.local_c2[i], model.local_c3[i]);
                            return true;
                        }))
            return 0;
        first += count;
    }
    for (int p = 0; p <= parts; ++p) {
        const std::vector<int>& lines = part_lines[static_cast<std::size_t>(p)];
        if (p == parts && (parts < 2 || lines.empty())) break;  // read only beside two parts
        if (!write_text(set, part_line_path(base, p + 1), english_ui, message, [&](std::FILE* out) {
                for (int v : lines) std::fprintf(out, "%d\n", v);
                return true;
            }))
            return 0;
    }
    if (model.planes_loaded && model.plane_points && model.plane_point_count && model.plane_color &&
        !write_text(set, plane_file_path(base), english_ui, message, [&](std::FILE* out) {
            print_plane_file(model, out);
            return true;
        }))
        return 0;

    return write_mode_shape_file(set, model, base, n, selected_source, english_ui, message,
                                 complex_modes);
}

// The line table split back into the part files (part-local numbers) and
// the extra line file (global numbers, the last entry).
std::vector<std::vector<int>> split_line_table(const AnimationModel& model) {
    const int parts = model.part_count;
    std::vector<std::vector<int>> part_lines(static_cast<std::size_t>(parts) + 1);
    int next = 0, offset = 0;
    const int entries = std::min(model.line_entry_count, max_line_entries);
    for (int p = 0; p <= parts; ++p) {
        const int count = std::min(model.part_line_count[p], entries - next);
        const int shift = p < parts ? offset : 0;
        for (int k = 0; k < count; ++k) {
            const int v =
                model.line_table[static_cast<std::size_t>(next) + static_cast<std::size_t>(k)];
            part_lines[static_cast<std::size_t>(p)].push_back(v < 0   ? v + shift
                                                              : v > 0 ? v - shift
                                                                      : 0);
        }
        next += count;
        if (p < parts) offset += model.part_node_count[p];
    }
    return part_lines;
}

}  // namespace

int write_native_files(const AnimationModel& model, const std::string& folder, int selected_source,
                       bool english_ui, std::string& message) {
    if (!has_node_arrays(model)) {
        message = uff::no_model_text(english_ui);
        return 0;
    }
    std::error_code made;
    const bool folder_was_there = std::filesystem::is_directory(folder, made);
    std::filesystem::create_directories(folder, made);
    if (made) {
        message = uff::folder_failure_text(english_ui, folder, made.message());
        return 0;
    }
    const std::string base = folder + "/" + model.base_name;
    const int n = std::min(model.node_count, model.allocated_node_count);

    const std::vector<std::vector<int>> part_lines = split_line_table(model);

    // Every file is written before any is renamed into place: a failure (a
    // full disk) leaves the old files as they were, never a new geometry
    // beside an old model's modes.
    AtomicFileSet set;
    long long complex_modes = 0;
    const int written = write_file_set(set, model, base, part_lines, n, selected_source, english_ui,
                                       message, complex_modes);
    if (written == 1 && set.commit()) {
        message.clear();
        if (complex_modes > 0)
            message = uff::real_parts_only_text(english_ui, mode_shape_path(base), complex_modes);
        return 1;
    }
    if (written == 1) message = failure_text(english_ui, set.failed_path(), set.error());
    set.discard();
    // A folder made for this set goes again (only when nothing else is in it).
    if (!folder_was_there) std::filesystem::remove(folder, made);
    return 0;
}

}  // namespace kinor
