#include "platform/qt/qt_controls.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "platform/qt/qt_resource_icons.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

QColor qt_color(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

QString text_of(const std::string& s) { return QString::fromUtf8(s.c_str()); }

int item_height(const QWidget& widget) { return widget.fontMetrics().height() + 2; }

void sunken_box(QPainter& p, const QRect& r, const QColor& fill) {
    p.fillRect(r, fill);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void raised_box(QPainter& p, const QRect& r, const QPalette& palette) {
    p.fillRect(r, palette.button());
    p.setPen(palette.color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The value a position along a trackbar stands for.
int trackbar_value(const TrackbarControl& t, QPoint at, const QSize& size) {
    const bool vertical = t.has_style(style_vertical);
    const int length = std::max(1, (vertical ? size.height() : size.width()) - 1);
    const int offset = std::clamp(vertical ? at.y() : at.x(), 0, length);
    const int span = t.maximum() - t.minimum();
    return t.minimum() + static_cast<int>(std::lround(static_cast<double>(offset) * span / length));
}

// A static frame shows its drawing: filled rectangles first (a colour
// swatch), then pictures, then lines and texts over them.
void paint_static_frame(QPainter& p, const Control& control, const StaticFrame& frame,
                        const QWidget& widget) {
    const QRect r = widget.rect();
    const Drawing& d = frame.drawing();
    p.fillRect(r, qt_color(d.background));
    for (const DrawnRectangle& box : d.rectangles) {
        const QRect area(box.rect.left, box.rect.top, box.rect.width(), box.rect.height());
        p.fillRect(area, qt_color(box.brush));
        if (box.pen.color != box.brush) {
            p.setPen(QPen(qt_color(box.pen.color), std::max(1, box.pen.width)));
            p.drawRect(area.adjusted(0, 0, -1, -1));
        }
    }
    // Pictures (a plot drawn whole) under the lines and texts.
    for (const DrawnBitmap& bitmap : d.bitmaps) {
        if (!bitmap.rgb_rows || bitmap.source_width <= 0 || bitmap.source_height <= 0 ||
            bitmap.rgb_rows->size() <
                static_cast<std::size_t>(bitmap.source_width) * 3 * bitmap.source_height)
            continue;
        const QImage image(bitmap.rgb_rows->data(), bitmap.source_width, bitmap.source_height,
                           qsizetype{bitmap.source_width} * 3, QImage::Format_BGR888);
        const QRect area(bitmap.rect.left, bitmap.rect.top, bitmap.rect.width(),
                         bitmap.rect.height());
        p.drawImage(area, image.mirrored(bitmap.mirrored_x, bitmap.mirrored_y));
    }
    for (const DrawnLine& line : d.lines) {
        p.setPen(QPen(qt_color(line.pen.color), std::max(1, line.pen.width)));
        p.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }
    for (const DrawnText& text : d.texts) {
        QFont font = widget.font();
        if (text.device_font_height > 0) font.setPixelSize(text.device_font_height);
        font.setBold(text.font.weight >= 600);
        p.setFont(font);
        p.setPen(qt_color(text.color));
        p.drawText(QRect(text.position.x, text.position.y, r.width(), r.height()),
                   Qt::AlignLeft | Qt::AlignTop, text_of(text.text));
    }
    if (control.has_style(style_framed) || control.has_style(style_border)) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void paint_trackbar(QPainter& p, const TrackbarControl& t, const QRect& r,
                    const QPalette& palette) {
    const bool vertical = t.has_style(style_vertical);
    const int span = std::max(1, t.maximum() - t.minimum());
    const double at = static_cast<double>(t.pos() - t.minimum()) / span;
    p.setPen(palette.color(QPalette::Dark));
    if (vertical) {
        p.drawLine(r.width() / 2, 2, r.width() / 2, r.height() - 3);
        const int y = static_cast<int>(at * (r.height() - 1));
        p.fillRect(QRect(2, std::max(0, y - 2), r.width() - 4, 5), palette.button());
        p.drawRect(QRect(2, std::max(0, y - 2), r.width() - 5, 4));
    } else {
        p.drawLine(2, r.height() / 2, r.width() - 3, r.height() / 2);
        const int x = static_cast<int>(at * (r.width() - 1));
        p.fillRect(QRect(std::max(0, x - 2), 2, 5, r.height() - 4), palette.button());
        p.drawRect(QRect(std::max(0, x - 2), 2, 4, r.height() - 5));
    }
}

// A list box: its visible rows from the top index, the selected ones
// highlighted.
void paint_list_box(QPainter& p, const ListBoxControl& list, const QRect& r,
                    const QPalette& palette, QWidget& widget) {
    sunken_box(p, r, palette.color(QPalette::Base));
    const int h = item_height(widget);
    for (int i = list.top_index(), y = 1; i < list.count() && y < r.height(); ++i, y += h) {
        const QRect row(1, y, r.width() - 2, h);
        if (list.is_selected(i)) {
            p.fillRect(row, palette.highlight());
            p.setPen(palette.color(QPalette::HighlightedText));
        } else {
            p.setPen(palette.color(QPalette::Text));
        }
        p.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   text_of(list.item(i)));
    }
}

// Static text and anything else that shows its caption. A caption of one
// line that does not fit is cut with "…" (the whole text in the tooltip)
// rather than wrapped out of sight or clipped.
struct CaptionFit {
    QString caption;  // without the '&' of its mnemonic
    bool one_line = false;
    bool cut = false;  // one line wider than the rectangle
};

CaptionFit fit_caption(const Control& control, const QRect& r, const QFontMetrics& metrics) {
    CaptionFit fit;
    fit.caption = text_of(control.text());
    fit.caption.remove('&');
    fit.one_line = r.height() < 2 * metrics.lineSpacing();
    fit.cut = fit.one_line && metrics.horizontalAdvance(fit.caption) > r.width();
    return fit;
}

void set_tooltip(QWidget& widget, const CaptionFit& fit) {
    const QString tip = fit.cut ? fit.caption : QString();
    if (widget.toolTip() != tip) widget.setToolTip(tip);
}

void paint_caption(QPainter& p, const Control& control, const QRect& r, QWidget& widget) {
    const int align = control.has_style(style_centered) ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFontMetrics metrics(p.font());
    CaptionFit fit = fit_caption(control, r, metrics);
    set_tooltip(widget, fit);
    if (fit.cut) fit.caption = metrics.elidedText(fit.caption, Qt::ElideRight, r.width());
    p.drawText(r, align | Qt::AlignTop | (fit.one_line ? 0 : Qt::TextWordWrap), fit.caption);
    if (control.has_style(style_sunken) || control.has_style(style_border)) {
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

}  // namespace

void paint_control(QPainter& p, const Control& control, QWidget& widget) {
    const QRect r = widget.rect();
    // A disabled control is drawn in the theme's disabled colours.
    QPalette palette = widget.palette();
    palette.setCurrentColorGroup(control.is_enabled() ? QPalette::Active : QPalette::Disabled);
    p.fillRect(r, palette.window());
    p.setPen(palette.color(QPalette::WindowText));
    if (control.kind() == ControlKind::icon) {
        // The picture of the icon the template names, not its number, at the
        // largest square the control holds.
        const int size = std::min(r.width(), r.height());
        const QImage image = qt_icon_image(control.icon(), size);
        if (!image.isNull() && size > 0) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(r.left(), r.top(), size, size), image);
        }
        return;
    }
    if (const auto* frame = dynamic_cast<const StaticFrame*>(&control)) {
        paint_static_frame(p, control, *frame, widget);
    } else if (const auto* edit = dynamic_cast<const EditControl*>(&control)) {
        (void)edit;
        sunken_box(p, r, palette.color(QPalette::Base));
        p.setPen(palette.color(QPalette::Text));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   text_of(control.text()));
        if (widget.hasFocus())
            p.fillRect(QRect(r.right() - 3, 3, 1, r.height() - 6), palette.text());
    } else if (dynamic_cast<const SpinControl*>(&control) != nullptr) {
        const QRect up(0, 0, r.width(), r.height() / 2);
        const QRect down(0, r.height() / 2, r.width(), r.height() - r.height() / 2);
        raised_box(p, up, palette);
        raised_box(p, down, palette);
        p.setPen(palette.color(QPalette::ButtonText));
        p.drawText(up, Qt::AlignCenter, QStringLiteral("▲"));
        p.drawText(down, Qt::AlignCenter, QStringLiteral("▼"));
    } else if (const auto* track = dynamic_cast<const TrackbarControl*>(&control)) {
        paint_trackbar(p, *track, r, palette);
    } else if (const auto* list = dynamic_cast<const ListBoxControl*>(&control)) {
        paint_list_box(p, *list, r, palette, widget);
    } else if (const auto* combo = dynamic_cast<const ComboBoxControl*>(&control)) {
        // The template's height includes the dropped list: draw the closed box.
        const QRect box(0, 0, r.width(), std::min(r.height(), item_height(widget) + 6));
        sunken_box(p, box, palette.color(QPalette::Base));
        p.setPen(palette.color(QPalette::Text));
        const int sel = combo->cur_sel();
        if (sel >= 0 && sel < combo->count())
            p.drawText(box.adjusted(3, 0, -box.height(), 0), Qt::AlignVCenter | Qt::AlignLeft,
                       text_of(combo->items()[static_cast<std::size_t>(sel)]));
        p.drawText(QRect(box.right() - box.height(), 0, box.height(), box.height()),
                   Qt::AlignCenter, QStringLiteral("▼"));
    } else if (dynamic_cast<const PushButton*>(&control) != nullptr) {
        raised_box(p, r, palette);
        p.setPen(palette.color(QPalette::ButtonText));
        QString caption = text_of(control.text());
        caption.remove('&');
        p.drawText(r, Qt::AlignCenter, caption);
    } else {
        paint_caption(p, control, r, widget);
    }
}

void sync_caption_tooltip(const Control& control, QWidget& widget) {
    const auto* text = dynamic_cast<const StaticControl*>(&control);
    if (text == nullptr || dynamic_cast<const StaticFrame*>(&control) != nullptr ||
        control.kind() == ControlKind::icon)
        return;
    set_tooltip(widget, fit_caption(control, widget.rect(), widget.fontMetrics()));
}

bool press_control(Control& control, QPoint at, QWidget& widget) {
    const WindowId id = control.id();
    control.user_activate();
    if (find_window(id) == nullptr) return true;
    if (auto* button = dynamic_cast<PushButton*>(&control)) {
        button->user_click();
    } else if (auto* spin = dynamic_cast<SpinControl*>(&control)) {
        spin->user_click(at.y() < widget.height() / 2);
    } else if (auto* track = dynamic_cast<TrackbarControl*>(&control)) {
        track->user_release_at(trackbar_value(*track, at, widget.size()));
    } else if (auto* list = dynamic_cast<ListBoxControl*>(&control)) {
        const int index = list->top_index() + (at.y() - 1) / item_height(widget);
        if (index >= 0 && index < list->count()) list->user_click(index);
    } else if (auto* combo = dynamic_cast<ComboBoxControl*>(&control)) {
        QMenu menu(&widget);
        for (int i = 0; i < combo->count(); ++i)
            menu.addAction(text_of(combo->items()[static_cast<std::size_t>(i)]))->setData(i);
        const QAction* picked = menu.exec(widget.mapToGlobal(QPoint(0, item_height(widget) + 6)));
        // The combo box may be gone once the menu's own loop returns.
        if (picked != nullptr && find_window(id) != nullptr)
            combo->user_pick(picked->data().toInt());
    } else if (dynamic_cast<EditControl*>(&control) == nullptr) {
        return false;
    }
    if (find_window(id) != nullptr) widget.update();
    return true;
}

bool type_into_control(Control& control, int qt_key, const QString& text) {
    auto* edit = dynamic_cast<EditControl*>(&control);
    if (edit == nullptr) return false;
    QString current = text_of(edit->text());
    if (qt_key == Qt::Key_Backspace) {
        if (current.isEmpty()) return true;
        current.chop(1);
    } else if (!text.isEmpty() && text[0].isPrint()) {
        current += text;
    } else {
        return false;  // Enter, Escape, arrows: the window hears them as keys
    }
    edit->user_type(current.toStdString());
    return true;
}

}  // namespace platform::qt
