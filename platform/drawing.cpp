#include "platform/drawing.h"

#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int mul_div(int a, int b, int c) {
    if (c == 0) return 0;
    return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

}  // namespace

Pen GraphicsContext::select_pen(const Pen& pen) {
    Pen previous = pen_;
    pen_ = pen;
    return previous;
}

Font GraphicsContext::select_font(const Font& font) {
    Font previous = font_;
    font_ = font;
    return previous;
}

Size GraphicsContext::effective_viewport_extent() const {
    if (mode_ != MapMode::isotropic || window_extent_.width == 0 || window_extent_.height == 0)
        return viewport_extent_;
    Size v = viewport_extent_;
    const long long wx = std::llabs(window_extent_.width), wy = std::llabs(window_extent_.height);
    const long long vx = std::llabs(v.width), vy = std::llabs(v.height);
    // Compare vx / wx with vy / wy and shrink the side with the larger scale.
    if (vx * wy > vy * wx) {
        const int shrunk = mul_div(static_cast<int>(wx), static_cast<int>(vy), static_cast<int>(wy));
        v.width = v.width < 0 ? -shrunk : shrunk;
    } else if (vx * wy < vy * wx) {
        const int shrunk = mul_div(static_cast<int>(wy), static_cast<int>(vx), static_cast<int>(wx));
        v.height = v.height < 0 ? -shrunk : shrunk;
    }
    return v;
}

Point GraphicsContext::to_device(Point logical) const {
    if (mode_ == MapMode::text) return logical;
    const Size v = effective_viewport_extent();
    return {mul_div(logical.x - window_origin_.x, v.width, window_extent_.width) + viewport_origin_.x,
            mul_div(logical.y - window_origin_.y, v.height, window_extent_.height) +
                viewport_origin_.y};
}

int GraphicsContext::height_to_device(int logical_height) const {
    if (mode_ == MapMode::text) return logical_height;
    return std::abs(mul_div(logical_height, effective_viewport_extent().height, window_extent_.height));
}

void GraphicsContext::line_to(int x, int y) {
    const Point to{x, y};
    target_.lines.push_back({to_device(current_), to_device(to), current_, to, pen_});
    current_ = to;
}

void GraphicsContext::text_out(int x, int y, const std::string& text) {
    const Point at{x, y};
    target_.texts.push_back(
        {to_device(at), at, text, font_, height_to_device(font_.height), text_color_});
}

void GraphicsContext::rectangle(int left, int top, int right, int bottom) {
    const Point a = to_device({left, top});
    const Point b = to_device({right, bottom});
    target_.rectangles.push_back({Rect{a.x, a.y, b.x, b.y}, pen_, color_white});
}

}  // namespace platform
