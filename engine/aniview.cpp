#include "engine/aniview.h"

#include "module/host_application.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(ANIVIEW, platform::View);

// Filled by the view's command handlers as they are added.
const platform::CommandTable<ANIVIEW> ANIVIEW::commands{{}, {}};

ANIVIEW::ANIVIEW() {
    // The names the result base is built from, as the host has them now.
    if (const HostValues* host = host_values()) {
        model.project_folder = host->project_folder;
        model.base_name = host->test_name + host->test_number + "#";
    }
}

ANIVIEW::~ANIVIEW() { release_node_arrays(model); }

int ANIVIEW::OnCreate() {
    if (const HostValues* host = host_values()) model.colors = host->colors;
    return 0;
}

void ANIVIEW::OnDraw(platform::DrawContext& context) { (void)context; }

}  // namespace kinor
