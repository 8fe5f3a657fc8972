#include "host/desktop/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kinor_hosts::desktop {

bool install_qt_translations(bool english_ui) {
    if (english_ui) return false;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Owned by the application, so it lives as long as the dialogs need it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chinese, "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace kinor_hosts::desktop
