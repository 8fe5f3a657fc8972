#include "platform/headless/page_recorder.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/glyph_font.h"

namespace platform::headless {

PageSetup PageRecorder::default_printer() {
    PageSetup page;
    page.printer_name = "headless page recorder";
    return page;
}

std::optional<PageSetup> PageRecorder::print_dialog(const PrintDialogRequest& request) {
    RecordedPrintDialog record{request, std::nullopt};
    record.request.owner = nullptr;
    if (!answers_.empty()) {
        record.answer = answers_.front();
        answers_.pop_front();
    }
    dialogs_.push_back(record);
    return record.answer;
}

void PageRecorder::queue_dialog_answer(std::optional<PageSetup> answer) {
    answers_.push_back(std::move(answer));
}

void PageRecorder::start_document(const PrintInfo& info) {
    (void)info;
    ++started_;
}

void PageRecorder::page_done(PrintedPage page) { pages_.push_back(std::move(page)); }

void PageRecorder::end_document(const PrintInfo& info, bool completed) {
    (void)info;
    if (completed) ++completed_;
}

PageRecorder& install_page_recorder() {
    return *static_cast<PageRecorder*>(install_print_service(std::make_unique<PageRecorder>()));
}

namespace {

void put(PageImage& image, int x, int y, std::uint32_t color) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* p = image.pixel(x, y);
    p[0] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    p[1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>(color & 0xFF);
}

void draw_line(PageImage& image, Point a, Point b, std::uint32_t color) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(image, a.x, a.y, color);
        if (a == b) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

void draw_rectangle(PageImage& image, const DrawnRectangle& r) {
    const Rect n{std::min(r.rect.left, r.rect.right), std::min(r.rect.top, r.rect.bottom),
                 std::max(r.rect.left, r.rect.right), std::max(r.rect.top, r.rect.bottom)};
    for (int y = std::max(n.top, 0); y < std::min(n.bottom, image.height); ++y)
        for (int x = std::max(n.left, 0); x < std::min(n.right, image.width); ++x)
            put(image, x, y, r.brush);
    if (n.width() <= 0 || n.height() <= 0) return;
    const int right = n.right - 1, bottom = n.bottom - 1;
    draw_line(image, {n.left, n.top}, {right, n.top}, r.pen.color);
    draw_line(image, {right, n.top}, {right, bottom}, r.pen.color);
    draw_line(image, {right, bottom}, {n.left, bottom}, r.pen.color);
    draw_line(image, {n.left, bottom}, {n.left, n.top}, r.pen.color);
}

// Nearest source pixel for every destination pixel.
void draw_bitmap(PageImage& image, const DrawnBitmap& b) {
    if (!b.rgb_rows || b.source_width <= 0 || b.source_height <= 0) return;
    const int w = b.rect.width(), h = b.rect.height();
    if (w <= 0 || h <= 0) return;
    for (int y = std::max(b.rect.top, 0); y < std::min(b.rect.bottom, image.height); ++y) {
        int sy = static_cast<int>(static_cast<long long>(y - b.rect.top) * b.source_height / h);
        if (b.mirrored_y) sy = b.source_height - 1 - sy;
        for (int x = std::max(b.rect.left, 0); x < std::min(b.rect.right, image.width); ++x) {
            int sx = static_cast<int>(static_cast<long long>(x - b.rect.left) * b.source_width / w);
            if (b.mirrored_x) sx = b.source_width - 1 - sx;
            const std::uint8_t* s =
                b.rgb_rows->data() + (static_cast<std::size_t>(sy) * b.source_width + sx) * 3;
            std::copy(s, s + 3, image.pixel(x, y));
        }
    }
}

TextGlyphs* glyphs_at(int pixel_size) {
    static std::map<int, std::unique_ptr<TextGlyphs>> cache;
    pixel_size = std::clamp(pixel_size, 4, 256);
    auto it = cache.find(pixel_size);
    if (it == cache.end())
        it = cache.emplace(pixel_size, std::make_unique<TextGlyphs>(pixel_size)).first;
    return it->second->usable() ? it->second.get() : nullptr;
}

void draw_text(PageImage& image, const DrawnText& text) {
    const int size = text.device_font_height > 0 ? text.device_font_height : ui_font_pixel_size;
    TextGlyphs* glyphs = glyphs_at(size);
    if (glyphs == nullptr) return;
    // The position is the cell's top-left corner; the baseline sits at
    // about four fifths of the cell. Characters beyond Latin (the Chinese
    // title lines) come from the CJK face.
    int pen_x = text.position.x;
    const int baseline = text.position.y + size * 4 / 5;
    for (const char32_t cp : utf8_code_points(text.text)) {
        const GlyphBitmap& g = *glyphs->glyph(cp);
        const int row_bytes = (g.width + 7) / 8;
        for (int row = 0; row < g.height; ++row) {
            // Rows are stored bottom row first.
            const int y = baseline + g.origin_y - 1 - row;
            for (int col = 0; col < g.width; ++col) {
                const std::uint8_t byte =
                    g.rows[static_cast<std::size_t>(row) * row_bytes + col / 8];
                if (byte & (0x80 >> (col % 8))) put(image, pen_x - g.origin_x + col, y, text.color);
            }
        }
        pen_x += g.advance;
    }
}

}  // namespace

PageImage render_page(const PrintedPage& page) {
    PageImage image;
    image.width = std::max(page.page.pixels_across, 0);
    image.height = std::max(page.page.pixels_down, 0);
    image.bgr.assign(static_cast<std::size_t>(image.width) * image.height * 3, 0xFF);
    for (const DrawnRectangle& r : page.drawing.rectangles) draw_rectangle(image, r);
    for (const DrawnBitmap& b : page.drawing.bitmaps) draw_bitmap(image, b);
    for (const DrawnLine& l : page.drawing.lines) draw_line(image, l.from, l.to, l.pen.color);
    for (const DrawnText& t : page.drawing.texts) draw_text(image, t);
    return image;
}

}  // namespace platform::headless
