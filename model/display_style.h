// The ten display styles and what each draws. A new style is one more row
// here (and its drawing where a trait does not cover it).
#pragma once

#include <array>

#include "interface/command_ids.h"
#include "resources/text.h"
#include "resources/text_dialogs.h"

namespace kinor {

enum DisplayStyle : int {
    style_line = 0,
    style_color_line = 1,
    style_grey_line = 2,
    style_static_plane = 3,
    style_color_plane = 4,
    style_grey_plane = 5,
    style_static_plane_and_line = 6,
    style_color_plane_and_line = 7,
    style_grey_plane_and_line = 8,
    style_color_line_and_node = 9,
};

struct DisplayStyleTraits {
    bool draws_planes = false;          // the plane set is drawn (the styles other than lines)
    bool outlines = false;              // planes as outlines; otherwise filled
    bool grey = false;                  // the colour map in grey
    bool own_plane_color = false;       // planes in their own colour, not the colour map
    bool smooth_lines = false;          // line smoothing (the styles drawn as lines only)
    bool extreme_lines = false;         // the lines of the extreme shapes beside the planes
    bool planes_replace_lines = false;  // while animating, no structure lines
    bool node_numbers = false;          // node numbers at the plane points instead of node markers
    unsigned command = 0;               // the toolbar command that picks the style
    const BilingualText* name = nullptr;  // the display-style dialog's entry
};

namespace display_style_detail {
constexpr DisplayStyleTraits row(int style, bool planes, bool outlines, bool grey, bool own_color,
                                 bool smooth, bool extreme, bool replace, bool numbers) {
    return {planes,
            outlines,
            grey,
            own_color,
            smooth,
            extreme,
            replace,
            numbers,
            cmd::display_style_first + static_cast<unsigned>(style),
            &text::display_style_names[style]};
}
}  // namespace display_style_detail

inline constexpr int display_style_count = 10;

// clang-format off
inline constexpr std::array<DisplayStyleTraits, display_style_count> display_styles = {
    //                   style                        planes outline grey   own    smooth extreme replace numbers
    display_style_detail::row(style_line,                  false, false, false, false, true,  true,  false, false),
    display_style_detail::row(style_color_line,            true,  true,  false, false, true,  false, true,  false),
    display_style_detail::row(style_grey_line,             true,  true,  true,  false, true,  false, true,  false),
    display_style_detail::row(style_static_plane,          true,  false, false, true,  false, false, true,  false),
    display_style_detail::row(style_color_plane,           true,  false, false, false, false, false, true,  false),
    display_style_detail::row(style_grey_plane,            true,  false, true,  false, false, false, true,  false),
    display_style_detail::row(style_static_plane_and_line, true,  false, false, true,  false, true,  false, false),
    display_style_detail::row(style_color_plane_and_line,  true,  false, false, false, false, true,  false, false),
    display_style_detail::row(style_grey_plane_and_line,   true,  false, true,  false, false, true,  false, false),
    display_style_detail::row(style_color_line_and_node,   true,  true,  false, false, true,  false, true,  true),
};
// clang-format on

static_assert(display_styles.back().command == cmd::display_style_last);
static_assert(std::size(text::display_style_names) == display_style_count);

// The traits of `style`; a number outside 0..9 (a damaged preset) draws its
// planes with the colour map and nothing else.
inline constexpr DisplayStyleTraits unknown_display_style{.draws_planes = true};

constexpr const DisplayStyleTraits& display_style_traits(int style) {
    if (style < 0 || style >= display_style_count) return unknown_display_style;
    return display_styles[static_cast<std::size_t>(style)];
}

}  // namespace kinor
