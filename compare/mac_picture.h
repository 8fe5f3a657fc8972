// The MAC picture, drawn into pixels without GL: the matrix as coloured
// cells with the value x100 in every cell above 0.1 (where the cells are
// wide enough for three digits), a colour bar, mode numbers and frequencies
// on both axes (B's written upwards above the columns), the pairs framed,
// and the pairing table beside it. Texts come from any glyph source (the
// views give the user-interface font, with Chinese from the CJK face).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compare/mac.h"
#include "compare/mode_pairing.h"
#include "compare/mode_set.h"
#include "render/bgr_picture.h"
#include "render/bitmap_text.h"

namespace kinor::compare {

// Where the picture's texts get their glyphs.
struct PictureGlyphs {
    virtual ~PictureGlyphs() = default;
    // The glyph of a code point (null: drawn as nothing, no advance).
    virtual const GlyphImage* glyph(char32_t code) = 0;
    // Rows from one text line's baseline to the next.
    virtual int line_height() const = 0;
};

struct MacPictureInput {
    const MacMatrix* mac = nullptr;
    const ModeSet* a = nullptr;        // the rows
    const ModeSet* b = nullptr;        // the columns
    const Pairing* pairing = nullptr;  // null: no pairs framed, no table (AutoMAC)
    std::string title;
    bool english_ui = true;
};

// Where the parts of the picture lie, in pixels from its top-left corner.
struct MacPictureLayout {
    int width = 0, height = 0;
    int cells_left = 0, cells_top = 0;  // the top-left corner of cell (0, 0)
    int cell = 0;                       // a cell's side
    int rows = 0, cols = 0;
    bool values_shown = false;  // the cells are wide enough for their values
    int bar_left = 0;           // the colour bar's left edge (top at cells_top)
    int table_left = 0;         // the pairing table's left edge (0: none)
};

struct MacPicture {
    MacPictureLayout layout;
    std::vector<std::uint8_t> pixels;  // blue, green, red; bottom row first
    BgrPicture picture() const;
    // The colour at x, y from the top-left corner: 0x00RRGGBB.
    std::uint32_t rgb_at(int x, int y) const;
};

// A cell's colour for a MAC value (0 white .. 1 dark red; grey for no value),
// as 0x00RRGGBB.
std::uint32_t mac_cell_color(double value);

// Draws the picture. fit_width and fit_height (both > 0) make the cells as
// large as fits into that size (the picture is then exactly that size);
// without them each cell is 32 pixels (smaller for more than 60 modes).
MacPicture draw_mac_picture(const MacPictureInput& input, PictureGlyphs& glyphs, int fit_width = 0,
                            int fit_height = 0);

// The cell (row, column) at x, y from the picture's top-left corner.
std::optional<std::pair<int, int>> mac_cell_at(const MacPictureLayout& layout, int x, int y);

// The decimal text of a value x100 in a cell: "87" for 0.87, "100" for 1.
std::string cell_text(double value);

}  // namespace kinor::compare
