// Objects destroyed while a handler may still run on them (a window closing
// itself from its own command, a document whose last view went) are deleted
// later, when the message loop is between messages.
#pragma once

#include <memory>

#include "platform/runtime_class.h"

namespace platform {

void defer_delete(std::unique_ptr<Object> object);
// Deletes everything deferred so far (and whatever those deletions defer).
void collect_destroyed_objects();

}  // namespace platform
