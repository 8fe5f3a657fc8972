/*
 * Draws a MAC matrix into a 24-bit picture: coloured cells with mode labels, a colour bar and,
 * when a pairing is given, blue frames around the pairs and a table beside them. The table's texts
 * are measured first, the layout is worked out from those widths and the labels', and only then is
 * a canvas of the final size made and painted. The layout is returned with the pixels, so
 * mac_cell_at can later turn a point of the picture back into a cell. Coordinates count from the
 * top left, while the pixel rows are stored bottom row first with blue, green, red in each pixel.
 */
#include "compare/mac_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "resources/text.h"
#include "resources/text_compare.h"

namespace kinor::compare {

namespace {

// The sizes here are in pixels and the colours are 0xRRGGBB; Canvas::set swaps the order when it
// stores a pixel.
constexpr int margin = 10;
constexpr int natural_cell = 32;
constexpr int bar_width = 16;
constexpr std::uint32_t white = 0xFFFFFF, black = 0x000000, frame_blue = 0x0050FF;
constexpr std::uint32_t grid_grey = 0xD0D0D0, no_value_grey = 0xB4B4B4;

// UTF-8 to code points; a byte that starts no well-formed sequence stands
// for itself.
std::u32string code_points(const std::string& text) {
    std::u32string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow. ASCII and a stray continuation byte get 0 and
        // take the branch that copies the byte as it is.
        const std::size_t more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The sequence must end inside the text, so a lead byte cut off at the end is never read
        // past.
        bool whole = more > 0 && i + more < n;
        for (std::size_t k = 1; whole && k <= more; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out += static_cast<char32_t>(c);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each following byte adds six more. C3 A9 gives 0x03,
        // then 0x03 << 6 | 0x29 = 0xE9.
        char32_t code = c & (more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07);
        for (std::size_t k = 1; k <= more; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += code;
        i += more + 1;
    }
    return out;
}

// A white picture that clips whatever is drawn outside it, so callers may pass positions beyond
// its edges.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height) {
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 255);
    }
    void set(int x, int y, std::uint32_t rgb) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        // Flips y, as the bottom row is stored first. Rows follow each other without padding,
        // which picture() and rgb_at rely on.
        const std::size_t at = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 3;
        pixels_[at] = static_cast<std::uint8_t>(rgb & 0xFF);
        pixels_[at + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
        pixels_[at + 2] = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
    }
    // Clips the rectangle before looping, so one far larger than the picture costs no more than
    // the visible part.
    void fill(int x, int y, int w, int h, std::uint32_t rgb) {
        for (int r = std::max(y, 0); r < std::min(y + h, height_); ++r)
            for (int c = std::max(x, 0); c < std::min(x + w, width_); ++c) set(c, r, rgb);
    }
    // The four strips lie inside the rectangle, so a frame never paints over the neighbouring
    // cells.
    void frame(int x, int y, int w, int h, int thickness, std::uint32_t rgb) {
        fill(x, y, w, thickness, rgb);
        fill(x, y + h - thickness, w, thickness, rgb);
        fill(x, y, thickness, h, rgb);
        fill(x + w - thickness, y, thickness, h, rgb);
    }
    // Moves the pixels out; nothing may be drawn on the canvas afterwards.
    std::vector<std::uint8_t> take() { return std::move(pixels_); }

