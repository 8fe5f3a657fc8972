// The headless backend: no window system. Time is a virtual clock that only
// advances when the program says so; timers fire as it passes their due
// times; posted messages and paints wait in a queue that the program pumps.
// Message boxes, help requests and cursor changes are recorded, message
// boxes answered OK; file dialogs are answered from a queue of scripted
// answers; the clipboard lives in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform::headless {

struct RecordedMessageBox {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
};

struct RecordedCompressorDialog {
    CompressorDialogRequest request;  // owner is cleared, as for file dialogs
    std::optional<CompressorChoice> answer;
};

struct RecordedColorDialog {
    ColorDialogRequest request;  // owner is cleared, as for file dialogs
    std::optional<std::uint32_t> answer;
};

struct RecordedProgressDialog {
    ProgressRequest request;  // owner is cleared, as for file dialogs
    std::vector<int> steps;   // every step reported, in order
    bool cancelled = false;   // by the scripted answer
    bool ended = false;       // closed again
};

struct RecordedFileDialog {
    FileDialogRequest request;  // owner is cleared: it may be gone by the time this is read
    std::optional<std::string> answer;
    bool answered_from_script = false;  // false: no answer was queued, so it was cancelled
};

class HeadlessBackend final : public Backend {
  public:
    // Average character size the headless layout uses for any face at 8
    // points (other sizes scale with the points): that of an 8-point
    // sans-serif face at 96 dots per inch, so dialog units map as on a
    // typical desktop (4 units = 6 px across, 8 units = 13 px down).
    static constexpr Size char_size{6, 13};

    HeadlessBackend();
    ~HeadlessBackend() override;
    const char* name() const override { return "headless"; }

    // ---- the virtual clock ----
    std::uint32_t tick_count() override { return static_cast<std::uint32_t>(now_); }
    std::uint64_t now() const { return now_; }
    // Lets `ms` milliseconds pass: every timer due on the way fires at its
    // time, and queued messages and paints are delivered before each tick
    // and at the end. Paint cost may carry the clock past the target.
    void advance(std::uint64_t ms);
    // Delivers queued messages, then pending paints, until both are empty;
    // the clock moves only by paint cost.
    void pump();
    // Every paint from now on takes this many virtual milliseconds.
    void set_paint_cost(std::uint32_t ms) { paint_cost_ = ms; }
    std::uint32_t paint_cost() const { return paint_cost_; }
    int paints_delivered() const { return paints_delivered_; }
    bool has_timer(WindowId window, unsigned id) const;
    std::optional<unsigned> timer_period(WindowId window, unsigned id) const;

    // ---- messages ----
    void post_message(WindowId window, const Message& message) override;
    void request_paint(WindowId window) override;
    void paint_delivered(WindowId window) override;
    void set_timer(WindowId window, unsigned id, unsigned period_ms) override;
    void kill_timer(WindowId window, unsigned id) override;
    void window_destroyed(WindowId window) override;
    std::size_t queued_messages() const { return queue_.size(); }

    // ---- icons ----
    // Recorded as the window system would show them: the icon resource of
    // each live window that has one (0 for none).
    void window_created(Window& window) override;
    void window_icon_changed(Window& window) override;
    int window_icon(WindowId window) const;

    // ---- services ----
    MessageResult message_box(const MessageBoxRequest& request) override;
    std::optional<std::string> file_dialog(const FileDialogRequest& request) override;
    std::optional<CompressorChoice> compressor_dialog(
        const CompressorDialogRequest& request) override;
    std::optional<std::uint32_t> color_dialog(const ColorDialogRequest& request) override;
    ProgressId progress_begin(const ProgressRequest& request) override;
    bool progress_update(ProgressId id, int done) override;
    void progress_end(ProgressId id, bool cancelled) override;
    Clipboard& clipboard() override;
    bool show_help(const HelpRequest& request) override;
    void set_cursor(const Cursor& cursor) override;
    Size average_char_size(const char* face, int points) override;
    // The status texts as last shown, per part (there is no bar to show
    // them), and every text of the last-done part in order.
    void show_status(WindowId from, StatusPart part, const std::string& text) override {
        (void)from;
        (part == StatusPart::showing ? status_showing_ : status_last_done_) = text;
        if (part == StatusPart::last_done) status_last_done_log_.push_back(text);
    }
    const std::string& status_showing() const { return status_showing_; }
    const std::string& status_last_done() const { return status_last_done_; }
    const std::vector<std::string>& status_last_done_log() const { return status_last_done_log_; }

