// The string tables: every text is usable in both languages, and where a
// text is a printf format or has "{}" marks both halves take the same
// values, so that switching the language cannot change what is filled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "interface/command_ids.h"
#include "resources/text_capture.h"
#include "resources/text_dialogs.h"
#include "resources/text_export.h"
#include "resources/text_labels.h"
#include "resources/text_measured.h"
#include "resources/text_model.h"
#include "resources/text_panel.h"
#include "resources/text_scene.h"
#include "resources/text_surface.h"
#include "resources/text_uff.h"
#include "resources/text_video.h"

namespace kinor::test {
namespace {

struct NamedText {
    const char* name;
    BilingualText text;
    bool english_only;
};

#define KINOR_TEXT(name) \
    { #name, text::name, false }
#define KINOR_ENGLISH_TEXT(name) \
    { #name, text::name, true }

const NamedText kTexts[] = {
    KINOR_TEXT(menu_fitted_modes),
    KINOR_TEXT(menu_peaks_as_modes),
    KINOR_TEXT(menu_fill_shape),
    KINOR_TEXT(menu_fill_idw),
    KINOR_TEXT(menu_fill_spline),
    KINOR_TEXT(menu_fill_none),
    KINOR_TEXT(menu_unmeasured_nodes),
    KINOR_TEXT(eq_where),
    KINOR_TEXT(eq_syntax),
    KINOR_TEXT(eq_unknown_node),
    KINOR_TEXT(eq_loop),
    KINOR_TEXT(eq_twice),
    KINOR_TEXT(eq_unreadable),
    KINOR_TEXT(fn_bad_precision),
    KINOR_TEXT(fn_byte_count),
    KINOR_TEXT(fn_byte_order),
    KINOR_TEXT(fn_float_format),
    KINOR_TEXT(fn_not_increasing),
    KINOR_TEXT(fn_bad_count),
    KINOR_TEXT(fn_no_shapes),
    KINOR_TEXT(fn_notice_head),
    KINOR_TEXT(fn_unknown_nodes),
    KINOR_TEXT(fn_other_units),
    KINOR_TEXT(fn_non_finite),
    KINOR_TEXT(fn_none_loaded),
    KINOR_TEXT(fn_outside_band),
    KINOR_TEXT(fn_no_geometry),
    KINOR_TEXT(fn_no_peaks),
    KINOR_TEXT(fn_fill_unknown),
    KINOR_TEXT(fn_no_reference),
    KINOR_TEXT(fn_out_of_memory),
    KINOR_TEXT(structure_missing),
    KINOR_TEXT(local_coordinates_missing),
    KINOR_TEXT(local_lines_missing),
    KINOR_TEXT(out_of_memory),
    KINOR_TEXT(out_of_memory_demo),
    KINOR_TEXT(invalid_source),
    KINOR_TEXT(window_title),
    KINOR_TEXT(animation_filter),
    KINOR_ENGLISH_TEXT(current_source_label),
    KINOR_TEXT(count_beyond_limit),
    KINOR_TEXT(count_out_of_range),
    KINOR_TEXT(count_negative),
    KINOR_TEXT(count_unreadable),
    KINOR_TEXT(number_not_finite),
    KINOR_TEXT(file_not_regular),
    KINOR_TEXT(file_too_large),
    KINOR_TEXT(count_name_parts),
    KINOR_TEXT(count_name_nodes),
    KINOR_TEXT(count_name_line_entries),
    KINOR_TEXT(count_name_modes),
    KINOR_TEXT(count_name_mode_nodes),
    KINOR_TEXT(count_name_planes),
    KINOR_TEXT(count_name_plane_points),
    KINOR_TEXT(count_name_temperatures),
    KINOR_TEXT(count_name_other),
    KINOR_TEXT(uff_where_file),
    KINOR_TEXT(uff_where_dataset),
    KINOR_TEXT(uff_where_line),
    KINOR_TEXT(uff_problem_joint),
    KINOR_TEXT(uff_truncated),
    KINOR_TEXT(uff_count_mismatch),
    KINOR_TEXT(uff_unknown_system),
    KINOR_TEXT(uff_bad_system_type),
    KINOR_TEXT(uff_degenerate_system),
    KINOR_TEXT(uff_not_a_number),
    KINOR_TEXT(uff_missing_node),
    KINOR_TEXT(uff_duplicate_node),
    KINOR_TEXT(uff_bad_value),
    KINOR_TEXT(uff_file_changed),
    KINOR_TEXT(uff_outside_dataset),
    KINOR_TEXT(uff_cannot_open),
    KINOR_TEXT(uff_no_nodes),
    KINOR_TEXT(uff_modes_without_nodes),
    KINOR_TEXT(uff_notice_head),
    KINOR_TEXT(uff_several_kinds),
    KINOR_TEXT(uff_kind_separator),
    KINOR_TEXT(uff_modes_dropped),
    KINOR_TEXT(uff_nodes_without_data),
    KINOR_TEXT(uff_unknown_nodes),
    KINOR_TEXT(uff_no_modes),
    KINOR_TEXT(uff_cut),
    KINOR_TEXT(uff_planes),
    KINOR_TEXT(uff_line_entries),
    KINOR_TEXT(uff_displacement),
    KINOR_TEXT(uff_velocity),
    KINOR_TEXT(uff_acceleration),
    KINOR_TEXT(uff_data_type),
    KINOR_TEXT(uff_power_spectrum),
    KINOR_TEXT(uff_nodes_as_points),
    KINOR_TEXT(uff_write_failed),
    KINOR_TEXT(uff_folder_failed),
    KINOR_TEXT(uff_no_model),
    KINOR_TEXT(uff_bad_field_value),
    KINOR_TEXT(uff_field_node_label),
    KINOR_TEXT(uff_field_trace_node_count),
    KINOR_TEXT(uff_field_element_node_count),
    KINOR_TEXT(uff_field_values_per_node),
    KINOR_TEXT(uff_field_integer_count),
    KINOR_TEXT(uff_field_real_count),
    KINOR_TEXT(uff_cut_number),
    KINOR_TEXT(uff_real_out_of_range),
    KINOR_TEXT(uff_bad_matrix),
    KINOR_TEXT(uff_binary_past_end),
    KINOR_TEXT(uff_binary_not_closed),
    KINOR_TEXT(uff_modes_without_nodes_one),
    KINOR_TEXT(uff_nodes_without_data_one),
    KINOR_TEXT(uff_unknown_nodes_one),
    KINOR_TEXT(uff_repeated_nodes),
    KINOR_TEXT(uff_repeated_nodes_one),
    KINOR_TEXT(uff_stray_lines),
    KINOR_TEXT(uff_stray_lines_one),
    KINOR_TEXT(uff_real_parts_only),
    KINOR_TEXT(uff_real_parts_only_one),
    KINOR_ENGLISH_TEXT(pixel_format_not_found),
    KINOR_ENGLISH_TEXT(pixel_format_not_set),
    KINOR_ENGLISH_TEXT(rendering_context_not_created),
    KINOR_TEXT(surface_beyond_driver),
    KINOR_TEXT(surface_beyond_memory),
    KINOR_TEXT(nothing_loaded_hint),
    KINOR_TEXT(status_node_numbers_left_out),
    KINOR_ENGLISH_TEXT(watermark),
    KINOR_TEXT(read_bitmap_failure),
    KINOR_TEXT(save_bitmap_failure),
    KINOR_ENGLISH_TEXT(bitmap_read_error),
    KINOR_ENGLISH_TEXT(print_bitmap_read_failure),
    KINOR_ENGLISH_TEXT(save_bitmap_filter),
    KINOR_TEXT(png_save_filter),
    KINOR_TEXT(gif_save_filter),
    KINOR_TEXT(mp4_save_filter),
    KINOR_TEXT(export_progress_caption),
    KINOR_TEXT(export_picture_progress),
    KINOR_TEXT(export_clip_progress),
    KINOR_TEXT(export_modes_progress),
    KINOR_TEXT(video_progress),
    KINOR_TEXT(export_failed),
    KINOR_TEXT(print_test_name),
    KINOR_TEXT(print_mode_header),
    KINOR_TEXT(print_display_structure),
    KINOR_TEXT(print_display_node),
    KINOR_TEXT(print_project),
    KINOR_TEXT(print_part),
    KINOR_TEXT(print_date),
    KINOR_TEXT(print_time),
    KINOR_TEXT(print_footer),
    KINOR_TEXT(panel_test_name),
    KINOR_TEXT(panel_method_label),
    KINOR_TEXT(panel_temperature_label),
    KINOR_TEXT(panel_multi_modes),
    KINOR_TEXT(panel_display_structure),
    KINOR_TEXT(panel_display_node),
    KINOR_TEXT(panel_project_suffix),
    KINOR_TEXT(panel_part_suffix),
    KINOR_TEXT(panel_x_axis),
    KINOR_TEXT(panel_y_axis),
    KINOR_TEXT(panel_z_axis),
    KINOR_TEXT(panel_restore_angle),
    KINOR_TEXT(display_style_caption),
    KINOR_TEXT(display_style_label),
    KINOR_TEXT(display_static_graph),
    KINOR_TEXT(two_direction_color),
    KINOR_TEXT(one_direction_color),
    KINOR_TEXT(display_style_ok),
    KINOR_TEXT(display_style_cancel),
    KINOR_TEXT(part_chooser_caption),
    KINOR_TEXT(part_chooser_ok),
    KINOR_TEXT(part_chooser_cancel),
    KINOR_TEXT(plane_caption),
    KINOR_TEXT(plane_number_label),
    KINOR_TEXT(plane_color_button),
    KINOR_TEXT(plane_offset_label),
    KINOR_TEXT(plane_set_button),
    KINOR_TEXT(plane_delete_button),
    KINOR_TEXT(plane_ok),
    KINOR_TEXT(plane_cancel),
    KINOR_TEXT(plane_arrays_out_of_memory),
    KINOR_TEXT(plane_too_few_points),
    KINOR_ENGLISH_TEXT(video_save_filter),
    KINOR_ENGLISH_TEXT(video_file_open_failed),
    KINOR_ENGLISH_TEXT(video_stream_create_failed),
    KINOR_ENGLISH_TEXT(video_options_failed),
    KINOR_ENGLISH_TEXT(video_compressed_stream_failed),
    KINOR_ENGLISH_TEXT(video_format_failed),
    KINOR_ENGLISH_TEXT(video_text_stream_failed),
    KINOR_ENGLISH_TEXT(video_text_format_failed),
    KINOR_ENGLISH_TEXT(video_cursor_missing),
    KINOR_ENGLISH_TEXT(video_frame_write_failed),
    KINOR_ENGLISH_TEXT(video_caption_write_failed),
    KINOR_ENGLISH_TEXT(video_frame_caption),
};

#undef KINOR_TEXT
#undef KINOR_ENGLISH_TEXT

// The conversions of a printf format in order ("%d", "%s", "%.2f", ...);
// "%%" is a literal and not listed. An unfinished "%" at the end is listed
// as "%" so that it shows up as a fault.
std::vector<std::string> conversions(std::string_view format) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < format.size() &&
               std::string_view("-+ #0123456789.lh").find(format[end]) != std::string_view::npos)
            ++end;
        found.emplace_back(format.substr(i, end < format.size() ? end - i + 1 : end - i));
        i = end;
    }
    return found;
}

bool valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

std::size_t fill_marks(std::string_view text) {
    std::size_t marks = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2))
        ++marks;
    return marks;
}

