/*
 * Turns the comparison actions of a script into requests to the animation view. do_compare picks
 * the branch by the action's name, a small helper checks the arguments and fills a CompareRequest,
 * and send delivers it. The request is also the way back: when the view refuses, its message
 * becomes the reason for the failure. Success is nullopt throughout, and no state is kept here
 * between actions.
 */
#include "host/render/actions_compare.h"

#include <cmath>

#include "host/render/script_numbers.h"
#include "interface/host_application.h"

namespace kinor_hosts::render {

namespace {

using Result = std::optional<std::string>;

// Takes the request by reference to a changeable object, because the view can write its message
// into it. The request lives in the caller until the answer is back.
Result send(RenderHost& host, kinor::CompareRequest& request, const std::string& what) {
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    if (view->send_message(kinor::view_compare_message, 0,
                           reinterpret_cast<std::intptr_t>(&request)) != 1)
        return request.message.empty() ? what + " failed" : request.message;
    return std::nullopt;
}

// For the actions whose argument is one file. The usage text is passed in because the kinds of
// file differ; `second` stays false unless the caller sets it, as automac-b does.
Result with_path(RenderHost& host, const Action& a, kinor::CompareAction action, const char* usage,
                 bool second = false) {
    if (a.rest.empty()) return std::string("usage: ") + usage;
    kinor::CompareRequest request;
    request.action = action;
    request.path = a.rest;  // paths are taken as they stand
    request.second = second;
    return send(host, request, a.name);
}

// Both ways of showing two modes come through here and differ only in `overlaid`. The numbers are
// checked for form alone; whether such modes exist is left to the view.
Result pair_of_modes(RenderHost& host, const Action& a, bool overlaid) {
    const std::string usage = "usage: " + a.name + " I J";
    if (a.words.size() != 2) return usage;
    kinor::CompareRequest request;
    request.action = kinor::CompareAction::show_modes;
    request.overlaid = overlaid;
    if (!parse_whole_number(a.words[0], request.mode_a) ||
        !parse_whole_number(a.words[1], request.mode_b))
        return a.name + " takes two mode numbers, not '" + a.rest + "'";
    return send(host, request, a.name);
}

// For actions without arguments: a stray word is refused instead of being ignored.
Result bare(RenderHost& host, const Action& a, kinor::CompareAction action) {
    if (!a.words.empty()) return "usage: " + a.name;
    kinor::CompareRequest request;
    request.action = action;
    return send(host, request, a.name);
}

}  // namespace

Result open_comparison(RenderHost& host, const std::string& path) {
    kinor::CompareRequest request;
    request.action = kinor::CompareAction::open;
    request.path = path;
    // The name is fixed because the path may also come from the command line, where there is no
    // action to take it from.
    return send(host, request, "compare");
}

Result do_compare(RenderHost& host, const Action& a) {
    using kinor::CompareAction;
    if (a.name == "compare") {
        if (a.rest.empty()) return std::string("usage: compare FILE");
        return open_comparison(host, a.rest);
    }
    if (a.name == "compare-tolerance") {
        kinor::CompareRequest request;
        request.action = CompareAction::tolerance;
        // The tests run from left to right, so the word is read only when there is exactly one.
        // The test for a finite value is needed since a NaN is not less than 0 and would pass the
        // last test; 0 itself is allowed.
        if (a.words.size() != 1 || !parse_whole_number(a.words[0], request.value) ||
            !std::isfinite(request.value) || request.value < 0.0)
            return std::string(
                "usage: compare-tolerance D (a distance of 0 or more; 0: the default)");
        return send(host, request, a.name);
    }
    if (a.name == "mac")
        return with_path(host, a, CompareAction::mac_file, "mac FILE.png|FILE.csv|FILE.json");
    if (a.name == "pairs") return with_path(host, a, CompareAction::pairs_file, "pairs FILE.csv");
    if (a.name == "automac")
        return with_path(host, a, CompareAction::automac_file, "automac FILE.png|FILE.csv");
    if (a.name == "automac-b")
        return with_path(host, a, CompareAction::automac_file, "automac-b FILE.png|FILE.csv", true);
    if (a.name == "comac") return with_path(host, a, CompareAction::comac_file, "comac FILE.csv");
    if (a.name == "compare-modes") return pair_of_modes(host, a, false);
    if (a.name == "compare-overlay") return pair_of_modes(host, a, true);
    if (a.name == "mac-view") return bare(host, a, CompareAction::show_mac);
    if (a.name == "comac-view") return bare(host, a, CompareAction::show_comac);
    if (a.name == "compare-leave") return bare(host, a, CompareAction::leave);
    // Reached only by a name that none of the branches above knows.
    return "unknown action '" + a.name + "'";
}

}  // namespace kinor_hosts::render
