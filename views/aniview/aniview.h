// The animation view: the right-hand pane of every animation window and the
// owner of its animation model. The window class stays thin: its handlers
// turn messages into calls of the model's functions plus a repaint or a
// restart.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/animation_clock.h"
#include "engine/complex_motion.h"
#include "engine/node_pick.h"
#include "model/animation_model.h"
#include "model/message_sink.h"
#include "platform/view.h"
#include "render/dib.h"
#include "report/json_writer.h"
#include "resources/text.h"
#include "ui/panel_refresh.h"
#include "video/animation_export.h"

namespace kinor {

struct SceneText;

class CParaView;
class CMyDlg;
class CFunctionDlg;
namespace measured {
struct MeasuredState;
}

// How an export other than a clip is told to have ended in the status bar:
// `written` (with `target`) when saved, `stopped` (with `target`; a plain
// "cancelled" when null) when the user cancelled, and the file that failed.
struct ExportDoneText {
    const BilingualText* written = nullptr;
    const BilingualText* stopped = nullptr;
    std::string target;
};

class ANIVIEW;
struct SceneText;
enum class CompareAction;
class CDISPDLG;

// The key to change a view's model by hand from outside the view: held by
// the view's panel and dialogs, which edit what they show, and by the tests'
// arrangement of states that no command reaches (ViewArrangement). Everyone
// else reads the model (ANIVIEW::animation) and changes it through the
// view's commands and messages.
class ModelEditKey {
    friend class CParaView;
    friend class CDISPDLG;
    friend class CMyDlg;
    friend struct ViewArrangement;
    ModelEditKey() = default;
};

// The view's comparison with a second set of modes (aniview_compare.cpp).
struct ViewComparison;
struct ViewComparisonDeleter {
    void operator()(ViewComparison* c) const;
};

// The plane definition dialog object of a view (aniview_planes.cpp).
struct PlaneDialogDeleter {
    void operator()(CMyDlg* dialog) const;
};
CMyDlg* make_plane_dialog(ANIVIEW* owner);

// The function view of a view (views/dialogs/function_dlg.h).
struct FunctionDialogDeleter {
    void operator()(CFunctionDlg* dialog) const;
};

class ANIVIEW : public platform::View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    ANIVIEW();
    ~ANIVIEW() override;

    // ---- what the host and the tests observe ----
    // The view's state is its own (the private members at the end); it
    // changes only through the view's commands, messages and operations.
    // A save or clipboard request waits for the next paint.
    bool capture_pending() const { return capture_pending_; }
    // While printing is being prepared: every paint captures for the printer.
    bool print_capture_pending() const { return print_capture_pending_; }
    // The temporary print bitmap of the job being prepared; empty otherwise.
    const std::string& print_bitmap_path() const { return print_bitmap_path_; }
    // The plane definition dialog object (null when memory was short) and
    // its window while it is open (else 0).
    CMyDlg* plane_dialog() const { return plane_dialog_.get(); }
    platform::WindowId plane_dialog_window() const { return plane_dialog_window_; }
    // The animation model the view shows: structure, modes, display settings.
    const AnimationModel& animation() const { return model; }
    AnimationModel& edited_model(ModelEditKey /*key*/) { return model; }

    // ---- opening a model (aniview_open.cpp) ----
    // The parameter panel: pane (0, 0) of the frame's splitter; null when
    // the view stands outside an animation frame.
    CParaView* panel() const;
    // The host's language flag as it is now (English when no host runs).
    bool english_ui() const;
    // Shows a message of the model's readers as a message box over the view.
    void show_model_message(std::string_view caption, std::string_view text, MessageIcon icon);

  private:
    // The result-source scan for the view's project folder and base name;
    // the host's temperature series is replaced, messages go to the user.
    void scan_result_sources_for_view();

  public:
    // Open Animation File (32816, also F5) and Open Demo File (32837).
    void OnOpenAnimationFile();
    void OnOpenDemoFile();
    // The view's own message (user + 5) that closes the plane definition
    // dialog's window; posted by the open commands. Returns 0.
    static constexpr unsigned close_plane_dialog_message = platform::msg::user + 5;
    std::intptr_t OnClosePlaneDialog(std::uintptr_t w, std::intptr_t l);

