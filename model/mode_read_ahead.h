// Reading the mode after the shown ones ahead, on a thread of its own, so
// that the Next Mode after a load finds it converted.
#pragma once

#include <memory>
#include <string>

#include "model/mode_file_index.h"

namespace kinor {

// Reads complete mode q of the file at `path` into the kept modes, on a
// thread of its own once the view has painted (defer_reading_ahead), while
// the view shows the picture or writes it out: the Next Mode after this load
// then finds every mode it needs converted. Each piece's bytes are read by
// the task that converts them, so the copy out of the file is spread over
// the cores and the text is converted while it is still in the cache. A
// file that changed since its index was built is not found under that
// index, whatever this reads.
void read_mode_ahead(const std::string& path, const std::shared_ptr<const ModeFileIndex>& index,
                     int q, int nodes, bool six_numbers);

}  // namespace kinor
