// Command numbers of the module's menus, accelerators and toolbar, and the
// resource numbers the module and its host share.
#pragma once

namespace kinor::cmd {

// Opening and output.
inline constexpr unsigned open_animation_file = 32816;
inline constexpr unsigned open_demo_file = 32837;
inline constexpr unsigned output_avi_file = 32836;
inline constexpr unsigned print = 57607;
inline constexpr unsigned print_preview = 57609;
inline constexpr unsigned print_direct = 57608;
inline constexpr unsigned save_bitmap = 33994;
inline constexpr unsigned copy_graph = 33993;
// Save Bitmap drawn anew at 2 and 4 times the window's size.
inline constexpr unsigned save_bitmap_2x = 34140;
inline constexpr unsigned save_bitmap_4x = 34141;
// Pictures and clips for reports: the current mode, and every mode at once
// into a folder.
inline constexpr unsigned export_picture_png = 34101;
inline constexpr unsigned export_animation_gif = 34102;
inline constexpr unsigned export_animation_mp4 = 34103;
inline constexpr unsigned export_all_modes_png = 34104;
inline constexpr unsigned export_all_modes_gif = 34105;
inline constexpr unsigned export_all_modes_mp4 = 34106;
// Every mode as one 3-D animation: a glTF (GLB) file or an HTML page, and
// the same into a folder beside its table of modes.
inline constexpr unsigned export_3d_gltf = 34110;
inline constexpr unsigned export_3d_html = 34111;
inline constexpr unsigned export_all_modes_gltf = 34112;
inline constexpr unsigned export_all_modes_html = 34113;
// Comparing the view's modes with a second set (Verify menu).
inline constexpr unsigned compare_with = 34120;
inline constexpr unsigned compare_mac_matrix = 34121;
inline constexpr unsigned compare_pairing_table = 34122;
inline constexpr unsigned compare_comac_nodes = 34123;
inline constexpr unsigned compare_leave = 34124;
inline constexpr unsigned compare_tolerance = 34125;
// Measured data (Animation Display > Unmeasured Nodes, and the shapes of the
// measured functions): how nodes without data are filled, the peaks of the
// functions as the modes, the fitted modes again.
inline constexpr unsigned fill_none = 34170;
inline constexpr unsigned fill_spline = 34171;
inline constexpr unsigned fill_idw = 34172;
inline constexpr unsigned fill_shape = 34173;
inline constexpr unsigned peaks_as_modes = 34174;
inline constexpr unsigned fitted_modes = 34175;
// The function view: the summed magnitudes with the frequency cursor that
// moves the operating shape (a window of its own beside the animation).
inline constexpr unsigned function_view = 34176;

// View tools: the viewing directions, fit all, the colour legend and the
// shaded planes (View menu, Ctrl+1 to Ctrl+7 and Ctrl+F).
inline constexpr unsigned view_front = 34155;
inline constexpr unsigned view_back = 34156;
inline constexpr unsigned view_left = 34157;
inline constexpr unsigned view_right = 34158;
inline constexpr unsigned view_top = 34159;
inline constexpr unsigned view_bottom = 34160;
inline constexpr unsigned view_isometric = 34161;
inline constexpr unsigned fit_all = 34162;
inline constexpr unsigned color_legend = 34163;
inline constexpr unsigned shaded_planes = 34164;

// Structure display.
inline constexpr unsigned display_node = 32772;
inline constexpr unsigned display_whole = 32775;
inline constexpr unsigned display_part = 32794;
inline constexpr unsigned projection = 32795;
inline constexpr unsigned trace_display = 32796;
inline constexpr unsigned positive_shape = 32797;
inline constexpr unsigned two_direction_shape = 32798;
inline constexpr unsigned negative_shape = 32799;
inline constexpr unsigned input_plane = 32834;
inline constexpr unsigned display_mode_dialog = 32843;

// Animation display.
inline constexpr unsigned single_view = 32830;
inline constexpr unsigned project_view = 32918;
inline constexpr unsigned multi_mode = 32802;
inline constexpr unsigned next_mode = 32804;
inline constexpr unsigned previous_mode = 32819;
inline constexpr unsigned increase_amplitude = 32805;
inline constexpr unsigned decrease_amplitude = 32806;
inline constexpr unsigned increase_speed = 32807;
inline constexpr unsigned decrease_speed = 32808;
inline constexpr unsigned amplify_graph = 32809;
inline constexpr unsigned reduce_graph = 32810;
inline constexpr unsigned move_left = 32811;
inline constexpr unsigned move_right = 32812;
inline constexpr unsigned move_up = 32813;
inline constexpr unsigned move_down = 32814;
inline constexpr unsigned recover_graph_size = 32815;
// Complex modes: the travelling motion or the real-normalised standing shape.
inline constexpr unsigned realised_shape = 32861;

// Toolbar-only commands: display styles 0..9 and the colouring direction.
inline constexpr unsigned display_style_first = 32820;  // 32820 + style
inline constexpr unsigned display_style_last = 32829;
inline constexpr unsigned color_two_direction = 32831;
inline constexpr unsigned color_one_direction = 32832;

// Help.
inline constexpr unsigned help_topics = 57667;
inline constexpr unsigned help_context = 57669;  // F1 context help
inline constexpr unsigned help_using = 57670;

// Host commands the module itself sends or gates.
inline constexpr unsigned strain_modal = 32919;
inline constexpr unsigned efdd = 32976;
inline constexpr unsigned window_tile = 57651;

// The host's own items of the template menus, which the host handles.
inline constexpr unsigned new_animation_window = 32790;
inline constexpr unsigned window_cascade = 57650;
inline constexpr unsigned window_arrange_icons = 57649;
inline constexpr unsigned app_about = 57664;
inline constexpr unsigned app_exit = 57665;
inline constexpr unsigned view_toolbar = 59392;
inline constexpr unsigned view_status_bar = 59393;
inline constexpr unsigned graph_color = 32793;
// File.
inline constexpr unsigned new_file = 57600;
inline constexpr unsigned set_parameter = 32771;
inline constexpr unsigned print_setup = 57606;
inline constexpr unsigned report_output = 32801;
inline constexpr unsigned edit_result = 40000;
inline constexpr unsigned output_uff_file = 32838;
inline constexpr unsigned import_uff_file = 33997;
inline constexpr unsigned simulate_beam_data = 32970;
inline constexpr unsigned simulate_beam_compare = 32971;
inline constexpr unsigned simulate_plate_data = 32972;
inline constexpr unsigned simulate_plate_compare = 32973;
inline constexpr unsigned load_menu = 32792;
inline constexpr unsigned exit_menu = 32791;
// FRF calculation and structure.
inline constexpr unsigned random_sampling = 32980;
inline constexpr unsigned vtb_sampling = 32981;
inline constexpr unsigned frf_calculation = 32979;
inline constexpr unsigned real_time_frf_analysis = 32982;
inline constexpr unsigned display_frf = 32983;
inline constexpr unsigned construct_structure = 32773;
// Modal fit: setting the order, the frequency and time methods, the others.
inline constexpr unsigned order_average = 32776;
inline constexpr unsigned order_one_frf = 32777;
inline constexpr unsigned order_total_display = 32778;
inline constexpr unsigned fit_complex_single_freedom = 32780;
inline constexpr unsigned fit_complex_multi_freedom = 32781;
inline constexpr unsigned fit_complex_global = 32784;
inline constexpr unsigned fit_real_single_freedom = 32782;
inline constexpr unsigned fit_real_multi_freedom = 32783;
inline constexpr unsigned fit_real_mobile_circle = 32786;
inline constexpr unsigned fit_polylscf = 32986;
inline constexpr unsigned impulse_response_function = 32921;
inline constexpr unsigned random_decrease_method = 32922;
inline constexpr unsigned era = 32924;
inline constexpr unsigned ssi = 32923;
inline constexpr unsigned prony = 32926;
inline constexpr unsigned ppm = 32978;
inline constexpr unsigned pzm = 32985;
inline constexpr unsigned iir = 33991;
// Auto and Opt.: the English menu's item; the Chinese menu has its own number.
inline constexpr unsigned auto_analysis = 32991;
inline constexpr unsigned auto_analysis_chinese = 39999;
inline constexpr unsigned thermo_auto_analysis = 33996;
// Vector scaling and verification.
inline constexpr unsigned mass_normalization = 32788;
inline constexpr unsigned shape_normalization = 32789;
inline constexpr unsigned mac_matrix_verify = 32800;
inline constexpr unsigned compare_fit_outcome = 32785;
// MIMO (the real-time FRF item is in the English menu only).
inline constexpr unsigned mimo_set_parameter = 32958;
inline constexpr unsigned mimo_frf_analysis = 32960;
inline constexpr unsigned mimo_multi_trigger_frf = 32963;
inline constexpr unsigned mimo_real_time_frf = 32984;
inline constexpr unsigned mimo_display_frf = 32961;
inline constexpr unsigned mimo_multi_coherence = 32962;
inline constexpr unsigned mimo_frequency_domain = 32964;
inline constexpr unsigned mimo_impulse_response = 32965;
inline constexpr unsigned mimo_random_decrease = 32975;
inline constexpr unsigned mimo_era = 32967;
inline constexpr unsigned mimo_ssi = 32974;
inline constexpr unsigned mimo_poly_iir = 33992;
inline constexpr unsigned mimo_producing_data = 32968;
inline constexpr unsigned mimo_compare_outcome = 32969;
// Operating shapes and pure modes.
inline constexpr unsigned ods = 32987;
inline constexpr unsigned pure_modal = 42775;

}  // namespace kinor::cmd

namespace kinor::res {

inline constexpr int menu_chinese = 130;  // also accelerators and frame icon
inline constexpr int menu_english = 131;
inline constexpr int drag_cursor = 167;
inline constexpr int parameter_form = 1001;
inline constexpr int display_style_dialog = 17045;
inline constexpr int display_style_icon = 135;  // the picture in the display-style dialog
inline constexpr int part_chooser_dialog = 17003;
inline constexpr int plane_dialog = 17006;
inline constexpr int function_dialog = 17140;  // the function view
inline constexpr int compare_tolerance_dialog = 17110;
inline constexpr int animation_toolbar = 17000;  // supplied by the host
inline constexpr int first_pane_id = 59648;

}  // namespace kinor::res
