// Texts of measured data: functions (UFF dataset 58), operating shapes, the
// fill of unmeasured nodes and the equations between node directions. "{}"
// stands for the values the caller puts in, in order.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText eq_where{"File {}, line {}: {}.", "文件 {},第 {} 行:{}。"};
inline constexpr BilingualText eq_syntax{
    "this is not an equation of the form 12:z = 0.5*11:z + 0.5*13:z",
    "这不是 12:z = 0.5*11:z + 0.5*13:z 形式的方程"};
inline constexpr BilingualText eq_unknown_node{"node {} does not exist", "节点 {} 不存在"};
inline constexpr BilingualText eq_loop{"the equations for {} lead back to it (a loop)",
                                       "{} 的方程又回到它自身(循环)"};
inline constexpr BilingualText eq_twice{"{} is given by a second equation",
                                        "{} 已由另一个方程给出"};
inline constexpr BilingualText eq_unreadable{"File {} cannot be read.", "无法读取文件 {}。"};

}  // namespace kinor::text

namespace kinor::text {

// Function datasets (58, 58b) that cannot be read.
inline constexpr BilingualText fn_bad_precision{
    "the ordinate data type {} is none of 2, 4, 5, 6 (real or complex, single or double)",
    "纵坐标数据类型 {} 不是 2、4、5、6(实数或复数,单精度或双精度)"};
inline constexpr BilingualText fn_byte_count{"the binary header gives {} bytes, the values need {}",
                                             "二进制头给出 {} 字节,数值需要 {} 字节"};
inline constexpr BilingualText fn_byte_order{
    "the byte order is neither 1 (little endian) nor 2 (big endian)",
    "字节顺序既不是 1(小端)也不是 2(大端)"};
inline constexpr BilingualText fn_float_format{"the floating-point format is not IEEE 754 (2)",
                                               "浮点格式不是 IEEE 754(2)"};
inline constexpr BilingualText fn_not_increasing{"the abscissa does not increase",
                                                 "横坐标不是递增的"};
inline constexpr BilingualText fn_bad_count{"the value count {} is out of range",
                                            "数值个数 {} 超出范围"};

}  // namespace kinor::text

namespace kinor::text {

// Functions on the model.
inline constexpr BilingualText fn_no_shapes{
    "File {} holds {} functions, none of which gives a shape (FRF or spectrum).",
    "文件 {} 含有 {} 个函数,但没有可构成振型的函数(频响函数或谱)。"};
inline constexpr BilingualText fn_notice_head{"Functions of {}:", "{} 的函数:"};
inline constexpr BilingualText fn_unknown_nodes{
    "{} functions name nodes the geometry lacks; they are dropped.",
    "{} 个函数的节点不在几何结构中,已舍弃。"};
inline constexpr BilingualText fn_other_units{
    "{} functions are of another kind or unit than the first; they are left out.",
    "{} 个函数的类型或单位与第一个不同,未使用。"};
inline constexpr BilingualText fn_non_finite{"{} values were no number; they are read as 0.",
                                             "{} 个数值不是数字,按 0 读取。"};
inline constexpr BilingualText fn_none_loaded{
    "No functions are loaded: open a file with dataset 58 first.",
    "未加载函数:请先打开含有数据集 58 的文件。"};
inline constexpr BilingualText fn_outside_band{"{} Hz lies outside the band {} to {} Hz.",
                                               "{} Hz 不在频带 {} 至 {} Hz 之内。"};
inline constexpr BilingualText fn_no_geometry{
    "No structure is open: open the geometry first, then its functions.",
    "未打开结构:请先打开几何结构,再打开其函数。"};
inline constexpr BilingualText fn_no_peaks{"The summed functions have no peak.",
                                           "函数之和没有峰值。"};

}  // namespace kinor::text

