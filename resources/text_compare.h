// Texts of the comparison of two mode sets, both languages: its messages,
// the MAC picture and the pairing table, and its menu items.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText compare_caption{"Compare Modes", "模态比较"};
inline constexpr BilingualText compare_no_modes{"{}: the file holds no mode shapes to compare.",
                                                "{}：文件中没有可比较的模态振型。"};
inline constexpr BilingualText compare_no_view_modes{
    "The open model has no mode shapes to compare.", "当前模型没有可比较的模态振型。"};
inline constexpr BilingualText compare_changed_file{"{}: the file changed while it was read: {}",
                                                    "{}：读取过程中文件已改变：{}"};
inline constexpr BilingualText compare_no_matched_nodes{
    "No node of {} matches a node of {} (by {}): nothing to compare.",
    "{} 与 {} 没有匹配的节点（按{}）：无法比较。"};
inline constexpr BilingualText compare_unmatched_nodes{
    "Nodes matched by {}: {}; left out: {} of {}, {} of {}.",
    "按{}匹配的节点：{} 个；未参与比较：{} 个（{}），{} 个（{}）。"};
inline constexpr BilingualText compare_zero_shapes{
    "These modes have no motion at the matched nodes and take no part in the MAC: {}",
    "以下模态在匹配节点上没有位移，不参与MAC计算：{}"};
inline constexpr BilingualText compare_rotations_left_out{
    "{} holds rotations; they are left out, the sets are compared on translations.",
    "{} 含转角自由度；已略去，只比较平动自由度。"};
inline constexpr BilingualText compare_units_differ{
    "The two files declare different units ({}: {}; {}: {}): they are not compared.",
    "两个文件的单位不同（{}：{}；{}：{}）：不予比较。"};
inline constexpr BilingualText compare_sizes_differ{
    "{} is {} times the size of {} (the diagonals of their node sets): check that both files use "
    "the same units.",
    "{} 的尺寸是 {} 的 {} 倍（按节点包围盒对角线）：请确认两个文件的单位相同。"};
inline constexpr BilingualText compare_nothing_open{
    "Open a second set of modes first (Compare With...).", "请先打开第二组模态（比较对象...）。"};
inline constexpr BilingualText compare_bad_pair{
    "There is no mode {} in A or no mode {} in B (A has {}, B has {}).",
    "A 中没有第 {} 阶或 B 中没有第 {} 阶模态（A 有 {} 阶，B 有 {} 阶）。"};

inline constexpr BilingualText compare_cannot_write{"{}: the file cannot be written: {}",
                                                    "{}：无法写入文件：{}"};
inline constexpr BilingualText compare_file_kind{"{}: the name must end in {}.",
                                                 "{}：文件名须以 {} 结尾。"};
inline constexpr BilingualText compare_opened{"Compared with {}: {} modes against {}; {} pairs.",
                                              "已与 {} 比较：{} 阶对 {} 阶；{} 对。"};

// The match methods as the messages name them.
inline constexpr BilingualText compare_by_labels{"labels", "节点号"};
inline constexpr BilingualText compare_by_order{"order", "顺序"};
inline constexpr BilingualText compare_by_position{"position", "位置"};

// The MAC picture and the pairing table.
inline constexpr BilingualText mac_title{"MAC: {} (A) against {} (B)", "MAC：{}（A）与 {}（B）"};
inline constexpr BilingualText automac_title{"AutoMAC: {}", "自MAC：{}"};
inline constexpr BilingualText mac_axis_a{"A: mode / Hz", "A：阶次 / Hz"};
inline constexpr BilingualText mac_axis_b{"B: mode / Hz", "B：阶次 / Hz"};
inline constexpr BilingualText pair_table_title{"Pairs", "模态配对"};
inline constexpr BilingualText pair_mode_a{"A", "A"};
inline constexpr BilingualText pair_mode_b{"B", "B"};
inline constexpr BilingualText pair_hz{"Hz", "Hz"};
inline constexpr BilingualText pair_df{"df %", "频差 %"};
inline constexpr BilingualText pair_dzeta{"dζ %", "阻尼差 %"};
inline constexpr BilingualText pair_mac{"MAC", "MAC"};
inline constexpr BilingualText pair_unpaired{"Unpaired A: {}   B: {}", "未配对 A：{}   B：{}"};
inline constexpr BilingualText compare_side_by_side{"A mode {} {} Hz  |  B mode {} {} Hz  MAC {}",
                                                    "A 第{}阶 {} Hz  |  B 第{}阶 {} Hz  MAC {}"};

// The menu items (Verify menu).
inline constexpr BilingualText menu_compare_with{"Compare With...", "比较对象..."};
inline constexpr BilingualText menu_mac_matrix{"MAC Matrix", "MAC矩阵"};
inline constexpr BilingualText menu_pairing_table{"Pairing Table", "配对表"};
inline constexpr BilingualText menu_comac_nodes{"CoMAC on Nodes", "节点CoMAC"};
inline constexpr BilingualText menu_compare_leave{"Back to Own Modes", "返回本组模态"};
inline constexpr BilingualText menu_compare_tolerance{"Position Tolerance...", "位置容差..."};

// The position tolerance dialog: the Chinese halves are its template's.
inline constexpr BilingualText tolerance_caption{"Position Tolerance", "位置容差"};
inline constexpr BilingualText tolerance_label{
    "Largest distance of two nodes matched by position, in the files' units (0: a hundredth of "
    "the diagonal of the box around both node sets):",
    "按位置匹配时两节点的最大距离，单位同文件（0：两组节点包围盒对角线的百分之一）："};
inline constexpr BilingualText tolerance_in_use{"The last match by position used {}.",
                                                "上次按位置匹配所用容差：{}。"};
inline constexpr BilingualText tolerance_none_in_use{"No match by position yet.",
                                                     "尚未按位置匹配。"};
inline constexpr BilingualText tolerance_ok{"OK", "确定"};
inline constexpr BilingualText tolerance_cancel{"Cancel", "取消"};
inline constexpr BilingualText tolerance_bad_value{"'{}' is not a distance of 0 or more.",
                                                   "“{}”不是大于或等于 0 的距离。"};

// The legend of the nodes coloured by CoMAC.
inline constexpr BilingualText comac_legend_title{"CoMAC per node", "各节点 CoMAC"};
inline constexpr BilingualText comac_legend_agree{"1  sets agree", "1  两组一致"};
inline constexpr BilingualText comac_legend_disagree{"0  sets disagree", "0  两组不一致"};
inline constexpr BilingualText comac_legend_no_motion{"grey: no motion", "灰色：无位移"};
inline constexpr BilingualText compare_open_filter{
    "Mode sets (*.mdp;*.uff;*.unv)|*.mdp;*.uff;*.unv|",
    "模态文件 (*.mdp;*.uff;*.unv)|*.mdp;*.uff;*.unv|"};

}  // namespace kinor::text
