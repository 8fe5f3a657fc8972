// The parameter panel: the left-hand pane of every animation window, a form
// laid out by dialog template 1001.
#pragma once

#include "platform/form_view.h"

namespace kinor {

class CParaView : public platform::FormView {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    CParaView();
};

}  // namespace kinor
