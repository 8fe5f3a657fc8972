// The template menus: every item in order in both languages, the nesting,
// the language differences, and the places the module's code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface/command_ids.h"
#include "menu_walk.h"
#include "views/resources/menus.h"

namespace kinor::test {
namespace {

// One row per menu item, in menu order: its popup path and text in English
// and in Chinese; a null text means the item is missing from that menu.
struct ExpectedItem {
    const char* path_en;
    const char* path_zh;
    unsigned command;
    const char* text_en;
    const char* text_zh;
};

constexpr const char* kFile = "File(&F)";
constexpr const char* kFileZh = "文件(&F)";

// clang-format off
const ExpectedItem kExpected[] = {
    {kFile, kFileZh, kinor::cmd::new_file, "New File(&N)\tCtrl+N", "新建(&N)\tCtrl+N"},
    {kFile, kFileZh, kinor::cmd::open_animation_file, "Open Animation File(&O)...\tCtrl+O", "打开动画文件(&O)...\tCtrl+O"},
    {kFile, kFileZh, kinor::cmd::open_demo_file, "Open Demo File(&E)", "打开演示文件(&E)"},
    {kFile, kFileZh, kinor::cmd::set_parameter, "Set Parameter(&P)", "参数设置(&S)"},
    {kFile, kFileZh, kinor::cmd::output_avi_file, "Output AVI File(&A)", "输出AVI文件(&A)"},
    {kFile, kFileZh, kinor::cmd::export_picture_png, "Export Picture as PNG...", "导出PNG图片..."},
    {kFile, kFileZh, kinor::cmd::export_animation_gif, "Export Animation as GIF...", "导出GIF动画..."},
    {kFile, kFileZh, kinor::cmd::export_animation_mp4, "Export Animation as MP4...", "导出MP4视频..."},
    {"File(&F)/Export 3-D Animation", "文件(&F)/导出三维动画", kinor::cmd::export_3d_gltf, "As glTF (GLB)...", "glTF(GLB)文件..."},
    {"File(&F)/Export 3-D Animation", "文件(&F)/导出三维动画", kinor::cmd::export_3d_html, "As HTML Page...", "HTML网页..."},
    {"File(&F)/Export All Modes", "文件(&F)/导出全部模态", kinor::cmd::export_all_modes_png, "As PNG Pictures...", "PNG图片..."},
    {"File(&F)/Export All Modes", "文件(&F)/导出全部模态", kinor::cmd::export_all_modes_gif, "As GIF Animations...", "GIF动画..."},
    {"File(&F)/Export All Modes", "文件(&F)/导出全部模态", kinor::cmd::export_all_modes_mp4, "As MP4 Videos...", "MP4视频..."},
    {"File(&F)/Export All Modes", "文件(&F)/导出全部模态", kinor::cmd::export_all_modes_gltf, "As One glTF File...", "一个glTF文件..."},
    {"File(&F)/Export All Modes", "文件(&F)/导出全部模态", kinor::cmd::export_all_modes_html, "As One HTML Page...", "一个HTML网页..."},
    {kFile, kFileZh, kinor::cmd::print, "Print(&P)...\tCtrl+P", "打印(&P)...\tCtrl+P"},
    {kFile, kFileZh, kinor::cmd::print_preview, "Print Preview(&V)", "打印预览(&V)"},
    {kFile, kFileZh, kinor::cmd::print_setup, "Print Set(&R)...", "打印设置(&R)..."},
    {kFile, kFileZh, kinor::cmd::save_bitmap, "Save Bitmap(&B)\tCtrl+B", "位图存盘(&B)\tCtrl+B"},
    {kFile, kFileZh, kinor::cmd::save_bitmap_2x, "Save Bitmap at 2×...", "位图存盘 (2倍)..."},
    {kFile, kFileZh, kinor::cmd::save_bitmap_4x, "Save Bitmap at 4×...", "位图存盘 (4倍)..."},
    {kFile, kFileZh, kinor::cmd::copy_graph, "Copy Graph(&C)\tCtrl+C", "图形复制(&C)\tCtrl+C"},
    {kFile, kFileZh, kinor::cmd::report_output, "Report Output(&G)", "输出报告(&G)"},
    {kFile, kFileZh, kinor::cmd::edit_result, "Edit result(&E)\tCtrl+E", "整理结果(&E)\tCtrl+E"},
    {kFile, kFileZh, kinor::cmd::output_uff_file, "Output UFF Format File", "输出UFF文件"},
    {kFile, kFileZh, kinor::cmd::import_uff_file, "Import UFF Format File", "导入UFF格式文件"},
    {"File(&F)/Simulating/Beam", "文件(&F)/仿真分析/梁", kinor::cmd::simulate_beam_data, "Producing Data(&P)", "生成数据(&P)"},
    {"File(&F)/Simulating/Beam", "文件(&F)/仿真分析/梁", kinor::cmd::simulate_beam_compare, "Compare Outcome(&C)", "比较结果(&C)"},
    {"File(&F)/Simulating/Plate", "文件(&F)/仿真分析/板", kinor::cmd::simulate_plate_data, "Producing Data(&P)", "生成数据(&P)"},
    {"File(&F)/Simulating/Plate", "文件(&F)/仿真分析/板", kinor::cmd::simulate_plate_compare, "Compare Outcome(&C)", "比较结果(&C)"},
    {kFile, kFileZh, kinor::cmd::load_menu, "Load Menu(&L)\tCtrl+L", "调入主菜单(&L)\tCtrl+L"},
    {kFile, kFileZh, kinor::cmd::exit_menu, "Exit Menu(&M)\tCtrl+M", "返回主菜单(&M)\tCtrl+M"},
    {kFile, kFileZh, kinor::cmd::app_exit, "Exit(&X)", "退出(&X)"},

    {"FRF Calculation(&C)", "FRF计算(&C)", kinor::cmd::random_sampling, "Random Sampling(&R)", "随机采样(&R)"},
    {"FRF Calculation(&C)", "FRF计算(&C)", kinor::cmd::vtb_sampling, "VTB Sampling(&V)", "变时基采样(&V)"},
    {"FRF Calculation(&C)", "FRF计算(&C)", kinor::cmd::frf_calculation, "FRF Calculation(&F)", "频响函数计算(&F)"},
    {"FRF Calculation(&C)", "FRF计算(&C)", kinor::cmd::real_time_frf_analysis, "Real Time FRF Analysis(&T)", "频响函数实时分析(&T)"},
    {"FRF Calculation(&C)", "FRF计算(&C)", kinor::cmd::display_frf, "Display FRF(&D)", "显示频响函数(&D)"},

    {"Construct Structure(&S)", "结构生成(&S)", kinor::cmd::construct_structure, "Construct Structure(&S)", "结构生成(&S)"},

    {"Modal Fit(&N)/Frequency Method(&F)/Set Order(&S)", "模态拟合(&N)/频域法(&F)/定阶(&S)", kinor::cmd::order_average, "Average(&A)", "集总平均(&A)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Set Order(&S)", "模态拟合(&N)/频域法(&F)/定阶(&S)", kinor::cmd::order_one_frf, "Choose One FRF(&O)", "一点频响函数(&O)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Set Order(&S)", "模态拟合(&N)/频域法(&F)/定阶(&S)", kinor::cmd::order_total_display, "Total Display(&T)", "集总显示(&T)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_complex_single_freedom, "Complex Single Freedom(&1)", "复模态单自由度(&1)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_complex_multi_freedom, "Complex Multi Freedom(&2)", "复模态多自由度(&2)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_complex_global, "Complex GLOBAL(&3)", "复模态GLOBAL法(&3)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_real_single_freedom, "Real Single Freedom(&4)", "实模态单自由度(&4)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_real_multi_freedom, "Real Multi Freedom(&5)", "实模态多自由度(&5)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_real_mobile_circle, "Real Mobile Circle(&6)", "实模态导纳圆法(&6)"},
    {"Modal Fit(&N)/Frequency Method(&F)/Fit(&H)", "模态拟合(&N)/频域法(&F)/拟合(&H)", kinor::cmd::fit_polylscf, "PolyLSCF*     (&7)", "PolyLSCF*     (&7)"},
    {"Modal Fit(&N)/Time Method(&T)", "模态拟合(&N)/时域法(&T)", kinor::cmd::impulse_response_function, "Impulse Response Function(&I)", "求脉冲响应函数(&I)"},
    {"Modal Fit(&N)/Time Method(&T)", "模态拟合(&N)/时域法(&T)", kinor::cmd::random_decrease_method, "Random Decrease Method(&R)", "随机减量法求自由衰减响应(&R)"},
    {"Modal Fit(&N)/Time Method(&T)", "模态拟合(&N)/时域法(&T)", kinor::cmd::era, "&ERA", "特征系统实现算法(&ERA)"},
    {"Modal Fit(&N)/Time Method(&T)", "模态拟合(&N)/时域法(&T)", kinor::cmd::ssi, "&SSI", "随机子空间法(&SSI)"},
    {"Modal Fit(&N)/Time Method(&T)", "模态拟合(&N)/时域法(&T)", kinor::cmd::prony, "&Prony", "复指数法(&Prony)"},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::efdd, "EFDD(&E)", "EFDD(&E)"},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::ppm, "PPM(&P)", "PPM(&P)"},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::pzm, "PZM(&Z)", "PZM(&Z)"},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::iir, "IIR(&I)", "IIR(&I)"},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::auto_analysis, "Auto and Opt.(&Y)", nullptr},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::auto_analysis_chinese, nullptr, "自动分析和优化(&Y)"},
    {"Modal Fit(&N)", "模态拟合(&N)", kinor::cmd::thermo_auto_analysis, "Thermo Auto Analysis(&W)", "温度自动化模态分析(&W)"},

    {"Vector Scaling(&E)", "振型编辑(&E)", kinor::cmd::mass_normalization, "Mass Normalization(&M)", "质量归一(&M)"},
    {"Vector Scaling(&E)", "振型编辑(&E)", kinor::cmd::shape_normalization, "Shape Normalization(&S)", "振型归一(&S)"},
    {"Vector Scaling(&E)", "振型编辑(&E)", kinor::cmd::strain_modal, "Strain Modal(&Y)", "应变模态(&Y)"},

    {"Verify(&X)", "结果校验(&X)", kinor::cmd::mac_matrix_verify, "MAC Matrix Verify(&V)", "振型相关矩阵校验(&V)"},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_fit_outcome, "Compare Fit Outcome(&C)", "比较拟合结果(&C)"},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_with, "Compare With...", "比较对象..."},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_tolerance, "Position Tolerance...", "位置容差..."},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_mac_matrix, "MAC Matrix", "MAC矩阵"},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_pairing_table, "Pairing Table", "配对表"},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_comac_nodes, "CoMAC on Nodes", "节点CoMAC"},
    {"Verify(&X)", "结果校验(&X)", kinor::cmd::compare_leave, "Back to Own Modes", "返回本组模态"},

    {"MIMO(&M)", "MIMO(&M)", kinor::cmd::mimo_set_parameter, "Set Parameter(&S)", "参数设置(&S)"},
    {"MIMO(&M)/FRF", "MIMO(&M)/频响函数分析", kinor::cmd::mimo_frf_analysis, "FRF Analysis(&T)", "频响函数分析(&T)"},
    {"MIMO(&M)/FRF", "MIMO(&M)/频响函数分析", kinor::cmd::mimo_multi_trigger_frf, "Multi Trigger FRF(&M)", "多次触发频响函数分析(&M)"},
    {"MIMO(&M)/FRF", "MIMO(&M)/频响函数分析", kinor::cmd::mimo_real_time_frf, "Real Time FRF(&F)", nullptr},
    {"MIMO(&M)/FRF", "MIMO(&M)/频响函数分析", kinor::cmd::mimo_display_frf, "Display FRF(&X)", "显示频响函数(&X)"},
    {"MIMO(&M)/FRF", "MIMO(&M)/频响函数分析", kinor::cmd::mimo_multi_coherence, "Multi Coherence Function(&C)", "重相干函数校验(&C)"},
    {"MIMO(&M)/Modal Fit", "MIMO(&M)/模态拟合", kinor::cmd::mimo_frequency_domain, "Frequency Domain(&F)", "频域法(&F)"},
    {"MIMO(&M)/Modal Fit", "MIMO(&M)/模态拟合", kinor::cmd::mimo_impulse_response, "Impulse Response Function(&I)", "求脉冲响应函数(&I)"},
    {"MIMO(&M)/Modal Fit", "MIMO(&M)/模态拟合", kinor::cmd::mimo_random_decrease, "Random Decrease Method(&R)", "随机减量法(&R)"},
    {"MIMO(&M)/Modal Fit", "MIMO(&M)/模态拟合", kinor::cmd::mimo_era, "ERA(&E)", "特征系统实现算法ERA(&E)"},
    {"MIMO(&M)/Modal Fit", "MIMO(&M)/模态拟合", kinor::cmd::mimo_ssi, "SSI(&S)", "随机子空间法SSI(&S)"},
    {"MIMO(&M)/Modal Fit", "MIMO(&M)/模态拟合", kinor::cmd::mimo_poly_iir, "Poly_IIR(&I)", "Poly_IIR(&I)"},
    {"MIMO(&M)/Simulating", "MIMO(&M)/仿真分析", kinor::cmd::mimo_producing_data, "Producing Data(&P)", "生成数据(&P)"},
    {"MIMO(&M)/Simulating", "MIMO(&M)/仿真分析", kinor::cmd::mimo_compare_outcome, "Compare Outcome(&C)", "比较结果(&C)"},

    {"Animation(&A)", "振型动画(&A)", kinor::cmd::new_animation_window, "Animation(&A))", "振型动画(&A)"},

    {"Structure Display(&X)", "结构显示(&X)", kinor::cmd::display_node, "Display Node(&N)", "显示结点(&N)"},
    {"Structure Display(&X)", "结构显示(&X)", kinor::cmd::display_whole, "Display Whole(&W)", "显示整体(&W)"},
    {"Structure Display(&X)", "结构显示(&X)", kinor::cmd::display_part, "Display Part(&P)", "显示部件(&P)"},
    {"Structure Display(&X)", "结构显示(&X)", kinor::cmd::projection, "Projection(&T)", "三视图(&T)"},
    {"Structure Display(&X)/Shape Position", "结构显示(&X)/振型位置", kinor::cmd::trace_display, "Tract Display(&T)", "轨迹显示(&T)"},
    {"Structure Display(&X)/Shape Position", "结构显示(&X)/振型位置", kinor::cmd::two_direction_shape, "2 Direction Shape(&D)", "双向振型(&D)"},
    {"Structure Display(&X)/Shape Position", "结构显示(&X)/振型位置", kinor::cmd::positive_shape, "Positive Shape(&P)", "正向振型(&P)"},
    {"Structure Display(&X)/Shape Position", "结构显示(&X)/振型位置", kinor::cmd::negative_shape, "Negative Shape(&M)", "反向振型(&M)"},
    {"Structure Display(&X)", "结构显示(&X)", kinor::cmd::input_plane, "Input Plane(&C)", "输入面定义(&C)"},

    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::display_mode_dialog, "Display Mode(&X)", "显示方式(&X)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::single_view, "Single View(&S)", "单视图(&S)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::project_view, "Project View(&T)", "三视图(&T)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::multi_mode, "Multi Mode(&M)", "多模态(&M)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::realised_shape, "Realised Shape(&R)\tCtrl+R", "实模态振型(&R)\tCtrl+R"},
    {"Animation Display(&D)/Unmeasured Nodes(&U)", "动画显示(&D)/未测点(&U)", kinor::cmd::fill_none, "Leave at Rest(&N)", "保持静止(&N)"},
    {"Animation Display(&D)/Unmeasured Nodes(&U)", "动画显示(&D)/未测点(&U)", kinor::cmd::fill_spline, "Thin-Plate Spline(&S)", "薄板样条(&S)"},
    {"Animation Display(&D)/Unmeasured Nodes(&U)", "动画显示(&D)/未测点(&U)", kinor::cmd::fill_idw, "Inverse Distance(&I)", "反距离加权(&I)"},
    {"Animation Display(&D)/Unmeasured Nodes(&U)", "动画显示(&D)/未测点(&U)", kinor::cmd::fill_shape, "Shape Functions(&F)", "形函数(&F)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::peaks_as_modes, "Peaks as Modes(&K)", "峰值作为模态(&K)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::fitted_modes, "Fitted Modes(&T)", "拟合模态(&T)"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::function_view, "Function View(&V)...", "函数视图(&V)..."},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::next_mode, "Next Mode(&N)\tCtrl+N", "下一阶(&N)\tCtrl+N"},
    {"Animation Display(&D)", "动画显示(&D)", kinor::cmd::previous_mode, "Previous Mode(&P)\tCtrl+P", "上一阶(&P)\tCtrl+P"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::increase_amplitude, "Increase Amplitude(&I)\tCtrl+I", "增加振幅(&I)\tCtrl+I"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::decrease_amplitude, "Decrease Amplitude(&D)\tCtrl+D", "减小振幅(&D)\tCtrl+D"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::increase_speed, "Increase Speed(A)\tCtrl+A", "加快速度(A)\tCtrl+A"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::decrease_speed, "Decrease Speed(&J)\tCtrl+J", "降低速度(&J)\tCtrl+J"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::amplify_graph, "Amplify Graph", "图形放大"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::reduce_graph, "Reduce Graph", "图形缩小"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::recover_graph_size, "Recover Graph Size", "图形复原"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::move_left, "Move Left", "图形左移"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::move_right, "Move Right", "图形右移"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::move_up, "Move Up", "图形上移"},
    {"Animation Display(&D)/Animation Parameter", "动画显示(&D)/动画参数", kinor::cmd::move_down, "Move Down", "图形下移"},

    {"&ODS", "&ODS", kinor::cmd::ods, "&ODS", "&ODS"},
    {"Pure Modal(&P)", "纯模态(&P)", kinor::cmd::pure_modal, "Pure Modal(&P)", "纯模态(&P)"},

    {"View(&V)", "查看(&V)", kinor::cmd::view_toolbar, "Toolbar(&T)", "工具栏(&T)"},
    {"View(&V)", "查看(&V)", kinor::cmd::view_status_bar, "Statusbar(&S)", "状态栏(&S)"},
    {"View(&V)", "查看(&V)", kinor::cmd::graph_color, "Graph Color(&C)", "图形色彩(&C)"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_front, "Front\tCtrl+1", "前视\tCtrl+1"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_back, "Back\tCtrl+2", "后视\tCtrl+2"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_left, "Left\tCtrl+3", "左视\tCtrl+3"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_right, "Right\tCtrl+4", "右视\tCtrl+4"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_top, "Top\tCtrl+5", "俯视\tCtrl+5"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_bottom, "Bottom\tCtrl+6", "仰视\tCtrl+6"},
    {"View(&V)/View Direction", "查看(&V)/视图方向", kinor::cmd::view_isometric, "Isometric\tCtrl+7", "等轴测\tCtrl+7"},
    {"View(&V)", "查看(&V)", kinor::cmd::fit_all, "Fit All\tCtrl+F", "全部显示\tCtrl+F"},
    {"View(&V)", "查看(&V)", kinor::cmd::color_legend, "Colour Legend", "颜色图例"},
    {"View(&V)", "查看(&V)", kinor::cmd::shaded_planes, "Shaded Planes", "平面光照"},

    {"Window(&W)", "窗口(&W)", kinor::cmd::window_cascade, "Cascade(&C)", "层叠(&C)"},
    {"Window(&W)", "窗口(&W)", kinor::cmd::window_tile, "Tile(&T)", "平铺(&T)"},
    {"Window(&W)", "窗口(&W)", kinor::cmd::window_arrange_icons, "List Icon (&A)", "排列图标(&A)"},

    {"Help(&H)", "帮助(&H)", kinor::cmd::help_topics, "Help Topics(&H)", "帮助主题(&H)"},
    {"Help(&H)", "帮助(&H)", kinor::cmd::app_about, "About(&A)...", "关于模态分析(&A)..."},
};
// clang-format on

