#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::unique_ptr<Backend>& installed() {
    static std::unique_ptr<Backend> backend;
    return backend;
}
}  // namespace

void install_backend(std::unique_ptr<Backend> backend) { installed() = std::move(backend); }

Backend& backend() {
    Backend* b = installed().get();
    if (b == nullptr) {
        std::fputs("platform: no backend installed (install_backend must run first)\n", stderr);
        std::abort();
    }
    return *b;
}

bool has_backend() { return installed() != nullptr; }

}  // namespace platform
