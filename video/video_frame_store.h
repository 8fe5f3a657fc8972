// The module-wide frame of the video export: each paint in video view mode
// leaves its capture here, replacing (and releasing) the one before; the
// export reads the newest and releases the last one when it ends.
#pragma once

#include <optional>

#include "render/capture.h"

namespace kinor {

class VideoFrameStore {
  public:
    void replace(std::optional<CapturedBitmap> frame) { frame_ = std::move(frame); }
    void release() { frame_.reset(); }
    // The newest capture, or null when the last capture failed or none was made.
    const CapturedBitmap* newest() const { return frame_ ? &*frame_ : nullptr; }

  private:
    std::optional<CapturedBitmap> frame_;
};

VideoFrameStore& video_frame_store();

}  // namespace kinor
