#include "model/uff/uff_model.h"

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "model/complex_shapes.h"
#include "model/display_style.h"
#include "model/file_reader.h"
#include "model/measured/measured_model.h"
#include "model/mode_record_cache.h"
#include "model/model_messages.h"
#include "model/shape_slots.h"
#include "model/uff/uff_colors.h"
#include "model/uff/uff_functions.h"
#include "model/uff/uff_lines.h"
#include "model/uff/uff_messages.h"
#include "model/uff/uff_systems.h"
#include "model/whole_file.h"
#include "resources/text_uff.h"

namespace kinor::uff {

namespace {

// How many labels of nodes the geometry lacks a notice names.
constexpr std::size_t unknown_labels_told = 5;

// A file's modification time in nanoseconds, as the source keeps it.
std::int64_t modified_ns(const FileIdentity& identity) {
    return identity.mtime_seconds * 1000000000 + identity.mtime_nanoseconds;
}

// Calls visit(index, label, values) for each node record of mode m (index
// -1 for a node the geometry lacks; values as the file gives them, real and
// imaginary parts interleaved for complex data). False when the text at the
// mode's place is not its records.
template <class Visit>
bool walk_records(const char* begin, const char* end, const UffSource& source,
                  const UffSource::Mode& m, Visit visit, Error& error) {
    const auto changed = [&](long line) {
        error = Error{Problem::file_changed, m.dataset, line, 0, 0};
        return false;
    };
    end = text_end(begin, end);
    if (m.offset > static_cast<std::uint64_t>(end - begin)) return changed(m.line);
    LineCursor cursor(begin + m.offset, end, m.line);
    const int numbers = m.values_per_node * (m.complex ? 2 : 1);
    double values[2 * 64];
    Line line;
    while (cursor.next(line)) {
        if (is_delimiter(line)) return true;
        int label = 0;
        if (!read_ints(line, &label, 1)) return changed(line.number);
        int got = 0;
        while (got < numbers) {
            if (!cursor.next(line) || is_delimiter(line)) return changed(line.number);
            const char* after = nullptr;
            const int n = read_reals(line.begin, line.end, values + got, numbers - got, after);
            if (n <= 0) return changed(line.number);
            got += n;
        }
        visit(source.index_of(label), label, values);
    }
    return true;
}

// The displacement of a record in global directions.
void global_translation(const UffSource& source, int index, const double* values, bool complex,
                        float out[3], float imag[3]) {
    double re[3], im[3];
    for (std::size_t k = 0; k < 3; ++k) {
        re[k] = complex ? values[2 * k] : values[k];
        im[k] = complex ? values[2 * k + 1] : 0.0;
    }
    const int r = source.rotation_of_node.empty()
                      ? -1
                      : source.rotation_of_node[static_cast<std::size_t>(index)];
    if (r < 0) {
        for (int k = 0; k < 3; ++k) {
            out[k] = to_float(re[k]);
            imag[k] = to_float(im[k]);
        }
        return;
    }
    const std::array<float, 9>& m = source.rotations[static_cast<std::size_t>(r)];
    for (std::size_t k = 0; k < 3; ++k) {
        out[k] = to_float(m[3 * k] * re[0] + m[3 * k + 1] * re[1] + m[3 * k + 2] * re[2]);
        imag[k] = to_float(m[3 * k] * im[0] + m[3 * k + 1] * im[1] + m[3 * k + 2] * im[2]);
    }
}

void build_label_map(UffSource& source, const std::vector<int>& labels) {
    int largest = 0;
    for (int label : labels) largest = std::max(largest, label);
    const std::size_t n = labels.size();
    if (static_cast<std::size_t>(largest) <= 4 * n + 1024) {
        source.direct.assign(static_cast<std::size_t>(largest) + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            source.direct[static_cast<std::size_t>(labels[i])] = static_cast<int>(i) + 1;
    } else {
        source.sorted.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            source.sorted.emplace_back(labels[i], static_cast<int>(i));
        std::sort(source.sorted.begin(), source.sorted.end());
    }
}

// Appends a polyline step to node number n (1-based): a start after a lifted
// pen, else a continuation.
void add_line_point(std::vector<int>& lines, bool& pen_down, int n) {
    lines.push_back(pen_down ? n : -n);
    pen_down = true;
}

void add_edge(std::vector<int>& lines, std::set<std::pair<int, int>>& edges, int a, int b) {
    if (a == b) return;
    if (!edges.insert({std::min(a, b), std::max(a, b)}).second) return;
    // Chain onto the last segment when it ends where this one starts.
    if (!lines.empty() && std::abs(lines.back()) == a)
        lines.push_back(b);
    else {
        lines.push_back(-a);
        lines.push_back(b);
    }
}

// The set a mode dataset belongs to: its data kind, marked when its ID
// lines name a power spectrum.
int set_of(const NodeData& d) { return d.kind | (d.spectrum ? spectrum_set : 0); }

int kind_rank(int set) {
    if (set & spectrum_set) return 10 + kind_rank(set & ~spectrum_set);
    switch (set) {
        case 8:
            return 0;
        case 11:
            return 1;
        case 12:
            return 2;
        default:
            return 3;
    }
}

std::string datasets_line(const char* title, const std::vector<std::pair<int, int>>& counts) {
    std::string out = title;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        out += i == 0 ? " " : ", ";
        out += std::to_string(counts[i].first) + " x" + std::to_string(counts[i].second);
    }
    if (counts.empty()) out += " none";
    return out;
}

// Node labels, global coordinates and displacement directions.
bool build_nodes(const File& file, UffSource& source_ref, Prepared& out, Error& error) {
    UffSource* source = &source_ref;
    const auto refuse = [&](const Error& e) {
        error = e;
        return false;
    };
    const std::size_t n = file.nodes.size();
    out.labels.resize(n);
    for (std::size_t i = 0; i < n; ++i) out.labels[i] = file.nodes[i].label;
    build_label_map(*source, out.labels);
    {
        std::vector<int> seen(out.labels);
        std::sort(seen.begin(), seen.end());
        const auto twin = std::adjacent_find(seen.begin(), seen.end());
        if (twin != seen.end()) {
            for (const Node& node : file.nodes)
                if (node.label == *twin)
                    error = Error{Problem::duplicate_node, node.dataset, node.line, node.label, 0};
            return false;
        }
    }
    Systems systems;
    if (!systems.resolve(file.systems, error)) return false;
    out.x.resize(n);
    out.y.resize(n);
    out.z.resize(n);
    std::map<int, int> cartesian_rotation;  // system label -> rotation index
    for (std::size_t i = 0; i < n; ++i) {
        const Node& node = file.nodes[i];
        // Dataset 15 gives coordinates in the node's definition system;
        // 2411 gives them in the part (global) system whatever system it
        // names for export.
        Vector3 g = node.coordinates;
        if (node.dataset != 2411) {
            const GlobalSystem* def = systems.find(node.definition_system);
            if (def == nullptr)
                return refuse(Error{Problem::unknown_system, node.dataset, node.line,
                                    node.definition_system, 0});
            g = Systems::to_global(*def, node.coordinates);
        }
        out.x[i] = to_float(g[0]);
        out.y[i] = to_float(g[1]);
        out.z[i] = to_float(g[2]);
        if (node.displacement_system == 0) continue;
        const GlobalSystem* disp = systems.find(node.displacement_system);
        if (disp == nullptr)
            return refuse(Error{Problem::unknown_system, node.dataset, node.line,
                                node.displacement_system, 0});
        if (source->rotation_of_node.empty()) source->rotation_of_node.assign(n, -1);
        const auto cached = cartesian_rotation.find(disp->label);
        if (disp->type == SystemType::cartesian && cached != cartesian_rotation.end()) {
            source->rotation_of_node[i] = cached->second;
            continue;
        }
        const Matrix3 m = Systems::directions_at(*disp, g);
        std::array<float, 9> r{};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r[3 * row + col] = static_cast<float>(m[row][col]);
        source->rotation_of_node[i] = static_cast<int>(source->rotations.size());
        if (disp->type == SystemType::cartesian)
            cartesian_rotation[disp->label] = static_cast<int>(source->rotations.size());
        source->rotations.push_back(r);
    }

    return true;
}

// Lines from the trace lines; planes and lines from the elements.
bool build_lines_and_planes(const File& file, const UffSource& source_ref, Prepared& out,
                            Error& error) {
    const UffSource* source = &source_ref;
    const auto refuse = [&](const Error& e) {
        error = e;
        return false;
    };
    const auto number_of = [&](int label) { return source->index_of(label) + 1; };
    for (const TraceLine& trace : file.trace_lines) {
        bool pen_down = false;
        bool first = true;
        for (int label : trace.nodes) {
            if (label == 0) {
                pen_down = false;
                first = false;
                continue;
            }
            const int k = number_of(label);
            if (k == 0) return refuse(Error{Problem::missing_node, 82, trace.line, label, 0});
            // A trace line that starts where the one before it ended goes on
            // with it (writers split long lines so).
            if (first && !out.lines.empty() && std::abs(out.lines.back()) == k) {
                pen_down = true;
                first = false;
                continue;
            }
            first = false;
            add_line_point(out.lines, pen_down, k);
        }
    }
    std::set<std::pair<int, int>> edges;
    for (const Element& e : file.elements) {
        std::array<int, 4> corners{};
        const std::size_t count = std::min<std::size_t>(e.corners.size(), 4);
        for (std::size_t k = 0; k < count; ++k) {
            corners[k] = number_of(e.corners[k]);
            if (corners[k] == 0)
                return refuse(Error{Problem::missing_node, 2412, e.line, e.corners[k], 0});
        }
        if (e.shape == ElementShape::face) {
            out.faces.push_back({color_of_number(e.color), static_cast<int>(count), corners});
            if (file.trace_lines.empty())
                for (std::size_t k = 0; k < count; ++k)
                    add_edge(out.lines, edges, corners[k], corners[(k + 1) % count]);
        } else if (e.shape == ElementShape::line) {
            add_edge(out.lines, edges, corners[0], corners[1]);
        }
    }

    return true;
}

// One set of shapes (a data kind, spectra apart), displacement first, its
// modes sorted by frequency. Returns the sets the file holds, the shown one
// first.
std::vector<int> choose_modes(const std::vector<const NodeData*>& all_modes, bool en,
                              UffSource& source_ref, std::vector<std::string>& notices) {
    UffSource* source = &source_ref;
    std::vector<int> kinds;
    for (const NodeData* d : all_modes)
        if (std::find(kinds.begin(), kinds.end(), set_of(*d)) == kinds.end())
            kinds.push_back(set_of(*d));
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](int a, int b) { return kind_rank(a) < kind_rank(b); });
    std::vector<const NodeData*> chosen;
    if (!kinds.empty()) {
        source->kind = kinds.front();
        for (const NodeData* d : all_modes)
            if (set_of(*d) == source->kind) chosen.push_back(d);
        source->several_sets = kinds.size() > 1;
        if (kinds.size() > 1) {
            std::string names;
            for (std::size_t k = 0; k < kinds.size(); ++k)
                names += (k == 0 ? std::string() : kind_separator(en)) + kind_name(en, kinds[k]);
            notices.push_back(several_kinds_text(en, names, kind_name(en, source->kind)));
        }
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const NodeData* a, const NodeData* b) {
        if (a->frequency != b->frequency) return a->frequency < b->frequency;
        return a->mode_number < b->mode_number;
    });
    if (chosen.size() > static_cast<std::size_t>(max_modes)) {
        notices.push_back(modes_dropped_text(en, static_cast<long long>(chosen.size()), max_modes));
        chosen.resize(static_cast<std::size_t>(max_modes));
    }
    for (const NodeData* d : chosen) {
        UffSource::Mode m;
        m.offset = d->records_offset;
        m.line = d->records_line;
        m.header_line = d->header_line;
        m.dataset = d->dataset;
        m.values_per_node = d->values_per_node;
        m.complex = d->complex;
        m.mode_number = d->mode_number;
        m.frequency = d->frequency;
        m.damping = d->damping;
        source->modes.push_back(m);
    }

    return kinds;
}