namespace kinor::text {

// The menu items.
inline constexpr BilingualText menu_unmeasured_nodes{"Unmeasured Nodes(&U)", "未测点(&U)"};
inline constexpr BilingualText menu_fill_none{"Leave at Rest(&N)", "保持静止(&N)"};
inline constexpr BilingualText menu_fill_spline{"Thin-Plate Spline(&S)", "薄板样条(&S)"};
inline constexpr BilingualText menu_fill_idw{"Inverse Distance(&I)", "反距离加权(&I)"};
inline constexpr BilingualText menu_fill_shape{"Shape Functions(&F)", "形函数(&F)"};
inline constexpr BilingualText menu_peaks_as_modes{"Peaks as Modes(&K)", "峰值作为模态(&K)"};
inline constexpr BilingualText menu_fitted_modes{"Fitted Modes(&T)", "拟合模态(&T)"};

inline constexpr BilingualText fn_fill_unknown{"The fill {} is none of none, spline, idw, shape.",
                                               "填充方式 {} 不是 none、spline、idw、shape 之一。"};
inline constexpr BilingualText fn_no_reference{"The functions have no reference {}.",
                                               "函数没有第 {} 个参考点。"};
inline constexpr BilingualText fn_out_of_memory{"There is not enough memory for the functions.",
                                                "内存不足,无法处理这些函数。"};

}  // namespace kinor::text

namespace kinor::text {

// The function view (Animation Display > Function View): the summed
// magnitudes with the frequency cursor, the reference, peaks and a sweep.
inline constexpr BilingualText menu_function_view{"Function View(&V)...", "函数视图(&V)..."};
inline constexpr BilingualText fv_caption{"Function View", "函数视图"};
inline constexpr BilingualText fv_frequency_label{"Cursor (Hz):", "光标 (Hz):"};
inline constexpr BilingualText fv_show_button{"Show", "显示"};
inline constexpr BilingualText fv_reference_label{"Reference:", "参考点:"};
inline constexpr BilingualText fv_peaks_button{"Pick Peaks", "拾取峰值"};
inline constexpr BilingualText fv_fitted_button{"Fitted Modes", "拟合模态"};
inline constexpr BilingualText fv_open_button{"Open Functions...", "打开函数..."};
inline constexpr BilingualText fv_sweep_label{"Sweep from", "扫频 从"};
inline constexpr BilingualText fv_sweep_to{"to", "至"};
inline constexpr BilingualText fv_sweep_seconds{"Hz in (s)", "Hz 用时 (秒)"};
inline constexpr BilingualText fv_sweep_button{"Sweep", "扫频"};
inline constexpr BilingualText fv_stop_button{"Stop", "停止"};
inline constexpr BilingualText fv_close_button{"Close", "关闭"};
inline constexpr BilingualText fv_open_title{"Open Functions (Dataset 58)", "打开函数(数据集 58)"};
inline constexpr BilingualText fv_open_filter{
    "Universal files (*.uff;*.unv)|*.uff;*.unv|All files (*.*)|*.*||",
    "通用文件 (*.uff;*.unv)|*.uff;*.unv|所有文件 (*.*)|*.*||"};
// The view's account of what the structure shows.
inline constexpr BilingualText fv_showing_ods{"Operating shape at {} Hz, reference {}.",
                                              "工作变形 {} Hz,参考点 {}。"};
inline constexpr BilingualText fv_showing_peaks{"{} peaks as modes, reference {}.",
                                                "{} 个峰值作为模态,参考点 {}。"};
inline constexpr BilingualText fv_showing_fitted{
    "Fitted modes. Click or drag in the plot, or step with the arrow keys.",
    "拟合模态。在图中单击或拖动,或用方向键步进。"};
inline constexpr BilingualText fv_showing_none{
    "No functions are loaded: open a file with dataset 58.",
    "未加载函数:请打开含有数据集 58 的文件。"};
inline constexpr BilingualText fv_sweeping{"Sweeping: {} Hz.", "扫频中:{} Hz。"};
inline constexpr BilingualText fv_not_frequency{"'{}' is not a frequency in Hz.",
                                                "“{}”不是以 Hz 为单位的频率。"};
inline constexpr BilingualText fv_bad_sweep{
    "The sweep needs two frequencies of the band and a time from 0 to 3600 s.",
    "扫频需要频带内的两个频率和 0 至 3600 秒的时间。"};

}  // namespace kinor::text
