// Template 17003: the modal part chooser. Texts are the Chinese ones; the
// dialog replaces them in English at run time.
#include "interface/command_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;

constexpr DialogControl controls[] = {
    {17001, ControlKind::combo_box, style_drop_down_list | style_vertical_scroll, "", 36, 15, 66,
     74},
    {1, ControlKind::default_push_button, 0, "完成", 14, 37, 50, 14},
    {2, ControlKind::push_button, 0, "撤消", 73, 37, 50, 14},
};

}  // namespace

const DialogTemplate& part_chooser_template() {
    static constexpr DialogTemplate dialog{res::part_chooser_dialog,
                                           dialog_popup | dialog_caption | dialog_system_menu,
                                           "选部件",
                                           "Tahoma",
                                           9,
                                           137,
                                           65,
                                           controls};
    return dialog;
}

}  // namespace kinor::resources
