// What kinor-render does between starting its window and playing the
// script: the model named by --model opened as Open Animation File would,
// then --layout, --view-mode, --style and --mode. The Python module runs
// the same steps, so its pictures are kinor-render's.
#pragma once

#include <optional>
#include <string>

#include "host/render/options.h"
#include "host/render/render_host.h"

namespace kinor_hosts::render {

// Opens options.model_path (when given) through the file dialog's answer;
// false when the model asked for did not open (the module's message said
// why). True when no model was asked for.
bool open_start_model(RenderHost& host, const Options& options);

// --layout, --view-mode, --style and --mode on the opened model; the reason
// when one could not be carried out.
std::optional<std::string> apply_start_options(RenderHost& host, const Options& options);

}  // namespace kinor_hosts::render
