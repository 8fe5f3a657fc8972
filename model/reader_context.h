// Where a model reader reports and in which language: the one argument every
// reader of the model's files takes beside the model (the structure and part
// files, the plane file, the mode files, the universal file, the result
// sources).
#pragma once

#include "model/message_sink.h"

namespace kinor {

struct ReaderContext {
    MessageSink* sink = nullptr;
    bool english_ui = false;
};

}  // namespace kinor