  private:
    void close_plane_dialog_later();
    // Destroys the dialog's window now (the dialog object stays for reuse).
    void close_plane_dialog_now();

  public:
    // ---- the plane definition dialog (aniview_planes.cpp) ----
    // Input Plane (32834): opens the dialog on the plane set.
    void OnInputPlane();
    // The node numbers of the plane the open dialog is editing; empty while
    // it is closed.
    std::span<const int> edited_plane_points() const;

  private:
    // The dialog's state for the host's model report, as "plane_dialog".
    void write_plane_dialog_fields(JsonWriter& json) const;

  public:
    // ---- the animation clock (aniview_clock.cpp) ----
    // Frame 3, the mode load, data marked loaded; in animation timer 1 at 15 ms.
    void restart_animation();
    // The phase of the current frame for deform_nodes.
    double swing_phase();
    // A still shape picture of view mode 3..6, loaded now, without the timer.
    void show_static_shape(int view_mode);

  private:
    // The swing moment of the current frame (the phase and, for complex
    // shapes, the swing angle's sine).
    SwingFactor swing_factor();
    // Marks the mode data stale (the next paint restarts); stops timer 1.
    void request_restart();
    // The mode-shape load for the panel's method selection (0 without a panel).
    void load_mode_shapes();

  public:
    // ---- commands (aniview_commands.cpp) ----
    // The commands of the view's own table (zoom, pan, speed, modes, styles...).
    void OnViewCommand(unsigned command);
    void OnUpdateDisplayPart(platform::CommandUpdate& update);
    // Realised Shape (32861, Ctrl+R) is checked while complex shapes stand.
    void OnUpdateRealisedShape(platform::CommandUpdate& update);

    // ---- dialogs (aniview_dialogs.cpp) ----
    // Display Mode (32843): the display-style dialog over the model.
    void OnDisplayModeDialog();
    // Display Part (32794, also C): the part chooser.
    void OnDisplayPart();

  private:
    // Starts, restarts or stops timer 1 as the clock asks.
    void act_on_timer(const TimerRequest& request);

  public:
    // The frame data for the host's dump (view_frame_message).
    std::intptr_t OnHostFrameReport(std::uintptr_t w, std::intptr_t l);
    // One of the view's values the host asks for (view_value_message).
    std::intptr_t OnHostValue(std::uintptr_t w, std::intptr_t l);
    // The swing put at the frame nearest an angle (view_swing_message).
    std::intptr_t OnHostSwing(std::uintptr_t w, std::intptr_t l);
    // The model written to other files for the host (view_export_message;
    // aniview_model_export.cpp).
    std::intptr_t OnHostExport(std::uintptr_t w, std::intptr_t l);
    // A model the host hands over as numbers (view_arrays_message;
    // aniview_open.cpp).
    std::intptr_t OnHostArrays(std::uintptr_t w, std::intptr_t l);
    // Measured functions, operating shapes, the fill and the equations
    // (view_measured_message; aniview_measured.cpp).
    std::intptr_t OnHostMeasured(std::uintptr_t w, std::intptr_t l);

  private:
    // The shapes read again and painted after a measured change.
    void reload_measured();

  public:
    // Animation Display > Unmeasured Nodes (34170..34173, the chosen fill
    // checked), Peaks as Modes (34174) and Fitted Modes (34175; both enabled
    // with functions loaded).
    void OnMeasuredCommand(unsigned command);
    void OnUpdateMeasuredCommand(platform::CommandUpdate& update);
    // The model's measured state (null before any functions or fill).
    const measured::MeasuredState* measured_shown() const;
    // Function View (34176): the summed functions with the frequency cursor,
    // a window of the view's made on first use; its window exists until the
    // view's does (Close only hides it).
    void OnFunctionView();
    std::unique_ptr<CFunctionDlg, FunctionDialogDeleter> function_dialog;
    // Shows the open function view anew (after every panel refresh).
    void refresh_function_view();

