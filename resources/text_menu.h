// Texts of the main menu, both languages: popups and items in menu order.
// "&" marks the mnemonic, "\t" precedes the shortcut shown.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText menu_file{"File(&F)", "文件(&F)"};
inline constexpr BilingualText menu_new_file{"New File(&N)\tCtrl+N", "新建(&N)\tCtrl+N"};
inline constexpr BilingualText menu_open_animation_file{"Open Animation File(&O)...\tCtrl+O",
                                                        "打开动画文件(&O)...\tCtrl+O"};
inline constexpr BilingualText menu_open_demo_file{"Open Demo File(&E)", "打开演示文件(&E)"};
inline constexpr BilingualText menu_set_parameter{"Set Parameter(&P)", "参数设置(&S)"};
inline constexpr BilingualText menu_output_avi_file{"Output AVI File(&A)", "输出AVI文件(&A)"};
inline constexpr BilingualText menu_export_picture_as_png{"Export Picture as PNG...",
                                                          "导出PNG图片..."};
inline constexpr BilingualText menu_export_animation_as_gif{"Export Animation as GIF...",
                                                            "导出GIF动画..."};
inline constexpr BilingualText menu_export_animation_as_mp4{"Export Animation as MP4...",
                                                            "导出MP4视频..."};
inline constexpr BilingualText menu_export_all_modes{"Export All Modes", "导出全部模态"};
inline constexpr BilingualText menu_as_png_pictures{"As PNG Pictures...", "PNG图片..."};
inline constexpr BilingualText menu_as_gif_animations{"As GIF Animations...", "GIF动画..."};
inline constexpr BilingualText menu_as_mp4_videos{"As MP4 Videos...", "MP4视频..."};
inline constexpr BilingualText menu_print{"Print(&P)...\tCtrl+P", "打印(&P)...\tCtrl+P"};
inline constexpr BilingualText menu_print_preview{"Print Preview(&V)", "打印预览(&V)"};
inline constexpr BilingualText menu_print_set{"Print Set(&R)...", "打印设置(&R)..."};
inline constexpr BilingualText menu_save_bitmap{"Save Bitmap(&B)\tCtrl+B", "位图存盘(&B)\tCtrl+B"};
// The same picture drawn at 2 and 4 times the window's size.
inline constexpr BilingualText menu_save_bitmap_2x{"Save Bitmap at 2×...", "位图存盘 (2倍)..."};
inline constexpr BilingualText menu_save_bitmap_4x{"Save Bitmap at 4×...", "位图存盘 (4倍)..."};
inline constexpr BilingualText menu_copy_graph{"Copy Graph(&C)\tCtrl+C", "图形复制(&C)\tCtrl+C"};
inline constexpr BilingualText menu_report_output{"Report Output(&G)", "输出报告(&G)"};
inline constexpr BilingualText menu_edit_result{"Edit result(&E)\tCtrl+E", "整理结果(&E)\tCtrl+E"};
inline constexpr BilingualText menu_output_uff_format_file{"Output UFF Format File", "输出UFF文件"};
inline constexpr BilingualText menu_import_uff_format_file{"Import UFF Format File",
                                                           "导入UFF格式文件"};
inline constexpr BilingualText menu_simulating{"Simulating", "仿真分析"};
inline constexpr BilingualText menu_beam{"Beam", "梁"};
inline constexpr BilingualText menu_producing_data{"Producing Data(&P)", "生成数据(&P)"};
inline constexpr BilingualText menu_compare_outcome{"Compare Outcome(&C)", "比较结果(&C)"};
inline constexpr BilingualText menu_plate{"Plate", "板"};
inline constexpr BilingualText menu_load_menu{"Load Menu(&L)\tCtrl+L", "调入主菜单(&L)\tCtrl+L"};
inline constexpr BilingualText menu_exit_menu{"Exit Menu(&M)\tCtrl+M", "返回主菜单(&M)\tCtrl+M"};
inline constexpr BilingualText menu_exit{"Exit(&X)", "退出(&X)"};
inline constexpr BilingualText menu_frf_calculation{"FRF Calculation(&C)", "FRF计算(&C)"};
inline constexpr BilingualText menu_random_sampling{"Random Sampling(&R)", "随机采样(&R)"};
inline constexpr BilingualText menu_vtb_sampling{"VTB Sampling(&V)", "变时基采样(&V)"};
inline constexpr BilingualText menu_frf_calculation_command{"FRF Calculation(&F)",
                                                            "频响函数计算(&F)"};
