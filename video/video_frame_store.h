// The module-wide frame of the exports: each paint in video view mode reads
// its picture into the AVI frame (in the GL's byte order, the buffer kept
// from frame to frame); a paint for the clip exports leaves a 24-bit
// capture, replacing (and releasing) the one before. The exports read the
// newest and release it when they end.
#pragma once

#include <optional>

#include "render/capture.h"

namespace kinor {

class VideoFrameStore {
  public:
    void replace(std::optional<CapturedBitmap> frame) { frame_ = std::move(frame); }
    // Drops both pictures and the AVI frame's buffer.
    void release() {
        frame_.reset();
        avi_frame_ = RgbaPicture{};
        avi_frame_ready_ = false;
    }
    // The newest capture, or null when the last capture failed or none was made.
    const CapturedBitmap* newest() const { return frame_ ? &*frame_ : nullptr; }

    // The AVI frame: a paint reads into avi_frame() and tells whether it
    // succeeded; the export takes newest_avi_frame() and may swap its buffer.
    RgbaPicture& avi_frame() { return avi_frame_; }
    void set_avi_frame_ready(bool ready) { avi_frame_ready_ = ready; }
    RgbaPicture* newest_avi_frame() { return avi_frame_ready_ ? &avi_frame_ : nullptr; }

  private:
    std::optional<CapturedBitmap> frame_;
    RgbaPicture avi_frame_;
    bool avi_frame_ready_ = false;
};

VideoFrameStore& video_frame_store();

}  // namespace kinor
