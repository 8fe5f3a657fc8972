// The one way the tests run another program and read what it printed
// (ffprobe, nm, kinor-host): through the shell, standard output read whole,
// and the program's own exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kinor_test {

// Standard output of `command` run by the shell (add " 2>&1" for standard
// error too). In *status, when given, the exit status; -1 when the command
// could not be started or did not exit by itself (a signal).
inline std::string command_output(const std::string& command, int* status = nullptr) {
    std::string out;
    if (status != nullptr) *status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 65536> buffer;
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    if (status != nullptr) *status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

}  // namespace kinor_test