inline constexpr BilingualText menu_real_time_frf_analysis{"Real Time FRF Analysis(&T)",
                                                           "频响函数实时分析(&T)"};
inline constexpr BilingualText menu_display_frf{"Display FRF(&D)", "显示频响函数(&D)"};
inline constexpr BilingualText menu_construct_structure{"Construct Structure(&S)", "结构生成(&S)"};
inline constexpr BilingualText menu_modal_fit{"Modal Fit(&N)", "模态拟合(&N)"};
inline constexpr BilingualText menu_frequency_method{"Frequency Method(&F)", "频域法(&F)"};
inline constexpr BilingualText menu_set_order{"Set Order(&S)", "定阶(&S)"};
inline constexpr BilingualText menu_average{"Average(&A)", "集总平均(&A)"};
inline constexpr BilingualText menu_choose_one_frf{"Choose One FRF(&O)", "一点频响函数(&O)"};
inline constexpr BilingualText menu_total_display{"Total Display(&T)", "集总显示(&T)"};
inline constexpr BilingualText menu_fit{"Fit(&H)", "拟合(&H)"};
inline constexpr BilingualText menu_complex_single_freedom{"Complex Single Freedom(&1)",
                                                           "复模态单自由度(&1)"};
inline constexpr BilingualText menu_complex_multi_freedom{"Complex Multi Freedom(&2)",
                                                          "复模态多自由度(&2)"};
inline constexpr BilingualText menu_complex_global{"Complex GLOBAL(&3)", "复模态GLOBAL法(&3)"};
inline constexpr BilingualText menu_real_single_freedom{"Real Single Freedom(&4)",
                                                        "实模态单自由度(&4)"};
inline constexpr BilingualText menu_real_multi_freedom{"Real Multi Freedom(&5)",
                                                       "实模态多自由度(&5)"};
inline constexpr BilingualText menu_real_mobile_circle{"Real Mobile Circle(&6)",
                                                       "实模态导纳圆法(&6)"};
inline constexpr BilingualText menu_polylscf{"PolyLSCF*     (&7)", "PolyLSCF*     (&7)"};
inline constexpr BilingualText menu_time_method{"Time Method(&T)", "时域法(&T)"};
inline constexpr BilingualText menu_impulse_response_function{"Impulse Response Function(&I)",
                                                              "求脉冲响应函数(&I)"};
inline constexpr BilingualText menu_random_decrease_method{"Random Decrease Method(&R)",
                                                           "随机减量法求自由衰减响应(&R)"};
inline constexpr BilingualText menu_era{"&ERA", "特征系统实现算法(&ERA)"};
inline constexpr BilingualText menu_ssi{"&SSI", "随机子空间法(&SSI)"};
inline constexpr BilingualText menu_prony{"&Prony", "复指数法(&Prony)"};
inline constexpr BilingualText menu_efdd{"EFDD(&E)", "EFDD(&E)"};
inline constexpr BilingualText menu_ppm{"PPM(&P)", "PPM(&P)"};
inline constexpr BilingualText menu_pzm{"PZM(&Z)", "PZM(&Z)"};
inline constexpr BilingualText menu_iir{"IIR(&I)", "IIR(&I)"};
inline constexpr BilingualText menu_auto_and_opt{"Auto and Opt.(&Y)", "自动分析和优化(&Y)"};
inline constexpr BilingualText menu_thermo_auto_analysis{"Thermo Auto Analysis(&W)",
                                                         "温度自动化模态分析(&W)"};