    // ---- the parameter panel (aniview_panel.cpp) ----
  private:
    // What the view writes into the panel at each restart of the animation
    // cycle: caption, mode list and its selection, label.
    void refresh_panel();
    // After a model opened: its modes read for the mode table and the keys.
    void list_modes_after_open();
    // What the panel shows of the view (its label, the table's selection):
    // view mode, layout, current mode, part. A command or key that changed
    // it refreshes the panel at once.
    using PanelShown = std::array<int, 4>;
    PanelShown panel_shown() const;
    void refresh_panel_if_changed(const PanelShown& before);
    // Copies the panel's angles into the rotation and, in animation, applies
    // the panel's continuous turn.
    void take_panel_orientation();
    // The drag state, the host's published and saved angles and the panel's
    // state, for the host's model report.
    void write_panel_fields(JsonWriter& json) const;

  public:
    // ---- the GL surface (aniview_surface.cpp) ----
  private:
    // Surface set-up for a client area: format, palette, context, view
    // volume, glyph font; failures as message boxes with the error icon.
    void setup_surface(int width, int height);

  public:
    std::intptr_t OnEraseBkgnd(std::uintptr_t w, std::intptr_t l);
    void OnInitialUpdate() override;

    // ---- the paint (aniview_paint.cpp, render/scene_*.cpp) ----
  private:
    // The printer's capture (aniview_print.cpp), the clip exports' and,
    // after the swap in video view mode, the start of the AVI frame's read
    // (aniview_video.cpp).
    void capture_for_printing();
    void capture_video_frame();
    void begin_avi_frame_read(platform::GlSurface& surface);

  public:
    // ---- captures (aniview_capture.cpp) ----
    void OnSaveBitmap();  // 33994
    void OnCopyGraph();   // 33993
  private:
    // Serves a pending save or copy from the back buffer; clears capture_pending.
    void serve_bitmap_capture();
    // Save Bitmap and Copy Graph during the animation: why nothing happens.
    void tell_stop_animation_first();
    // The status bar's "showing" text, when what is shown changed.
    void tell_status_showing();
    // After an open: which file opened (or could not; nothing said for the
    // host's preset, `path` empty), and the "showing" text told anew.
    void tell_status_opened(const std::string& path, bool opened);
    // The status bar's account of node numbers the paint left out.
    void tell_node_labels_left_out();
    // Each sub-view of the layout, drawn after the frame's first set-up.
    void draw_sub_views(SwingFactor phase, const SceneText& text, bool has_nodes);

  public:
    // ---- printing (aniview_print.cpp) ----
    // Print (57607), print without the dialog (57608) and Print Preview
    // (57609): the platform's print loop, which calls the hooks below.
    void OnFilePrint(unsigned command);
    bool OnPreparePrinting(platform::PrintInfo& info) override;
    void OnBeginPrinting(platform::DrawContext& context, platform::PrintInfo& info) override;
    void OnEndPrinting(platform::DrawContext& context, platform::PrintInfo& info) override;
    // The printer branch of OnDraw: the print image and its title lines.
    void print_page(platform::DrawContext& context);

  private:
    // The end of a print job, also a cancelled one: no print image, no
    // print capture, the temporary print bitmap removed.
    void end_printing();

  public:
    // ---- pictures and clips for reports (aniview_picture_export.cpp) ----
    // Export Picture as PNG (34101), Export Animation as GIF or MP4 (34102,
    // 34103), Export All Modes as PNG, GIF or MP4 into a folder (34104 to 34106).
    void OnExportPicturePng();
    void OnExportAnimation(unsigned command);
    void OnExportAllModes(unsigned command);
    // ---- every mode as one 3-D animation (aniview_share.cpp) ----
    // Export 3-D Animation as glTF or HTML (34110, 34111), and the same into
    // a folder beside the table of modes (34112, 34113).
    void OnExport3d(unsigned command);
    void OnExportAllModes3d(unsigned command);

  private:
    std::optional<std::string> choose_export_path(ExportKind kind);
    // Runs an export of `steps` steps under the progress dialog, with the
    // timer stopped and the view restored afterwards; a failure is shown.
    // A clip (`clip_path` given) tells each frame and its end in the status bar.
    // Anything else tells in the status bar how it ended (ExportDoneText).
    void run_export(const char* progress_text, int steps,
                    const std::function<ExportResult(const ExportServices&)>& work,
                    const std::string* clip_path = nullptr, const ExportDoneText& done_text = {});
    void tell_export_end(const ExportResult& result, const ExportDoneText& done);