  private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// Measures and draws text with the glyphs it is given. It holds only a reference, so the glyph
// source must outlive it. Characters without a glyph are skipped in width and draw alike, which
// keeps measured and drawn text the same length.
class Writer {
  public:
    explicit Writer(PictureGlyphs& glyphs) : glyphs_(glyphs) {}
    int width(const std::string& text) {
        int w = 0;
        for (const char32_t c : code_points(text))
            if (const GlyphImage* g = glyphs_.glyph(c)) w += g->advance;
        return w;
    }
    int line() const { return glyphs_.line_height(); }
    // Ascent used to place a line's baseline below its top.
    int ascent() const { return (line() * 3 + 2) / 4; }
    // Text from (x, baseline y); upwards turns it a quarter to the left (it
    // then reads from bottom to top, starting at x, y).
    void draw(Canvas& canvas, int x, int y, const std::string& text, std::uint32_t rgb,
              bool upwards = false) {
        int pen = 0;
        for (const char32_t c : code_points(text)) {
            const GlyphImage* g = glyphs_.glyph(c);
            if (g == nullptr) continue;
            // Glyph rows hold one bit per pixel and are rounded up to whole bytes, the leftmost
            // pixel in the highest bit. For a width of 10 a row takes 2 bytes, and column 9 is bit
            // 0x40 of the second.
            const int row_bytes = (g->width + 7) / 8;
            for (int r = 0; r < g->height; ++r)
                for (int col = 0; col < g->width; ++col) {
                    const std::size_t at = static_cast<std::size_t>(r) * row_bytes + col / 8;
                    if (at >= g->rows.size() || !(g->rows[at] & (0x80 >> (col % 8)))) continue;
                    const int u = pen + col - g->origin_x;  // along the text
                    // A larger r lies higher on the picture, so the glyph's rows run from bottom
                    // to top.
                    const int v = r - g->origin_y;          // above the baseline
                    if (upwards)
                        canvas.set(x - v, y - u, rgb);
                    else
                        canvas.set(x + u, y - v, rgb);
                }
            pen += g->advance;
        }
    }
    // Text centred in a box, on one line.
    void centred(Canvas& canvas, int x, int y, int w, int h, const std::string& text,
                 std::uint32_t rgb) {
        // A text wider than the box sticks out equally on both sides.
        const int tw = width(text);
        draw(canvas, x + (w - tw) / 2, y + (h - line()) / 2 + ascent(), text, rgb);
    }

  private:
    PictureGlyphs& glyphs_;
};

// The format must take exactly one double. Values that are NaN or infinite become "-", and
// snprintf cuts off anything longer than the buffer.
std::string number_text(const char* format, double v) {
    if (!std::isfinite(v)) return "-";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// Modes count from 0 in the code and from 1 for the user: mode 0 at 12.3456 Hz reads "1  12.35".
std::string axis_text(int mode, double hz) {
    return std::to_string(mode + 1) + "  " + number_text("%.4g", hz);
}

// A mode without an entry counts as 0, so its label shows "0" rather than "-".
double value_at(const std::vector<double>& values, int m) {
    return m >= 0 && static_cast<std::size_t>(m) < values.size()
               ? values[static_cast<std::size_t>(m)]
               : 0.0;
}

// The pairing table's texts, a row per line: header, pairs.
std::vector<std::vector<std::string>> table_rows(const MacPictureInput& input) {
    // Needs a pairing; measure_table checks for one first. The header row is added even when there
    // are no pairs, so an empty result can stand for "no table" elsewhere.
    std::vector<std::vector<std::string>> rows;
    const bool en = input.english_ui;
    rows.push_back({text::pair_mode_a.pick(en), text::pair_hz.pick(en), text::pair_mode_b.pick(en),
                    text::pair_hz.pick(en), text::pair_df.pick(en), text::pair_dzeta.pick(en),
                    text::pair_mac.pick(en)});
    for (const ModePair& p : input.pairing->pairs)
        rows.push_back(
            {std::to_string(p.a + 1), number_text("%.4g", p.frequency_a), std::to_string(p.b + 1),
             number_text("%.4g", p.frequency_b), number_text("%+.2f", p.frequency_error_percent),
             number_text("%+.2f", p.damping_difference_percent), number_text("%.3f", p.mac)});
    return rows;
}

// Numbers the modes from 1: {0, 4} becomes "1, 5".
std::string mode_list(const std::vector<int>& modes) {
    if (modes.empty()) return "-";
    std::string out;
    for (const int m : modes) out += (out.empty() ? "" : ", ") + std::to_string(m + 1);
    return out;
}

}  // namespace

// The result points into this object's pixels, so it is valid only as long as they live and stay
// unchanged.
BgrPicture MacPicture::picture() const {
    BgrPicture p;
    p.bottom_row = pixels.data();
    p.width = layout.width;
    p.height = layout.height;
    p.row_bytes = static_cast<std::size_t>(layout.width) * 3;
    return p;
}

std::uint32_t MacPicture::rgb_at(int x, int y) const {
    // Outside the picture the answer is 0, the same as a black pixel.
    if (x < 0 || y < 0 || x >= layout.width || y >= layout.height) return 0;
    const std::size_t at = (static_cast<std::size_t>(layout.height - 1 - y) * layout.width + x) * 3;
    return (static_cast<std::uint32_t>(pixels[at + 2]) << 16) |
           (static_cast<std::uint32_t>(pixels[at + 1]) << 8) | pixels[at];
}

std::uint32_t mac_cell_color(double value) {
    if (!std::isfinite(value)) return no_value_grey;
    const double v = std::clamp(value, 0.0, 1.0);
    // White, pale yellow, orange, red, dark red at 0, 0.25, 0.5, 0.75, 1.
    static constexpr double stops[5][3] = {
        {255, 255, 255}, {255, 240, 150}, {255, 165, 0}, {220, 50, 0}, {130, 0, 0}};
    const double at = v * 4.0;
    // The cap keeps a value of exactly 1 in the last interval with f = 1; k = 4 would read past
    // the stops.
    const int k = std::min(static_cast<int>(at), 3);
    const double f = at - k;
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        // Linear between two stops: 0.6 gives at = 2.4, k = 2, f = 0.4, so red is 255 - 35 * 0.4 =
        // 241, green 165 - 115 * 0.4 = 119 and blue 0.
        const double channel = stops[k][c] + (stops[k + 1][c] - stops[k][c]) * f;
        rgb = (rgb << 8) | static_cast<std::uint32_t>(std::lround(channel));
    }
    return rgb;
}

