#include "host/desktop/host_settings.h"

#include <sys/stat.h>

#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace kinor_hosts::desktop {

namespace {

int read_flag(QSettings& s, const char* key, int fallback, std::vector<std::string>& problems) {
    const QVariant v = s.value(key);
    if (!v.isValid()) return fallback;
    bool ok = false;
    const int n = v.toString().toInt(&ok);
    if (ok) return n;
    const QString text = v.toString().trimmed().toLower();
    if (text == "true") return 1;
    if (text == "false") return 0;
    problems.push_back(std::string(key) + ": '" + v.toString().toStdString() + "' is not a number");
    return fallback;
}

int read_angle(QSettings& s, const char* key, int fallback, std::vector<std::string>& problems) {
    const int angle = read_flag(s, key, fallback, problems);
    if (angle < -360 || angle > 360) {
        problems.push_back(std::string(key) + ": " + std::to_string(angle) +
                           " is outside -360..360 degrees");
        return fallback;
    }
    return angle;
}

std::string read_text(QSettings& s, const char* key) {
    return s.value(key).toString().toStdString();
}

QString color_text(std::uint32_t c) {
    return QString("0x%1").arg(c, 8, 16, QChar('0')).toUpper().replace("0X", "0x");
}

}  // namespace

std::unique_ptr<QSettings> open_settings(const std::string& path) {
    struct stat info {};
    if (!path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) &&
        !S_ISDIR(info.st_mode)) {
        // A device (/dev/null), FIFO or socket: reading it could block or
        // never end, and the settings written back would replace the node.
        // The values live in a private file that goes at exit.
        std::fprintf(stderr,
                     "kinor-host: settings %s: not a regular file (a device, FIFO or socket): "
                     "nothing is read from it and no setting is kept\n",
                     path.c_str());
        static QTemporaryDir scratch;
        return std::make_unique<QSettings>(scratch.filePath("kinor-host.ini"),
                                           QSettings::IniFormat);
    }
    if (!path.empty())
        return std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "kinor",
                                       "kinor-host");
}

kinor::HostValues load_host_values(QSettings& s, std::vector<std::string>& problems) {
    kinor::HostValues v;
    for (std::size_t i = 0; i < v.colors.size(); ++i) v.colors[i] = kinor::default_host_colors[i];
    v.english_ui = read_flag(s, "ui/english", 1, problems);
    v.hide_parameter_panel = read_flag(s, "ui/hide_parameter_panel", 0, problems);
    v.demo_mode = read_flag(s, "options/demo_mode", 0, problems);
    v.efdd_enabled = read_flag(s, "options/efdd_enabled", 1, problems);
    v.strain_modal_enabled = read_flag(s, "options/strain_modal_enabled", 1, problems);
    v.test_name = read_text(s, "test/name");
    v.test_number = read_text(s, "test/number");
    v.project_folder = read_text(s, "test/project_folder");
    v.preset_base_name = read_text(s, "test/preset_base_name");
    v.preset_folder = read_text(s, "test/preset_folder");
    v.saved_x_angle = read_angle(s, "angles/saved_x", kinor::default_saved_x_angle, problems);
    v.saved_y_angle = read_angle(s, "angles/saved_y", kinor::default_saved_y_angle, problems);
    v.saved_z_angle = read_angle(s, "angles/saved_z", kinor::default_saved_z_angle, problems);

    const QVariant colors = s.value("ui/colors");
    if (colors.isValid()) {
        // A list of six hexadecimal 0x00BBGGRR values; all or nothing.
        const QStringList parts = colors.toStringList().size() > 1
                                      ? colors.toStringList()
                                      : colors.toString().split(',', Qt::SkipEmptyParts);
        std::array<std::uint32_t, 6> parsed{};
        bool ok = parts.size() == 6;
        for (qsizetype i = 0; ok && i < parts.size(); ++i) {
            const qulonglong c = parts[i].trimmed().toULongLong(&ok, 16);
            ok = ok && c <= 0x00FFFFFFu;
            parsed[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c);
        }
        if (ok)
            v.colors = parsed;
        else
            problems.push_back("ui/colors: six hexadecimal colours 0x00BBGGRR are needed");
    }
    return v;
}

void save_host_values(QSettings& s, const kinor::HostValues& v) {
    s.setValue("ui/english", v.english_ui);
    s.setValue("ui/hide_parameter_panel", v.hide_parameter_panel);
    QStringList colors;
    for (std::uint32_t c : v.colors) colors << color_text(c);
    s.setValue("ui/colors", colors);
    s.setValue("options/demo_mode", v.demo_mode);
    s.setValue("options/efdd_enabled", v.efdd_enabled);
    s.setValue("options/strain_modal_enabled", v.strain_modal_enabled);
    s.setValue("test/name", QString::fromStdString(v.test_name));
    s.setValue("test/number", QString::fromStdString(v.test_number));
    s.setValue("test/project_folder", QString::fromStdString(v.project_folder));
    s.setValue("test/preset_base_name", QString::fromStdString(v.preset_base_name));
    s.setValue("test/preset_folder", QString::fromStdString(v.preset_folder));
    s.setValue("angles/saved_x", v.saved_x_angle);
    s.setValue("angles/saved_y", v.saved_y_angle);
    s.setValue("angles/saved_z", v.saved_z_angle);
    s.sync();
}

}  // namespace kinor_hosts::desktop
