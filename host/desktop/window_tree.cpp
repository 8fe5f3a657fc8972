/*
 * Writes the state of the platform windows and of their Qt widgets as plain text. window_tree
 * starts with the titles, then walks the windows recursively through describe, and after the main
 * tree does the same for visible modeless dialogs. menu_and_toolbar reads the Qt side alone:
 * menus, toolbar, help window and status bar, with describe_items following the submenus. The
 * backend links the two sides by turning a window's id into its widget or main window. Everything
 * goes into one string stream, so the order of the statements is the order of the text.
 */
#include "host/desktop/window_tree.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/gl_surface.h"
#include "platform/view.h"

namespace kinor_hosts::desktop {

namespace {

// Writes one line for the window and then calls itself for the children, one level deeper. Fields
// that do not apply are left out, so a line's length varies with the kind of window.
void describe(const platform::Window& w, const platform::qt::QtBackend& backend, int depth,
              std::ostringstream& out) {
    const platform::Rect r = w.window_rect();
    // Two blanks per level, then size before position: a window 300 wide and 200 high at left 10,
    // top 20 reads 300x200+10+20. A negative position keeps the plus sign, as in +-5.
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << w.runtime_class()->class_name
        << " id=" << w.control_id() << " " << r.width() << "x" << r.height() << "+" << r.left << "+"
        << r.top;
    if (!w.window_text().empty()) out << " \"" << w.window_text() << "\"";
    // The widget's own size stands beside the platform rectangle, so a difference between the two
    // can be read off the line. A window without a widget gets no such field.
    if (const QWidget* widget = backend.widget_of(w.id())) {
        out << " widget=" << widget->width() << "x" << widget->height()
            << (widget->isVisible() ? " shown" : " hidden");
        if (!widget->toolTip().isEmpty())
            out << " tooltip=\"" << widget->toolTip().toStdString() << "\"";
    }
    // A list shown as a table: its columns, the first cells of the rows in
    // sight (top to bottom) and of the selected rows.
    if (const QWidget* widget = backend.widget_of(w.id()))
        if (const auto* table =
                widget->findChild<const QTreeWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            out << " table=[";
            for (int c = 0; c < table->columnCount(); ++c)
                out << (c == 0 ? "" : "|") << table->headerItem()->text(c).toStdString();
            out << "]";
            const QWidget* viewport = table->viewport();
            // Positions are in the viewport's own pixels. The row at the top is looked up one
            // pixel inside the corner and the bottom one just above the lower edge, at y 98 for a
            // viewport 100 high.
            const QTreeWidgetItem* top = table->itemAt(1, 1);
            QTreeWidgetItem* bottom = table->itemAt(1, viewport->height() - 2);
            // A short table ends above the lower edge, where no item is found; its last row is
            // then the lowest in sight. An empty table leaves both pointers null and the field is
            // skipped.
            if (bottom == nullptr && table->topLevelItemCount() > 0)
                bottom = table->topLevelItem(table->topLevelItemCount() - 1);
            if (top != nullptr && bottom != nullptr)
                out << " in_sight=" << top->text(0).toStdString() << ".."
                    << bottom->text(0).toStdString();
            out << " selected=[";
            bool first = true;
            // Only top-level rows are looked at, as fits a table; a nested item that is selected
            // would not be listed.
            for (int row = 0; row < table->topLevelItemCount(); ++row)
                if (table->topLevelItem(row)->isSelected()) {
                    out << (first ? "" : " ") << table->topLevelItem(row)->text(0).toStdString();
                    first = false;
                }
            out << "]";
        }
    // The drawing surface has a size of its own, printed apart from the window's rectangle so that
    // the two can be compared.
    if (const platform::View* view = const_cast<platform::Window&>(w).as_view())
        if (const platform::GlSurface* surface = view->gl_surface())
            out << " surface=" << surface->width() << "x" << surface->height();
    out << "\n";
    for (const platform::Window* child : w.children()) describe(*child, backend, depth + 1, out);
}

void describe_items(const QString& title, const QMenu* menu, std::ostringstream& out) {
    // An action on the bar may have no popup; it then adds no items line. This test also covers a
    // corner button without a menu.
    if (menu == nullptr) return;
    out << "items " << title.toStdString() << ":";
    // The states a user sees on opening the menu.
    emit const_cast<QMenu*>(menu)->aboutToShow();
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            out << " [" << a->text().replace('\t', " = ").toStdString()
                << (a->isChecked() ? " checked" : "") << "]";
    out << "\n";
    // A second loop, because a submenu writes a line of its own: started inside the first loop, it
    // would break into the middle of this menu's line.
    for (const QAction* a : menu->actions())
        if (a->menu() != nullptr) describe_items(a->text(), a->menu(), out);
}

}  // namespace

// When the root has no Qt main window, the two title lines are missing and the text begins with
// the tree.
std::string window_tree(const platform::Window& root, const platform::qt::QtBackend& backend) {
    std::ostringstream out;
    // The titles a user reads: the main window's and the active sub-window's.
    if (const QMainWindow* window = backend.main_window_of(root.id())) {
        out << "title: " << window->windowTitle().toStdString() << "\n";
        // A central widget of another type, or none, makes the cast null. The active line is still
        // written then, with nothing after the colon.
        const auto* area = qobject_cast<const QMdiArea*>(window->centralWidget());
        const QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
        out << "active: " << (active != nullptr ? active->windowTitle().toStdString() : "") << "\n";
    }
    // The root is at depth 0, and so are the dialogs below, which therefore appear as further
    // trees rather than as children of the frame.
    describe(root, backend, 0, out);
    // The module's modeless windows that are shown (a dialog is a top-level
    // window of its own, not a child of the main frame).
    for (const platform::Dialog* dialog : platform::open_dialogs())
        if (!dialog->is_modal() && dialog->is_visible()) describe(*dialog, backend, 0, out);
    return out.str();
}

// Gives an empty string when the window has no Qt main window, since all the rest is read from
// that.
std::string menu_and_toolbar(const platform::Window& main, const platform::qt::QtBackend& backend) {
    std::ostringstream out;
    const QMainWindow* window = backend.main_window_of(main.id());
    if (window == nullptr) return out.str();
    // The bar's menus, then the one in its corner (Help).
    std::vector<std::pair<QString, const QMenu*>> menus;
    // The text is kept with the menu pointer because the pointer may be null: the entry is then
    // still named in the menu line, though describe_items writes nothing for it.
    for (const QAction* a : window->menuBar()->actions()) menus.emplace_back(a->text(), a->menu());
    if (const auto* corner =
            qobject_cast<const QToolButton*>(window->menuBar()->cornerWidget(Qt::TopRightCorner)))
        menus.emplace_back(corner->text(), corner->menu());
    out << "menu:";
    for (const auto& [text, menu] : menus) out << " [" << text.toStdString() << "]";
    out << "\n";
    // Menus the bar's width cannot show (behind its extension button).
    out << "menus out of sight:";
    const QMenuBar* menu_bar = window->menuBar();
    for (QAction* a : menu_bar->actions())
        if (!menu_bar->rect().contains(menu_bar->actionGeometry(a)) ||
            menu_bar->actionGeometry(a).isEmpty())
            out << " [" << a->text().toStdString() << "]";
    // The corner widget is not among the bar's actions, so the loop above cannot find it. A
    // missing corner is reported just like a hidden one.
    if (const QWidget* corner = menu_bar->cornerWidget(Qt::TopRightCorner);
        corner == nullptr || !corner->isVisible())
        out << " [corner]";
    out << "\n";
    // Each menu's items as shown, the shortcut after a tab written " = KEY",
    // then its submenus' items the same way.
    for (const auto& [text, menu] : menus) describe_items(text, menu, out);
    out << "toolbar:";
    int buttons = 0, icons = 0;
    std::string tips;
    // Found by object name, so the toolbar must be named exactly this. Without it the lists are
    // empty and the count reads 0 of 0.
    if (const auto* bar = window->findChild<QToolBar*>("toolbar")) {
        for (const QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            out << " [" << a->text().toStdString() << "]";
            // Collected aside while the buttons are being written, as the tooltips go on the next
            // line.
            tips += " [" + a->toolTip().toStdString() + "]";
            ++buttons;
            if (!a->icon().isNull()) ++icons;
        }
    }
    out << "\ntooltips:" << tips << "\ntoolbar icons: " << icons << " of " << buttons << "\n";
    if (const auto* help = window->findChild<QWidget*>("help_window"); help && help->isVisible())
        out << "help window: " << help->windowTitle().toStdString() << "\n";
    // A missing label gives empty brackets, so the status line keeps its two fields. The status
    // bar needs no such test, as Qt creates an empty one on request.
    const auto* showing = window->findChild<QLabel*>("status_showing");
    out << "status: [" << (showing != nullptr ? showing->text().toStdString() : std::string())
        << "] [" << window->statusBar()->currentMessage().toStdString() << "]\n";
    return out.str();
}

}  // namespace kinor_hosts::desktop