// What one mode's walk over its records found.
struct CoverageWalk {
    bool ok = true;
    Error error;
    long long unknown = 0;
    std::vector<int> unknown_labels;  // the first few
    long long repeated = 0;           // records of a node the dataset already gave
    int repeated_label = 0;           // the first of them
};

// The modes' walks told as notices (nodes without data, also kept in the
// source for the fill, records of nodes that do not exist or that a dataset
// gave twice, no modes unless the file holds functions); false with the
// error of the first mode, in the file's order, that does not read.
bool tell_coverage(const std::vector<CoverageWalk>& walks,
                   const std::vector<std::atomic<int>>& covering, UffSource& source, bool en,
                   bool has_functions, std::vector<std::string>& notices, Error& error) {
    const std::size_t modes = walks.size();
    // The first mode (in the file's order) that does not read is the one told.
    long long unknown = 0;
    std::vector<int> unknown_labels;
    long long repeated = 0;
    int repeated_label = 0;
    long repeated_line = 0;
    int repeated_dataset = 0;
    for (std::size_t q = 0; q < modes; ++q) {
        const CoverageWalk& walk = walks[q];
        if (!walk.ok) {
            error = walk.error;
            return false;
        }
        unknown += walk.unknown;
        for (int label : walk.unknown_labels)
            if (unknown_labels.size() < unknown_labels_told &&
                std::find(unknown_labels.begin(), unknown_labels.end(), label) ==
                    unknown_labels.end())
                unknown_labels.push_back(label);
        if (walk.repeated > 0 && repeated == 0) {
            repeated_label = walk.repeated_label;
            repeated_line = source.modes[q].header_line;
            repeated_dataset = source.modes[q].dataset;
        }
        repeated += walk.repeated;
    }
    if (!source.modes.empty()) {
        const int all = static_cast<int>(source.modes.size());
        const long long without = std::count_if(
            covering.begin(), covering.end(),
            [all](const std::atomic<int>& c) { return c.load(std::memory_order_relaxed) != all; });
        source.nodes_without_data = without;
        if (without > 0) notices.push_back(nodes_without_data_text(en, without));
    }
    if (unknown > 0) notices.push_back(unknown_nodes_text(en, unknown, unknown_labels));
    if (repeated > 0)
        notices.push_back(
            repeated_nodes_text(en, repeated, repeated_label, repeated_dataset, repeated_line));
    if (source.modes.empty() && !has_functions) notices.push_back(no_modes_text(en));

    return true;
}

