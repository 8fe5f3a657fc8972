// The script actions over measured functions: reading functions for the
// open geometry, the operating shape at a frequency and its sweep, peaks as
// pseudo-modes, the function view as a picture, the fill of nodes without
// data and the equations between node directions.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// frf FILE: the functions (datasets 58, 58b) of FILE for the open geometry.
std::optional<std::string> do_frf(RenderHost& host, const Action& action);
// ods HZ | ods off: the operating shape at HZ; the fitted modes again.
std::optional<std::string> do_ods(RenderHost& host, const Action& action);
// ods-sweep F0 F1 SECONDS: the operating shape from F0 to F1 Hz, one step
// a tick of 33 ms of the virtual clock.
std::optional<std::string> do_ods_sweep(RenderHost& host, const Action& action);
// peaks [N]: the N highest peaks (all without N) as the modes; printed.
std::optional<std::string> do_peaks(RenderHost& host, const Action& action);
// save-frf FILE.png: the function view (summed magnitudes, the cursor and
// the peaks) as a PNG.
std::optional<std::string> do_save_frf(RenderHost& host, const Action& action);
// fill none|spline|idw|shape: how nodes without data are filled.
std::optional<std::string> do_fill(RenderHost& host, const Action& action);
// equations FILE | equations none: equations between node directions.
std::optional<std::string> do_equations(RenderHost& host, const Action& action);
// reference N: the N-th reference of the functions.
std::optional<std::string> do_reference(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