  public:
    // ---- view tools (aniview_view_tools.cpp) ----
    // Front ... Isometric (34155 to 34161): the panel's angles of the direction.
    void OnViewPreset(unsigned command);
    // Fit All (34162): zoom and pan so that the swinging structure fills the view.
    void OnFitAll();
    // Colour Legend (34163) and Shaded Planes (34164) switch on and off.
    void OnToggleViewTool(unsigned command);
    void OnUpdateViewTool(platform::CommandUpdate& update);

  private:
    // A zoom command (a wheel notch) that keeps the point under the pointer
    // in place in the single layout.
    void zoom_about_pointer(unsigned command, int x, int y);
    // Ctrl+click: the node nearest to the pixel is marked and told in the
    // status bar.
    void pick_node_at(int x, int y);
    // The paint keeps each sub-view's transform for the next pick, and marks
    // the picked node in the sub-views of its slot.
    void keep_pick_transform(int sub_view, int slot);
    void draw_pick_mark(int slot) const;

  public:
    // ---- the video export (aniview_video.cpp) ----
    // Output AVI File (32836): records one full swing as a video file.
    void OnOutputAviFile();

  private:
    // The status bar while a video or a clip is recorded: "Recording frame
    // N of M", then "Saved PATH" or that no video was saved.
    void tell_recording(int frame, int frames);
    void tell_recording_end(bool saved, const std::string& path);

  public:
    // ---- comparison with a second set of modes (aniview_compare.cpp) ----
    // Compare With... (34120, a file dialog), MAC Matrix (34121), Pairing
    // Table (34122, a message box), CoMAC on Nodes (34123) and Back to Own
    // Modes (34124); all but the first need a second set, the last a
    // comparison view.
    void OnCompareCommand(unsigned command);
    void OnUpdateCompare(platform::CommandUpdate& update);
    // The host's requests (view_compare_message).
    std::intptr_t OnHostCompare(std::uintptr_t w, std::intptr_t l);

  private:
    // Each false with `message` telling why, the view as it was.
    bool open_comparison(const std::string& path, std::string& message);
    bool set_comparison_tolerance(double tolerance, std::string& message);
    // Position Tolerance... (34125): the dialog, then the comparison again
    // with the tolerance it gave (told as after opening); true when cancelled.
    bool ask_comparison_tolerance(std::string& message);
    // The message that tells what the comparison matched and paired.
    void tell_comparison();
    bool write_comparison_file(CompareAction action, const std::string& path, bool second,
                               std::string& message);
    bool show_compared_pair(int mode_a, int mode_b, bool overlaid, std::string& message);
    bool comparison_ready(std::string& message);
    bool read_own_mode_set(std::string& message);
    // The set A was read from is still the view's (file, result source, nodes).
    bool own_set_still_shown() const;
    // Back to the view's own animation (layout and view mode as before).
    void leave_comparison_view();
    // The mode load while a pair is shown: slot 0 A's mode, slot 1 B's on
    // the matched nodes. False when no pair is shown.
    bool load_compared_pair();
    // The paint's parts: the pair's labels, B's lines over A, the MAC
    // picture instead of the scene (true when drawn, the frame done), the
    // nodes coloured by CoMAC.
    void label_compared_pair(SceneText& text) const;
    bool draw_overlaid_mode(int t);  // true for sub-view 1 of the overlaid layout, drawn
    // Sub-view 1 of the pair drawn from B's own mesh; true when it was.
    bool draw_second_mesh(int t, SwingFactor phase, const SceneText& text);
    // A pick in a pair view: sub-view t draws B on its own mesh; the node
    // of that mesh nearest to the pixel; the pick's message naming the set
    // (slot -1: node of B's mesh, which is then marked).
    bool pair_shown() const;
    bool sub_view_draws_second_mesh(int t) const;
    std::optional<PickedNode> pick_second_mesh_node(int x, int y);
    std::string compared_pick_report(int slot, int node);
    bool paint_comparison_picture(platform::GlSurface& surface);
    void draw_comac_nodes();
    void draw_comac_legend();  // its colour bar at the left edge, the texts in both languages
    // A left press while the MAC picture shows: true when the picture took it.
    bool compare_click(int x, int y);
    // The comparison's lines of the info report, and its part of the JSON one.
    std::string comparison_info() const;
    void write_comparison_fields(JsonWriter& json) const;

