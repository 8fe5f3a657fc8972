// InitkinorDLL: the one exported function. It makes the animation document
// template in the host's language and hands it to the host.
#include <memory>
#include <new>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/address_space.h"
#include "model/module_state.h"
#include "module/modal_doc.h"
#include "platform/doc_template.h"
#include "views/aniview/aniview.h"
#include "views/frame/anifrm.h"

extern "C" __attribute__((visibility("default"))) void InitkinorDLL() noexcept {
    try {
        kinor::HostValues* host = kinor::host_values();
        platform::Application* app = platform::current_application();
        if (host == nullptr || app == nullptr) return;
        // Under an address-space limit, or where threads cannot be started,
        // fewer worker threads than cores, started now: a worker that
        // cannot start inside a pass ends the whole process.
        kinor::limit_worker_threads();
        // A host session starts from the values of a fresh load, also when
        // the system kept the module's code loaded after the last host
        // unloaded it (a thread of a pool it used keeps a library mapped):
        // no picture scale, timer period or label switch of that session.
        kinor::module_state() = kinor::ModuleState{};
        const int resource_id =
            host->english_ui ? kinor::res::menu_english : kinor::res::menu_chinese;
        host->animation_template = nullptr;
        // The host keeps the template; its pointer is handed out only once the
        // host's list holds it, so a failure never leaves a dangling pointer.
        host->animation_template = app->add_doc_template(std::make_unique<platform::DocTemplate>(
            resource_id, &kinor::CModalDoc::class_info, &kinor::CANIFRM::class_info,
            &kinor::ANIVIEW::class_info));
    } catch (const std::bad_alloc&) {
        // Out of memory: the template pointer stays null; nothing escapes into the host.
    }
}
