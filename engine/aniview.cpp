/*
 * Connects the animation view to its host. Names come from the host when the view is constructed
 * and colours when its window is created; both steps are skipped if there are no host values.
 * Later the host sends two messages, routed by the message table: one fetches a text or JSON
 * report of the model, the other sets a request flag in it.
 */
#include "engine/aniview.h"

#include <string>

#include "engine/aniview_report.h"
#include "module/host_application.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(ANIVIEW, platform::View);

// Filled by the view's command handlers as they are added.
const platform::CommandTable<ANIVIEW> ANIVIEW::commands{{}, {}};

namespace {
constexpr platform::MessageEntry<ANIVIEW> view_messages[] = {
    {view_report_message, &ANIVIEW::OnHostReport},
    {view_request_message, &ANIVIEW::OnHostRequest},
};
}  // namespace

const platform::MessageTable<ANIVIEW> ANIVIEW::messages{view_messages};

ANIVIEW::ANIVIEW() {
    // The names the result base is built from, as the host has them now.
    if (const HostValues* host = host_values()) {
        // A test name "beam" with number "2" gives the base name "beam2#".
        model.project_folder = host->project_folder;
        model.base_name = host->test_name + host->test_number + "#";
    }
}

// The body runs before the members are destroyed, so the model is still whole when its node arrays
// are released.
ANIVIEW::~ANIVIEW() { release_node_arrays(model); }

int ANIVIEW::OnCreate() {
    if (const HostValues* host = host_values()) model.colors = host->colors;
    return 0;
}

// The out value must be the address of a live std::string in this process. The report is built
// completely before it is assigned, so a failure while building leaves the caller's string as it
// was and returns 0, as does an unknown kind.
std::intptr_t ANIVIEW::OnHostReport(std::uintptr_t kind, std::intptr_t out) {
    auto* text = reinterpret_cast<std::string*>(out);
    if (text == nullptr) return 0;
    try {
        switch (static_cast<ViewReport>(kind)) {
            case ViewReport::info:
                *text = model_info_text(model);
                return 1;
            case ViewReport::model_json:
                *text = model_json(model);
                return 1;
        }
    } catch (...) {
        // Out of memory: no report.
    }
    return 0;
}

// Only stores the flag, with any nonzero value counting as set; an unknown flag returns 0 and
// changes nothing.
std::intptr_t ANIVIEW::OnHostRequest(std::uintptr_t flag, std::intptr_t value) {
    switch (static_cast<ViewRequest>(flag)) {
        case ViewRequest::tile:
            model.tile_request = value != 0;
            return 1;
        case ViewRequest::host_open:
            model.host_open_request = value != 0;
            return 1;
    }
    return 0;
}

void ANIVIEW::OnDraw(platform::DrawContext& context) { (void)context; }

}  // namespace kinor
