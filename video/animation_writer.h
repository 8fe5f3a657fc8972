// Clips of the module's pictures as animated GIF or H.264 MP4 files, through
// FFmpeg's libraries. A writer takes one picture after the other, all of one
// size, each shown for the same time, and writes the file at finish().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "render/bgr_picture.h"

namespace kinor {

enum class AnimationFormat { gif, mp4 };

// GIF delays count hundredths of a second, and browsers slow down frames
// shorter than two of them: a tick shorter than this keeps only every k-th
// picture, each shown k ticks, so the clip runs at the animation's speed.
inline constexpr int gif_shortest_frame_ms = 20;

// Pictures kept of each run of k: k = ceil(gif_shortest_frame_ms / frame_ms).
inline int gif_picture_step(int frame_ms) {
    if (frame_ms < 1) return 1;
    return (gif_shortest_frame_ms + frame_ms - 1) / frame_ms;
}

// "gif" or "mp4" (lower case) to a format; nullopt for anything else.
std::optional<AnimationFormat> animation_format_named(std::string_view name);
const char* animation_format_extension(AnimationFormat format);  // "gif", "mp4"

class AnimationWriter {
  public:
    virtual ~AnimationWriter() = default;

    // Starts a clip at `path` (replacing any file there at finish) of
    // width x height pictures, each the `frame_ms` milliseconds of one tick
    // of the animation. False with error() when the encoder is missing or
    // refuses the size.
    virtual bool open(const std::string& path, int width, int height, int frame_ms) = 0;
    // One more picture, of the size given to open().
    virtual bool add(const BgrPicture& picture) = 0;
    // Encodes what is left and closes the file; the clip loops from its last
    // picture to its first. False with error() when the file is incomplete.
    virtual bool finish() = 0;

    // Size of the pictures in the file: MP4's 4:2:0 chroma needs an even
    // width and height, so an odd one loses its last column or its bottom row.
    virtual int encoded_width() const = 0;
    virtual int encoded_height() const = 0;

    const std::string& error() const { return error_; }

  protected:
    std::string error_;
};

// The writers live in libkinor_media.so beside the module (or the program),
// loaded at the first clip so that programs that make none never load
// FFmpeg and the many libraries it needs. Without it the writer's open()
// fails and says why.
std::unique_ptr<AnimationWriter> make_animation_writer(AnimationFormat format);

// The versions of the libraries behind the PNG, GIF and MP4 writers, one
// per line ("zlib 1.2.13"), and whether the H.264 encoder is there.
std::string picture_library_versions();

// The folder of the file that holds the core (libkinor.so, or a program
// that links it), with its slash; empty when it cannot be found.
std::string own_folder();

}  // namespace kinor
