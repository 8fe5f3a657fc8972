// The module's icons as data: the animation frames' icon (resources 130 and
// 131, the numbers of the frames' menus) and the display-style dialog's
// picture (135), each drawn for kinor at 16 and 32 pixels. The pictures are
// written as character maps, one character per pixel, so they can be read
// and edited here; the palette below gives each character its colour.
#include "views/resources/icons.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "interface/command_ids.h"

namespace kinor::resources {
namespace {

struct PaletteEntry {
    char code;
    std::uint32_t argb;
};

constexpr PaletteEntry palette[] = {
    {'.', 0x00000000},  // transparent
    // The frame icon: a beam's rest line and its first bending shape.
    {'b', 0xFF1E2A5A},  // dark blue ground
    {'B', 0xFF5064B4},  // its rim
    {'g', 0xFFA0A8B8},  // the rest line
    {'y', 0xFFFFD040},  // the mode shape at one extreme
    {'o', 0xFFFF8030},  // the other extreme
    {'w', 0xFFFFFFFF},  // nodes and supports
    // The display-style picture: a plate coloured by its mode shape.
    {'k', 0xFF101010},  // grid lines
    {'u', 0xFF2040FF},  // blue, no motion
    {'c', 0xFF00C0FF},  // cyan
    {'e', 0xFF30E030},  // green
    {'Y', 0xFFFFE020},  // yellow
    {'r', 0xFFFF3020},  // red, largest motion
};

consteval std::uint32_t colour_of(char code) {
    for (const PaletteEntry& entry : palette)
        if (entry.code == code) return entry.argb;
    throw "an icon map uses a character the palette does not have";
}

// The pixels of an N x N character map, the top row first.
template <std::size_t N>
consteval std::array<std::uint32_t, N * N> pixels_of(const char* const (&rows)[N]) {
    std::array<std::uint32_t, N * N> pixels{};
    for (std::size_t y = 0; y < N; ++y) {
        for (std::size_t x = 0; x < N; ++x) {
            if (rows[y][x] == '\0') throw "an icon map row is too short";
            pixels[y * N + x] = colour_of(rows[y][x]);
        }
        if (rows[y][N] != '\0') throw "an icon map row is too long";
    }
    return pixels;
}

constexpr const char* frame_16[16] = {
    "..BBBBBBBBBBBB..", ".BbbbbbbbbbbbbB.", "BbbbbbbbbbbbbbbB", "BbbbbbyywybbbbbB",
    "BbbbbyybbyybbbbB", "BbbbbwbbbbwbbbbB", "BbbbyybbbbyybbbB", "BbbbybbbbbbybbbB",
    "BbbyybbbbbbyybbB", "BbbybbbbbbbbybbB", "BbyybbbbbbbbyybB", "BbyggggggggggybB",
    "BbwbbbbbbbbbbwbB", "BbbbbbbbbbbbbbbB", ".BbbbbbbbbbbbbB.", "..BBBBBBBBBBBB..",
};

constexpr const char* frame_32[32] = {
    "....BBBBBBBBBBBBBBBBBBBBBBBB....", "..BBbbbbbbbbbbbbbbbbbbbbbbbbBB..",
    ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.", ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.",
    "BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbB", "BbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbB",
    "BbbbbbbbbbbbbbyywwbbbbbbbbbbbbbB", "BbbbbbbbbbbbyyyywwyybbbbbbbbbbbB",
    "BbbbbbbbbbbyyyybbyyyybbbbbbbbbbB", "BbbbbbbbbbbyybbbbbbyybbbbbbbbbbB",
    "BbbbbbbbbbyybbbbbbbbyybbbbbbbbbB", "BbbbbbbbbywwbbbbbbbbywwbbbbbbbbB",
    "BbbbbbbbbywwbbbbbbbbbwwbbbbbbbbB", "BbbbbbbbyybbbbbbbbbbbbyybbbbbbbB",
    "BbbbbbbbyybbbbbbbbbbbbyybbbbbbbB", "BbbbbbbyybbbbbbbbbbbbbbyybbbbbbB",
    "BbbbbbbyybbbbbbbbbbbbbbyybbbbbbB", "BbbbbbyybbbbbbbbbbbbbbbbyybbbbbB",
    "BbbbbbyybbbbbbbbbbbbbbbbyybbbbbB", "BbbbbyybbbbbbbbbbbbbbbbbbyybbbbB",
    "BbbbbyybbbbbbbbbbbbbbbbbbyybbbbB", "BbbbyybbbbbbbbbbbbbbbbbbbbyybbbB",
    "BbbbyygbgbgbgbgbgbgbgbgbgbyybbbB", "BbbbwoobbbbbbbbbbbbbbbbbboowbbbB",
    "BbbwwwoobbbbbbbbbbbbbbbboowwwbbB", "BbbbbbbboobbbbbbbbbbbboobbbbbbbB",
    "BbbbbbbbbooobbbbbbbbooobbbbbbbbB", "BbbbbbbbbbboooobboooobbbbbbbbbbB",
    ".BbbbbbbbbbbbboooobbbbbbbbbbbbB.", ".BbbbbbbbbbbbbbbbbbbbbbbbbbbbbB.",
    "..BBbbbbbbbbbbbbbbbbbbbbbbbbBB..", "....BBBBBBBBBBBBBBBBBBBBBBBB....",
};

constexpr const char* style_16[16] = {
    "................", ".kkkkkkkkkkkkkk.", ".kuuuukccckuuuk.", ".kuucckeeekccuk.",
    ".kuccekYYYkecck.", ".kuceYkYYYkYeck.", ".kkkkkkkkkkkkkk.", ".kceYYkrrrkYYek.",
    ".kceYYkrrrkYYek.", ".kceYYkrrrkYYek.", ".kkkkkkkkkkkkkk.", ".kuceYkYYYkYeck.",
    ".kuccekYYYkecck.", ".kuucckeeekccuk.", ".kkkkkkkkkkkkkk.", "................",
};

constexpr const char* style_32[32] = {
    "................................", "................................",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..", "..kuuuuuukuuuuuukuuuuuukuuuuuk..",
    "..kuuuuuukuucccckccccuukuuuuuk..", "..kuuuuuckcccccckcccccckcuuuuk..",
    "..kuuuucckccceeekeeeccckccuuuk..", "..kuuuccckeeeeeekeeeeeekcccuuk..",
    "..kuucccckeeeeYYkYYeeeekccccuk..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kuucceekYYYYYYkYYYYYYkeeccuk..", "..kuucceekYYYYrrkrrYYYYkeeccuk..",
    "..kuccceekYYrrrrkrrrrYYkeeccck..", "..kucceeekYYrrrrkrrrrYYkeeecck..",
    "..kucceeYkYrrrrrkrrrrrYkYeecck..", "..kucceeYkYrrrrrkrrrrrYkYeecck..",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..", "..kucceeYkYrrrrrkrrrrrYkYeecck..",
    "..kucceeYkYrrrrrkrrrrrYkYeecck..", "..kucceeekYYrrrrkrrrrYYkeeecck..",
    "..kuccceekYYrrrrkrrrrYYkeeccck..", "..kuucceekYYYYrrkrrYYYYkeeccuk..",
    "..kuucceekYYYYYYkYYYYYYkeeccuk..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kuucccckeeeeYYkYYeeeekccccuk..", "..kuuuccckeeeeeekeeeeeekcccuuk..",
    "..kuuuucckccceeekeeeccckccuuuk..", "..kuuuuuckcccccckcccccckcuuuuk..",
    "..kuuuuuukuucccckccccuukuuuuuk..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "................................", "................................",
};

constexpr auto frame_16_pixels = pixels_of(frame_16);
constexpr auto frame_32_pixels = pixels_of(frame_32);
constexpr auto style_16_pixels = pixels_of(style_16);
constexpr auto style_32_pixels = pixels_of(style_32);

constexpr platform::IconImage frame_images[] = {{16, frame_16_pixels}, {32, frame_32_pixels}};
constexpr platform::IconImage style_images[] = {{16, style_16_pixels}, {32, style_32_pixels}};

// Both languages' frames show the same picture.
constexpr platform::IconResource icons[] = {
    {res::menu_chinese, frame_images},
    {res::menu_english, frame_images},
    {res::display_style_icon, style_images},
};

}  // namespace

const platform::IconResource* find_icon(int id) {
    for (const platform::IconResource& icon : icons)
        if (icon.id == id) return &icon;
    return nullptr;
}

}  // namespace kinor::resources