struct Language {
    const char* name;
    int menu_id;
    bool english;
    std::vector<std::string> top_popups;
};

const Language kLanguages[] = {
    {"English",
     res::menu_english,
     true,
     {"File(&F)", "FRF Calculation(&C)", "Construct Structure(&S)", "Modal Fit(&N)",
      "Vector Scaling(&E)", "Verify(&X)", "MIMO(&M)", "Animation(&A)", "Structure Display(&X)",
      "Animation Display(&D)", "&ODS", "Pure Modal(&P)", "View(&V)", "Window(&W)", "Help(&H)"}},
    {"Chinese",
     res::menu_chinese,
     false,
     {"文件(&F)", "FRF计算(&C)", "结构生成(&S)", "模态拟合(&N)", "振型编辑(&E)", "结果校验(&X)",
      "MIMO(&M)", "振型动画(&A)", "结构显示(&X)", "动画显示(&D)", "&ODS", "纯模态(&P)", "查看(&V)",
      "窗口(&W)", "帮助(&H)"}},
};

std::vector<FlatItem> expected_items(bool english) {
    std::vector<FlatItem> items;
    for (const auto& row : kExpected) {
        const char* text = english ? row.text_en : row.text_zh;
        if (text != nullptr)
            items.push_back({english ? row.path_en : row.path_zh, row.command, text});
    }
    return items;
}