// Which nodes the shapes cover, and records of nodes that do not exist; on
// the same pass the phase figures of the complex modes, so the mode list
// and the report mark them before they are loaded.
bool count_coverage(const WholeFile& contents, UffSource& source_ref, std::size_t n, bool en,
                    bool has_functions, std::vector<std::string>& notices, Error& error) {
    UffSource* source = &source_ref;
    const std::size_t modes = source->modes.size();
    // The modes are walked side by side: each counts a node once however
    // often its records name it (the mode a thread last saw it in), and a
    // complex mode's global shape is gathered in a buffer of its thread.
    std::vector<std::atomic<int>> covering(n);
    std::vector<CoverageWalk> walks(modes);
    struct ThreadBuffers {
        std::vector<int> last_mode;
        std::vector<float> parts;  // re x, y, z, im x, y, z
    };
    tbb::enumerable_thread_specific<ThreadBuffers> buffers;
    tbb::parallel_for(std::size_t{0}, modes, [&](std::size_t q) {
        UffSource::Mode& m = source->modes[q];
        CoverageWalk& walk = walks[q];
        ThreadBuffers& mine = buffers.local();
        if (mine.last_mode.size() != n) mine.last_mode.assign(n, -1);
        if (m.complex) mine.parts.assign(6 * n, 0.0f);
        const int stamp = static_cast<int>(q);
        walk.ok = walk_records(
            contents.begin(), contents.end(), *source, m,
            [&](int index, int label, const double* values) {
                if (index < 0) {
                    if (walk.unknown_labels.size() < unknown_labels_told)
                        walk.unknown_labels.push_back(label);
                    ++walk.unknown;
                    return;
                }
                const std::size_t i = static_cast<std::size_t>(index);
                if (mine.last_mode[i] != stamp) {
                    mine.last_mode[i] = stamp;
                    covering[i].fetch_add(1, std::memory_order_relaxed);
                } else if (walk.repeated++ == 0) {
                    walk.repeated_label = label;
                }
                if (!m.complex) return;
                float re[3], im[3];
                global_translation(*source, index, values, true, re, im);
                for (std::size_t k = 0; k < 3; ++k) {
                    mine.parts[k * n + i] = re[k];
                    mine.parts[(3 + k) * n + i] = im[k];
                }
            },
            walk.error);
        if (walk.ok && m.complex) {
            const float* p = mine.parts.data();
            const PhaseQuality quality = phase_quality(p, p + n, p + 2 * n, p + 3 * n, p + 4 * n,
                                                       p + 5 * n, static_cast<int>(n));
            m.collinearity = quality.collinearity;
            m.deviation_degrees = quality.deviation_degrees;
        }
    });
    return tell_coverage(walks, covering, *source, en, has_functions, notices, error);
}