// The value in percent without a sign: 0.876 gives "88". It must be finite, which draw_cells tests
// before the call.
std::string cell_text(double value) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 100.0)));
}

namespace {

// The pairing table's texts and sizes.
struct PairTable {
    // Empty when there is no pairing; the layout and draw_table both take that as "no table".
    std::vector<std::vector<std::string>> rows;
    std::vector<int> column_widths;
    int width = 0, height = 0;
    std::string unpaired;
};

PairTable measure_table(const MacPictureInput& input, Writer& writer) {
    PairTable t;
    if (input.pairing == nullptr) return t;
    t.rows = table_rows(input);
    t.column_widths.assign(t.rows[0].size(), 0);
    // The 12 added pixels are the space between columns, which draw_table splits into 6 on each
    // side of the widest text.
    for (const auto& row : t.rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            t.column_widths[c] = std::max(t.column_widths[c], writer.width(row[c]) + 12);
    for (const int w : t.column_widths) t.width += w;
    t.unpaired =
        fill_text(text::pair_unpaired, input.english_ui,
                  {mode_list(input.pairing->unpaired_a), mode_list(input.pairing->unpaired_b)});
    t.width = std::max(t.width, writer.width(t.unpaired));
    t.width = std::max(t.width, writer.width(text::pair_table_title.pick(input.english_ui)));
    // Three lines beyond the rows: the title, the unpaired modes and one spare that takes up the
    // small gap before the latter. With 3 rows and a line of 16 that is 6 * 18 = 108.
    t.height = (static_cast<int>(t.rows.size()) + 3) * (writer.line() + 2);
    return t;
}

// The title's line and the gap below it; the layout and draw_table must use the same value for the
// table to fit.
constexpr int title_height_above(int line) { return line + 8; }

// Works out every position before anything is drawn. With both fit sizes above 0 the picture gets
// exactly that size and the cells adapt; otherwise the cells are chosen by the number of modes and
// the picture grows around them.
MacPictureLayout picture_layout(const MacPictureInput& input, Writer& writer,
                                const PairTable& table, int fit_width, int fit_height) {
    const MacMatrix& mac = *input.mac;
    const int line = writer.line();
    int label_a = 0, label_b = 0;
    for (int i = 0; i < mac.rows; ++i)
        label_a = std::max(label_a, writer.width(axis_text(i, value_at(input.a->frequency, i))));
    for (int j = 0; j < mac.cols; ++j)
        label_b = std::max(label_b, writer.width(axis_text(j, value_at(input.b->frequency, j))));
    label_a = std::max(label_a, writer.width(text::mac_axis_a.pick(input.english_ui)));
    const int bar_labels = writer.width("100") + 4;
    const int table_part = table.rows.empty() ? 0 : 20 + table.width;
    MacPictureLayout layout;
    layout.rows = mac.rows;
    layout.cols = mac.cols;
    // B's labels are drawn upwards, so their greatest width is the height they need above the
    // cells.
    layout.cells_top = margin + title_height_above(line) + label_b + 6;
    layout.cells_left = margin + label_a + 6;
    const int right_part = 12 + bar_width + bar_labels + table_part + margin;
    const int most = std::max({mac.rows, mac.cols, 1});
    const bool fitted = fit_width > 0 && fit_height > 0;
    // Up to 60 modes the cells keep their natural size, beyond that they shrink: 100 modes give
    // 1600 / 100 = 16, and from 267 modes on the lower limit of 6 holds.
    int cell = most <= 60 ? natural_cell : std::max(6, 1600 / most);
    if (fitted) {
        const int by_width = (fit_width - layout.cells_left - right_part) / std::max(mac.cols, 1);
        const int by_height = (fit_height - layout.cells_top - margin) / std::max(mac.rows, 1);
        // The smaller of the two keeps the cells square. If the labels and table leave too little
        // room, the quotients can even be negative; the cells then stay at 2 and the canvas clips
        // what runs over.
        cell = std::max(2, std::min({by_width, by_height, 60}));
    }
    layout.cell = cell;
    // A value is shown only if the widest one, "100", fits across the cell and a text line fits in
    // its height.
    layout.values_shown = cell >= writer.width("100") + 3 && cell >= line;
    layout.bar_left = layout.cells_left + mac.cols * cell + 12;
    layout.table_left = table.rows.empty() ? 0 : layout.bar_left + bar_width + bar_labels + 20;
    // At least 100 pixels, the same minimum as the colour bar in draw_bar, so the bar fits beside
    // a matrix of few rows.
    const int cells_height = std::max(mac.rows * cell, 100);
    layout.width =
        fitted ? fit_width : layout.bar_left + bar_width + bar_labels + table_part + margin;
    layout.height = fitted ? fit_height
                           : std::max(layout.cells_top + cells_height,
                                      margin + title_height_above(line) + table.height) +
                                 margin;
    return layout;
}

void draw_axes(const MacPictureInput& input, const MacPictureLayout& l, Writer& writer,
               Canvas& canvas) {
    const int line = writer.line();
    writer.draw(canvas, margin, margin + writer.ascent(), input.title, black);
    // The axis captions in the corner the labels leave free.
    writer.draw(canvas, margin, l.cells_top - 6 - line + writer.ascent(),
                text::mac_axis_a.pick(input.english_ui), black);
    // One line above A's caption, which itself ends 6 pixels above the first row of cells.
    writer.draw(canvas, margin, l.cells_top - 6 - 2 * line + writer.ascent(),
                text::mac_axis_b.pick(input.english_ui), black);
    for (int i = 0; i < l.rows; ++i) {
        const std::string label = axis_text(i, value_at(input.a->frequency, i));
        const int y = l.cells_top + i * l.cell + (l.cell - line) / 2 + writer.ascent();
        writer.draw(canvas, l.cells_left - 6 - writer.width(label), y, label, black);
    }
    // Turned letters extend to the left of their baseline, so it is set a quarter line right of
    // the middle: for a cell of 32 and a line of 16, (32 + 8) / 2 = 20 instead of 16.
    for (int j = 0; j < l.cols; ++j) {
        const std::string label = axis_text(j, value_at(input.b->frequency, j));
        // Upwards, its baseline along the column's middle, ending above the cells.
        const int x = l.cells_left + j * l.cell + (l.cell + line / 2) / 2;
        writer.draw(canvas, x, l.cells_top - 6, label, black, true);
    }
}

void draw_cells(const MacPictureInput& input, const MacPictureLayout& l, Writer& writer,
                Canvas& canvas) {
    const int cell = l.cell;
    for (int i = 0; i < l.rows; ++i)
        for (int j = 0; j < l.cols; ++j) {
            const double v = input.mac->at(i, j);
            const int x = l.cells_left + j * cell, y = l.cells_top + i * cell;
            canvas.fill(x, y, cell, cell, mac_cell_color(v));
            // The grid lines take the cell's own last column and row; in cells below 6 pixels they
            // would hide too much of the colour.
            if (cell >= 6) {
                canvas.fill(x + cell - 1, y, 1, cell, grid_grey);
                canvas.fill(x, y + cell - 1, cell, 1, grid_grey);
            }
            // Low values stay without a number. The box leaves out the grid lines, and the text
            // turns white from 0.6 on, where the cell colours get dark.
            if (l.values_shown && std::isfinite(v) && v > 0.1)
                writer.centred(canvas, x, y, cell - 1, cell - 1, cell_text(v),
                               v < 0.6 ? black : white);
        }
    // Drawn after all cells, whose fill would otherwise cover the frames. A's mode gives the row,
    // B's the column.
    if (input.pairing != nullptr)
        for (const ModePair& p : input.pairing->pairs)
            canvas.frame(l.cells_left + p.b * cell, l.cells_top + p.a * cell, cell, cell,
                         cell >= 8 ? 2 : 1, frame_blue);
}

// The colour bar: 100 at the top, 0 at the bottom.
void draw_bar(const MacPictureLayout& l, Writer& writer, Canvas& canvas) {
    const int top = l.cells_top;
    const int bar_height = std::max(l.rows * l.cell, 100);
    // The first row has the colour of 1 and the last that of 0: in a bar of 100 rows, row 99 gives
    // 1 - 99 / 99 = 0.
    for (int r = 0; r < bar_height; ++r)
        canvas.fill(l.bar_left, top + r, bar_width, 1,
                    mac_cell_color(1.0 - static_cast<double>(r) / std::max(bar_height - 1, 1)));
    canvas.frame(l.bar_left, top, bar_width, bar_height, 1, black);
    const int tick_x = l.bar_left + bar_width + 4;
    writer.draw(canvas, tick_x, top + writer.ascent(), "100", black);
    writer.draw(canvas, tick_x, top + bar_height / 2 + writer.ascent() / 2, "50", black);
    writer.draw(canvas, tick_x, top + bar_height, "0", black);
}

void draw_table(const MacPictureInput& input, const MacPictureLayout& l, const PairTable& table,
                Writer& writer, Canvas& canvas) {
    if (table.rows.empty()) return;
    const int line = writer.line();
    int y = margin + title_height_above(line);
    writer.draw(canvas, l.table_left, y + writer.ascent(),
                text::pair_table_title.pick(input.english_ui), black);
    y += line + 2;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        int x = l.table_left;
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            const int w = writer.width(table.rows[r][c]);
            // Aligned right, ending 6 pixels before the column's edge: in a column of 40 a text of
            // 20 starts at 14 and ends at 34.
            writer.draw(canvas, x + table.column_widths[c] - 12 - w + 6, y + writer.ascent(),
                        table.rows[r][c], black);
            x += table.column_widths[c];
        }
        // After the inner loop x stands at the end of the last column, so the rule under the
        // header spans exactly the columns. It lies in the 2 pixels between lines.
        if (r == 0) canvas.fill(l.table_left, y + line, x - l.table_left, 1, black);
        y += line + 2;
    }
    writer.draw(canvas, l.table_left, y + 4 + writer.ascent(), table.unpaired, black);
}

}  // namespace

