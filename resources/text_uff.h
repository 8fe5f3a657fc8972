// Texts of reading and writing universal files. "{}" stands for the values
// the caller puts in, in order.
#pragma once

#include "resources/text.h"

namespace kinor::text {

// Where a problem lies: the file, then its dataset and line when known.
inline constexpr BilingualText uff_where_file{"File {}", "文件 {}"};
inline constexpr BilingualText uff_where_dataset{", dataset {}", ",数据集 {}"};
inline constexpr BilingualText uff_where_line{", line {}", ",第 {} 行"};
inline constexpr BilingualText uff_problem_joint{": {}.", ":{}。"};

// What the problem is.
inline constexpr BilingualText uff_truncated{"the dataset ends before its records are complete",
                                             "数据集在记录完整之前结束"};
inline constexpr BilingualText uff_count_mismatch{"the count {} does not match the records",
                                                  "计数 {} 与记录不符"};
inline constexpr BilingualText uff_unknown_system{"coordinate system {} is not defined",
                                                  "坐标系 {} 未定义"};
inline constexpr BilingualText uff_bad_system_type{"coordinate system type {} is unknown",
                                                   "坐标系类型 {} 未知"};
inline constexpr BilingualText uff_degenerate_system{
    "the points of coordinate system {} do not define its axes", "坐标系 {} 的点不能确定坐标轴"};
inline constexpr BilingualText uff_not_a_number{"a field that must be a number is not one",
                                                "应为数字的字段不是数字"};
inline constexpr BilingualText uff_missing_node{"node {} does not exist", "节点 {} 不存在"};
inline constexpr BilingualText uff_duplicate_node{"node {} is defined twice", "节点 {} 重复定义"};
inline constexpr BilingualText uff_bad_value{"the value {} is out of range", "数值 {} 超出范围"};
// "the number of real values 999999999 is out of range": the field, then its value.
inline constexpr BilingualText uff_bad_field_value{"the {} {} is out of range", "{} {} 超出范围"};
inline constexpr BilingualText uff_field_node_label{"node label", "节点标号"};
inline constexpr BilingualText uff_field_trace_node_count{"number of nodes of the trace line",
                                                          "迹线节点数"};
inline constexpr BilingualText uff_field_element_node_count{"number of nodes of the element",
                                                            "单元节点数"};
inline constexpr BilingualText uff_field_values_per_node{"number of values per node",
                                                         "每个节点的数值个数"};
inline constexpr BilingualText uff_field_integer_count{"number of integer values", "整数值个数"};
inline constexpr BilingualText uff_field_real_count{"number of real values", "实数值个数"};
inline constexpr BilingualText uff_cut_number{"the number \"{}\" is cut off in its exponent",
                                              "数字 \"{}\" 在指数处被截断"};
inline constexpr BilingualText uff_real_out_of_range{
    "the value {} is out of range (single precision holds magnitudes up to 3.4E+38)",
    "数值 {} 超出范围(单精度数的绝对值最大为 3.4E+38)"};
inline constexpr BilingualText uff_bad_matrix{
    "the matrix of coordinate system {} is not a rotation (its rows are not orthonormal within "
    "{})",
    "坐标系 {} 的矩阵不是旋转矩阵(其各行在 {} 以内不正交归一)"};
inline constexpr BilingualText uff_file_changed{
    "the file has changed since it was opened; open it again", "文件在打开后已被修改,请重新打开"};
inline constexpr BilingualText uff_binary_past_end{
    "its byte count {} runs past the end of the file", "其字节数 {} 超出文件末尾"};
inline constexpr BilingualText uff_binary_not_closed{
    "its {} bytes of binary data are not followed by the closing \"-1\"",
    "其 {} 字节二进制数据之后不是结束行 \"-1\""};
inline constexpr BilingualText uff_outside_dataset{
    ": text stands outside a dataset (datasets start with a line \"-1\").",
    ":数据集之外有文字(数据集以 \"-1\" 行开始)。"};
inline constexpr BilingualText uff_cannot_open{"File {} cannot be opened for reading.",
                                               "无法打开文件 {}。"};
inline constexpr BilingualText uff_no_nodes{"File {} holds no nodes: there is nothing to draw.",
                                            "文件 {} 没有节点,无法显示。"};
inline constexpr BilingualText uff_modes_without_nodes{
    "File {} holds {} mode shapes but no nodes: there is nothing to draw.",
    "文件 {} 含有 {} 个振型但没有节点,无法显示。"};
inline constexpr BilingualText uff_modes_without_nodes_one{
    "File {} holds {} mode shape but no nodes: there is nothing to draw.",
    "文件 {} 含有 {} 个振型但没有节点,无法显示。"};

// What the opening tells beside the picture.
inline constexpr BilingualText uff_notice_head{"File {}:", "文件 {}:"};
inline constexpr BilingualText uff_several_kinds{
    "The file holds shapes of several kinds ({}); {} is shown.",
    "文件含有多种振型数据({}),显示{}。"};
inline constexpr BilingualText uff_kind_separator{", ", "、"};
inline constexpr BilingualText uff_modes_dropped{
    "The file holds {} modes; the {} lowest are kept and {} dropped.",
    "文件含有 {} 个模态,保留频率最低的 {} 个,舍弃 {} 个。"};
inline constexpr BilingualText uff_nodes_without_data{
    "{} nodes have no shape data; they are filled from the others by a thin-plate spline (action "
    "fill none leaves them at rest).",
    "{} 个节点没有振型数据,已由其他节点以薄板样条插值填充(动作 fill none 使其保持静止)。"};
inline constexpr BilingualText uff_nodes_without_data_one{
    "{} node has no shape data; it is filled from the others by a thin-plate spline (action fill "
    "none leaves it at rest).",
    "{} 个节点没有振型数据,已由其他节点以薄板样条插值填充(动作 fill none 使其保持静止)。"};
// The count, then the first few labels.
inline constexpr BilingualText uff_unknown_nodes{
    "{} shape records name nodes the geometry lacks (labels {}); they are dropped.",
    "{} 条振型记录的节点不在几何结构中(标号 {}),已舍弃。"};
inline constexpr BilingualText uff_unknown_nodes_one{
    "{} shape record names a node the geometry lacks (label {}); it is dropped.",
    "{} 条振型记录的节点不在几何结构中(标号 {}),已舍弃。"};
// The count, the first node, its dataset and that dataset's line.
inline constexpr BilingualText uff_repeated_nodes{
    "{} shape records give a node their dataset gave before (node {}, dataset {} at line {}); "
    "the last record of each node is used.",
    "{} 条振型记录重复给出所在数据集中已有的节点(节点 {},数据集 {},第 {} 行),"
    "每个节点采用最后一条记录。"};
inline constexpr BilingualText uff_repeated_nodes_one{
    "{} shape record gives a node its dataset gave before (node {}, dataset {} at line {}); "
    "the last record is used.",
    "{} 条振型记录重复给出所在数据集中已有的节点(节点 {},数据集 {},第 {} 行),"
    "采用最后一条记录。"};
inline constexpr BilingualText uff_no_modes{
    "The file holds no mode shapes; only the structure is shown.",
    "文件中没有振型数据,只显示结构。"};
// The count of lines, then the first one's number.
inline constexpr BilingualText uff_stray_lines{
    "{} lines of text stand outside datasets (the first at line {}); they are passed over.",
    "{} 行文字位于数据集之外(第一行为第 {} 行),已跳过。"};
inline constexpr BilingualText uff_stray_lines_one{
    "{} line of text stands outside datasets (line {}); it is passed over.",
    "{} 行文字位于数据集之外(第 {} 行),已跳过。"};
inline constexpr BilingualText uff_nodes_as_points{
    "The file has no trace lines and no elements: the nodes are drawn as points.",
    "文件中没有迹线和单元:节点以点显示。"};
inline constexpr BilingualText uff_cut{"The file gives {} {}; {} are kept.",
                                       "文件给出 {} 个{},保留 {} 个。"};
inline constexpr BilingualText uff_planes{"planes", "平面"};
inline constexpr BilingualText uff_line_entries{"line entries", "连线"};

// Data kinds.
inline constexpr BilingualText uff_displacement{"displacement", "位移"};
inline constexpr BilingualText uff_velocity{"velocity", "速度"};
inline constexpr BilingualText uff_acceleration{"acceleration", "加速度"};
inline constexpr BilingualText uff_data_type{"data type {}", "数据类型 {}"};
// A set of power spectra at nodes, of the kind named.
inline constexpr BilingualText uff_power_spectrum{"auto-power spectrum of {}", "{}自功率谱"};

// Writing.
inline constexpr BilingualText uff_write_failed{"File {} cannot be written: {}.",
                                                "无法写入文件 {}:{}。"};
inline constexpr BilingualText uff_folder_failed{"Folder {} cannot be made: {}.",
                                                 "无法建立文件夹 {}:{}。"};
inline constexpr BilingualText uff_real_parts_only{
    "File {} keeps only the real part of {} complex modes: the file has no place for an "
    "imaginary part.",
    "文件 {} 只保存了 {} 个复模态的实部:该文件没有存放虚部的位置。"};
inline constexpr BilingualText uff_real_parts_only_one{
    "File {} keeps only the real part of {} complex mode: the file has no place for an "
    "imaginary part.",
    "文件 {} 只保存了 {} 个复模态的实部:该文件没有存放虚部的位置。"};
inline constexpr BilingualText uff_no_model{"There is no model to write.", "没有可写出的模型。"};

}  // namespace kinor::text