// Which modes are complex, and their phase figures, as measured at opening.
void mark_complex_modes(AnimationModel& model, const UffSource& source) {
    for (std::size_t q = 0; q < source.modes.size() && q < static_cast<std::size_t>(max_modes);
         ++q) {
        const UffSource::Mode& m = source.modes[q];
        model.mode_complex[q] = m.complex ? 1 : 0;
        set_mode_phase_quality(model, static_cast<int>(q) + 1,
                               PhaseQuality{m.collinearity, m.deviation_degrees});
    }
}

// The model's tables hold what they can; the rest is named.
void cut_to_capacities(Prepared& out, bool en, std::vector<std::string>& notices) {
    if (out.lines.size() > static_cast<std::size_t>(max_line_entries)) {
        notices.push_back(cut_text(en, text::uff_line_entries,
                                   static_cast<long long>(out.lines.size()), max_line_entries));
        out.lines.resize(static_cast<std::size_t>(max_line_entries));
    }
    const std::size_t plane_room = static_cast<std::size_t>(max_plane_entries) / 4;
    if (out.faces.size() > plane_room) {
        notices.push_back(cut_text(en, text::uff_planes, static_cast<long long>(out.faces.size()),
                                   static_cast<long long>(plane_room)));
        out.faces.resize(plane_room);
    }
}

// The summary for the info report.
void summarise(const File& file, const std::string& path, const std::vector<int>& kinds,
               std::size_t mode_datasets, UffSource& source_ref) {
    UffSource* source = &source_ref;
    std::vector<std::pair<int, int>> read_counts;
    for (const SkippedDataset& r : file.read) read_counts.push_back({r.number, r.count});
    std::vector<std::pair<int, int>> skipped;
    for (const SkippedDataset& s : file.skipped) skipped.push_back({s.number, s.count});
    source->summary.push_back("file: " + path);
    source->summary.push_back(datasets_line("datasets read:", read_counts));
    source->summary.push_back(datasets_line("datasets skipped:", skipped));
    if (file.skipped_elements > 0)
        source->summary.push_back("elements skipped (solids and other kinds): " +
                                  std::to_string(file.skipped_elements));
    if (file.skipped_node_data > 0)
        source->summary.push_back("data at nodes skipped (not mode shapes): " +
                                  std::to_string(file.skipped_node_data));
    if (!kinds.empty()) source->summary.push_back("shapes shown: " + kind_name(true, source->kind));
    for (std::size_t k = 1; k < kinds.size(); ++k)
        source->summary.push_back("shapes skipped: " + kind_name(true, kinds[k]));
    if (mode_datasets > source->modes.size() && kinds.size() <= 1)
        source->summary.push_back("modes dropped beyond " + std::to_string(max_modes) + ": " +
                                  std::to_string(mode_datasets - source->modes.size()));
}

}  // namespace

