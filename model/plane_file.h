// The plane file: how many planes, how many points in all, then per plane its
// point count, its colour in hexadecimal and its global node numbers.
#pragma once

#include <cstdio>
#include <string>

#include "model/animation_model.h"
#include "model/reader_context.h"

namespace kinor {

// Reads path into freshly allocated plane arrays sized for node_count. On
// success planes_loaded = 1 and display_style = 7. A file that does not open,
// whose counts are refused (after a message) or whose arrays cannot be
// allocated leaves the plane set unloaded and display_style unchanged.
void read_plane_file(AnimationModel& model, const std::string& path, const ReaderContext& context);

// Writes base_path + ".pcl" from the plane set. Returns 1 when the whole
// file was written, 0 when it could not be opened (nothing is written) or a
// write failed; the caller tells the user.
int write_plane_file(const AnimationModel& model);
// The same file under another name (a model written elsewhere).
int write_plane_file_to(const AnimationModel& model, const std::string& path);
// The file's text into out (the plane set must be there).
void print_plane_file(const AnimationModel& model, std::FILE* out);

}  // namespace kinor
