#include "ui/para_view.h"

#include "resources/command_ids.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(CParaView, platform::FormView);

CParaView::CParaView() : platform::FormView(res::parameter_form) {}

}  // namespace kinor
