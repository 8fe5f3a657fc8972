// kinor-render: the headless host. It supplies the host values from its
// command line, loads libkinor.so, opens one animation window and plays a
// script of user actions against it. Exit status: 0 when every action ran,
// 1 when one could not be carried out (a save or video that failed, a model
// named by --model that did not open), 2 for unusable arguments (a script
// that is a folder or cannot be read).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/render/actions.h"
#include "host/render/actions_dialogs.h"
#include "host/render/options.h"
#include "host/render/render_host.h"
#include "host/render/script.h"
#include "host/render/start.h"
#include "host/shared/process_memory.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/message_box.h"
#include "platform/view.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_action_failed = 1;
constexpr int exit_bad_arguments = 2;

// The script's actions, then those of the command line; false (after a
// message) when the script cannot be read.
bool read_actions(const kinor_hosts::render::Options& options,
                  std::vector<kinor_hosts::render::Action>& actions) {
    if (!options.script_path.empty()) {
        if (options.script_path == "-") {
            actions = kinor_hosts::render::read_script(std::cin, "-");
        } else {
            std::error_code not_there;
            std::ifstream in;
            // A folder opens as a stream on Linux and reads as nothing.
            if (std::filesystem::is_regular_file(options.script_path, not_there))
                in.open(options.script_path);
            if (!in.is_open() || !in) {
                std::fprintf(stderr, "kinor-render: cannot read script %s\n",
                             options.script_path.c_str());
                return false;
            }
            actions = kinor_hosts::render::read_script(in, options.script_path);
        }
    }
    for (std::size_t i = 0; i < options.actions.size(); ++i) {
        kinor_hosts::render::Action action;
        if (kinor_hosts::render::parse_action(options.actions[i],
                                              "argument " + std::to_string(i + 1), action))
            actions.push_back(std::move(action));
    }
    return true;
}

// --version: the program's and the module's versions.
int print_version(kinor_hosts::render::RenderHost& host) {
    std::string text;
    platform::View* view = host.animation_view();
    if (view == nullptr ||
        view->send_message(kinor::view_report_message,
                           static_cast<std::uintptr_t>(kinor::ViewReport::version),
                           reinterpret_cast<std::intptr_t>(&text)) != 1) {
        std::fprintf(stderr, "kinor-render: the module gave no version\n");
        return exit_action_failed;
    }
    std::printf("kinor-render %s\n%s", KINOR_VERSION, text.c_str());
    return exit_ok;
}

// --frf FILE: the functions of FILE for the opened model, as the action frf.
std::optional<std::string> read_frf_option(kinor_hosts::render::RenderHost& host,
                                           const kinor_hosts::render::Options& options) {
    if (options.frf_path.empty()) return std::nullopt;
    kinor_hosts::render::Action frf;
    frf.name = "frf";
    frf.rest = options.frf_path;
    frf.words = {options.frf_path};
    frf.where = "--frf";
    return kinor_hosts::render::run_action(host, frf);
}

int run(const std::vector<std::string>& args) {
    std::string error;
    const std::optional<kinor_hosts::render::Options> options =
        kinor_hosts::render::parse_options(args, error);
    if (!options) {
        std::fprintf(stderr, "kinor-render: %s\n%s", error.c_str(),
                     kinor_hosts::render::usage_text());
        return exit_bad_arguments;
    }
    if (options->show_help) {
        std::fputs(kinor_hosts::render::usage_text(), stdout);
        return exit_ok;
    }

    // The whole script is read before anything runs, so a missing file is
    // an unusable argument.
    std::vector<kinor_hosts::render::Action> actions;
    if (!read_actions(*options, actions)) return exit_bad_arguments;

    kinor_hosts::render::RenderHost host(*options);
    if (!host.start(error)) {
        std::fprintf(stderr, "kinor-render: %s\n", error.c_str());
        return exit_action_failed;
    }
    // The version needs the module, not its window's start-up messages.
    if (options->show_version) return print_version(host);

    host.backend().on_message_box([](const platform::headless::RecordedMessageBox& box) {
        std::printf("message: %s: %s\n", box.caption.c_str(), box.text.c_str());
        std::fflush(stdout);
    });
    // Message boxes shown while the window opened come first.
    for (const auto& box : host.backend().message_boxes())
        std::printf("message: %s: %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stdout);

    // The module's message (on standard output) said why. The script still
    // runs (it shows what an empty view does), but the exit status says that
    // the model asked for is not there.
    const bool model_failed = !kinor_hosts::render::open_start_model(host, *options);
    if (model_failed) {
        std::fflush(stdout);
        std::fprintf(stderr, "kinor-render: cannot open the model %s\n",
                     options->model_path.c_str());
    }
    if (const auto failure = kinor_hosts::render::apply_start_options(host, *options)) {
        std::fflush(stdout);
        std::fprintf(stderr, "kinor-render: %s\n", failure->c_str());
        return exit_action_failed;
    }
    if (const auto failure = read_frf_option(host, *options)) {
        std::fflush(stdout);
        std::fprintf(stderr, "kinor-render: --frf: %s\n", failure->c_str());
        return exit_action_failed;
    }

    // A modal dialog opened by one action is driven by the actions after it.
    kinor_hosts::render::ScriptPlayer player(host, actions);
    if (const auto failure = player.run()) {
        std::fflush(stdout);
        std::fprintf(stderr, "kinor-render: %s: %s\n", failure->action->where.c_str(),
                     failure->why.c_str());
        return exit_action_failed;
    }
    std::fflush(stdout);
    return model_failed ? exit_action_failed : exit_ok;
}

}  // namespace

int main(int argc, char** argv) {
    kinor_hosts::keep_freed_memory_for_reuse();
    kinor_hosts::fit_threads_to_address_space();
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        // Memory the module or the GL driver could not get on the way.
        std::fprintf(stderr, "kinor-render: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kinor-render: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kinor-render: unexpected failure\n");
    }
    return exit_action_failed;
}
