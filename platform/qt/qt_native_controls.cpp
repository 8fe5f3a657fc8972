#include "platform/qt/qt_native_controls.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>
#include <algorithm>

#include "platform/dialog.h"
#include "platform/form_view.h"
#include "platform/qt/qt_backend_impl.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

QString text_of(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// A user action on a control, then what the desktop does after any delivery
// (free what it destroyed, bring the screen in line).
template <class Action>
void act(WindowId id, Action action) {
    auto* control = dynamic_cast<Control*>(find_window(id));
    if (control == nullptr || !control->is_enabled()) return;
    action(*control);
    current_impl().after_delivery();
}

QWidget* make_button(Control& control, QWidget& host) {
    const WindowId id = control.id();
    QAbstractButton* button = nullptr;
    switch (control.kind()) {
        case ControlKind::check_box:
            button = new QCheckBox(&host);
            break;
        case ControlKind::radio_button: {
            auto* radio = new QRadioButton(&host);
            // The platform keeps the group's one checked button.
            radio->setAutoExclusive(false);
            button = radio;
            break;
        }
        default: {
            auto* push = new QPushButton(&host);
            push->setDefault(control.kind() == ControlKind::default_push_button);
            push->setAutoDefault(false);
            button = push;
            break;
        }
    }
    QObject::connect(button, &QAbstractButton::clicked, button, [id] {
        act(id, [](Control& c) {
            if (auto* b = dynamic_cast<PushButton*>(&c)) b->user_click();
        });
    });
    return button;
}

QWidget* make_edit(Control& control, QWidget& host) {
    const WindowId id = control.id();
    auto* edit = new QLineEdit(&host);
    edit->setFrame(true);
    // Every edit the user makes (typing, deleting a selection, pasting)
    // is the control's new text.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [id](const QString& text) {
        act(id, [&](Control& c) {
            if (auto* e = dynamic_cast<EditControl*>(&c)) e->user_type(text.toStdString());
        });
    });
    return edit;
}

QWidget* make_slider(TrackbarControl& track, QWidget& host) {
    const WindowId id = track.id();
    const bool vertical = track.has_style(style_vertical);
    auto* slider = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, &host);
    // A vertical trackbar has its minimum at the top.
    slider->setInvertedAppearance(vertical);
    slider->setInvertedControls(vertical);
    slider->setPageStep(1);
    // The thumb follows the drag on its own; letting go is the user's
    // release at the thumb's position. A click on the groove or a key moves
    // the thumb without a drag: that too is a release there.
    const auto release = [id, slider] {
        const int value = slider->value();
        act(id, [value](Control& c) {
            if (auto* t = dynamic_cast<TrackbarControl*>(&c)) t->user_release_at(value);
        });
    };
    QObject::connect(slider, &QSlider::sliderReleased, slider, release);
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider, release] {
        if (!slider->isSliderDown()) release();
    });
    return slider;
}

// A row of the mode table: sorts by the number its cell holds, by its text
// when the cell holds none; the item's index in the list stays in its data.
class TableRow final : public QTreeWidgetItem {
  public:
    explicit TableRow(int index) { setData(0, index_role, index); }
    static constexpr int index_role = Qt::UserRole + 1;
    int index() const { return data(0, index_role).toInt(); }
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        bool a_number = false, b_number = false;
        const double a = text(column).toDouble(&a_number);
        const double b = other.text(column).toDouble(&b_number);
        if (a_number && b_number && a != b) return a < b;
        if (a_number != b_number) return a_number;  // numbers before empty cells
        if (text(column) != other.text(column)) return text(column) < other.text(column);
        return index() < static_cast<const TableRow&>(other).index();
    }
};

constexpr const char* shown_version_property = "kinor_shown_version";
constexpr const char* shown_rows_property = "kinor_shown_rows";

