// Texts of the view tools: the viewing directions, fit all, the colour
// legend, the shaded planes and what a pick tells about a node.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText menu_view_direction{"View Direction", "视图方向"};
inline constexpr BilingualText menu_view_front{"Front\tCtrl+1", "前视\tCtrl+1"};
inline constexpr BilingualText menu_view_back{"Back\tCtrl+2", "后视\tCtrl+2"};
inline constexpr BilingualText menu_view_left{"Left\tCtrl+3", "左视\tCtrl+3"};
inline constexpr BilingualText menu_view_right{"Right\tCtrl+4", "右视\tCtrl+4"};
inline constexpr BilingualText menu_view_top{"Top\tCtrl+5", "俯视\tCtrl+5"};
inline constexpr BilingualText menu_view_bottom{"Bottom\tCtrl+6", "仰视\tCtrl+6"};
inline constexpr BilingualText menu_view_isometric{"Isometric\tCtrl+7", "等轴测\tCtrl+7"};
inline constexpr BilingualText menu_fit_all{"Fit All\tCtrl+F", "全部显示\tCtrl+F"};
inline constexpr BilingualText menu_color_legend{"Colour Legend", "颜色图例"};
inline constexpr BilingualText menu_shaded_planes{"Shaded Planes", "平面光照"};

// The status bar after a pick: node label, part, global coordinates, then
// the displacement of the mode shown (the largest of the mode is 100 %; d1,
// d2 and d3 along the axes of the node's part system).
inline constexpr BilingualText pick_node{"Node {}, part {}: x {}, y {}, z {}",
                                         "节点 {}, 部件 {}: x {}, y {}, z {}"};
inline constexpr BilingualText pick_real_displacement{
    "; mode {}: |d| {} % of the largest (d1 {}, d2 {}, d3 {} %)",
    "; 模态 {}: |d| 为最大值的 {} % (d1 {}, d2 {}, d3 {} %)"};
inline constexpr BilingualText pick_complex_displacement{
    "; mode {} (complex): |d| {} % of the largest, phase x {}, y {}, z {} degrees",
    "; 模态 {} (复模态): |d| 为最大值的 {} %, 相位 x {}, y {}, z {} 度"};
inline constexpr BilingualText pick_nothing{"No node within {} pixels of the click",
                                            "点击处 {} 像素内没有节点"};

}  // namespace kinor::text
