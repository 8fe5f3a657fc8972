// The host application interface: the values a host supplies to kinor and
// the values kinor writes back. A host includes this header (and dlopens
// libkinor.so); it keeps one HostValues object alive in its application
// object and hands it out from Application::find_interface under
// host_values_interface. The module looks it up afresh every time it needs
// a value, so whatever the host changes in between is seen at once.
//
// Both sides are built with the same compiler and standard library (the
// same build), so the struct's standard-library members are shared as they
// are. The interface name carries a version: a change of the struct's
// layout changes the name, and a host built against another layout is not
// found rather than misread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/message.h"

namespace platform {
class DocTemplate;
}

namespace kinor {

inline constexpr char host_values_interface[] = "kinor.host_values/1";
// Name of the one exported function, called once after loading; takes
// nothing and returns nothing.
inline constexpr char init_function_name[] = "InitkinorDLL";
using InitFunction = void (*)();

struct HostValues {
    int english_ui = 1;            // nonzero: English texts and menu 131; 0: Chinese, menu 130
    int demo_mode = 0;             // nonzero: Open Animation File keeps to the demonstration
    int efdd_enabled = 1;          // 0 disables command 32976
    int strain_modal_enabled = 1;  // 0 disables command 32919
    platform::DocTemplate* animation_template = nullptr;  // written by InitkinorDLL
    int hide_parameter_panel = 0;                         // nonzero: the panel's column has width 0
    std::array<std::uint32_t, 6> colors{};                // 0x00BBGGRR; entry 1 is the background
    std::string test_name;
    std::string test_number;
    std::string project_folder;
    std::string preset_base_name;
    std::string preset_folder;
    int temperature_count = 0;               // written by the module
    std::vector<double> temperature_values;  // written by the module, replaced by each scan
    int published_x_angle = 0, published_y_angle = 0, published_z_angle = 0;  // degrees
    int saved_x_angle = 0, saved_y_angle = 0, saved_z_angle = 0;              // degrees
};

// What a host supplies when its user has set nothing (0x00BBGGRR): white
// text, black background, white lines (green would vanish on the colour
// map's rest colour), white border, yellow nodes, red accent.
inline constexpr std::array<std::uint32_t, 6> default_host_colors = {
    0x00FFFFFF, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x0000FFFF, 0x000000FF};
// The panel angles kept from an earlier window when there was none: the
// angles Restore Angle gives, so the first window shows the model from the
// usual side.
inline constexpr int default_saved_x_angle = 120;
inline constexpr int default_saved_y_angle = 180;
inline constexpr int default_saved_z_angle = 210;

// Messages a host sends to the animation view (the frame's active view, or
// pane (0, 1) of the frame's splitter).
//
// view_report_message: w = a ViewReport, l = address of a std::string the
// view replaces with the report. Returns 1 when it wrote the report, 0 when
// it could not.
inline constexpr unsigned view_report_message = platform::msg::user + 0x300;
enum class ViewReport : std::uintptr_t {
    info = 1,        // a summary for people: parts, nodes, lines, planes, modes, result sources
    model_json = 2,  // the animation model as JSON, keys named as the members
    version = 3,     // the module's version block and its picture libraries, one per line
    view_mode = 4,   // the view's view_mode, in decimal (what model_json holds of it, at once)
};
// view_request_message: w = a ViewRequest, l = the new value. Sets one of
// the two request flags only the host sets; the number of swings the GIF
// and MP4 exports record (1 to 100; 1 unless a host asks); or the current
// mode (1 to the mode count of the modes read; the structure views read
// none), shown from the next paint; or the picture scale (1 to
// largest_picture_scale: the picture's texts and marks that many times
// larger, for a view made that many times larger in pixels; shared by every
// view, the texts rebuilt at once). Returns 1, or 0 for a mode the model
// does not have or a scale outside 1..largest_picture_scale.
inline constexpr unsigned view_request_message = platform::msg::user + 0x301;
inline constexpr int largest_export_swings = 100;
inline constexpr int largest_picture_scale = 4;
enum class ViewRequest : std::uintptr_t {
    tile = 1,
    host_open = 2,
    export_swings = 3,
    current_mode = 4,
    picture_scale = 5,
};

// view_frame_message: l = address of a FrameReport. The view writes into
// `json` the deformed node positions for `phase` and shape slot `slot` at
// its current zoom, amplitude and layout, as JSON with the keys frame_x,
// frame_y and frame_z. Returns 1 when it wrote them, 0 for a slot outside
// 0..3.
inline constexpr unsigned view_frame_message = platform::msg::user + 0x302;
// With by_angle set, the frame is taken at the swing angle angle_degrees
// instead: a complex slot at Re(phi e^{i theta}), a real one at phase cos theta.
struct FrameReport {
    double phase = 0.0;
    int slot = 0;
    std::string json;
    bool by_angle = false;
    double angle_degrees = 0.0;
};

// view_value_message: w = a ViewValue. Returns the view's current value of
// it, or -1 for a value the view does not know.
inline constexpr unsigned view_value_message = platform::msg::user + 0x310;
enum class ViewValue : std::uintptr_t {
    frames_per_half_swing = 1,  // the animation's speed: frames of one half swing
    display_style = 2,          // the display style, 0..9
    color_direction = 3,        // the colouring: 0 two-direction, 1 one-direction
    // The swing angle of the last picture painted, in thousandths of a degree
    // (-180000 to 180000; 0 at rest).
    painted_swing_angle = 4,
};

// view_export_message: l = address of a ModelExport. The view writes its
// model as a universal file (`path` a file) or as the native files (`path`
// a folder, made when missing). Returns 1 when written, 0 with `message`
// telling why not.
inline constexpr unsigned view_export_message = platform::msg::user + 0x320;
enum class ModelExportKind { universal_file = 1, native_files = 2 };
struct ModelExport {
    ModelExportKind kind = ModelExportKind::universal_file;
    std::string path;
    std::string message;
};

// view_arrays_message: l = address of an ArrayModelRequest. The view opens
// the model the numbers describe as Open Animation File opens the same
// numbers written as native files (`name` standing for the chosen file's
// path: the title and the base path; nothing is read from it). Returns 1
// when the geometry opened, 0 with `message` telling why not (the view then
// shows nothing).
inline constexpr unsigned view_arrays_message = platform::msg::user + 0x340;
struct ArrayModelRequest {
    struct Part {
        int system = 1;  // 1 Cartesian, 2 cylindrical (r, theta), 3 spherical (r, theta, phi)
        int nodes = 0;
        std::array<float, 3> origin{};
        // Row r, column c at 3 * r + c: column c is local axis c in global coordinates.
        std::array<float, 9> axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::vector<int> lines;  // -k starts a polyline at the part's node k (from 1), +k goes on
    };
    struct Plane {
        std::uint32_t color = 0;   // 0x00BBGGRR
        std::vector<int> corners;  // node numbers from 1
    };
    std::string name;
    std::vector<Part> parts;
    std::vector<float> coordinates;  // x y z per node in its part's system, part after part
    std::vector<int> extra_lines;    // between parts, node numbers from 1
    std::vector<Plane> planes;
    // The real modes: frequency (Hz) and damping ratio each, and the shapes,
    // mode after mode, x y z per node in its part's directions.
    std::vector<double> frequency, damping;
    std::vector<float> shapes;
    std::string message;
};

// view_compare_message: l = address of a CompareRequest. The view compares
// its modes with a second set of modes: opens it, writes the numbers or the
// MAC picture, or shows two paired modes. Returns 1 when done, 0 with
// `message` telling why not (the model and the view are then as before).
inline constexpr unsigned view_compare_message = platform::msg::user + 0x330;
enum class CompareAction {
    open = 1,          // `path`: the second set (B), any file the view opens
    tolerance = 2,     // `value`: the distance within which nodes match by position (0: default)
    mac_file = 3,      // `path`: the MAC of A against B, .png picture, .csv or .json numbers
    pairs_file = 4,    // `path`: the pairing table as CSV
    automac_file = 5,  // `path`: the AutoMAC of A (of B with `second`), .png or .csv
    comac_file = 6,    // `path`: each matched node's CoMAC as CSV
    show_modes = 7,    // mode_a of A and mode_b of B (1-based), side by side or `overlaid`
    show_mac = 8,      // the MAC picture in the view (a click on a cell shows the pair)
    show_comac = 9,    // the structure with its nodes coloured by CoMAC
    leave = 10,        // back to the animation of the view's own modes
};
struct CompareRequest {
    CompareAction action = CompareAction::open;
    std::string path;
    double value = 0.0;
    int mode_a = 0;
    int mode_b = 0;
    bool overlaid = false;
    bool second = false;
    std::string message;
};

// view_measured_message: l = address of a MeasuredRequest. The view acts on
// its measured functions: reads functions for its geometry from a file
// (`text` the path), shows the operating shape at `value` Hz (then animates
// it), the fitted modes again, the `count` highest peaks as pseudo-modes
// (0: all; `output` lists them), writes the function view as a PNG (`text`
// the path), chooses the fill of nodes without data (`text` none, spline,
// idw, shape), reads equations between node directions (`text` the path,
// empty to drop them) or chooses the reference (`count`, 1-based). Returns
// 1 when done, 0 with `message` telling why not.
inline constexpr unsigned view_measured_message = platform::msg::user + 0x380;
enum class MeasuredVerb : int {
    functions = 1,
    ods = 2,
    fitted = 3,
    peaks = 4,
    save_plot = 5,
    fill = 6,
    equations = 7,
    reference = 8,
};
struct MeasuredRequest {
    MeasuredVerb verb = MeasuredVerb::ods;
    std::string text;
    double value = 0.0;
    int count = 0;
    std::string output;
    std::string message;
};

// The running host's values, or null when no application runs or it
// offers none.
inline HostValues* host_values() {
    platform::Application* app = platform::current_application();
    if (app == nullptr) return nullptr;
    return static_cast<HostValues*>(app->find_interface(host_values_interface));
}

}  // namespace kinor