QWidget* make_table(ListBoxControl& list, QWidget& host) {
    const WindowId id = list.id();
    auto* table = new QTreeWidget(&host);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setAllColumnsShowFocus(true);
    table->setTextElideMode(Qt::ElideRight);
    // The platform list keeps the selection (one mode, or the four shown);
    // a press is the user's click on that item.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->header()->setStretchLastSection(false);
    table->header()->setSectionsClickable(true);
    table->setSortingEnabled(true);
    table->sortByColumn(0, Qt::AscendingOrder);
    QObject::connect(table, &QTreeWidget::itemPressed, table, [id](QTreeWidgetItem* item, int) {
        if (item == nullptr) return;
        const int index = static_cast<TableRow*>(item)->index();
        act(id, [index](Control& c) {
            if (auto* l = dynamic_cast<ListBoxControl*>(&c)) l->user_click(index);
        });
    });
    return table;
}

// The rows' texts, to tell whether the table must be filled anew.
QString rows_signature(const ListBoxControl& list) {
    QString signature;
    for (const std::string& title : list.columns()) signature += text_of(title) + '\x1f';
    for (int i = 0; i < list.count(); ++i) {
        signature += '\x1e';
        if (list.cells(i).empty()) signature += text_of(list.item(i));
        for (const std::string& cell : list.cells(i)) signature += text_of(cell) + '\x1f';
    }
    return signature;
}

void sync_table(const ListBoxControl& list, QTreeWidget& table) {
    if (table.property(shown_version_property).toInt() == list.version() &&
        table.property(shown_version_property).isValid())
        return;
    table.setProperty(shown_version_property, list.version());
    const QString signature = rows_signature(list);
    if (table.property(shown_rows_property).toString() != signature) {
        table.setProperty(shown_rows_property, signature);
        const int sort_column = table.sortColumn();
        const Qt::SortOrder order = table.header()->sortIndicatorOrder();
        table.setSortingEnabled(false);
        table.clear();
        QStringList titles;
        for (const std::string& title : list.columns()) titles << text_of(title);
        table.setColumnCount(static_cast<int>(std::max<qsizetype>(1, titles.size())));
        table.setHeaderLabels(titles);
        for (int column = 0; column < titles.size(); ++column)
            table.headerItem()->setToolTip(column, titles[column]);
        QList<QTreeWidgetItem*> rows;
        for (int i = 0; i < list.count(); ++i) {
            auto* row = new TableRow(i);
            const std::vector<std::string>& cells = list.cells(i);
            if (cells.empty()) {
                row->setText(0, text_of(list.item(i)));
            } else {
                for (std::size_t c = 0; c < cells.size(); ++c)
                    row->setText(static_cast<int>(c), text_of(cells[c]));
            }
            // The whole row in the tooltip, whatever the columns' widths cut.
            for (int c = 0; c < table.columnCount(); ++c) row->setToolTip(c, text_of(list.item(i)));
            rows << row;
        }
        table.addTopLevelItems(rows);
        for (int column = 0; column < table.columnCount(); ++column)
            table.resizeColumnToContents(column);
        table.setSortingEnabled(true);
        table.sortByColumn(sort_column, order);
    }
    // The platform's selection, and the first selected row kept in sight.
    QTreeWidgetItem* first = nullptr;
    for (int r = 0; r < table.topLevelItemCount(); ++r) {
        auto* row = static_cast<TableRow*>(table.topLevelItem(r));
        const bool selected = list.is_selected(row->index());
        if (row->isSelected() != selected) row->setSelected(selected);
        if (selected && (first == nullptr || row->index() < static_cast<TableRow*>(first)->index()))
            first = row;
    }
    if (first != nullptr) {
        table.scrollToItem(first);
    } else if (list.top_index() > 0) {
        // Nothing selected (the structure is shown): the list's top item.
        for (int r = 0; r < table.topLevelItemCount(); ++r)
            if (static_cast<TableRow*>(table.topLevelItem(r))->index() == list.top_index())
                table.scrollToItem(table.topLevelItem(r), QAbstractItemView::PositionAtTop);
    }
}

}  // namespace

