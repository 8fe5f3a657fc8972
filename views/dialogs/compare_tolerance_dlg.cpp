#include "views/dialogs/compare_tolerance_dlg.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "interface/command_ids.h"
#include "platform/controls.h"
#include "platform/message_box.h"
#include "resources/text_compare.h"
#include "views/resources/dialog_control_ids.h"

namespace kinor {

namespace id = dialog_control::compare_tolerance;

CCompareToleranceDlg::CCompareToleranceDlg(platform::Window* owner)
    : platform::Dialog(res::compare_tolerance_dialog, owner) {}

std::optional<double> parse_tolerance(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (begin == end) return std::nullopt;
    const std::string number = text.substr(begin, end - begin);
    char* stop = nullptr;
    errno = 0;
    const double value = std::strtod(number.c_str(), &stop);
    if (stop != number.c_str() + number.size() || errno == ERANGE || !std::isfinite(value) ||
        value < 0.0)
        return std::nullopt;
    return value == 0.0 ? 0.0 : value;  // -0 is 0
}

std::string tolerance_text(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

bool CCompareToleranceDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    if (english_ui) {
        set_window_text(text::tolerance_caption.english);
        set_item_text(id::label, text::tolerance_label.english);
        set_item_text(platform::id_ok, text::tolerance_ok.english);
        set_item_text(platform::id_cancel, text::tolerance_cancel.english);
    }
    set_item_text(id::edit, tolerance_text(tolerance));
    set_item_text(id::in_use,
                  in_use ? fill_text(text::tolerance_in_use, english_ui, {tolerance_text(*in_use)})
                         : std::string(text::tolerance_none_in_use.pick(english_ui)));
    return true;
}

void CCompareToleranceDlg::OnOK() {
    platform::Control* edit = control(id::edit);
    const std::string typed = edit != nullptr ? edit->window_text() : std::string();
    const std::optional<double> value = parse_tolerance(typed);
    if (!value) {
        platform::message_box(this, fill_text(text::tolerance_bad_value, english_ui, {typed}),
                              text::tolerance_caption.pick(english_ui),
                              platform::MessageIcon::warning);
        // Back to the text, to be typed again.
        if (edit != nullptr) edit->set_focus();
        return;
    }
    tolerance = *value;
    end_dialog(platform::id_ok);
}

}  // namespace kinor
