// Menus 131 (English) and 130 (Chinese): the host's main menu with the
// module's popups, one table for both, its texts in resources/text_menu.h.
// The host handles the items it owns; the module's items are those with
// handlers in the module. The two menus differ in the host's items only:
// Auto and Opt. has a number of its own in the Chinese menu, and the
// Chinese MIMO FRF popup has no real-time FRF. "Structure Display" must stay
// the ninth popup and start with Display Node: the check marks of Display
// Node and Projection are looked up there.
#include <array>
#include <cstddef>

#include "interface/command_ids.h"
#include "resources/text_compare.h"
#include "resources/text_measured.h"
#include "resources/text_menu.h"
#include "resources/text_share.h"
#include "resources/text_view_tools.h"
#include "views/resources/menu_tables.h"

namespace kinor::resources {

namespace {

using namespace menu_build;

// The indentation shows the popup nesting.
// clang-format off
constexpr BilingualMenuEntry main_menu[] = {
    popup(text::menu_file),
        item(cmd::new_file, text::menu_new_file),
        item(cmd::open_animation_file, text::menu_open_animation_file),
        item(cmd::open_demo_file, text::menu_open_demo_file),
        item(cmd::set_parameter, text::menu_set_parameter),
        separator(),
        item(cmd::output_avi_file, text::menu_output_avi_file),
        item(cmd::export_picture_png, text::menu_export_picture_as_png),
        item(cmd::export_animation_gif, text::menu_export_animation_as_gif),
        item(cmd::export_animation_mp4, text::menu_export_animation_as_mp4),
        popup(text::menu_export_3d),
            item(cmd::export_3d_gltf, text::menu_export_3d_gltf),
            item(cmd::export_3d_html, text::menu_export_3d_html),
        end_popup(),
        popup(text::menu_export_all_modes),
            item(cmd::export_all_modes_png, text::menu_as_png_pictures),
            item(cmd::export_all_modes_gif, text::menu_as_gif_animations),
            item(cmd::export_all_modes_mp4, text::menu_as_mp4_videos),
            item(cmd::export_all_modes_gltf, text::menu_as_gltf_file),
            item(cmd::export_all_modes_html, text::menu_as_html_page),
        end_popup(),
        separator(),
        item(cmd::print, text::menu_print),
        item(cmd::print_preview, text::menu_print_preview),
        item(cmd::print_setup, text::menu_print_set),
        separator(),
        item(cmd::save_bitmap, text::menu_save_bitmap),
        item(cmd::save_bitmap_2x, text::menu_save_bitmap_2x),
        item(cmd::save_bitmap_4x, text::menu_save_bitmap_4x),
        item(cmd::copy_graph, text::menu_copy_graph),
        separator(),
        item(cmd::report_output, text::menu_report_output),
        item(cmd::edit_result, text::menu_edit_result),
        item(cmd::output_uff_file, text::menu_output_uff_format_file),
        item(cmd::import_uff_file, text::menu_import_uff_format_file),
        separator(),
        popup(text::menu_simulating),
            popup(text::menu_beam),
                item(cmd::simulate_beam_data, text::menu_producing_data),
                item(cmd::simulate_beam_compare, text::menu_compare_outcome),
            end_popup(),
            popup(text::menu_plate),
                item(cmd::simulate_plate_data, text::menu_producing_data),
                item(cmd::simulate_plate_compare, text::menu_compare_outcome),
            end_popup(),
        end_popup(),
        separator(),
        item(cmd::load_menu, text::menu_load_menu),
        item(cmd::exit_menu, text::menu_exit_menu),
        separator(),
        item(cmd::app_exit, text::menu_exit),
    end_popup(),

    popup(text::menu_frf_calculation),
        item(cmd::random_sampling, text::menu_random_sampling),
        item(cmd::vtb_sampling, text::menu_vtb_sampling),
        separator(),
        item(cmd::frf_calculation, text::menu_frf_calculation_command),
        item(cmd::real_time_frf_analysis, text::menu_real_time_frf_analysis),
        item(cmd::display_frf, text::menu_display_frf),
    end_popup(),

    popup(text::menu_construct_structure),
        item(cmd::construct_structure, text::menu_construct_structure),
    end_popup(),

    popup(text::menu_modal_fit),
        popup(text::menu_frequency_method),
            popup(text::menu_set_order),
                item(cmd::order_average, text::menu_average),
                item(cmd::order_one_frf, text::menu_choose_one_frf),
                item(cmd::order_total_display, text::menu_total_display),
            end_popup(),
            popup(text::menu_fit),
                item(cmd::fit_complex_single_freedom, text::menu_complex_single_freedom),
                item(cmd::fit_complex_multi_freedom, text::menu_complex_multi_freedom),
                item(cmd::fit_complex_global, text::menu_complex_global),
                item(cmd::fit_real_single_freedom, text::menu_real_single_freedom),
                item(cmd::fit_real_multi_freedom, text::menu_real_multi_freedom),
                item(cmd::fit_real_mobile_circle, text::menu_real_mobile_circle),
                item(cmd::fit_polylscf, text::menu_polylscf),
            end_popup(),
        end_popup(),
        popup(text::menu_time_method),
            item(cmd::impulse_response_function, text::menu_impulse_response_function),
            item(cmd::random_decrease_method, text::menu_random_decrease_method),
            item(cmd::era, text::menu_era),
            item(cmd::ssi, text::menu_ssi),
            item(cmd::prony, text::menu_prony),
        end_popup(),
        separator(),
        item(cmd::efdd, text::menu_efdd),
        item(cmd::ppm, text::menu_ppm),
        item(cmd::pzm, text::menu_pzm),
        item(cmd::iir, text::menu_iir),
        separator(),
        item(cmd::auto_analysis, cmd::auto_analysis_chinese, text::menu_auto_and_opt),
        item(cmd::thermo_auto_analysis, text::menu_thermo_auto_analysis),
    end_popup(),

    popup(text::menu_vector_scaling),
        item(cmd::mass_normalization, text::menu_mass_normalization),
        item(cmd::shape_normalization, text::menu_shape_normalization),
        separator(),
        item(cmd::strain_modal, text::menu_strain_modal),
    end_popup(),

    popup(text::menu_verify),
        item(cmd::mac_matrix_verify, text::menu_mac_matrix_verify),
        item(cmd::compare_fit_outcome, text::menu_compare_fit_outcome),
        separator(),
        item(cmd::compare_with, text::menu_compare_with),
        item(cmd::compare_tolerance, text::menu_compare_tolerance),
        item(cmd::compare_mac_matrix, text::menu_mac_matrix),
        item(cmd::compare_pairing_table, text::menu_pairing_table),
        item(cmd::compare_comac_nodes, text::menu_comac_nodes),
        item(cmd::compare_leave, text::menu_compare_leave),
    end_popup(),

    popup(text::menu_mimo),
        item(cmd::mimo_set_parameter, text::menu_mimo_set_parameter),
        separator(),
        popup(text::menu_mimo_frf),
            item(cmd::mimo_frf_analysis, text::menu_frf_analysis),
            item(cmd::mimo_multi_trigger_frf, text::menu_multi_trigger_frf),
            english_only(item(cmd::mimo_real_time_frf, text::menu_real_time_frf)),
            item(cmd::mimo_display_frf, text::menu_mimo_display_frf),
            item(cmd::mimo_multi_coherence, text::menu_multi_coherence_function),
        end_popup(),
        popup(text::menu_mimo_modal_fit),
            item(cmd::mimo_frequency_domain, text::menu_frequency_domain),
            item(cmd::mimo_impulse_response, text::menu_impulse_response_function),
            item(cmd::mimo_random_decrease, text::menu_mimo_random_decrease_method),
            item(cmd::mimo_era, text::menu_mimo_era),
            item(cmd::mimo_ssi, text::menu_mimo_ssi),
            item(cmd::mimo_poly_iir, text::menu_poly_iir),
        end_popup(),
        popup(text::menu_simulating),
            item(cmd::mimo_producing_data, text::menu_producing_data),
            item(cmd::mimo_compare_outcome, text::menu_compare_outcome),
        end_popup(),
    end_popup(),

    popup(text::menu_animation),
        item(cmd::new_animation_window, text::menu_animation_command),
    end_popup(),

    popup(text::menu_structure_display),
        item(cmd::display_node, text::menu_display_node),
        item(cmd::display_whole, text::menu_display_whole),
        item(cmd::display_part, text::menu_display_part),
        item(cmd::projection, text::menu_projection),
        separator(),
        popup(text::menu_shape_position),
            item(cmd::trace_display, text::menu_tract_display),
            item(cmd::two_direction_shape, text::menu_2_direction_shape),
            item(cmd::positive_shape, text::menu_positive_shape),
            item(cmd::negative_shape, text::menu_negative_shape),
        end_popup(),
        separator(),
        item(cmd::input_plane, text::menu_input_plane),
    end_popup(),

    popup(text::menu_animation_display),
        item(cmd::display_mode_dialog, text::menu_display_mode),
        separator(),
        item(cmd::single_view, text::menu_single_view),
        item(cmd::project_view, text::menu_project_view),
        item(cmd::multi_mode, text::menu_multi_mode),
        item(cmd::realised_shape, text::menu_realised_shape),
        popup(text::menu_unmeasured_nodes),
            item(cmd::fill_none, text::menu_fill_none),
            item(cmd::fill_spline, text::menu_fill_spline),
            item(cmd::fill_idw, text::menu_fill_idw),
            item(cmd::fill_shape, text::menu_fill_shape),
        end_popup(),
        item(cmd::peaks_as_modes, text::menu_peaks_as_modes),
        item(cmd::fitted_modes, text::menu_fitted_modes),
        item(cmd::function_view, text::menu_function_view),
        separator(),
        item(cmd::next_mode, text::menu_next_mode),
        item(cmd::previous_mode, text::menu_previous_mode),
        separator(),
        popup(text::menu_animation_parameter),
            item(cmd::increase_amplitude, text::menu_increase_amplitude),
            item(cmd::decrease_amplitude, text::menu_decrease_amplitude),
            item(cmd::increase_speed, text::menu_increase_speed),
            item(cmd::decrease_speed, text::menu_decrease_speed),
            separator(),
            item(cmd::amplify_graph, text::menu_amplify_graph),
            item(cmd::reduce_graph, text::menu_reduce_graph),
            item(cmd::recover_graph_size, text::menu_recover_graph_size),
            separator(),
            item(cmd::move_left, text::menu_move_left),
            item(cmd::move_right, text::menu_move_right),
            item(cmd::move_up, text::menu_move_up),
            item(cmd::move_down, text::menu_move_down),
        end_popup(),
    end_popup(),

    popup(text::menu_ods),
        item(cmd::ods, text::menu_ods),
    end_popup(),

    popup(text::menu_pure_modal),
        item(cmd::pure_modal, text::menu_pure_modal),
    end_popup(),

    popup(text::menu_view),
        item(cmd::view_toolbar, text::menu_toolbar),
        item(cmd::view_status_bar, text::menu_statusbar),
        separator(),
        item(cmd::graph_color, text::menu_graph_color),
        separator(),
        popup(text::menu_view_direction),
            item(cmd::view_front, text::menu_view_front),
            item(cmd::view_back, text::menu_view_back),
            item(cmd::view_left, text::menu_view_left),
            item(cmd::view_right, text::menu_view_right),
            item(cmd::view_top, text::menu_view_top),
            item(cmd::view_bottom, text::menu_view_bottom),
            item(cmd::view_isometric, text::menu_view_isometric),
        end_popup(),
        item(cmd::fit_all, text::menu_fit_all),
        item(cmd::color_legend, text::menu_color_legend),
        item(cmd::shaded_planes, text::menu_shaded_planes),
    end_popup(),

    popup(text::menu_window),
        item(cmd::window_cascade, text::menu_cascade),
        item(cmd::window_tile, text::menu_tile),
        item(cmd::window_arrange_icons, text::menu_list_icon),
    end_popup(),

    popup(text::menu_help),
        item(cmd::help_topics, text::menu_help_topics),
        separator(),
        item(cmd::app_about, text::menu_about),
    end_popup(),
};
// clang-format on

template <bool english>
constexpr std::size_t entry_count() {
    std::size_t count = 0;
    for (const BilingualMenuEntry& entry : main_menu) count += in_menu(entry, english) ? 1 : 0;
    return count;
}

// The main menu's entries in one language, made when the module is built.
template <bool english>
constexpr std::array<platform::MenuEntry, entry_count<english>()> menu_entries() {
    std::array<platform::MenuEntry, entry_count<english>()> entries{};
    std::size_t at = 0;
    for (const BilingualMenuEntry& entry : main_menu)
        if (in_menu(entry, english)) entries[at++] = entry_in(entry, english);
    return entries;
}

constexpr auto english_entries = menu_entries<true>();
constexpr auto chinese_entries = menu_entries<false>();

}  // namespace

const platform::MenuResource& english_menu() {
    static constexpr platform::MenuResource menu{res::menu_english, english_entries};
    return menu;
}

const platform::MenuResource& chinese_menu() {
    static constexpr platform::MenuResource menu{res::menu_chinese, chinese_entries};
    return menu;
}

}  // namespace kinor::resources
