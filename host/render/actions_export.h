// The script actions of the picture and clip exports: a PNG of the current
// mode, a GIF or MP4 clip of its swing, every mode at once into a folder,
// and the user's Cancel in the progress dialog.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// save-png FILE.png: Export Picture as PNG with FILE.png chosen.
std::optional<std::string> do_save_png(RenderHost& host, const Action& action);
// gif [--swings N] FILE.gif, mp4 [--swings N] FILE.mp4: Export Animation
// as GIF or MP4 with the file chosen, N swings (1 unless given).
std::optional<std::string> do_clip(RenderHost& host, const Action& action);
// glb FILE.glb, html FILE.html: Export 3-D Animation as glTF or as an HTML
// page with the file chosen: every mode of the open model in one file.
std::optional<std::string> do_share(RenderHost& host, const Action& action);
// export-modes [--swings N] DIR [png|gif|mp4|glb|html]: Export All Modes
// with DIR chosen, pictures unless another format is named (glb and html:
// one file of every mode, modes.glb or modes.html).
std::optional<std::string> do_export_modes(RenderHost& host, const Action& action);
// cancel-progress STEPS: the next progress dialog is cancelled once it has
// shown STEPS steps.
std::optional<std::string> do_cancel_progress(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
