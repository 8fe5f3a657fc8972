// kinor-render's command line: the host values, the view's client size,
// the model to open, the script and the extra actions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interface/host_application.h"

namespace kinor_hosts::render {

struct Options {
    kinor::HostValues host;  // the values the host supplies
    int width = 800;         // client size of the animation view
    int height = 600;
    // 1 to 4: the view is that many times --size, its texts and marks that
    // many times larger (pictures of that many times the pixels).
    int scale = 1;
    bool host_open = false;            // the view's host_open_request
    std::string model_path;            // empty: nothing opened at start
    std::string frf_path;              // functions read after the model opened (--frf)
    std::string script_path;           // empty: no script; "-": standard input
    std::vector<std::string> actions;  // run after the script, one per argument
    // The folder libkinor.so is loaded from; empty: the program's own.
    std::string module_folder;
    bool show_help = false;
    bool show_version = false;
    // Conveniences applied after the model opened, before the script: the
    // commands of --layout, --view-mode and --style, in that order, then
    // --mode (0: not given).
    std::vector<unsigned> start_commands;
    int start_mode = 0;
};

// Parses argv[1..]; on unusable arguments returns nullopt with the reason.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

const char* usage_text();

}  // namespace kinor_hosts::render
