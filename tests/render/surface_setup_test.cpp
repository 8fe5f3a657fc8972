#include "views/aniview/surface_setup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "resources/text_surface.h"

namespace kinor {
namespace {

struct VolumeCase {
    const char* name;
    int width, height;
    float half_width, half_height;
};

class ViewVolumeFor : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(ViewVolumeFor, ShorterSideSpansTwoHundredUnits) {
    const VolumeCase& c = GetParam();
    const ViewVolume v = view_volume_for(c.width, c.height);
    EXPECT_FLOAT_EQ(v.ortho_half_width, c.half_width);
    EXPECT_FLOAT_EQ(v.ortho_half_height, c.half_height);
    EXPECT_DOUBLE_EQ(v.left, -v.right);
    EXPECT_DOUBLE_EQ(v.bottom, -v.top);
    EXPECT_FLOAT_EQ(static_cast<float>(v.right), c.half_width);
    EXPECT_FLOAT_EQ(static_cast<float>(v.top), c.half_height);
    EXPECT_DOUBLE_EQ(v.near_plane, -2000.0);
    EXPECT_DOUBLE_EQ(v.far_plane, 2000.0);
    EXPECT_GE(v.viewport_width, 1);
    EXPECT_GE(v.viewport_height, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewVolumeFor,
    ::testing::Values(VolumeCase{"square", 300, 300, 100.0f, 100.0f},
                      VolumeCase{"wide", 400, 200, 200.0f, 100.0f},
                      VolumeCase{"tall", 200, 400, 100.0f, 200.0f},
                      VolumeCase{"height_zero_counts_as_one", 300, 0, 30000.0f, 100.0f},
                      VolumeCase{"width_zero_counts_as_one", 0, 300, 100.0f, 30000.0f},
                      VolumeCase{"both_zero", 0, 0, 100.0f, 100.0f}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(BuildPalette, ThreeThreeTwoFormatSpreadsEachChannel) {
    platform::PixelFormatDescription format;
    format.rgba = true;
    format.need_palette = true;
    format.color_bits = 8;
    format.red_bits = 3;
    format.red_shift = 0;
    format.green_bits = 3;
    format.green_shift = 3;
    format.blue_bits = 2;
    format.blue_shift = 6;
    const auto palette = build_palette(format);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->version, 0x300);
    ASSERT_EQ(palette->entries.size(), 256u);
    EXPECT_EQ(palette->entries[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(palette->entries[255], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(palette->entries[0x07], (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(palette->entries[0x38], (PaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(palette->entries[0xC0], (PaletteEntry{0, 0, 255, 0}));
    // Values are truncated: 255 x 1 / 7 = 36.4, 255 x 1 / 3 = 85.
    EXPECT_EQ(palette->entries[0x01].red, 36);
    EXPECT_EQ(palette->entries[0x40].blue, 85);
    EXPECT_EQ(palette->entries[0x08].green, 36);
}

TEST(BuildPalette, NoneForTrueColourFormats) {
    platform::PixelFormatDescription format;
    format.color_bits = 32;
    format.red_bits = format.green_bits = format.blue_bits = format.alpha_bits = 8;
    EXPECT_FALSE(build_palette(format));
    format.need_palette = true;  // a palette of 2^32 entries cannot exist
    EXPECT_FALSE(build_palette(format));
}

// A surface whose every step can be made to fail; it never makes a context,
// so the set-up must not reach a GL call after a failed context.
class FailingSurface final : public platform::GlSurface {
  public:
    bool fail_choose = false, fail_set = false, fail_context = false;
    int contexts_deleted_by_create = 0;
    int contexts_asked = 0;
    platform::SurfaceSizeRefusal refusal = platform::SurfaceSizeRefusal::none;
    std::array<int, 2> largest{0, 0};

    std::optional<platform::PixelFormatDescription> choose_pixel_format(
        const platform::PixelFormatRequest&) override {
        if (fail_choose) return std::nullopt;
        return platform::PixelFormatDescription{};
    }
    bool set_pixel_format(const platform::PixelFormatDescription& f) override {
        if (fail_set) return false;
        format_ = f;
        return true;
    }
    std::optional<platform::PixelFormatDescription> pixel_format() const override {
        return format_;
    }
    bool create_context() override {
        ++contexts_asked;
        return !fail_context;
    }
    void delete_context() override {}
    bool has_context() const override { return false; }
    bool make_current() override { return false; }
    void release_current() override {}
    void resize(int w, int h) override {
        width_ = w;
        height_ = h;
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void swap_buffers() override {}
    bool read_front_rgba(std::vector<std::uint8_t>&) override { return false; }
    std::string renderer_name() const override { return "fake"; }
    platform::SurfaceSizeRefusal size_refusal() const override { return refusal; }
    std::array<int, 2> largest_size() const override { return largest; }

  private:
    std::optional<platform::PixelFormatDescription> format_;
    int width_ = 0, height_ = 0;
};

TEST(SetupSurface, ReportsEachFailureAndGoesOnWithoutAContext) {
    struct Case {
        bool fail_choose, fail_set;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true,
         false,
         {text::pixel_format_not_found.english, text::pixel_format_not_set.english,
          text::rendering_context_not_created.english}},
        {false,
         true,
         {text::pixel_format_not_set.english, text::rendering_context_not_created.english}},
        {false, false, {text::rendering_context_not_created.english}},
    };
    for (const Case& c : cases) {
        FailingSurface surface;
        surface.fail_choose = c.fail_choose;
        surface.fail_set = c.fail_set;
        surface.fail_context = true;
        AnimationModel model;
        model.ortho_half_width = model.ortho_half_height = 7.0f;
        std::vector<std::string> messages;
        const SurfaceSetup setup = setup_surface(
            surface, model, 400, 200, [&](const char* text) { messages.push_back(text); });
        EXPECT_EQ(messages, c.expected);
        EXPECT_FALSE(setup.context_created);
        EXPECT_FALSE(setup.font_built);
        // The projection steps are skipped without a context.
        EXPECT_EQ(model.ortho_half_width, 7.0f);
        EXPECT_EQ(surface.width(), 400);
    }
}

// A size that cannot be drawn is told for what it is, in the interface's
// language, instead of "Could not create rendering context!": beyond the
// driver's largest buffers, the driver out of memory for them, or more than
// the memory holds, which is refused before the driver is asked at all.
TEST(SetupSurface, SizesThatCannotBeDrawnAreToldForWhatTheyAre) {
    using platform::SurfaceSizeRefusal;
    struct Case {
        const char* name;
        SurfaceSizeRefusal driver_says;
        int width, height;
        bool english;
        SurfaceSizeRefusal told;
        int contexts_asked;
        std::vector<std::string> in_message;
    };
    const Case cases[] = {
        {"beyond the driver",
         SurfaceSizeRefusal::beyond_driver,
         5000,
         300,
         true,
         SurfaceSizeRefusal::beyond_driver,
         1,
         {"The view of 5000 x 300 pixels", "at most 4096 x 2048 pixels"}},
        {"beyond the driver, in Chinese",
         SurfaceSizeRefusal::beyond_driver,
         5000,
         300,
         false,
         SurfaceSizeRefusal::beyond_driver,
         1,
         {"视图 5000 x 300 像素", "最多 4096 x 2048 像素"}},
        {"the driver out of memory",
         SurfaceSizeRefusal::out_of_memory,
         3000,
         2000,
         true,
         SurfaceSizeRefusal::out_of_memory,
         1,
         {"3000 x 2000 pixels needs 161 MB", "Out of memory"}},
        // 200 000 x 200 000 pixels need about a terabyte: never asked for.
        {"beyond the memory",
         SurfaceSizeRefusal::none,
         200000,
         200000,
         true,
         SurfaceSizeRefusal::out_of_memory,
         0,
         {"200000 x 200000 pixels needs 1068116 MB", "Out of memory"}},
    };
    for (const Case& c : cases) {
        FailingSurface surface;
        surface.fail_context = true;
        surface.refusal = c.driver_says;
        surface.largest = {4096, 2048};
        AnimationModel model;
        std::vector<std::string> messages;
        const SurfaceSetup setup = setup_surface(
            surface, model, c.width, c.height, [&](const char* text) { messages.push_back(text); },
            c.english);
        EXPECT_FALSE(setup.context_created) << c.name;
        EXPECT_EQ(setup.size_refusal, c.told) << c.name;
        EXPECT_EQ(surface.contexts_asked, c.contexts_asked) << c.name;
        EXPECT_EQ(surface.width(), c.width) << c.name;  // the size is kept, undrawn
        ASSERT_EQ(messages.size(), 1u) << c.name;
        for (const std::string& part : c.in_message)
            EXPECT_NE(messages[0].find(part), std::string::npos) << c.name << ": " << messages[0];
    }
}

}  // namespace
}  // namespace kinor