    const std::vector<RecordedMessageBox>& message_boxes() const { return message_boxes_; }
    // Called for every message box as it is shown (after recording it).
    void on_message_box(std::function<void(const RecordedMessageBox&)> listener) {
        message_box_listener_ = std::move(listener);
    }
    // The next file dialog gets this answer (a path, or nullopt to cancel).
    void queue_file_dialog_answer(std::optional<std::string> answer);
    std::size_t queued_file_dialog_answers() const { return file_answers_.size(); }
    const std::vector<RecordedFileDialog>& file_dialogs() const { return file_dialogs_; }
    // The next compression options dialog gets this answer (nullopt cancels;
    // so does a dialog with no answer queued).
    void queue_compressor_dialog_answer(std::optional<CompressorChoice> answer);
    const std::vector<RecordedCompressorDialog>& compressor_dialogs() const {
        return compressor_dialogs_;
    }
    std::size_t queued_compressor_dialog_answers() const { return compressor_answers_.size(); }
    // The next colour chooser gets this answer (nullopt cancels; so does a
    // chooser with no answer queued).
    void queue_color_dialog_answer(std::optional<std::uint32_t> answer);
    const std::vector<RecordedColorDialog>& color_dialogs() const { return color_dialogs_; }
    // The next progress dialog is cancelled by its user once `steps` steps
    // have been reported (0: at its first report). Unqueued dialogs run
    // to the end.
    void queue_progress_cancel(int steps);
    std::size_t queued_progress_cancels() const { return progress_cancels_.size(); }
    const std::vector<RecordedProgressDialog>& progress_dialogs() const {
        return progress_dialogs_;
    }
    const std::vector<HelpRequest>& help_requests() const { return help_requests_; }
    const Cursor& cursor() const { return cursor_; }
    const std::vector<Cursor>& cursor_history() const { return cursor_history_; }

  private:
    struct Timer {
        unsigned period = 0;
        std::uint64_t due = 0;
        std::uint64_t order = 0;  // ties at the same due time fire in the order set
    };
    struct Posted {
        WindowId window;
        Message message;
    };
    using TimerKey = std::pair<WindowId, unsigned>;

    // The timer due first at or before `limit`, if any.
    std::optional<TimerKey> next_timer(std::uint64_t limit) const;
    bool deliver_one_posted();
    bool deliver_one_paint();

    std::uint64_t now_ = 0;
    std::uint32_t paint_cost_ = 0;
    int paints_delivered_ = 0;
    std::uint64_t timer_order_ = 0;
    std::deque<Posted> queue_;
    std::vector<WindowId> paint_requests_;  // in request order, no duplicates
    std::map<TimerKey, Timer> timers_;
    std::map<WindowId, int> icons_;

    std::string status_showing_;
    std::string status_last_done_;
    std::vector<std::string> status_last_done_log_;
    std::vector<RecordedMessageBox> message_boxes_;
    std::function<void(const RecordedMessageBox&)> message_box_listener_;
    std::deque<std::optional<std::string>> file_answers_;
    std::vector<RecordedFileDialog> file_dialogs_;
    std::deque<std::optional<CompressorChoice>> compressor_answers_;
    std::vector<RecordedCompressorDialog> compressor_dialogs_;
    std::deque<std::optional<std::uint32_t>> color_answers_;
    std::vector<RecordedColorDialog> color_dialogs_;
    struct OpenProgress {
        std::size_t record = 0;  // index into progress_dialogs_
        int cancel_after = -1;   // -1: never
    };
    std::deque<int> progress_cancels_;
    std::vector<RecordedProgressDialog> progress_dialogs_;
    std::map<ProgressId, OpenProgress> open_progress_;
    ProgressId last_progress_id_ = 0;
    std::vector<HelpRequest> help_requests_;
    Cursor cursor_{};
    std::vector<Cursor> cursor_history_;
    class MemoryClipboard;
    std::unique_ptr<MemoryClipboard> clipboard_;
};

// Installs a new headless backend and returns it (owned by the platform).
HeadlessBackend& install_headless_backend();

}  // namespace platform::headless
