// The function view (template 17140): a modeless window beside the
// animation with the summed magnitudes of the measured functions (log
// magnitude over frequency) and a frequency cursor. The user drags the
// cursor with the mouse, clicks near a peak to land on its top, steps it a
// line at a time with the arrow keys (ten with Shift) or the spin, or types
// a frequency; the structure view shows the operating shape at the cursor
// all the while. The window also chooses the reference, takes the peaks as
// the modes, goes back to the fitted modes, opens functions of another file
// and sweeps the operating shape through a band.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"

namespace kinor {

class ANIVIEW;
class CFunctionDlg;

// The plot: a frame the dialog draws the curve on, which hears the mouse and
// the arrow keys and hands them to the dialog.
class FunctionPlotFrame : public platform::StaticFrame {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    explicit FunctionPlotFrame(CFunctionDlg& owner);

  protected:
    void OnMouse(unsigned id, int x, int y, unsigned modifiers) override;
    void OnKeyDown(unsigned key, unsigned modifiers) override;
    bool takes_focus() const override { return true; }

  private:
    CFunctionDlg& owner_;
};

class CFunctionDlg : public platform::Dialog {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    explicit CFunctionDlg(ANIVIEW& view);

    // Opens the window (or shows it again) and brings it up to date.
    bool open();
    bool is_open() const { return is_created() && is_visible(); }
    // Reads the view's measured state again: the plot, the cursor's edit, the
    // references and what the structure shows.
    void refresh();
    FunctionPlotFrame* plot() const { return plot_; }
    bool sweeping() const { return sweeping_; }

    // What the plot hears (its client pixels).
    void plot_press(int x);
    void plot_drag(int x);
    void plot_release(int x);
    // Moves the cursor `lines` lines of the curve (negative: down).
    void step_cursor(int lines);

    std::intptr_t window_proc(const platform::Message& m) override;

  protected:
    int OnCreate() override;
    bool OnInitDialog() override;
    bool OnControlNotify(int control_id, platform::Notify code, std::intptr_t& result) override;
    void OnCancel() override;
    void OnTimer(unsigned id) override;

  private:
    // Shows the operating shape at hz; false (the status tells why) when the
    // view refused it.
    bool move_cursor(double hz);
    void show_typed_frequency();
    void choose_reference(int index);
    void pick_peaks();
    void show_fitted();
    void open_functions();
    void start_or_stop_sweep();
    void stop_sweep();
    void draw_plot();
    void fill_references();
    void set_status(const std::string& text);
    // The cursor as the plot shows it: the operating shape's frequency, or
    // where the user last put it, or the band's lowest line.
    double cursor_hz() const;

    ANIVIEW& view_;
    FunctionPlotFrame* plot_ = nullptr;
    bool dragging_ = false;
    bool pressed_ = false;
    int press_x_ = 0;
    double last_cursor_ = -1.0;  // < 0: none yet
    std::string status_;         // a refusal shown until the next change
    std::string references_shown_;
    // The sweep: from, to, over seconds, since the tick it began.
    bool sweeping_ = false;
    double sweep_from_ = 0.0, sweep_to_ = 0.0, sweep_seconds_ = 0.0;
    std::uint32_t sweep_start_ = 0;
};

}  // namespace kinor
