// The mouse cursor: a standard shape or a cursor resource of a module.
#pragma once

namespace platform {

enum class CursorShape { arrow, wait, cross, size_all, size_we, hand, resource };

struct Cursor {
    CursorShape shape = CursorShape::arrow;
    int resource_id = 0;  // for CursorShape::resource
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Sets the cursor shown over the application's windows.
void set_cursor(const Cursor& cursor);

}  // namespace platform