const platform::MenuResource& menu_of(const Language& language) {
    const platform::MenuResource* menu = resources::find_menu(language.menu_id);
    if (menu == nullptr) throw std::runtime_error("menu missing");
    return *menu;
}

std::multiset<unsigned> commands_of(const MenuWalk& walk) {
    std::multiset<unsigned> commands;
    for (const auto& item : walk.items) commands.insert(item.command);
    return commands;
}

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class MenuTest : public ::testing::TestWithParam<Language> {};

INSTANTIATE_TEST_SUITE_P(BothLanguages, MenuTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(MenuTest, IsWellNestedWithoutStraySeparators) {
    const MenuWalk walk = walk_menu(menu_of(GetParam()));
    EXPECT_EQ(walk.faults, std::vector<std::string>{});
    EXPECT_EQ(menu_of(GetParam()).id, GetParam().menu_id);
}

TEST_P(MenuTest, HoldsEveryItemInOrderUnderItsPopup) {
    const MenuWalk walk = walk_menu(menu_of(GetParam()));
    const std::vector<FlatItem> expected = expected_items(GetParam().english);
    EXPECT_EQ(walk.items.size(), expected.size());
    for (std::size_t i = 0; i < std::min(walk.items.size(), expected.size()); ++i)
        ASSERT_EQ(walk.items[i], expected[i]) << "item " << i;
    EXPECT_EQ(walk.top_popups, GetParam().top_popups);
}

TEST_P(MenuTest, NoCommandAppearsTwice) {
    const std::multiset<unsigned> commands = commands_of(walk_menu(menu_of(GetParam())));
    for (unsigned command : commands) EXPECT_EQ(commands.count(command), 1u) << command;
}

// The module's handlers and update handlers act on these; the frame's menu
// must offer each of them once.
TEST_P(MenuTest, OffersEveryCommandTheModuleHandles) {
    const unsigned handled[] = {
        cmd::open_animation_file,
        cmd::open_demo_file,
        cmd::output_avi_file,
        cmd::export_picture_png,
        cmd::export_animation_gif,
        cmd::export_animation_mp4,
        cmd::export_all_modes_png,
        cmd::export_all_modes_gif,
        cmd::export_all_modes_mp4,
        cmd::print,
        cmd::print_preview,
        cmd::save_bitmap,
        cmd::save_bitmap_2x,
        cmd::save_bitmap_4x,
        cmd::copy_graph,
        cmd::display_node,
        cmd::display_whole,
        cmd::display_part,
        cmd::projection,
        cmd::trace_display,
        cmd::positive_shape,
        cmd::two_direction_shape,
        cmd::negative_shape,
        cmd::input_plane,
        cmd::display_mode_dialog,
        cmd::function_view,
        cmd::single_view,
        cmd::project_view,
        cmd::multi_mode,
        cmd::next_mode,
        cmd::previous_mode,
        cmd::increase_amplitude,
        cmd::decrease_amplitude,
        cmd::increase_speed,
        cmd::decrease_speed,
        cmd::amplify_graph,
        cmd::reduce_graph,
        cmd::move_left,
        cmd::move_right,
        cmd::move_up,
        cmd::move_down,
        cmd::recover_graph_size,
        cmd::help_topics,
        cmd::strain_modal,
        cmd::efdd,
        cmd::view_front,
        cmd::view_back,
        cmd::view_left,
        cmd::view_right,
        cmd::view_top,
        cmd::view_bottom,
        cmd::view_isometric,
        cmd::fit_all,
        cmd::color_legend,
        cmd::shaded_planes,
    };
    const std::multiset<unsigned> commands = commands_of(walk_menu(menu_of(GetParam())));
    for (unsigned command : handled) EXPECT_EQ(commands.count(command), 1u) << command;
}

// The toolbar-only commands stay off the menu.
TEST_P(MenuTest, LeavesToolbarCommandsOut) {
    const std::multiset<unsigned> commands = commands_of(walk_menu(menu_of(GetParam())));
    for (unsigned command = cmd::display_style_first; command <= cmd::display_style_last; ++command)
        EXPECT_EQ(commands.count(command), 0u) << command;
    EXPECT_EQ(commands.count(cmd::color_two_direction), 0u);
    EXPECT_EQ(commands.count(cmd::color_one_direction), 0u);
}

// The check marks of Display Node and Projection are found as the popup at
// bar position 8 whose first item is Display Node.
TEST_P(MenuTest, StructureDisplayIsTheNinthPopupAndStartsWithDisplayNode) {
    const auto& entries = menu_of(GetParam()).entries;
    int depth = 0;
    int top_index = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == platform::MenuEntryKind::popup_begin) {
            if (depth == 0 && ++top_index == 8) {
                ASSERT_LT(i + 1, entries.size());
                EXPECT_EQ(entries[i + 1].kind, platform::MenuEntryKind::item);
                EXPECT_EQ(entries[i + 1].command, cmd::display_node);
                return;
            }
            ++depth;
        } else if (entries[i].kind == platform::MenuEntryKind::popup_end) {
            --depth;
        }
    }
    FAIL() << "fewer than nine popups";
}

TEST(MenuLanguages, DifferOnlyInTheAutoAnalysisAndRealTimeFrfItems) {
    const auto english = commands_of(walk_menu(*resources::find_menu(res::menu_english)));
    const auto chinese = commands_of(walk_menu(*resources::find_menu(res::menu_chinese)));
    std::vector<unsigned> only_english, only_chinese;
    std::set_difference(english.begin(), english.end(), chinese.begin(), chinese.end(),
                        std::back_inserter(only_english));
    std::set_difference(chinese.begin(), chinese.end(), english.begin(), english.end(),
                        std::back_inserter(only_chinese));
    EXPECT_EQ(only_english, (std::vector<unsigned>{cmd::mimo_real_time_frf, cmd::auto_analysis}));
    EXPECT_EQ(only_chinese, (std::vector<unsigned>{cmd::auto_analysis_chinese}));
}

TEST(MenuLookup, UnknownIdsGiveNull) {
    for (int id : {0, -1, 129, 132, 1001, 17000})
        EXPECT_EQ(resources::find_menu(id), nullptr) << id;
}

}  // namespace
}  // namespace kinor::test
