// The texts a universal file's reader shows, in both languages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/uff/uff_file.h"
#include "resources/text.h"

namespace kinor::uff {

// "File F, dataset 2412, line 57: node 99 does not exist." and its twin.
std::string error_text(bool english_ui, std::string_view file, const Error& error);

// The name of a data kind ("displacement", ...) or of a set of power
// spectra (a kind with spectrum_set added).
std::string kind_name(bool english_ui, int kind);

// What a file's opening tells the user beside the picture. Each returns one
// sentence; open_notice_text joins them under the file's name.
std::string several_kinds_text(bool english_ui, std::string_view kinds, std::string_view shown);
std::string modes_dropped_text(bool english_ui, long long total, long long kept);
std::string nodes_without_data_text(bool english_ui, long long count);
// labels: the first few labels of those nodes.
std::string unknown_nodes_text(bool english_ui, long long count, const std::vector<int>& labels);
// count records of nodes their dataset gave before; the first is label's, in
// the dataset at line.
std::string repeated_nodes_text(bool english_ui, long long count, int label, int dataset,
                                long line);
std::string no_modes_text(bool english_ui);
// A file with nodes but no trace lines and no elements.
std::string nodes_as_points_text(bool english_ui);
// count lines of text outside datasets, the first at line.
std::string stray_lines_text(bool english_ui, long long count, long line);
std::string nothing_to_draw_text(bool english_ui, std::string_view file, long long modes);
std::string cannot_open_text(bool english_ui, std::string_view file);
// what: the text table's name of what was cut (text::uff_planes, ...).
std::string cut_text(bool english_ui, const BilingualText& what, long long total, long long limit);
std::string open_notice_text(bool english_ui, std::string_view file, std::string_view sentences);
// ", " or "、" between the names of data kinds.
std::string kind_separator(bool english_ui);

// Writing: a file that cannot be written, a folder that cannot be made, no
// model open.
std::string write_failure_text(bool english_ui, std::string_view path, std::string_view reason);
std::string folder_failure_text(bool english_ui, std::string_view path, std::string_view reason);
std::string no_model_text(bool english_ui);
// A written file that kept only the real parts of count complex modes.
std::string real_parts_only_text(bool english_ui, std::string_view path, long long count);

}  // namespace kinor::uff