QWidget* make_native_control(Control& control, QWidget& host) {
    QWidget* widget = nullptr;
    switch (control.kind()) {
        case ControlKind::push_button:
        case ControlKind::default_push_button:
        case ControlKind::check_box:
        case ControlKind::radio_button:
            if (dynamic_cast<PushButton*>(&control) != nullptr) widget = make_button(control, host);
            break;
        case ControlKind::edit:
            if (dynamic_cast<EditControl*>(&control) != nullptr) widget = make_edit(control, host);
            break;
        case ControlKind::trackbar:
            if (auto* track = dynamic_cast<TrackbarControl*>(&control))
                widget = make_slider(*track, host);
            break;
        case ControlKind::list_box:
            // A list given columns is a table; a plain list stays drawn.
            if (auto* list = dynamic_cast<ListBoxControl*>(&control);
                list != nullptr && !list->columns().empty())
                widget = make_table(*list, host);
            break;
        default:
            break;
    }
    if (widget == nullptr) return nullptr;
    widget->setFont(template_font_of(control, host.font()));
    widget->setGeometry(host.rect());
    host.setFocusProxy(widget);
    sync_native_control(control, *widget);
    widget->show();
    return widget;
}

// Every setter below is called only for a change: a Qt setter that repaints
// even when nothing changed would repaint the host widget under the control,
// whose paint syncs the controls again, round and round while the program
// should sleep.
void sync_native_control(const Control& control, QWidget& widget) {
    if (widget.isEnabled() != control.is_enabled()) widget.setEnabled(control.is_enabled());
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        const QString text = text_of(control.text());
        if (button->text() != text) button->setText(text);
        if (const auto* check = dynamic_cast<const CheckButton*>(&control)) {
            if (!button->isCheckable()) button->setCheckable(true);
            const QSignalBlocker quiet(button);
            if (button->isChecked() != (check->check() != 0))
                button->setChecked(check->check() != 0);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        const QString text = text_of(control.text());
        // Only a text the program set is written back: the user's own edit
        // keeps its caret and selection.
        if (edit->text() != text) {
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
    } else if (auto* table = qobject_cast<QTreeWidget*>(&widget)) {
        if (const auto* list = dynamic_cast<const ListBoxControl*>(&control))
            sync_table(*list, *table);
    } else if (auto* slider = qobject_cast<QSlider*>(&widget)) {
        if (const auto* track = dynamic_cast<const TrackbarControl*>(&control)) {
            const QSignalBlocker quiet(slider);
            if (slider->minimum() != track->minimum() || slider->maximum() != track->maximum())
                slider->setRange(track->minimum(), track->maximum());
            if (!slider->isSliderDown() && slider->value() != track->pos())
                slider->setValue(track->pos());
            const QSlider::TickPosition ticks =
                track->ticks().empty() ? QSlider::NoTicks : QSlider::TicksBothSides;
            if (slider->tickPosition() != ticks) slider->setTickPosition(ticks);
            if (slider->tickInterval() != 1) slider->setTickInterval(1);
        }
    }
}

QFont template_font(const char* face, int points) {
    QFont font(QString::fromUtf8(face != nullptr ? face : ""), points > 0 ? points : 8);
    return font;
}

QFont template_font_of(const Window& window, const QFont& fallback) {
    for (const Window* w = &window; w != nullptr; w = w->parent()) {
        const DialogTemplate* t = nullptr;
        if (const auto* dialog = dynamic_cast<const Dialog*>(w)) t = dialog->dialog_template();
        if (const auto* form = dynamic_cast<const FormView*>(w)) t = form->form_template();
        if (t != nullptr) return template_font(t->font_face, t->font_points);
    }
    return fallback;
}

}  // namespace platform::qt
