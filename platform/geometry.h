// Points, sizes and rectangles in pixels. A rectangle spans
// [left, right) x [top, bottom); y grows downwards.
#pragma once

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Size size() const { return {width(), height()}; }
    static Rect from_size(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
