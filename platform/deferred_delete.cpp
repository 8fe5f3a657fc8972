#include "platform/deferred_delete.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::unique_ptr<Object>>& pending() {
    static std::vector<std::unique_ptr<Object>> objects;
    return objects;
}
}  // namespace

void defer_delete(std::unique_ptr<Object> object) {
    if (object) pending().push_back(std::move(object));
}

void collect_destroyed_objects() {
    while (!pending().empty()) {
        auto batch = std::move(pending());
        pending().clear();
        batch.clear();
    }
}

}  // namespace platform
