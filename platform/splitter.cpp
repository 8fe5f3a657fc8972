#include "platform/splitter.h"

#include <algorithm>

#include "platform/cursor.h"
#include "platform/frame_window.h"

namespace platform {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(StaticSplitter, Window);

bool StaticSplitter::create_static(Window* parent, int rows, int columns, int id, bool visible) {
    if (rows < 1 || columns < 1 || rows > 16 || columns > 16) return false;
    rows_.assign(static_cast<std::size_t>(rows), {});
    columns_.assign(static_cast<std::size_t>(columns), {});
    const Rect area = parent != nullptr ? parent->client_rect() : Rect{};
    return create(parent, area, id, visible);
}

bool StaticSplitter::create_view(int row, int column, const RuntimeClass* view_class, Size initial,
                                 CreateContext& context) {
    if (row < 0 || row >= row_count() || column < 0 || column >= column_count()) return false;
    if (pane(row, column) != nullptr) return false;
    FrameWindow* frame = parent_frame();
    if (frame == nullptr) return false;
    rows_[static_cast<std::size_t>(row)].ideal = initial.height;
    columns_[static_cast<std::size_t>(column)].ideal = initial.width;
    CreateContext pane_context = context;
    pane_context.new_view_class = view_class;
    View* view = frame->create_view(pane_context, this, pane_id(row, column),
                                    Rect::from_size(0, 0, initial.width, initial.height));
    if (view == nullptr) return false;
    recalc_layout();
    return true;
}

Window* StaticSplitter::pane(int row, int column) const { return find_child(pane_id(row, column)); }

Window* StaticSplitter::active_pane() const {
    FrameWindow* frame = parent_frame();
    View* active = frame != nullptr ? frame->active_view() : nullptr;
    return active != nullptr && active->parent() == this ? active : nullptr;
}

void StaticSplitter::set_active_pane(int row, int column) {
    Window* target = pane(row, column);
    View* view = target != nullptr ? target->as_view() : nullptr;
    if (view == nullptr) return;
    if (FrameWindow* frame = parent_frame())
        frame->set_active_view(view, true);
    else
        view->set_focus();
}

void StaticSplitter::set_column_info(int column, int ideal, int minimum) {
    if (column < 0 || column >= column_count()) return;
    columns_[static_cast<std::size_t>(column)].ideal = std::max(0, ideal);
    columns_[static_cast<std::size_t>(column)].minimum = std::max(0, minimum);
}

void StaticSplitter::set_row_info(int row, int ideal, int minimum) {
    if (row < 0 || row >= row_count()) return;
    rows_[static_cast<std::size_t>(row)].ideal = std::max(0, ideal);
    rows_[static_cast<std::size_t>(row)].minimum = std::max(0, minimum);
}

void StaticSplitter::layout_tracks(std::vector<TrackInfo>& tracks, int total) {
    // Every track but the last gets its ideal size (none when that is below
    // its minimum), as far as the space goes; the last gets the rest.
    int left = std::max(0, total - bar_size * (static_cast<int>(tracks.size()) - 1));
    for (std::size_t i = 0; i + 1 < tracks.size(); ++i) {
        int size = tracks[i].ideal < tracks[i].minimum ? 0 : tracks[i].ideal;
        size = std::min(size, left);
        tracks[i].current = size;
        left -= size;
    }
    tracks.back().current = left;
}

void StaticSplitter::recalc_layout() {
    if (rows_.empty() || columns_.empty()) return;
    layout_tracks(rows_, client_rect().height());
    layout_tracks(columns_, client_rect().width());
    int y = 0;
    for (int r = 0; r < row_count(); ++r) {
        int x = 0;
        const int h = rows_[static_cast<std::size_t>(r)].current;
        for (int c = 0; c < column_count(); ++c) {
            const int w = columns_[static_cast<std::size_t>(c)].current;
            if (Window* p = pane(r, c)) p->move_window(Rect::from_size(x, y, w, h));
            x += w + bar_size;
        }
        y += h + bar_size;
    }
}

void StaticSplitter::OnSize(int width, int height) {
    (void)width;
    (void)height;
    recalc_layout();
}

int StaticSplitter::column_bar_at(int x) const {
    int left = 0;
    for (int c = 0; c + 1 < column_count(); ++c) {
        left += columns_[static_cast<std::size_t>(c)].current;
        if (x >= left && x < left + bar_size) return c;
        left += bar_size;
    }
    return -1;
}

void StaticSplitter::OnMouse(unsigned id, int x, int y, unsigned modifiers) {
    (void)y;
    (void)modifiers;
    switch (id) {
        case msg::left_button_down:
            dragging_bar_ = column_bar_at(x);
            if (dragging_bar_ >= 0) {
                int left = 0;
                for (int c = 0; c < dragging_bar_; ++c)
                    left += columns_[static_cast<std::size_t>(c)].current + bar_size;
                // Keep the point grabbed on the bar under the pointer.
                const int grab =
                    x - (left + columns_[static_cast<std::size_t>(dragging_bar_)].current);
                drag_offset_ = left + grab;
                set_cursor({CursorShape::size_we, 0});
            }
            break;
        case msg::mouse_move:
            if (dragging_bar_ >= 0) {
                columns_[static_cast<std::size_t>(dragging_bar_)].ideal =
                    std::max(0, x - drag_offset_);
                recalc_layout();
            } else if (column_bar_at(x) >= 0) {
                set_cursor({CursorShape::size_we, 0});
            }
            break;
        case msg::left_button_up:
            dragging_bar_ = -1;
            break;
        default:
            break;
    }
}

}  // namespace platform
