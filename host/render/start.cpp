#include "host/render/start.h"

#include "host/render/actions.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/view.h"

namespace kinor_hosts::render {

bool open_start_model(RenderHost& host, const Options& options) {
    if (options.model_path.empty()) return true;
    // As Open Animation File with that file chosen in its dialog.
    host.backend().queue_file_dialog_answer(options.model_path);
    host.main_frame().execute_command(kinor::cmd::open_animation_file);
    const std::optional<int> view_mode = model_view_mode(host);
    return view_mode && *view_mode != 0;
}

std::optional<std::string> apply_start_options(RenderHost& host, const Options& options) {
    for (unsigned command : options.start_commands)
        if (!host.main_frame().execute_command(command))
            return "command " + std::to_string(command) + " of the start options is disabled";
    if (options.start_mode == 0) return std::nullopt;
    // The modes are read by the first paint after the open.
    host.backend().pump();
    platform::View* view = host.animation_view();
    if (view == nullptr ||
        view->send_message(kinor::view_request_message,
                           static_cast<std::uintptr_t>(kinor::ViewRequest::current_mode),
                           options.start_mode) != 1)
        return "--mode " + std::to_string(options.start_mode) +
               ": the view shows no such mode (the structure views show none)";
    // The paint that follows reads the chosen mode into the slots, so the
    // first action already sees it.
    host.backend().pump();
    return std::nullopt;
}

}  // namespace kinor_hosts::render
