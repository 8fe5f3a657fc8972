#include "module/modal_doc.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(CModalDoc, platform::Document);

}  // namespace kinor
