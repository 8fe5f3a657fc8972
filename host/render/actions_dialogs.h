// The script actions on an open dialog, and the player that runs a script
// so that a modal dialog opened by one action is driven by the next ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace platform {
class Dialog;
}

namespace kinor_hosts::render {

// dialog combo|check|radio|edit|click|list|spin|key ...: a control of the
// innermost modal dialog, or else of the newest open modeless one.
std::optional<std::string> do_dialog(RenderHost& host, const Action& action);

// Runs a script's actions in order. While one of them runs a modal dialog,
// the dialog's loop takes the following actions from here, one per turn,
// until the dialog ends; when the script runs out first the dialog ends
// with Cancel (and says so on standard error).
class ScriptPlayer {
  public:
    struct Failure {
        const Action* action;
        std::string why;
    };
    ScriptPlayer(RenderHost& host, const std::vector<Action>& actions);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    // The first action that could not be carried out, if any; nothing runs after it.
    std::optional<Failure> run();

  private:
    void run_next();
    bool drive(platform::Dialog& dialog);

    RenderHost& host_;
    const std::vector<Action>& actions_;
    std::size_t next_ = 0;
    std::optional<Failure> failure_;
};

}  // namespace kinor_hosts::render