// The matrix and both sets must be given, since they are used unchecked; only the pairing may be
// null. The table is measured before the layout because its size enters the picture's, and the
// pixels are taken once all parts are drawn.
MacPicture draw_mac_picture(const MacPictureInput& input, PictureGlyphs& glyphs, int fit_width,
                            int fit_height) {
    Writer writer(glyphs);
    const PairTable table = measure_table(input, writer);
    const MacPictureLayout layout = picture_layout(input, writer, table, fit_width, fit_height);
    Canvas canvas(layout.width, layout.height);
    draw_axes(input, layout, writer, canvas);
    draw_cells(input, layout, writer, canvas);
    draw_bar(layout, writer, canvas);
    draw_table(input, layout, table, writer, canvas);
    MacPicture picture;
    picture.layout = layout;
    picture.pixels = canvas.take();
    return picture;
}

// Gives the row (mode of A) and column (mode of B), both from 0, under a point counted from the
// picture's top left, or nothing outside the cells.
std::optional<std::pair<int, int>> mac_cell_at(const MacPictureLayout& layout, int x, int y) {
    if (layout.cell <= 0) return std::nullopt;
    const int dx = x - layout.cells_left, dy = y - layout.cells_top;
    // Must come before the division: that rounds towards zero, so a point 5 pixels left of the
    // cells would give -5 / 32 = 0 and pass for the first column.
    if (dx < 0 || dy < 0) return std::nullopt;
    const int col = dx / layout.cell, row = dy / layout.cell;
    if (row >= layout.rows || col >= layout.cols) return std::nullopt;
    return std::make_pair(row, col);
}

}  // namespace kinor::compare
