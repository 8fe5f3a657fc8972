#include "platform/qt/qt_file_filter.h"

namespace platform::qt {

QStringList qt_name_filters(const std::string& filter) {
    const QStringList parts = QString::fromUtf8(filter.c_str()).split('|');
    QStringList filters;
    // Pairs of description and patterns; an empty description ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty()) break;
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        // A description that names its patterns already ("BMP Files (*.bmp)")
        // gets them once, in the form Qt reads (separated by spaces).
        if (description.endsWith(')')) {
            const qsizetype open = description.lastIndexOf('(');
            if (open > 0) description = description.left(open).trimmed();
        }
        filters << description + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

}  // namespace platform::qt
