// Why a file could not be written, where the system's own reason (an errno
// text) would not tell the user what is wrong.
#pragma once

#include "resources/text.h"

namespace kinor::text {

inline constexpr BilingualText target_not_regular{
    "it is not a regular file (a device, FIFO or socket) and is never replaced",
    "它不是普通文件(设备、FIFO 或套接字),不会被替换"};
inline constexpr BilingualText target_foreign_link{
    "it is a symbolic link owned by another user than the folder's owner and is not followed",
    "它是一个符号链接,其所有者与文件夹的所有者不同,不跟随该链接"};

// A count a file announces that the file's size cannot hold: the count, then
// the file's size in bytes and the most numbers that size holds.
inline constexpr BilingualText count_beyond_file{
    "File {}: {} {} cannot be right: its {} bytes hold at most {} numbers.",
    "文件 {}: {} {} 不可能正确:该文件的 {} 字节最多容纳 {} 个数。"};

// A file too large for the memory left to read it into.
inline constexpr BilingualText file_beyond_memory{
    "File {} is larger than the memory left can hold (Out of memory); it was not read.",
    "文件 {} 超过剩余内存的容量(内存不够),未读取。"};

// A mode file whose header's node count is no longer the one it had when
// the model was opened: the file's path, its node count now, then.
inline constexpr BilingualText mode_file_replaced{
    "File {} was replaced while the model is open: it now holds the shapes of {} nodes, "
    "not {}. Its modes are no longer shown; open the model again to read it.",
    "文件 {} 在模型打开期间被替换:现在包含 {} 个节点的振型,而不是 {} 个。不再显示其模态;"
    "请重新打开模型以读取。"};

// A mode file's frequencies below zero: the file, the first such mode, its
// frequency, how many modes have one.
inline constexpr BilingualText negative_frequency{
    "File {}: mode {} has a negative frequency ({} Hz), {} mode(s) in all; they are shown as "
    "read.",
    "文件 {}: 模态 {} 的频率为负 ({} Hz),共 {} 个模态;按读取的值显示。"};

// After "Save Bitmap Failure!": the file and why it could not be written.
inline constexpr BilingualText save_bitmap_failure_reason{"File {} cannot be written: {}.",
                                                          "无法写入文件 {}:{}。"};

}  // namespace kinor::text
