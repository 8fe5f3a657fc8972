// What the status bar says after the actions that show nothing else: the
// picture and mode exports, printing, opening a model, and the help pages.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText status_export_cancelled{"Export cancelled: nothing was saved",
                                                       "导出已取消: 未保存文件"};
inline constexpr BilingualText status_modes_saved{"Saved every mode in %s",
                                                  "已将全部模态保存到 %s"};
inline constexpr BilingualText status_modes_stopped{
    "Export All Modes stopped: the pictures saved so far are in %s",
    "导出全部模态已停止: 已保存的图形在 %s"};
inline constexpr BilingualText status_export_failed{"Export failed: %s", "导出失败: %s"};
inline constexpr BilingualText status_printed{"Printed %d page(s)", "已打印 %d 页"};
inline constexpr BilingualText status_previewed{"Print preview closed", "打印预览已关闭"};
inline constexpr BilingualText status_print_cancelled{"Print cancelled: nothing was printed",
                                                      "打印已取消: 未打印"};
// A model opened (the last thing done before it is about the model before).
inline constexpr BilingualText status_opened{"Opened %s", "已打开 %s"};
inline constexpr BilingualText status_not_opened{"%s could not be opened", "无法打开 %s"};
inline constexpr BilingualText status_help_shown{"Help: %s", "帮助: %s"};
inline constexpr BilingualText status_help_not_shown{"The help page could not be shown: %s",
                                                     "无法显示帮助页: %s"};

}  // namespace kinor::text