  public:
    static const platform::CommandTable<ANIVIEW> commands;
    PLATFORM_COMMAND_OVERRIDES(ANIVIEW, platform::View, commands)

    // The host's messages (interface/host_application.h).
    std::intptr_t OnHostReport(std::uintptr_t kind, std::intptr_t out);
    std::intptr_t OnHostRequest(std::uintptr_t flag, std::intptr_t value);
    static const platform::MessageTable<ANIVIEW> messages;
    // The module's boundary for every message the host or the backend sends
    // (paints and their GL calls too): an exception from below (memory the
    // GL driver could not get) stops here as a message, and the swing stops.
    std::intptr_t window_proc(const ::platform::Message& m) override;

  private:
    void report_boundary_failure(const std::string& text) noexcept;

  protected:
    int OnCreate() override;
    bool PreCreateWindow(platform::CreateStruct& create) override;
    void OnSize(int width, int height) override;
    void OnDestroy() override;
    void OnTimer(unsigned id) override;
    void OnMouse(unsigned id, int x, int y, unsigned modifiers) override;
    void OnMouseWheel(int delta, int x, int y) override;
    void OnChar(unsigned code) override;
    void OnKeyDown(unsigned key, unsigned modifiers) override;
    void OnDraw(platform::DrawContext& context) override;

  private:
    // The view's model; the member files change it as the commands ask.
    AnimationModel model;

    // ---- the animation clock (aniview_clock.cpp) ----
    SwingClock clock;

    // ---- the plane definition dialog (aniview_planes.cpp, aniview_open.cpp) ----
    // Made with the view; its window exists while the dialog is open and is
    // then plane_dialog_window_.
    std::unique_ptr<CMyDlg, PlaneDialogDeleter> plane_dialog_{make_plane_dialog(this)};
    platform::WindowId plane_dialog_window_ = 0;

    // ---- pointer and keyboard (aniview_input.cpp) ----
    // From a left press until the next left release seen by the view.
    bool dragging = false;
    int drag_last_x = 0;  // client pixels at the press or the last drag step
    int drag_last_y = 0;
    int wheel_remainder = 0;  // part of a wheel notch not yet turned into a zoom step

    // ---- the GL surface (aniview_surface.cpp) ----
    // The palette a palette-based pixel format asked for at the last set-up.
    bool has_palette = false;

    // ---- the paint and its captures (aniview_paint.cpp, aniview_capture.cpp) ----
    bool capture_pending_ = false;
    bool print_capture_pending_ = false;
    // While an export paints: the paint leaves its capture in the video
    // frame store, also in a still view mode.
    bool export_capture_pending = false;
    // Per channel 1 on a dark background, 0 on a light one.
    float text_color[3] = {1.0f, 1.0f, 1.0f};
    // What the status bar's "showing" text was last made of (none: tell at the
    // next paint).
    struct ShownStatus {
        std::array<int, 6> counts{};  // view mode, layout, mode, modes, nodes, parts
        double frequency = 0.0;
        double damping = 0.0;
        bool english = true;
        bool operator==(const ShownStatus&) const = default;
    };
    std::optional<ShownStatus> status_told;
    // The panel's mode list texts, formatted again only when the modes change.
    ModeListTexts mode_list_texts;

    // ---- printing (aniview_print.cpp) ----
    // The print image: the picture captured before printing, read back from
    // the temporary print bitmap.
    CDib dib;
    std::string print_bitmap_path_;

    // ---- exports (aniview_picture_export.cpp) ----
    // Swings of each GIF or MP4 clip (a host may ask for more).
    int export_swing_count = 1;

    // ---- picking (aniview_view_tools.cpp) ----
    // Each sub-view's transform at the last paint, and the swing moment it
    // was drawn at.
    std::array<PickTransform, 4> pick_transforms{};
    int pick_transform_count = 0;
    SwingFactor last_swing_factor = rest_factor;

    // ---- comparison with a second set of modes (aniview_compare.cpp) ----
    std::unique_ptr<ViewComparison, ViewComparisonDeleter> comparison;
};

}  // namespace kinor
