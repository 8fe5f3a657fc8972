// The document of an animation window. It holds nothing: the animation
// model lives in the view, and nothing is read or written as a document.
#pragma once

#include "platform/document.h"

namespace kinor {

class CModalDoc : public platform::Document {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
};

}  // namespace kinor
