// The mouse cursor: a standard shape or a cursor resource of a module.
#pragma once

namespace platform {

// none hides the pointer (what showing a missing cursor resource does).
enum class CursorShape { arrow, wait, cross, size_all, size_we, hand, resource, none };

struct Cursor {
    CursorShape shape = CursorShape::arrow;
    int resource_id = 0;  // for CursorShape::resource
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Sets the cursor shown over the application's windows.
void set_cursor(const Cursor& cursor);
// Shows cursor resource `id` from the application's resource chain; when no
// module has it, hides the pointer. Returns whether it was found.
bool set_resource_cursor(int id);

}  // namespace platform
