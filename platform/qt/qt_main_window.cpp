#include "platform/qt/qt_main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/qt/qt_backend_impl.h"
#include "platform/qt/qt_icons.h"
#include "platform/qt/qt_mirror_widget.h"
#include "platform/qt/qt_shortcuts.h"
#include "platform/view.h"

namespace platform::qt {

namespace {

constexpr const char* command_property = "kinor_command";
constexpr const char* recent_menu_name = "recent_files_menu";

}  // namespace

QString button_label(const std::string& menu_text) {
    QString text = QString::fromUtf8(menu_text.c_str());
    const qsizetype tab = text.indexOf('\t');
    if (tab >= 0) text.truncate(tab);
    // "Next Mode(&N)", "Open(&O)...": the bracketed mnemonic and the dots go.
    text.remove(QRegularExpression(R"(\(&?[^)]\)(\.\.\.)?$)"));
    text.replace("&&", "\x01");
    text.remove('&');
    text.replace("\x01", "&");
    return text;
}

namespace {

unsigned command_of(const QAction* action) { return action->property(command_property).toUInt(); }

// The keys in force: the active child frame's accelerators (the module's
// table while an animation window is active).
const AcceleratorTable* active_accelerators(MdiMainFrame* main) {
    if (main == nullptr) return nullptr;
    if (MdiChildFrame* child = main->active_child())
        if (const AcceleratorTable* table = child->accelerators()) return table;
    return main->accelerators();
}

}  // namespace

MainWindowMirror::MainWindowMirror(WindowId frame_window)
    : frame_(frame_window), area_(new QMdiArea(this)), toolbar_(new QToolBar(this)) {
    setCentralWidget(area_);
    toolbar_->setObjectName("toolbar");
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(toolbar_);
    area_->viewport()->installEventFilter(this);
    // Model files dropped anywhere on the window (see QtBackend::set_file_drop).
    setAcceptDrops(true);
    showing_ = new QLabel(this);
    showing_->setObjectName("status_showing");
    statusBar()->addPermanentWidget(showing_);
    QObject::connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Qt activated a sub-window by itself: the next sync shows the
        // platform's active child again (see in_inactive_sub_window).
        if (activating_ || sub == nullptr) return;
        auto* mirror = dynamic_cast<SubWindowMirror*>(sub);
        MdiMainFrame* main = frame();
        if (mirror == nullptr || main == nullptr) return;
        const MdiChildFrame* active = main->active_child();
        if (active != nullptr && active->id() != mirror->frame_id()) current_impl().schedule_sync();
    });
}

namespace {

// The dropped local files that the host opens, in the order dropped.
std::vector<std::string> openable_files(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    const std::vector<std::string>& extensions = current_impl().file_drop.extensions;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        const QString path = url.toLocalFile();
        for (const std::string& extension : extensions)
            if (path.endsWith(QString::fromStdString(extension), Qt::CaseInsensitive) &&
                QFileInfo(path).isFile()) {
                paths.push_back(path.toStdString());
                break;
            }
    }
    return paths;
}

}  // namespace

