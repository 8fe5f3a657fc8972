#include "model/uff/uff_messages.h"

#include <cstdio>
#include <initializer_list>

#include "model/uff/uff_source.h"
#include "resources/text_uff.h"

namespace kinor::uff {

namespace {

std::string number(long long v) { return std::to_string(v); }

// The English text for one, or for any other count (Chinese has no plural).
const BilingualText& counted(long long n, const BilingualText& one, const BilingualText& many) {
    return n == 1 ? one : many;
}

const BilingualText& field_name(Field field) {
    switch (field) {
        case Field::node_label:
            return text::uff_field_node_label;
        case Field::trace_node_count:
            return text::uff_field_trace_node_count;
        case Field::element_node_count:
            return text::uff_field_element_node_count;
        case Field::values_per_node:
            return text::uff_field_values_per_node;
        case Field::integer_count:
            return text::uff_field_integer_count;
        case Field::real_count:
        case Field::none:
            break;
    }
    return text::uff_field_real_count;
}

std::string real_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6G", v);
    return text;
}

std::string problem_text(bool en, const Error& e) {
    const std::string v = number(e.value);
    switch (e.problem) {
        case Problem::truncated:
            return text::uff_truncated.pick(en);
        case Problem::count_mismatch:
            return fill_text(text::uff_count_mismatch, en, {v});
        case Problem::unknown_system:
            return fill_text(text::uff_unknown_system, en, {v});
        case Problem::bad_system_type:
            return fill_text(text::uff_bad_system_type, en, {v});
        case Problem::degenerate_system:
            return fill_text(text::uff_degenerate_system, en, {v});
        case Problem::not_a_number:
            return text::uff_not_a_number.pick(en);
        case Problem::missing_node:
            return fill_text(text::uff_missing_node, en, {v});
        case Problem::duplicate_node:
            return fill_text(text::uff_duplicate_node, en, {v});
        case Problem::bad_value:
            if (e.field == Field::none) return fill_text(text::uff_bad_value, en, {v});
            return fill_text(text::uff_bad_field_value, en, {field_name(e.field).pick(en), v});
        case Problem::cut_number:
            return fill_text(text::uff_cut_number, en, {e.text});
        case Problem::real_out_of_range:
            return fill_text(text::uff_real_out_of_range, en, {real_text(e.real)});
        case Problem::bad_matrix:
            return fill_text(text::uff_bad_matrix, en, {v, real_text(matrix_tolerance)});
        case Problem::file_changed:
            return text::uff_file_changed.pick(en);
        case Problem::binary_past_end:
            return fill_text(text::uff_binary_past_end, en, {v});
        case Problem::binary_not_closed:
            return fill_text(text::uff_binary_not_closed, en, {v});
    }
    return text::uff_not_a_number.pick(en);
}

}  // namespace

std::string error_text(bool en, std::string_view file, const Error& e) {
    std::string where = fill_text(text::uff_where_file, en, {std::string(file)});
    if (e.dataset != 0) where += fill_text(text::uff_where_dataset, en, {number(e.dataset)});
    if (e.line != 0) where += fill_text(text::uff_where_line, en, {number(e.line)});
    if (e.dataset == 0 && e.problem == Problem::not_a_number)
        return where + text::uff_outside_dataset.pick(en);
    return where + fill_text(text::uff_problem_joint, en, {problem_text(en, e)});
}

std::string kind_name(bool en, int kind) {
    if (kind & spectrum_set)
        return fill_text(text::uff_power_spectrum, en, {kind_name(en, kind & ~spectrum_set)});
    switch (kind) {
        case 8:
            return text::uff_displacement.pick(en);
        case 11:
            return text::uff_velocity.pick(en);
        case 12:
            return text::uff_acceleration.pick(en);
        default:
            return fill_text(text::uff_data_type, en, {number(kind)});
    }
}

std::string kind_separator(bool en) { return text::uff_kind_separator.pick(en); }

std::string several_kinds_text(bool en, std::string_view kinds, std::string_view shown) {
    return fill_text(text::uff_several_kinds, en, {std::string(kinds), std::string(shown)});
}

std::string modes_dropped_text(bool en, long long total, long long kept) {
    return fill_text(text::uff_modes_dropped, en,
                     {number(total), number(kept), number(total - kept)});
}

std::string nodes_without_data_text(bool en, long long count) {
    return fill_text(counted(count, text::uff_nodes_without_data_one, text::uff_nodes_without_data),
                     en, {number(count)});
}

std::string unknown_nodes_text(bool en, long long count, const std::vector<int>& labels) {
    std::string list;
    for (int label : labels) list += (list.empty() ? "" : ", ") + number(label);
    if (count > static_cast<long long>(labels.size()) && labels.size() > 1) list += ", ...";
    return fill_text(counted(count, text::uff_unknown_nodes_one, text::uff_unknown_nodes), en,
                     {number(count), list});
}

std::string repeated_nodes_text(bool en, long long count, int label, int dataset, long line) {
    return fill_text(counted(count, text::uff_repeated_nodes_one, text::uff_repeated_nodes), en,
                     {number(count), number(label), number(dataset), number(line)});
}

std::string no_modes_text(bool en) { return text::uff_no_modes.pick(en); }

std::string nodes_as_points_text(bool en) { return text::uff_nodes_as_points.pick(en); }

std::string stray_lines_text(bool en, long long count, long line) {
    return fill_text(counted(count, text::uff_stray_lines_one, text::uff_stray_lines), en,
                     {number(count), number(line)});
}

std::string cannot_open_text(bool en, std::string_view file) {
    return fill_text(text::uff_cannot_open, en, {std::string(file)});
}

std::string nothing_to_draw_text(bool en, std::string_view file, long long modes) {
    if (modes == 0) return fill_text(text::uff_no_nodes, en, {std::string(file)});
    return fill_text(
        counted(modes, text::uff_modes_without_nodes_one, text::uff_modes_without_nodes), en,
        {std::string(file), number(modes)});
}

std::string cut_text(bool en, const BilingualText& what, long long total, long long limit) {
    return fill_text(text::uff_cut, en, {number(total), what.pick(en), number(limit)});
}

std::string open_notice_text(bool en, std::string_view file, std::string_view sentences) {
    return fill_text(text::uff_notice_head, en, {std::string(file)}) + "\n" +
           std::string(sentences);
}

std::string write_failure_text(bool en, std::string_view path, std::string_view reason) {
    return fill_text(text::uff_write_failed, en, {std::string(path), std::string(reason)});
}

std::string folder_failure_text(bool en, std::string_view path, std::string_view reason) {
    return fill_text(text::uff_folder_failed, en, {std::string(path), std::string(reason)});
}

std::string no_model_text(bool en) { return text::uff_no_model.pick(en); }

std::string real_parts_only_text(bool en, std::string_view path, long long count) {
    return fill_text(counted(count, text::uff_real_parts_only_one, text::uff_real_parts_only), en,
                     {std::string(path), number(count)});
}

}  // namespace kinor::uff
