// The host values kept between runs in a settings file: language, option
// flags, colours, test folder and names, and the saved panel angles.
#pragma once

#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "interface/host_application.h"

namespace kinor_hosts::desktop {

// The settings file: `path` when given, else the user's own file in the
// configuration folder (~/.config/kinor/kinor-host.ini). A path naming a
// device, FIFO or socket is never read or written: the user is told once and
// the values of this run are kept nowhere.
std::unique_ptr<QSettings> open_settings(const std::string& path);

// Reads the values; missing or unusable entries keep their defaults and are
// named in `problems`.
kinor::HostValues load_host_values(QSettings& settings, std::vector<std::string>& problems);
// Writes every kept value (not the ones the module computes).
void save_host_values(QSettings& settings, const kinor::HostValues& values);

}  // namespace kinor_hosts::desktop
