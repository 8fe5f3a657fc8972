// Writing the view's model to other files for the host: a universal file or
// the native files, with the mode shapes of the result source the panel has
// chosen.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "interface/host_application.h"
#include "model/model_messages.h"
#include "model/native_writer.h"
#include "model/uff/uff_writer.h"
#include "platform/message_box.h"
#include "resources/message_caption.h"
#include "resources/text_export.h"
#include "views/aniview/aniview.h"
#include "views/panel/para_view.h"

namespace kinor {

std::intptr_t ANIVIEW::OnHostExport(std::uintptr_t /*w*/, std::intptr_t l) {
    auto* request = reinterpret_cast<ModelExport*>(l);  // NOLINT(performance-no-int-to-ptr)
    if (request == nullptr) return 0;
    try {
        const CParaView* source_panel = panel();
        const int selection = source_panel != nullptr ? source_panel->selected_method() : 0;
        const int written =
            request->kind == ModelExportKind::universal_file
                ? uff::write_uff(model, request->path, selection, english_ui(), request->message)
                : write_native_files(model, request->path, selection, english_ui(),
                                     request->message);
        // A written model can still carry a word for the user (complex modes
        // kept as their real parts only).
        if (written == 1 && !request->message.empty())
            platform::message_box(this, request->message, text::message_caption);
        return written == 1 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        request->message = text::out_of_memory.pick(english_ui());
        return 0;
    } catch (const std::exception& e) {
        // Any other exception is a fault: the host is told what it says.
        const std::string& path = request->path;
        std::vector<char> message(path.size() + std::strlen(e.what()) + 256);
        std::snprintf(message.data(), message.size(), text::export_failed.pick(english_ui()),
                      path.c_str(), e.what());
        request->message = message.data();
        return 0;
    }
}

}  // namespace kinor
