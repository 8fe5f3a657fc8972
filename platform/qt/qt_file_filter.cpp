#include "platform/qt/qt_file_filter.h"

namespace platform::qt {

QStringList qt_name_filters(const std::string& filter) {
    const QStringList parts = QString::fromUtf8(filter.c_str()).split('|');
    QStringList filters;
    // Pairs of description and patterns; an empty description ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty()) break;
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

}  // namespace platform::qt
