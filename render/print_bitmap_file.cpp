#include "render/print_bitmap_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kinor {

std::string make_print_bitmap_path() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string pattern = base + "/kinor-print-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name nobody else holds.
    if (mkdtemp(buffer.data()) == nullptr) return {};
    return std::string(buffer.data()) + "/" + print_bitmap_name;
}

void remove_print_bitmap(const std::string& path) {
    if (path.empty()) return;
    unlink(path.c_str());
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) rmdir(path.substr(0, slash).c_str());
}

}  // namespace kinor