TEST(FillText, PutsTheValuesInOrderAndNeverRefillsAValue) {
    const BilingualText text{"File {}: {} of {}.", "文件 {}:{} / {}。"};
    EXPECT_EQ(fill_text(text, true, {"a.mdp", "3", "5"}), "File a.mdp: 3 of 5.");
    EXPECT_EQ(fill_text(text, false, {"a.mdp", "3", "5"}), "文件 a.mdp:3 / 5。");
    // A file named with marks stays as it is named.
    EXPECT_EQ(fill_text(text, true, {"{}{}.mdp", "3", "5"}), "File {}{}.mdp: 3 of 5.");
    // Fewer values leave the later marks; extra values are dropped.
    EXPECT_EQ(fill_text(text, true, {"a.mdp"}), "File a.mdp: {} of {}.");
    EXPECT_EQ(fill_text(text, true, {"a", "b", "c", "d"}), "File a: b of c.");
}

TEST(Conversions, ListsEachArgumentAndSkipsLiteralPercents) {
    EXPECT_EQ(conversions("%2d %9.3f %7.3f%%"),
              (std::vector<std::string>{"%2d", "%9.3f", "%7.3f"}));
    EXPECT_EQ(conversions("Name: %s"), (std::vector<std::string>{"%s"}));
    EXPECT_EQ(conversions("100%% done"), std::vector<std::string>{});
    EXPECT_EQ(conversions("cut %"), (std::vector<std::string>{"%"}));
}

