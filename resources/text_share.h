// Texts of the 3-D exports (glTF and the HTML page): the menu, the dialogs'
// filters, the progress dialog and what an export tells ({}: the file).
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText menu_export_3d{"Export 3-D Animation", "导出三维动画"};
inline constexpr BilingualText menu_export_3d_gltf{"As glTF (GLB)...", "glTF(GLB)文件..."};
inline constexpr BilingualText menu_export_3d_html{"As HTML Page...", "HTML网页..."};
inline constexpr BilingualText menu_as_gltf_file{"As One glTF File...", "一个glTF文件..."};
inline constexpr BilingualText menu_as_html_page{"As One HTML Page...", "一个HTML网页..."};

inline constexpr BilingualText glb_save_filter{"glTF Binary Files (*.glb)|*.glb||",
                                               "glTF 二进制文件 (*.glb)|*.glb||"};
inline constexpr BilingualText html_save_filter{"HTML Pages (*.html)|*.html||",
                                                "HTML 网页 (*.html)|*.html||"};

inline constexpr BilingualText share_progress{"Writing every mode as a 3-D animation...",
                                              "正在将全部模态写为三维动画..."};
inline constexpr BilingualText share_structure_only{
    "The model has no modes: {} holds the structure alone.", "模型没有模态: {} 只包含结构."};
inline constexpr BilingualText share_no_structure{"the model has no nodes to show",
                                                  "模型没有可显示的节点"};
inline constexpr BilingualText share_viewer_missing{
    "the HTML player {} is missing (build kinor with Node.js and the packages of share/viewer, "
    "see tools/setup-debian); glTF files can still be exported",
    "缺少 HTML 播放器 {} (请在安装 Node.js 和 share/viewer 的软件包后构建 kinor, 见 "
    "tools/setup-debian); 仍可导出 glTF 文件"};
// The HTML page's own texts.
inline constexpr BilingualText page_language{"en", "zh"};
inline constexpr BilingualText page_play{"Play", "播放"};
inline constexpr BilingualText page_pause{"Pause", "暂停"};
inline constexpr BilingualText page_reset_view{"Reset view", "复原视图"};
inline constexpr BilingualText page_speed{"Speed", "速度"};
inline constexpr BilingualText page_amplitude{"Amplitude", "振幅"};
inline constexpr BilingualText page_complex{"complex", "复模态"};
inline constexpr BilingualText page_no_modes{"structure only (no modes)", "仅结构 (无模态)"};
inline constexpr BilingualText page_failed{"Cannot show the model: ", "无法显示模型: "};
inline constexpr BilingualText page_help{"Drag to turn, wheel to zoom, right-drag to pan.",
                                         "拖动旋转, 滚轮缩放, 右键拖动平移。"};
inline constexpr BilingualText page_made_with{
    "Made with kinor {}. The player includes three.js (MIT licence; its notice is at the head "
    "of the script below).",
    "由 kinor {} 生成。播放器包含 three.js (MIT 许可证; 其声明位于下方脚本的开头)。"};

inline constexpr BilingualText share_too_large{"the 3-D file would exceed 4 GB",
                                               "三维文件将超过 4 GB"};

}  // namespace kinor::text