bool is_uff_path(std::string_view path) {
    if (path.size() < 4) return false;
    std::string tail(path.substr(path.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".uff" || tail == ".unv";
}

bool prepare(const std::string& path, bool en, Prepared& out, std::string& message) {
    out = Prepared{};
    WholeFile contents;
    auto source = std::make_shared<UffSource>();
    source->path = path;
    if (!contents.open(path)) {
        message = cannot_open_text(en, path);
        return false;
    }
    // The file as it was opened: a change after that (even while it was
    // read) is seen by the mode loads.
    source->file_size = contents.identity().size;
    source->modified_ns = modified_ns(contents.identity());
    File file;
    Error error;
    const auto refuse = [&](const Error& e) {
        message = error_text(en, path, e);
        return false;
    };
    if (!parse(contents.begin(), contents.end(), ParseOptions{}, file, error)) return refuse(error);
    if (!file.functions.empty()) {
        FunctionSummary summary;
        FunctionError function_error;
        if (!read_functions(contents.begin(), contents.end(), file, out.functions, summary,
                            function_error)) {
            message = function_error_text(en, path, function_error);
            return false;
        }
        out.non_finite_values = summary.non_finite;
        // Read now, no more passed over.
        const auto is_58 = [](const SkippedDataset& d) { return d.number == 58; };
        file.skipped.erase(std::remove_if(file.skipped.begin(), file.skipped.end(), is_58),
                           file.skipped.end());
        file.read.push_back({58, static_cast<int>(file.functions.size())});
    }

    std::vector<const NodeData*> all_modes;
    for (const NodeData& d : file.node_data)
        if (d.is_mode) all_modes.push_back(&d);
    // Nothing but text outside datasets: not a universal file at all.
    if (file.read.empty() && file.skipped.empty() && file.stray_lines > 0)
        return refuse(Error{Problem::not_a_number, 0, file.first_stray_line, 0, 0});
    if (file.nodes.empty()) {
        message = nothing_to_draw_text(en, path, static_cast<long long>(all_modes.size()));
        return false;
    }
    if (file.nodes.size() > static_cast<std::size_t>(max_node_count)) {
        message = count_limit_text(en, path, CountKind::nodes,
                                   static_cast<long long>(file.nodes.size()), max_node_count);
        return false;
    }
    if (!build_nodes(file, *source, out, error)) return refuse(error);
    if (!build_lines_and_planes(file, *source, out, error)) return refuse(error);
    std::vector<std::string> notices;
    if (file.stray_lines > 0)
        notices.push_back(stray_lines_text(en, file.stray_lines, file.first_stray_line));
    if (out.lines.empty() && out.faces.empty()) notices.push_back(nodes_as_points_text(en));
    const std::vector<int> kinds = choose_modes(all_modes, en, *source, notices);
    if (!count_coverage(contents, *source, file.nodes.size(), en, !out.functions.empty(), notices,
                        error))
        return refuse(error);
    cut_to_capacities(out, en, notices);
    summarise(file, path, kinds, all_modes.size(), *source);
    if (!notices.empty()) {
        std::string sentences;
        for (const std::string& s : notices) sentences += (sentences.empty() ? "" : "\n") + s;
        out.notice = open_notice_text(en, path, sentences);
    }
    out.source = std::move(source);
    return true;
}

int commit(AnimationModel& model, Prepared& prepared, const ReaderContext& context,
           const BilingualText& memory_message) {
    release_node_arrays(model);
    const int n = static_cast<int>(prepared.labels.size());
    model.part_count = 1;
    model.part_coord_type[0] = coord_cartesian;
    model.part_node_count[0] = n;
    model.part_line_count[0] = static_cast<int>(prepared.lines.size());
    model.part_line_count[1] = 0;
    model.part_origin_x[0] = model.part_origin_y[0] = model.part_origin_z[0] = 0.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) model.part_matrix[r][c][0] = r == c ? 1.0f : 0.0f;
    model.node_count = n;
    model.line_entry_count = 0;
    model.node_labels.clear();
    model.uff_source.reset();
    model.measured.reset();
    if (!allocate_node_arrays(model)) {
        report(context.sink, memory_message.pick(context.english_ui));
        model.view_mode = view_nothing;
        return 0;
    }
    module_state().scales.scene_scale = 0.0f;
    invalidate_rest_cache(model);  // the local coordinates are rewritten below
    for (int i = 0; i < n; ++i) {
        model.node_x[i] = model.local_c1[i] = prepared.x[static_cast<std::size_t>(i)];
        model.node_y[i] = model.local_c2[i] = prepared.y[static_cast<std::size_t>(i)];
        model.node_z[i] = model.local_c3[i] = prepared.z[static_cast<std::size_t>(i)];
    }
    model.line_entry_count = static_cast<int>(prepared.lines.size());
    model.line_table = std::move(prepared.lines);

    release_plane_arrays(model);
    model.plane_count = 0;
    model.plane_point_total = 0;
    long long points = 0;
    for (const Face& face : prepared.faces) points += face.count;
    // Without memory for the planes the structure still opens, as with a
    // plane file whose arrays cannot be had.
    if (!prepared.faces.empty() &&
        allocate_plane_arrays(model, points, static_cast<long long>(prepared.faces.size())) == 1) {
        int total = 0;
        int j = 0;
        for (const Face& face : prepared.faces) {
            model.plane_point_count[j] = face.count;
            model.plane_color[j] = static_cast<int>(face.color);
            model.plane_first[j] = total;
            for (int k = 0; k < face.count; ++k)
                model.plane_points[total++] = face.nodes[static_cast<std::size_t>(k)];
            ++j;
        }
        model.plane_count = j;
        model.plane_point_total = total;
        model.planes_loaded = 1;
        model.display_style = style_color_plane_and_line;
    }

    const UffSource& source = *prepared.source;
    model.mode_count = static_cast<int>(source.modes.size());
    for (std::size_t q = 0; q < source.modes.size(); ++q) {
        model.mode_frequency[q] = source.modes[q].frequency;
        model.mode_damping[q] = source.modes[q].damping;
    }
    mark_complex_modes(model, source);
    model.current_mode = std::clamp(model.current_mode, 1, std::max(model.mode_count, 1));
    model.node_labels = std::move(prepared.labels);
    model.uff_source = prepared.source;
    if (!prepared.notice.empty()) report(context.sink, prepared.notice);
    if (!prepared.functions.empty()) {
        std::string notice, message;
        if (!measured::attach_functions(model, std::move(prepared.functions), source.path,
                                        prepared.non_finite_values, context.english_ui, notice,
                                        message))
            report(context.sink, message);
        else if (!notice.empty())
            report(context.sink, notice);
    }
    return 1;
}

bool read_mode(const UffSource& source, int mode, int node_count, float* x, float* y, float* z,
               float* ix, float* iy, float* iz, Error& error, unsigned char* seen) {
    const std::size_t n = static_cast<std::size_t>(node_count);
    if (seen) std::fill(seen, seen + n, static_cast<unsigned char>(0));
    std::fill(x, x + n, 0.0f);
    std::fill(y, y + n, 0.0f);
    std::fill(z, z + n, 0.0f);
    if (ix) std::fill(ix, ix + n, 0.0f);
    if (iy) std::fill(iy, iy + n, 0.0f);
    if (iz) std::fill(iz, iz + n, 0.0f);
    if (mode < 0 || static_cast<std::size_t>(mode) >= source.modes.size()) return true;
    const UffSource::Mode& m = source.modes[static_cast<std::size_t>(mode)];
    FileReader file;
    if (!file.open(source.path)) {
        error = Error{Problem::file_changed, m.dataset, 0, 0, 0};
        return false;
    }
    if (file.size() != source.file_size || modified_ns(file.identity()) != source.modified_ns ||
        m.offset > file.size()) {
        error = Error{Problem::file_changed, m.dataset, m.line, 0, 0};
        return false;
    }
    // The mode's records end before the next mode's dataset, or with the
    // file: only those bytes are read.
    std::uint64_t bound = file.size();
    for (const UffSource::Mode& other : source.modes)
        if (other.offset > m.offset) bound = std::min(bound, other.offset);
    const auto length = static_cast<std::size_t>(bound - m.offset);
    const auto bytes = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(length, 1));
    if (file.read_at(m.offset, bytes.get(), length) != length) {
        error = Error{Problem::file_changed, m.dataset, m.line, 0, 0};
        return false;
    }
    UffSource::Mode at_start = m;
    at_start.offset = 0;
    return walk_records(
        bytes.get(), bytes.get() + length, source, at_start,
        [&](int index, int, const double* values) {
            if (index < 0 || index >= node_count) return;
            float re[3], im[3];
            global_translation(source, index, values, m.complex, re, im);
            const std::size_t i = static_cast<std::size_t>(index);
            if (seen) seen[i] = 1;
            x[i] = re[0];
            y[i] = re[1];
            z[i] = re[2];
            if (ix) ix[i] = im[0];
            if (iy) iy[i] = im[1];
            if (iz) iz[i] = im[2];
        },
        error);
}

