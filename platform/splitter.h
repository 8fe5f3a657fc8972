// A static splitter: a fixed grid of panes (views) with bars between them
// that the user can drag. Column widths come from each column's ideal and
// minimum width; the last column takes what is left.
#pragma once

#include <vector>

#include "platform/view.h"
#include "platform/window.h"

namespace platform {

class StaticSplitter : public Window {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    // Width in pixels of the bar between two columns (and between rows).
    static constexpr int bar_size = 6;

    struct TrackInfo {
        int ideal = 0;
        int minimum = 0;
        int current = 0;  // as laid out
    };

    // Creates the splitter with rows x columns empty panes as a child of
    // `parent` filling its client area.
    bool create_static(Window* parent, int rows, int columns, int id = first_pane_id,
                       bool visible = true);
    // Makes pane (row, column) a view of `view_class`, with the given ideal
    // size for its row and column and the document of `context`.
    bool create_view(int row, int column, const RuntimeClass* view_class, Size initial,
                     CreateContext& context);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return static_cast<int>(columns_.size()); }
    static int pane_id(int row, int column) { return first_pane_id + 16 * row + column; }
    Window* pane(int row, int column) const;
    // The pane that is the frame's active view, or null.
    Window* active_pane() const;
    // Makes pane (row, column) the frame's active view with the keyboard
    // focus; the views hear of the change through OnActivateView.
    void set_active_pane(int row, int column);

    void set_column_info(int column, int ideal, int minimum);
    void set_row_info(int row, int ideal, int minimum);
    TrackInfo column_info(int column) const {
        return columns_.at(static_cast<std::size_t>(column));
    }
    TrackInfo row_info(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    // Places the panes for the current size and track infos.
    void recalc_layout();

  protected:
    void OnSize(int width, int height) override;
    // Pressing on a bar and moving drags it; the cursor shows the bar's shape.
    void OnMouse(unsigned id, int x, int y, unsigned modifiers) override;

  private:
    // The column bar under x, or -1.
    int column_bar_at(int x) const;
    static void layout_tracks(std::vector<TrackInfo>& tracks, int total);

    std::vector<TrackInfo> rows_;
    std::vector<TrackInfo> columns_;
    int dragging_bar_ = -1;
    int drag_offset_ = 0;
};

}  // namespace platform