inline constexpr BilingualText menu_vector_scaling{"Vector Scaling(&E)", "振型编辑(&E)"};
inline constexpr BilingualText menu_mass_normalization{"Mass Normalization(&M)", "质量归一(&M)"};
inline constexpr BilingualText menu_shape_normalization{"Shape Normalization(&S)", "振型归一(&S)"};
inline constexpr BilingualText menu_strain_modal{"Strain Modal(&Y)", "应变模态(&Y)"};
inline constexpr BilingualText menu_verify{"Verify(&X)", "结果校验(&X)"};
inline constexpr BilingualText menu_mac_matrix_verify{"MAC Matrix Verify(&V)",
                                                      "振型相关矩阵校验(&V)"};
inline constexpr BilingualText menu_compare_fit_outcome{"Compare Fit Outcome(&C)",
                                                        "比较拟合结果(&C)"};
inline constexpr BilingualText menu_mimo{"MIMO(&M)", "MIMO(&M)"};
inline constexpr BilingualText menu_mimo_set_parameter{"Set Parameter(&S)", "参数设置(&S)"};
inline constexpr BilingualText menu_mimo_frf{"FRF", "频响函数分析"};
inline constexpr BilingualText menu_frf_analysis{"FRF Analysis(&T)", "频响函数分析(&T)"};
inline constexpr BilingualText menu_multi_trigger_frf{"Multi Trigger FRF(&M)",
                                                      "多次触发频响函数分析(&M)"};
// Only the English menu has this item.
inline constexpr BilingualText menu_real_time_frf{"Real Time FRF(&F)", "Real Time FRF(&F)"};
inline constexpr BilingualText menu_mimo_display_frf{"Display FRF(&X)", "显示频响函数(&X)"};
inline constexpr BilingualText menu_multi_coherence_function{"Multi Coherence Function(&C)",
                                                             "重相干函数校验(&C)"};
inline constexpr BilingualText menu_mimo_modal_fit{"Modal Fit", "模态拟合"};
inline constexpr BilingualText menu_frequency_domain{"Frequency Domain(&F)", "频域法(&F)"};
inline constexpr BilingualText menu_mimo_random_decrease_method{"Random Decrease Method(&R)",
                                                                "随机减量法(&R)"};
inline constexpr BilingualText menu_mimo_era{"ERA(&E)", "特征系统实现算法ERA(&E)"};
inline constexpr BilingualText menu_mimo_ssi{"SSI(&S)", "随机子空间法SSI(&S)"};
inline constexpr BilingualText menu_poly_iir{"Poly_IIR(&I)", "Poly_IIR(&I)"};
inline constexpr BilingualText menu_animation{"Animation(&A)", "振型动画(&A)"};
inline constexpr BilingualText menu_animation_command{"Animation(&A))", "振型动画(&A)"};
inline constexpr BilingualText menu_structure_display{"Structure Display(&X)", "结构显示(&X)"};
inline constexpr BilingualText menu_display_node{"Display Node(&N)", "显示结点(&N)"};
inline constexpr BilingualText menu_display_whole{"Display Whole(&W)", "显示整体(&W)"};
inline constexpr BilingualText menu_display_part{"Display Part(&P)", "显示部件(&P)"};
inline constexpr BilingualText menu_projection{"Projection(&T)", "三视图(&T)"};
inline constexpr BilingualText menu_shape_position{"Shape Position", "振型位置"};
inline constexpr BilingualText menu_tract_display{"Tract Display(&T)", "轨迹显示(&T)"};
inline constexpr BilingualText menu_2_direction_shape{"2 Direction Shape(&D)", "双向振型(&D)"};
inline constexpr BilingualText menu_positive_shape{"Positive Shape(&P)", "正向振型(&P)"};
inline constexpr BilingualText menu_negative_shape{"Negative Shape(&M)", "反向振型(&M)"};
inline constexpr BilingualText menu_input_plane{"Input Plane(&C)", "输入面定义(&C)"};
inline constexpr BilingualText menu_animation_display{"Animation Display(&D)", "动画显示(&D)"};
inline constexpr BilingualText menu_display_mode{"Display Mode(&X)", "显示方式(&X)"};
inline constexpr BilingualText menu_single_view{"Single View(&S)", "单视图(&S)"};
inline constexpr BilingualText menu_project_view{"Project View(&T)", "三视图(&T)"};
inline constexpr BilingualText menu_multi_mode{"Multi Mode(&M)", "多模态(&M)"};
inline constexpr BilingualText menu_realised_shape{"Realised Shape(&R)\tCtrl+R",
                                                   "实模态振型(&R)\tCtrl+R"};