TEST(StringTables, EveryTextIsUsableInBothLanguages) {
    for (const auto& entry : kTexts) {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(entry.text.english, nullptr);
        ASSERT_NE(entry.text.chinese, nullptr);
        EXPECT_STRNE(entry.text.english, "");
        EXPECT_STRNE(entry.text.chinese, "");
        EXPECT_TRUE(valid_utf8(entry.text.english));
        EXPECT_TRUE(valid_utf8(entry.text.chinese));
        EXPECT_EQ(conversions(entry.text.english), conversions(entry.text.chinese));
        EXPECT_EQ(fill_marks(entry.text.english), fill_marks(entry.text.chinese));
        if (entry.english_only) {
            EXPECT_STREQ(entry.text.chinese, entry.text.english);
        }
        EXPECT_STREQ(entry.text.pick(true), entry.text.english);
        EXPECT_STREQ(entry.text.pick(false), entry.text.chinese);
    }
}

TEST(StringTables, DisplayStyleNamesAreDistinctInEachLanguage) {
    for (std::size_t i = 0; i < std::size(text::display_style_names); ++i) {
        for (std::size_t k = i + 1; k < std::size(text::display_style_names); ++k) {
            EXPECT_STRNE(text::display_style_names[i].english,
                         text::display_style_names[k].english);
            EXPECT_STRNE(text::display_style_names[i].chinese,
                         text::display_style_names[k].chinese);
        }
    }
}

}  // namespace
}  // namespace kinor::test