namespace {

// The modes the last loads read from a file, as read_mode gave them (before
// the slots are filled, scaled and signed), so that a step, which moves
// three of the four slots' modes along, reads and converts only the one new
// mode. A copy counts only for the same opened file (the source it was read
// for) while that file is as it was at opening; at most kept_modes copies
// of kept_bytes in all, the least recently used given up first.
class ReadModes {
  public:
    struct Slot {
        float *x, *y, *z, *ix, *iy, *iz;
        unsigned char* seen;
    };
    // Copies mode `mode` into the slot when it is kept; false otherwise.
    bool copy_out(const std::shared_ptr<const UffSource>& source, int mode, int nodes,
                  const Slot& slot) {
        const std::lock_guard<std::mutex> lock(mutex_);
        Copy* copy = find(source, mode, nodes, slot);
        if (copy == nullptr) return false;
        copy->last_use = ++clock_;
        const auto n = static_cast<std::size_t>(nodes);
        float* const parts[6] = {slot.x, slot.y, slot.z, slot.ix, slot.iy, slot.iz};
        for (std::size_t k = 0; k < 6 && parts[k] != nullptr; ++k)
            std::copy_n(copy->values.data() + k * n, n, parts[k]);
        if (slot.seen) std::copy_n(copy->seen.data(), n, slot.seen);
        return true;
    }
    // Whether mode `mode` is kept for slots like `slot`.
    bool holds(const std::shared_ptr<const UffSource>& source, int mode, int nodes,
               const Slot& slot) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return find(source, mode, nodes, slot) != nullptr;
    }
    // Keeps a copy of mode `mode` as the slot holds it.
    void keep(const std::shared_ptr<const UffSource>& source, int mode, int nodes,
              const Slot& slot) {
        const auto n = static_cast<std::size_t>(nodes);
        const std::size_t parts = slot.ix != nullptr ? 6 : 3;
        const std::size_t bytes = n * (parts * sizeof(float) + (slot.seen ? 1 : 0));
        if (bytes > kept_bytes) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (find(source, mode, nodes, slot) != nullptr) return;
        copies_.erase(std::remove_if(copies_.begin(), copies_.end(),
                                     [](const Copy& c) { return c.source.expired(); }),
                      copies_.end());
        while (!copies_.empty() && (copies_.size() >= kept_modes || held() + bytes > kept_bytes))
            copies_.erase(std::min_element(
                copies_.begin(), copies_.end(),
                [](const Copy& a, const Copy& b) { return a.last_use < b.last_use; }));
        Copy copy{source, mode, nodes, parts == 6, slot.seen != nullptr, {}, {}, ++clock_};
        copy.values.resize(parts * n);
        const float* const from[6] = {slot.x, slot.y, slot.z, slot.ix, slot.iy, slot.iz};
        for (std::size_t k = 0; k < parts; ++k) std::copy_n(from[k], n, copy.values.data() + k * n);
        if (slot.seen) copy.seen.assign(slot.seen, slot.seen + n);
        copies_.push_back(std::move(copy));
    }