inline constexpr BilingualText menu_next_mode{"Next Mode(&N)\tCtrl+N", "下一阶(&N)\tCtrl+N"};
inline constexpr BilingualText menu_previous_mode{"Previous Mode(&P)\tCtrl+P",
                                                  "上一阶(&P)\tCtrl+P"};
inline constexpr BilingualText menu_animation_parameter{"Animation Parameter", "动画参数"};
inline constexpr BilingualText menu_increase_amplitude{"Increase Amplitude(&I)\tCtrl+I",
                                                       "增加振幅(&I)\tCtrl+I"};
inline constexpr BilingualText menu_decrease_amplitude{"Decrease Amplitude(&D)\tCtrl+D",
                                                       "减小振幅(&D)\tCtrl+D"};
inline constexpr BilingualText menu_increase_speed{"Increase Speed(A)\tCtrl+A",
                                                   "加快速度(A)\tCtrl+A"};
inline constexpr BilingualText menu_decrease_speed{"Decrease Speed(&J)\tCtrl+J",
                                                   "降低速度(&J)\tCtrl+J"};
inline constexpr BilingualText menu_amplify_graph{"Amplify Graph", "图形放大"};
inline constexpr BilingualText menu_reduce_graph{"Reduce Graph", "图形缩小"};
inline constexpr BilingualText menu_recover_graph_size{"Recover Graph Size", "图形复原"};
inline constexpr BilingualText menu_move_left{"Move Left", "图形左移"};
inline constexpr BilingualText menu_move_right{"Move Right", "图形右移"};
inline constexpr BilingualText menu_move_up{"Move Up", "图形上移"};
inline constexpr BilingualText menu_move_down{"Move Down", "图形下移"};
inline constexpr BilingualText menu_ods{"&ODS", "&ODS"};
inline constexpr BilingualText menu_pure_modal{"Pure Modal(&P)", "纯模态(&P)"};
inline constexpr BilingualText menu_view{"View(&V)", "查看(&V)"};
inline constexpr BilingualText menu_toolbar{"Toolbar(&T)", "工具栏(&T)"};
inline constexpr BilingualText menu_statusbar{"Statusbar(&S)", "状态栏(&S)"};
inline constexpr BilingualText menu_graph_color{"Graph Color(&C)", "图形色彩(&C)"};
inline constexpr BilingualText menu_window{"Window(&W)", "窗口(&W)"};
inline constexpr BilingualText menu_cascade{"Cascade(&C)", "层叠(&C)"};
inline constexpr BilingualText menu_tile{"Tile(&T)", "平铺(&T)"};
inline constexpr BilingualText menu_list_icon{"List Icon (&A)", "排列图标(&A)"};
inline constexpr BilingualText menu_help{"Help(&H)", "帮助(&H)"};
inline constexpr BilingualText menu_help_topics{"Help Topics(&H)", "帮助主题(&H)"};
inline constexpr BilingualText menu_about{"About(&A)...", "关于模态分析(&A)..."};

}  // namespace kinor::text
