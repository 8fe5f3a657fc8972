#include "views/frame/anifrm.h"

#include <new>
#include <string>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/form_view.h"
#include "platform/help_viewer.h"
#include "platform/program_folder.h"
#include "platform/status_bar.h"
#include "resources/text_desktop_status.h"
#include "ui/panel_format.h"
#include "views/aniview/aniview.h"
#include "views/frame/scaled_bitmap.h"
#include "views/panel/para_view.h"
#include "views/resources/dialogs.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(CANIFRM, platform::MdiChildFrame);

namespace {

using Entry = platform::CommandEntry<CANIFRM>;
constexpr auto inactive = &CANIFRM::OnInactivePaneCommand;

constexpr Entry frame_commands[] = {
    {cmd::help_topics, cmd::help_topics, &CANIFRM::OnHelpTopics},
    {cmd::help_context, cmd::help_context, &CANIFRM::OnHelpTopics},
    {cmd::help_using, cmd::help_using, &CANIFRM::OnHelpTopics},
    // Save Bitmap at 2x and 4x acts on the animation view whichever pane is active.
    {cmd::save_bitmap_2x, cmd::save_bitmap_4x, nullptr, &CANIFRM::OnSaveBitmapAtFactor},
    // The view's commands, taken here when the panel is the active pane.
    {cmd::open_animation_file, cmd::open_animation_file, inactive},
    {cmd::open_demo_file, cmd::open_demo_file, inactive},
    {cmd::print, cmd::print, inactive},
    {cmd::print_preview, cmd::print_preview, inactive},
    {cmd::save_bitmap, cmd::save_bitmap, inactive},
    {cmd::copy_graph, cmd::copy_graph, inactive},
    {cmd::output_avi_file, cmd::output_avi_file, inactive},
    {cmd::display_node, cmd::display_node, inactive},
    {cmd::display_whole, cmd::display_whole, inactive},
    {cmd::display_part, cmd::display_part, inactive},
    {cmd::projection, cmd::projection, inactive},
    {cmd::input_plane, cmd::input_plane, inactive},
    {cmd::trace_display, cmd::negative_shape, inactive},  // 32796..32799
    {cmd::single_view, cmd::single_view, inactive},
    {cmd::project_view, cmd::project_view, inactive},
    {cmd::multi_mode, cmd::multi_mode, inactive},
    {cmd::next_mode, cmd::next_mode, inactive},
    {cmd::previous_mode, cmd::previous_mode, inactive},
    {cmd::increase_amplitude, cmd::recover_graph_size, inactive},    // 32805..32815
    {cmd::display_style_first, cmd::display_style_last, inactive},   // 32820..32829
    {cmd::color_two_direction, cmd::color_one_direction, inactive},  // 32831, 32832
};

constexpr platform::UpdateEntry<CANIFRM> frame_updates[] = {
    {cmd::strain_modal, cmd::strain_modal, &CANIFRM::OnUpdateStrainModal},
    {cmd::efdd, cmd::efdd, &CANIFRM::OnUpdateEfdd},
};

// The help pages beside the program, one folder per language; the
// animation window's topic is their animation page.
constexpr const char* help_folder = "help";
constexpr const char* help_page = "animation.html";
constexpr const char* help_topic = "animation";

}  // namespace

const platform::CommandTable<CANIFRM> CANIFRM::commands{frame_commands, frame_updates};

int CANIFRM::panel_form_width() {
    const platform::DialogTemplate* form = resources::find_dialog(res::parameter_form);
    return form != nullptr ? platform::dialog_template_pixel_size(*form).width : 0;
}

int CANIFRM::OnCreate() {
    if (platform::MdiChildFrame::OnCreate() == -1) return -1;
    if (platform::MdiMainFrame* main = mdi_frame()) {
        main->toolbar().load(res::animation_toolbar);
        main->recalc_layout(true);
    }
    return 0;
}

bool CANIFRM::OnCreateClient(platform::CreateContext& context) {
    try {
        if (!splitter_.create_static(this, 1, 2, platform::first_pane_id)) return false;
        if (!splitter_.create_view(0, 0, &CParaView::class_info, {0, 0}, context)) return false;
        if (!splitter_.create_view(0, 1, &ANIVIEW::class_info, {0, 0}, context)) return false;
        const HostValues* host = host_values();
        const bool hide_panel = host != nullptr && host->hide_parameter_panel != 0;
        splitter_.set_column_info(0, hide_panel ? 0 : panel_form_width(), 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;  // out of memory: the frame's creation fails
    }
}

void CANIFRM::ActivateFrame() {
    if (platform::MdiMainFrame* main = mdi_frame()) {
        const platform::Rect area = main->mdi_client().client_rect();
        move_window(platform::Rect::from_size(0, 0, area.width(), area.height()), true);
        main->toolbar().load(res::animation_toolbar);
    }
    platform::MdiChildFrame::ActivateFrame();
}

void CANIFRM::OnUpdateStrainModal(platform::CommandUpdate& update) {
    const HostValues* host = host_values();
    if (host != nullptr && host->strain_modal_enabled == 0) update.enable(false);
}

void CANIFRM::OnUpdateEfdd(platform::CommandUpdate& update) {
    const HostValues* host = host_values();
    if (host != nullptr && host->efdd_enabled == 0) update.enable(false);
}

void CANIFRM::OnSaveBitmapAtFactor(unsigned command) {
    platform::Window* pane = splitter_.pane(0, 1);
    platform::View* view = pane != nullptr ? pane->as_view() : nullptr;
    if (view == nullptr) return;
    save_bitmap_at_factor(*view, save_bitmap_factors[command - cmd::save_bitmap_2x]);
}

void CANIFRM::OnHelpTopics() {
    try {
        const HostValues* host = host_values();
        const bool english = host == nullptr || host->english_ui != 0;
        const std::string path = platform::program_folder() + "/" + help_folder + "/" +
                                 (english ? "en" : "zh") + "/" + help_page;
        // Said in the status bar too: a browser may open elsewhere on the desktop.
        const bool shown = platform::show_help(path, help_topic, this);
        platform::show_status(
            *this, platform::StatusPart::last_done,
            panel_format(
                (shown ? text::status_help_shown : text::status_help_not_shown).pick(english),
                path.c_str()));
    } catch (const std::bad_alloc&) {
        // Out of memory building the path: no help shown.
    }
}

}  // namespace kinor
