// Texts of reading a model and opening an animation: the readers' messages,
// the memory messages, the window title, the open dialog's filter and the
// first result source's label.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText structure_missing{
    "Input geometry structure and constrain information first!", "请先输入几何结构和约束信息!"};
inline constexpr BilingualText local_coordinates_missing{"There is no local coordinates file!",
                                                         "没有局部坐标文件!"};
inline constexpr BilingualText local_lines_missing{"There is no local lines file!",
                                                   "没有局部连线文件!"};
// The node arrays could not be allocated: the view's creation and Open
// Animation File say it without "!", Open Demo File with it.
inline constexpr BilingualText out_of_memory{"Out of memory", "内存不够"};
inline constexpr BilingualText out_of_memory_demo{"Out of memory!", "内存不够"};
// A model the host handed over as numbers that cannot be opened; "{}" is
// one of the reasons after it.
inline constexpr BilingualText array_model_refused{"The model handed over cannot be opened: {}.",
                                                   "无法打开所交来的模型:{}。"};
inline constexpr BilingualText array_parts{"it needs 1 to 50 parts", "需要1到50个部件"};
inline constexpr BilingualText array_system{
    "a part's system is Cartesian (1), cylindrical (2) or spherical (3)",
    "部件坐标系须为直角(1)、柱(2)或球(3)坐标系"};
inline constexpr BilingualText array_counts{"a count is negative or beyond its limit",
                                            "某个数目为负或超过上限"};
inline constexpr BilingualText array_not_finite{"a number is not finite", "某个数不是有限数"};
inline constexpr BilingualText array_node_number{"a node number is out of range",
                                                 "某个节点号超出范围"};
inline constexpr BilingualText array_shapes{"each mode needs one shape of three numbers per node",
                                            "每个振型需要每个节点三个数"};
inline constexpr BilingualText invalid_source{
    "Invalid result source selection: no mode-shape file is chosen.",
    "结果来源选择无效:未选定振型文件。"};

// Frame title, followed by the base path.
inline constexpr BilingualText window_title{"Animation:", "模态动画:"};
// File-type filter of Open Animation File: the native files and universal
// files. The demo dialog always uses the Chinese filter of the native files.
// Every model file first, so that universal files are not hidden by default.
inline constexpr BilingualText animation_filter{
    "All model files (*.mdp;*.unv;*.uff)|*.mdp;*.unv;*.uff|Modal animation file "
    "(*.mdp)|*.mdp|UFF file (*.uff;*.unv)|*.uff;*.unv|",
    "全部模型文件 (*.mdp;*.unv;*.uff)|*.mdp;*.unv;*.uff|模态动画文件 (*.mdp)|*.mdp|UFF文件 "
    "(*.uff;*.unv)|*.uff;*.unv|"};
inline constexpr BilingualText demo_filter{"模态动画文件 (*.mdp)|*.mdp|",
                                           "模态动画文件 (*.mdp)|*.mdp|"};

// The readers' refusals of a count, a number or a file. "{}" stands for the
// values in order: the file, the count's name (below), the value, the limits.
inline constexpr BilingualText count_beyond_limit{"File {}: {} {} exceeds the limit of {}.",
                                                  "文件 {}: {} {} 超过上限 {}。"};
inline constexpr BilingualText count_out_of_range{"File {}: {} {} lies outside {} to {}.",
                                                  "文件 {}: {} {} 不在 {} 到 {} 之间。"};
inline constexpr BilingualText count_negative{"File {}: {} {} is negative.",
                                              "文件 {}: {} {} 为负数。"};
inline constexpr BilingualText count_unreadable{"File {}: {} cannot be read.",
                                                "文件 {}: 无法读取{}。"};
// The file, then the line.
inline constexpr BilingualText number_not_finite{
    "File {}, line {}: a number is not finite (NaN or infinity).",
    "文件 {} 第 {} 行: 数值不是有限数 (NaN 或无穷大)。"};
// A mode-shape file shorter than its header says. The file, the header's
// mode count, then the modes the file holds the data of.
inline constexpr BilingualText modes_beyond_file{
    "File {}: the header announces {} modes, but the file holds the data of only {}; those "
    "were read.",
    "文件 {}: 文件头声明 {} 个模态,但文件只含 {} 个模态的数据;已读取这些模态。"};
// The file, the mode whose shape records end early, then the whole modes
// before it.
inline constexpr BilingualText mode_records_cut{
    "File {}: the shape data of mode {} ends early; only the {} modes before it are whole.",
    "文件 {}: 模态 {} 的振型数据提前结束;只有它之前的 {} 个模态完整。"};
// The file and the header's mode count: the file ends before all their
// frequencies and damping ratios.
inline constexpr BilingualText mode_parameters_cut{
    "File {}: the header announces {} modes, but the file ends among their frequencies and "
    "damping ratios.",
    "文件 {}: 文件头声明 {} 个模态,但文件在其频率和阻尼比之间结束。"};
// The file, then the line: text stands where a frequency or a damping ratio
// is expected.
inline constexpr BilingualText mode_parameter_unreadable{
    "File {}, line {}: a frequency or damping ratio is not a number.",
    "文件 {} 第 {} 行: 频率或阻尼比不是数值。"};
inline constexpr BilingualText file_not_regular{"File {} is not a regular file; it was not read.",
                                                "文件 {} 不是普通文件,未读取。"};
// The file, then the most bytes a model file may hold.
inline constexpr BilingualText file_too_large{
    "File {} is larger than {} bytes, the most a model file may hold; it was not read.",
    "文件 {} 超过模型文件的上限 {} 字节,未读取。"};

// The names of the counts those messages refuse.
inline constexpr BilingualText count_name_parts{"the part count", "部件数"};
inline constexpr BilingualText count_name_nodes{"the node count", "节点数"};
inline constexpr BilingualText count_name_line_entries{"the line entry count", "连线数"};
inline constexpr BilingualText count_name_modes{"the mode count", "模态数"};
inline constexpr BilingualText count_name_mode_nodes{"the node count of the mode shapes",
                                                     "振型节点数"};
inline constexpr BilingualText count_name_planes{"the plane count", "平面数"};
inline constexpr BilingualText count_name_plane_points{"the plane point count", "平面点数"};
inline constexpr BilingualText count_name_temperatures{"the temperature division count",
                                                       "温度分段数"};
inline constexpr BilingualText count_name_other{"a count", "计数"};

// First entry of the result sources: the base path's own mode-shape file.
inline constexpr BilingualText current_source_label{"Current", "Current"};

}  // namespace kinor::text
