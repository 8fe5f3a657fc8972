// The colour chooser: Qt's colour dialog, starting at the preselected colour.
#include <QApplication>
#include <QColorDialog>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_color.h"
#include "platform/window.h"

namespace platform::qt {

// Returns nullopt at once when choice dialogs are switched off, so unattended runs never block in
// exec().
std::optional<std::uint32_t> QtBackend::color_dialog(const ColorDialogRequest& request) {
    if (!choice_dialogs_shown()) return std::nullopt;
    QWidget* owner = request.owner != nullptr ? widget_of(request.owner->id()) : nullptr;
    // The parent is the owner's top-level window; without an owner or a mirrored widget, the
    // active window serves instead.
    QColorDialog dialog(to_qcolor(request.initial_color),
                        owner != nullptr ? owner->window() : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return std::nullopt;
    return from_qcolor(dialog.selectedColor());
}

}  // namespace platform::qt