    // Made on first use, after the read ahead's thread holder, so gone
    // before it: a read ahead still keeping a mode is waited for (and one
    // not started given up) first.
    ~ReadModes() { forget_kept_modes(); }

  private:
    static constexpr std::size_t kept_modes = 8;
    static constexpr std::size_t kept_bytes = std::size_t{64} << 20;
    struct Copy {
        std::weak_ptr<const UffSource> source;
        int mode = 0, nodes = 0;
        bool complex = false, with_seen = false;
        std::vector<float> values;  // x, y, z (and ix, iy, iz), `nodes` each
        std::vector<unsigned char> seen;
        std::uint64_t last_use = 0;
    };
    Copy* find(const std::shared_ptr<const UffSource>& source, int mode, int nodes,
               const Slot& slot) {
        for (Copy& c : copies_)
            if (c.mode == mode && c.nodes == nodes && c.complex == (slot.ix != nullptr) &&
                c.with_seen == (slot.seen != nullptr) && !c.source.expired() &&
                !c.source.owner_before(source) && !source.owner_before(c.source))
                return &c;
        return nullptr;
    }
    std::size_t held() const {
        std::size_t bytes = 0;
        for (const Copy& c : copies_) bytes += c.values.size() * sizeof(float) + c.seen.size();
        return bytes;
    }
    std::mutex mutex_;
    std::vector<Copy> copies_;
    std::uint64_t clock_ = 0;
};

ReadModes& read_modes() {
    static ReadModes modes;
    return modes;
}

// Whether the source's file is still the one it was opened from.
bool file_as_opened(const UffSource& source) {
    FileReader file;
    return file.open(source.path) && file.size() == source.file_size &&
           modified_ns(file.identity()) == source.modified_ns;
}

