/*
 * Drives the measured functions through the animation view: an action fills a request with a verb
 * and its value, count or text, sends a pointer to it, and finds the view's message or output in
 * the same request afterwards. Several actions then pump the backend so that waiting work is done
 * before they return, while the sweep moves the virtual clock instead.
 */
#include "host/render/actions_measured.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/render/script_numbers.h"
#include "interface/host_application.h"

namespace kinor_hosts::render {

namespace {

using Result = std::optional<std::string>;

// The virtual milliseconds between two steps of a sweep.
constexpr std::uint32_t sweep_tick_ms = 33;

Result send(RenderHost& host, kinor::MeasuredRequest& request) {
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    if (view->send_message(kinor::view_measured_message, 0,
                           reinterpret_cast<std::intptr_t>(&request)) != 1)
        return request.message.empty() ? std::string("the view did not do it") : request.message;
    return std::nullopt;
}

// The whole text has to be a number: "12Hz" stops strtod at the H and is refused. The finite test
// turns away "inf" and "nan", which strtod accepts, and overflows such as "1e999".
bool parse_number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

Result with_text(RenderHost& host, const Action& a, kinor::MeasuredVerb verb, const char* usage) {
    if (a.rest.empty()) return std::string("usage: ") + usage;
    kinor::MeasuredRequest request;
    request.verb = verb;
    request.text = a.rest;  // paths are taken as they stand
    return send(host, request);
}

}  // namespace

Result do_frf(RenderHost& host, const Action& a) {
    return with_text(host, a, kinor::MeasuredVerb::functions, "frf FILE");
}

Result do_ods(RenderHost& host, const Action& a) {
    if (a.words.size() != 1) return std::string("usage: ods HZ | ods off");
    kinor::MeasuredRequest request;
    // Tested before the number is parsed, because "off" would be refused there.
    if (a.words[0] == "off") {
        request.verb = kinor::MeasuredVerb::fitted;
        return send(host, request);
    }
    request.verb = kinor::MeasuredVerb::ods;
    if (!parse_number(a.words[0], request.value))
        return "ods takes a frequency in Hz, not '" + a.words[0] + "'";
    if (Result e = send(host, request)) return e;
    // The paint that follows reads the shape into the slots.
    host.backend().pump();
    return std::nullopt;
}

Result do_ods_sweep(RenderHost& host, const Action& a) {
    double f0 = 0, f1 = 0, seconds = 0;
    if (a.words.size() != 3 || !parse_number(a.words[0], f0) || !parse_number(a.words[1], f1) ||
        !parse_number(a.words[2], seconds) || seconds < 0 || seconds > 3600)
        return std::string("usage: ods-sweep F0 F1 SECONDS (seconds from 0 to 3600)");
    // At least one step, since the loop divides by this count: 0 seconds would otherwise give 0 /
    // 0. One second gives 1000 / 33 = 30.3, rounded to 30 steps.
    const long steps = std::max(1L, std::lround(seconds * 1000.0 / sweep_tick_ms));
    // Both ends are included, so 30 steps send 31 requests. From 10 to 40 Hz in one second they
    // lie 1 Hz apart; an F1 below F0 sweeps downwards. A refusal ends the sweep at that frequency.
    for (long k = 0; k <= steps; ++k) {
        kinor::MeasuredRequest request;
        request.verb = kinor::MeasuredVerb::ods;
        request.value = f0 + (f1 - f0) * static_cast<double>(k) / static_cast<double>(steps);
        if (Result e = send(host, request)) return e;
        // The clock also moves on after the last request, so 31 requests take 1023 virtual
        // milliseconds.
        host.backend().advance(sweep_tick_ms);
    }
    return std::nullopt;
}

Result do_peaks(RenderHost& host, const Action& a) {
    kinor::MeasuredRequest request;
    request.verb = kinor::MeasuredVerb::peaks;
    // Without N the count keeps the value that a new request starts with.
    if (a.words.size() > 1 ||
        (a.words.size() == 1 &&
         (!parse_whole_number(a.words[0], request.count) || request.count < 1)))
        return std::string("usage: peaks [N] (N from 1)");
    if (Result e = send(host, request)) return e;
    // Written and flushed before the pump, so the list is out before any waiting paint runs.
    std::fputs(request.output.c_str(), stdout);
    std::fflush(stdout);
    host.backend().pump();
    return std::nullopt;
}

Result do_save_frf(RenderHost& host, const Action& a) {
    return with_text(host, a, kinor::MeasuredVerb::save_plot, "save-frf FILE.png");
}

Result do_fill(RenderHost& host, const Action& a) {
    if (a.words.size() != 1) return std::string("usage: fill none|spline|idw|shape");
    kinor::MeasuredRequest request;
    request.verb = kinor::MeasuredVerb::fill;
    // The name is not compared with the usage text here; refusing an unknown one is left to the
    // view.
    request.text = a.words[0];
    if (Result e = send(host, request)) return e;
    host.backend().pump();
    return std::nullopt;
}

Result do_equations(RenderHost& host, const Action& a) {
    if (a.rest.empty()) return std::string("usage: equations FILE | equations none");
    kinor::MeasuredRequest request;
    request.verb = kinor::MeasuredVerb::equations;
    // The word none is sent as an empty text. A file with just that name has to be given with a
    // folder, as in ./none.
    request.text = a.rest == "none" ? std::string() : a.rest;
    if (Result e = send(host, request)) return e;
    host.backend().pump();
    return std::nullopt;
}

Result do_reference(RenderHost& host, const Action& a) {
    kinor::MeasuredRequest request;
    request.verb = kinor::MeasuredVerb::reference;
    if (a.words.size() != 1 || !parse_whole_number(a.words[0], request.count) || request.count < 1)
        return std::string("usage: reference N (N from 1)");
    return send(host, request);
}

}  // namespace kinor_hosts::render
