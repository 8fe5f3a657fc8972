// File dialog filters: "Description|pattern;pattern|...|" as Qt's name
// filters "Description (pattern pattern)".
#pragma once

#include <QStringList>
#include <string>

namespace platform::qt {

QStringList qt_name_filters(const std::string& filter);

}  // namespace platform::qt