// Reads mode `mode` into the kept modes on a thread of its own once the
// view has painted (defer_reading_ahead), as the native files' next mode is
// read: the Next Mode after this load then reads nothing from the file.
void read_next_mode_ahead(const std::shared_ptr<const UffSource>& source, int mode, int nodes,
                          bool with_seen) {
    const bool complex = source->modes[static_cast<std::size_t>(mode)].complex;
    defer_reading_ahead([source, mode, nodes, with_seen, complex] {
        const auto n = static_cast<std::size_t>(nodes);
        std::vector<float> values(n * (complex ? 6 : 3));
        std::vector<unsigned char> seen(with_seen ? n : 0);
        float* v = values.data();
        const ReadModes::Slot slot{v,
                                   v + n,
                                   v + 2 * n,
                                   complex ? v + 3 * n : nullptr,
                                   complex ? v + 4 * n : nullptr,
                                   complex ? v + 5 * n : nullptr,
                                   with_seen ? seen.data() : nullptr};
        if (read_modes().holds(source, mode, nodes, slot)) return;
        Error error;
        if (read_mode(*source, mode, nodes, slot.x, slot.y, slot.z, slot.ix, slot.iy, slot.iz,
                      error, slot.seen))
            read_modes().keep(source, mode, nodes, slot);
    });
}

}  // namespace

void load_mode_slots(AnimationModel& model, const ReaderContext& context) {
    const UffSource& source = *model.uff_source;
    const int modes = static_cast<int>(source.modes.size());
    if (modes == 0 || !file_exists(source.path)) {
        model.view_mode = view_node_numbers;
        return;
    }
    model.mode_count = modes;
    model.current_mode = std::clamp(model.current_mode, 1, modes);
    clear_complex_shapes(model);
    mark_complex_modes(model, source);
    const int n = model.node_count;
    const std::size_t stride = static_cast<std::size_t>(n);
    // The slots are read side by side, each from its own place in the file;
    // the imaginary arrays are made before, the phase figures after.
    const int slots = std::min(modes, shape_slot_count);
    std::array<int, shape_slot_count> mode_of{};
    std::array<bool, shape_slot_count> complex{};
    for (int s = 0; s < slots; ++s) {
        mode_of[s] = (model.current_mode - 1 + s) % modes;
        complex[s] = source.modes[static_cast<std::size_t>(mode_of[s])].complex &&
                     begin_complex_slot(model, s) == 1;
    }
    std::array<Error, shape_slot_count> errors{};
    std::array<bool, shape_slot_count> read{};
    // Nodes some mode has no data for are filled from the others, slot by
    // slot, from which nodes the slot's mode covers.
    const bool fill = source.nodes_without_data > 0 ||
                      (model.measured && !model.measured->resolved.steps.empty());
    std::array<std::vector<unsigned char>, shape_slot_count> seen;
    if (fill)
        for (int s = 0; s < slots; ++s) seen[static_cast<std::size_t>(s)].resize(stride);
    auto slot_arrays = [&](int s) {
        const std::size_t at = static_cast<std::size_t>(s) * stride;
        return ReadModes::Slot{model.shape_x.get() + at,
                               model.shape_y.get() + at,
                               model.shape_z.get() + at,
                               complex[s] ? model.shape_imag_x.get() + at : nullptr,
                               complex[s] ? model.shape_imag_y.get() + at : nullptr,
                               complex[s] ? model.shape_imag_z.get() + at : nullptr,
                               fill ? seen[static_cast<std::size_t>(s)].data() : nullptr};
    };
    // Modes read before are copied from what they gave while the file is
    // as it was opened; the others are read side by side.
    std::array<bool, shape_slot_count> kept{};
    if (file_as_opened(source))
        for (int s = 0; s < slots; ++s)
            kept[s] = read_modes().copy_out(model.uff_source, mode_of[s], n, slot_arrays(s));
    tbb::parallel_for(0, slots, [&](int s) {
        if (kept[s]) {
            read[s] = true;
            return;
        }
        const ReadModes::Slot slot = slot_arrays(s);
        read[s] = read_mode(source, mode_of[s], n, slot.x, slot.y, slot.z, slot.ix, slot.iy,
                            slot.iz, errors[s], slot.seen);
    });
    for (int s = 0; s < slots; ++s) {
        if (!read[s]) {
            report(context.sink, error_text(context.english_ui, source.path, errors[s]));
            clear_complex_shapes(model);
            model.view_mode = view_node_numbers;
            return;
        }
    }
    for (int s = 0; s < slots; ++s)
        if (!kept[s]) read_modes().keep(model.uff_source, mode_of[s], n, slot_arrays(s));
    if (modes > slots)
        read_next_mode_ahead(model.uff_source, (model.current_mode - 1 + slots) % modes, n, fill);
    if (fill)
        for (int s = 0; s < slots; ++s)
            measured::fill_shape_slot(model, s, seen[static_cast<std::size_t>(s)].data());
    for (int s = 0; s < slots; ++s) {
        if (!complex[s]) continue;
        model.mode_complex[static_cast<std::size_t>(mode_of[s])] = 1;
        set_mode_phase_quality(model, mode_of[s] + 1, phase_quality_of_slot(model, s));
    }
    repeat_shape_slots(model, modes);
    finish_shape_slots(model);
}

}  // namespace kinor::uff
