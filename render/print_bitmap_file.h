// The temporary print bitmap: the picture captured before printing goes to
// "tempani.bmp" in a folder of its own, made for one print job under the
// user's temporary folder, readable by the user alone, and removed with its
// file when the job ends.
#pragma once

#include <string>

namespace kinor {

inline constexpr const char* print_bitmap_name = "tempani.bmp";

// Makes a new private folder ($TMPDIR, else /tmp) and returns the path of
// the print bitmap in it; empty when no folder can be made.
std::string make_print_bitmap_path();

// Removes the print bitmap and its folder; does nothing for an empty path.
void remove_print_bitmap(const std::string& path);

}  // namespace kinor
