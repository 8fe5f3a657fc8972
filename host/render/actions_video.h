// The script actions of the video export: the compression dialog's answer
// and the whole Output AVI File in one step.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// answer-compressor NAME: the next compression options dialog chooses NAME
// (outer double quotes are dropped: answer-compressor "Motion JPEG").
std::optional<std::string> do_answer_compressor(RenderHost& host, const Action& action);
// video FILE.avi: Output AVI File with FILE.avi chosen in its save dialog
// and, unless answer-compressor queued another, Motion JPEG.
std::optional<std::string> do_video(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
