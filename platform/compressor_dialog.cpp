#include "platform/compressor_dialog.h"

#include "platform/backend.h"

namespace platform {

std::optional<CompressorChoice> run_compressor_dialog(const CompressorDialogRequest& request) {
    return backend().compressor_dialog(request);
}

}  // namespace platform