void MainWindowMirror::dragEnterEvent(QDragEnterEvent* event) {
    if (current_impl().file_drop.open && !openable_files(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindowMirror::dragMoveEvent(QDragMoveEvent* event) {
    if (current_impl().file_drop.open && !openable_files(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindowMirror::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = openable_files(event->mimeData());
    const auto open = current_impl().file_drop.open;  // a copy: opening may replace it
    if (paths.empty() || !open) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Dropped on an animation window: that one opens the (first) file.
    if (const QWidget* target = childAt(event->position().toPoint()))
        activate_sub_window_of(target);
    open(paths);
    current_impl().after_delivery();
}

MdiMainFrame* MainWindowMirror::frame() const {
    Window* w = find_window(frame_);
    if (w == nullptr || !w->is_kind_of(&MdiMainFrame::class_info)) return nullptr;
    return static_cast<MdiMainFrame*>(w);
}

void MainWindowMirror::show_status(StatusPart part, const QString& text) {
    if (part == StatusPart::showing) {
        showing_->setText(text);
    } else {
        statusBar()->showMessage(text);
    }
}

void MainWindowMirror::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A new theme: the icons take its text colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        rebuild_toolbar();
}

bool MainWindowMirror::eventFilter(QObject* watched, QEvent* event) {
    // The platform main frame's client area is the MDI area's viewport.
    if (watched == area_->viewport() && event->type() == QEvent::Resize) {
        if (MdiMainFrame* main = frame()) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            if (main->window_rect().size() != Size{size.width(), size.height()}) {
                main->move_window(Rect::from_size(0, 0, size.width(), size.height()));
                current_impl().after_delivery();
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindowMirror::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (MdiMainFrame* main = frame()) {
        main->send_message(msg::close);
        current_impl().after_delivery();
    }
}

void MainWindowMirror::keyPressEvent(QKeyEvent* event) { MirrorWidget::forward_key(event, frame_); }

void MainWindowMirror::run_command(unsigned command) {
    if (MdiMainFrame* main = frame()) {
        main->execute_command(command);
        current_impl().after_delivery();
    }
}

void MainWindowMirror::add_menu_items(QMenu* into, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuEntryKind::separator:
                into->addSeparator();
                break;
            case MenuEntryKind::popup_begin: {
                QMenu* sub = into->addMenu(QString::fromUtf8(item.text.c_str()));
                add_menu_items(sub, item.children);
                break;
            }
            default: {
                // The text after a tab is shown as the item's shortcut; the
                // keys themselves go through the accelerator table, so the
                // shortcut shown is the table's key for the command (a menu
                // text naming another command's key would mislead).
                const QString text =
                    with_shortcut(QString::fromUtf8(item.text.c_str()),
                                  shortcut_text(active_accelerators(frame()), item.command));
                QAction* action = into->addAction(text);
                action->setProperty(command_property, item.command);
                const unsigned command = item.command;
                QObject::connect(action, &QAction::triggered, this,
                                 [this, command] { run_command(command); });
                break;
            }
        }
    }
}

void MainWindowMirror::rebuild_menu_bar(Menu* menu) {
    QMenuBar* bar = menuBar();
    // The menus taken off the bar stay its children (one of their items may
    // be running this rebuild); only the current recent-files menu goes by
    // its name.
    for (QMenu* old : bar->findChildren<QMenu*>(recent_menu_name)) old->setObjectName(QString());
    bar->clear();
    // The last menu (Help) stays in sight at the bar's right end however
    // many menus come before it: a bar too narrow for all of them hides
    // the others behind its extension button, never Help.
    if (QWidget* corner = bar->cornerWidget(Qt::TopRightCorner)) {
        bar->setCornerWidget(nullptr, Qt::TopRightCorner);
        corner->deleteLater();
    }
    if (menu != nullptr) {
        const MenuItem* last_popup = nullptr;
        for (const MenuItem& popup : menu->popups())
            if (popup.kind == MenuEntryKind::popup_begin) last_popup = &popup;
        bool first = true;
        for (const MenuItem& popup : menu->popups()) {
            if (popup.kind != MenuEntryKind::popup_begin) continue;
            QMenu* top = nullptr;
            if (&popup == last_popup && menu->popups().size() > 1) {
                auto* help = new QToolButton(bar);
                help->setObjectName("help_menu_button");
                help->setAutoRaise(true);
                help->setPopupMode(QToolButton::InstantPopup);
                help->setText(QString::fromUtf8(popup.text.c_str()));  // its mnemonic opens it
                top = new QMenu(QString::fromUtf8(popup.text.c_str()), help);
                help->setMenu(top);
                bar->setCornerWidget(help, Qt::TopRightCorner);
                help->show();
            } else {
                top = bar->addMenu(QString::fromUtf8(popup.text.c_str()));
            }
            add_menu_items(top, popup.children);
            if (first) add_recent_menu(top);
            first = false;
            // Opening a menu asks the command route for every item's state.
            QObject::connect(top, &QMenu::aboutToShow, this, [this] {
                if (MdiMainFrame* main = frame()) main->update_menu_bar();
                refresh_menu_states();
            });
        }
    }
    shown_menu_ = menu;
    shown_menu_resource_ = menu != nullptr ? menu->resource_id() : -1;
    shown_recent_version_ = current_impl().recent_version;
    refresh_menu_states();
}

void MainWindowMirror::add_recent_menu(QMenu* file_menu) {
    const QtBackend::RecentMenu& recent = current_impl().recent;
    if (recent.title.empty()) return;
    auto* sub = new QMenu(QString::fromUtf8(recent.title.c_str()), file_menu);
    sub->setObjectName(recent_menu_name);
    if (recent.paths.empty())
        sub->addAction(QString::fromUtf8(recent.empty_text.c_str()))->setEnabled(false);
    int number = 0;
    for (const std::string& path : recent.paths) {
        // "&1 /data/beam.mdp": the number is the entry's mnemonic.
        QString shown = QString::fromUtf8(path.c_str());
        shown.replace('&', QStringLiteral("&&"));
        QAction* entry = sub->addAction(QStringLiteral("&%1 %2").arg(++number).arg(shown));
        QObject::connect(entry, &QAction::triggered, this, [path] {
            // A copy: opening the file replaces the list and its function.
            const auto open = current_impl().recent.open;
            if (open) open(path);
            current_impl().after_delivery();
        });
    }
    // Right after the item of after_command, else at the end.
    QAction* before = nullptr;
    const QList<QAction*> actions = file_menu->actions();
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (recent.after_command != 0 && command_of(actions[i]) == recent.after_command)
            before = actions[i + 1];
    if (before != nullptr)
        file_menu->insertMenu(before, sub);
    else
        file_menu->addMenu(sub);
}

void MainWindowMirror::refresh_menu_states() {
    MdiMainFrame* main = frame();
    Menu* menu = main != nullptr ? main->menu_bar() : nullptr;
    if (menu == nullptr) return;
    // The Help button in the bar's corner is the bar's child: its items are found too.
    const QList<QAction*> actions = menuBar()->findChildren<QAction*>();
    for (QAction* action : actions) {
        const unsigned command = command_of(action);
        if (command == 0) continue;
        const MenuItem* item = menu->find(command);
        if (item == nullptr) continue;
        action->setEnabled(item->enabled);
        // Only a checked item carries a check box, as with check marks.
        action->setCheckable(item->checked);
        action->setChecked(item->checked);
    }
}

void MainWindowMirror::rebuild_toolbar() {
    toolbar_->clear();
    MdiMainFrame* main = frame();
    if (main == nullptr) return;
    Menu* menu = main->menu_bar();
    const AcceleratorTable* keys = active_accelerators(main);
    bool every_icon = true;
    for (unsigned command : main->toolbar().buttons()) {
        if (command == 0) {
            toolbar_->addSeparator();
            continue;
        }
        const MenuItem* item = menu != nullptr ? menu->find(command) : nullptr;
        QString label = item != nullptr ? button_label(item->text) : QString();
        if (label.isEmpty())
            label = QString::fromUtf8(current_impl().command_label(command).c_str());
        // A command with no name anywhere gets a neutral one, never its number.
        if (label.isEmpty()) label = QStringLiteral("…");
        const QIcon icon = themed_svg_icon(
            QString::fromUtf8(current_impl().command_icon(command).c_str()), palette());
        if (icon.isNull()) every_icon = false;
        QAction* action = toolbar_->addAction(icon, label);
        const QString shortcut = shortcut_text(keys, command);
        action->setToolTip(shortcut.isEmpty() ? label
                                              : QStringLiteral("%1 (%2)").arg(label, shortcut));
        action->setProperty(command_property, command);
        QObject::connect(action, &QAction::triggered, this,
                         [this, command] { run_command(command); });
    }
    // Icons alone keep every button in sight; without them the names show.
    toolbar_->setToolButtonStyle(every_icon ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    shown_toolbar_loads_ = main->toolbar().load_count();
}

void MainWindowMirror::refresh_toolbar_states() {
    MdiMainFrame* main = frame();
    if (main == nullptr) return;
    for (QAction* action : toolbar_->actions()) {
        const unsigned command = command_of(action);
        if (command == 0) continue;
        const CommandUpdate state = main->query_command(command);
        action->setEnabled(state.enabled());
        action->setCheckable(state.check_set() && state.checked());
        action->setChecked(state.check_set() && state.checked());
    }
}

void MainWindowMirror::sync() {
    MdiMainFrame* main = frame();
    if (main == nullptr) return;
    Menu* menu = main->menu_bar();
    if (menu != shown_menu_ || (menu != nullptr && menu->resource_id() != shown_menu_resource_) ||
        shown_recent_version_ != current_impl().recent_version) {
        rebuild_menu_bar(menu);
        rebuild_toolbar();  // labels come from the menu shown
    }
    if (main->toolbar().load_count() != shown_toolbar_loads_) rebuild_toolbar();
    refresh_toolbar_states();

    // The platform's active child is the active sub-window, and the
    // platform's focus lies in it (a focus left in another child would
    // send the keys there while the menus name the active one).
    if (MdiChildFrame* child = main->active_child()) {
        if (Window* focus = focus_window()) {
            MdiChildFrame* holder = nullptr;
            for (Window* w = focus; w != nullptr && holder == nullptr; w = w->parent())
                if (w->is_kind_of(&MdiChildFrame::class_info))
                    holder = static_cast<MdiChildFrame*>(w);
            if (holder != nullptr && holder != child)
                if (View* view = child->active_view()) view->set_focus();
        }
        const auto it = current_impl().mirrors.find(child->id());
        if (it != current_impl().mirrors.end() && it->second.sub_window != nullptr &&
            area_->activeSubWindow() != it->second.sub_window) {
            activating_ = true;
            area_->setActiveSubWindow(it->second.sub_window);
            activating_ = false;
        }
    }
}

namespace {

// The sub-window holding the widget (or the widget itself), and its main window.
SubWindowMirror* sub_window_of(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* sub = dynamic_cast<const SubWindowMirror*>(w))
            return const_cast<SubWindowMirror*>(sub);
    return nullptr;
}

MdiMainFrame* main_frame_of(const SubWindowMirror& sub) {
    Window* child = find_window(sub.frame_id());
    for (Window* w = child; w != nullptr; w = w->parent())
        if (w->is_kind_of(&MdiMainFrame::class_info)) return static_cast<MdiMainFrame*>(w);
    return nullptr;
}

}  // namespace

bool in_inactive_sub_window(const QWidget* widget) {
    const SubWindowMirror* sub = sub_window_of(widget);
    if (sub == nullptr) return false;
    const MdiMainFrame* main = main_frame_of(*sub);
    const MdiChildFrame* active = main != nullptr ? main->active_child() : nullptr;
    return active != nullptr && active->id() != sub->frame_id();
}

void activate_sub_window_of(const QWidget* widget) {
    if (!in_inactive_sub_window(widget)) return;
    Window* child = find_window(sub_window_of(widget)->frame_id());
    if (FrameWindow* frame = child != nullptr ? child->as_frame() : nullptr) {
        frame->ActivateFrame();
        current_impl().after_delivery();
    }
}

namespace {

// A maximised sub-window keeps its own title bar. Without this hint Qt
// moves its buttons into the main window's menu bar each time the main
// window is activated, taking the bar's corner, where Help stands: after
// another program had the focus, Help was gone.
class SubWindowStyle final : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Workspace_FillSpaceOnMaximize) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

QStyle* sub_window_style() {
    static QPointer<SubWindowStyle> style;
    if (style == nullptr) {
        style = new SubWindowStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

}  // namespace

SubWindowMirror::SubWindowMirror(WindowId frame) : frame_(frame) { setStyle(sub_window_style()); }

void SubWindowMirror::mousePressEvent(QMouseEvent* event) {
    activate_sub_window_of(this);
    QMdiSubWindow::mousePressEvent(event);
}

void SubWindowMirror::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (Window* frame = find_window(frame_)) {
        frame->send_message(msg::close);
        current_impl().after_delivery();
    }
}

}  // namespace platform::qt
