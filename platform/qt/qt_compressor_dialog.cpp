// The compression options dialog: a list of the compressors the caller
// offers and a quality from 1 to 100.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_backend.h"
#include "platform/window.h"

namespace platform::qt {

// Builds the dialog on the stack, blocks in exec() until it closes, then reads the choice straight
// from the list and spin box. Both are still alive then, because the dialog is their parent and
// destroys them only on return.
std::optional<CompressorChoice> QtBackend::compressor_dialog(
    const CompressorDialogRequest& request) {
    // Nothing to choose from, or nobody to choose: the dialog is not shown.
    if (request.compressors.empty() || !choice_dialogs_shown()) return std::nullopt;
    QWidget* owner = request.owner != nullptr ? widget_of(request.owner->id()) : nullptr;
    QDialog dialog(owner != nullptr ? owner->window() : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("compressor_dialog"));
    dialog.setWindowTitle(QStringLiteral("Video Compression"));

    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("compressors"));
    for (const std::string& name : request.compressors)
        list->addItem(QString::fromUtf8(name.c_str()));
    // The list cannot be empty after the check above, so row 0 exists and OK starts out with a
    // valid choice. The row handler is connected later and does not run for this call.
    list->setCurrentRow(0);

    auto* quality = new QSpinBox(&dialog);
    quality->setObjectName(QStringLiteral("quality"));
    quality->setRange(1, 100);
    quality->setSuffix(QStringLiteral(" %"));
    // An out-of-range default is pulled to the nearest limit: 0 becomes 1 and 250 becomes 100.
    quality->setValue(std::clamp(request.default_quality, 1, 100));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Double-clicking an entry accepts the dialog with the quality currently set, just as OK does.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // OK needs a compressor chosen.
    QObject::connect(list, &QListWidget::currentRowChanged, buttons, [buttons](int row) {
        // Qt reports row -1 when no entry is current, which greys out OK.
        buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0);
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Compressor:"), list);
    form->addRow(QStringLiteral("Compression quality:"), quality);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const int row = list->currentRow();
    // Double-checks the row before it is used as an index, as currentRow() is -1 without a current
    // entry.
    if (row < 0 || static_cast<std::size_t>(row) >= request.compressors.size()) return std::nullopt;
    // List rows follow the order of the request, so the row indexes it directly and the caller
    // gets its own string back, not the displayed text.
    return CompressorChoice{request.compressors[static_cast<std::size_t>(row)], quality->value()};
}

}  // namespace platform::qt
