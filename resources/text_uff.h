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
    "{} nodes have no shape data; they stay at rest.", "{} 个节点没有振型数据,保持静止。"};
inline constexpr BilingualText uff_unknown_nodes{
    "{} shape records name nodes the geometry lacks; they are dropped.",
    "{} 条振型记录的节点不在几何结构中,已舍弃。"};
inline constexpr BilingualText uff_no_modes{
    "The file holds no mode shapes; only the structure is shown.",
    "文件中没有振型数据,只显示结构。"};
inline constexpr BilingualText uff_cut{"The file gives {} {}; {} are kept.",
                                       "文件给出 {} 个{},保留 {} 个。"};
inline constexpr BilingualText uff_planes{"planes", "平面"};
inline constexpr BilingualText uff_line_entries{"line entries", "连线"};

// Data kinds.
inline constexpr BilingualText uff_displacement{"displacement", "位移"};
inline constexpr BilingualText uff_velocity{"velocity", "速度"};
inline constexpr BilingualText uff_acceleration{"acceleration", "加速度"};
inline constexpr BilingualText uff_data_type{"data type {}", "数据类型 {}"};

// Writing.
inline constexpr BilingualText uff_write_failed{"File {} cannot be written: {}.",
                                                "无法写入文件 {}:{}。"};
inline constexpr BilingualText uff_folder_failed{"Folder {} cannot be made: {}.",
                                                 "无法建立文件夹 {}:{}。"};
inline constexpr BilingualText uff_real_parts_only{
    "File {} keeps only the real part of {} complex modes: the file has no place for an "
    "imaginary part.",
    "文件 {} 只保存了 {} 个复模态的实部:该文件没有存放虚部的位置。"};
inline constexpr BilingualText uff_no_model{"There is no model to write.", "没有可写出的模型。"};

}  // namespace kinor::text
