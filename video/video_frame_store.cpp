/*
 * Holds the one frame store, constructed on the first call.
 */
#include "video/video_frame_store.h"

namespace kinor {

VideoFrameStore& video_frame_store() {
    static VideoFrameStore store;
    return store;
}

}  // namespace kinor
