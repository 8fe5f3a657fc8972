#include "platform/toolbar.h"

#include "platform/resource_registry.h"

namespace platform {

bool Toolbar::load(int id) {
    const ToolbarResource* resource = find_toolbar_resource(id);
    if (resource == nullptr) return false;
    buttons_.assign(resource->buttons.begin(), resource->buttons.end());
    resource_id_ = id;
    ++load_count_;
    return true;
}

}  // namespace platform
