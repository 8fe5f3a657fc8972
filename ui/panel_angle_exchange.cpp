#include "ui/panel_angle_exchange.h"

#include "resources/text_panel.h"
#include "ui/panel_angle_text.h"
#include "ui/panel_control_ids.h"
#include "ui/panel_format.h"

namespace kinor {

AngleExchange exchange_angle_edits(const std::array<std::string_view, 3>& texts, bool english_ui) {
    static constexpr std::array<unsigned, 3> edits{panel_control::x_edit, panel_control::y_edit,
                                                   panel_control::z_edit};
    AngleExchange exchange;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const EditInteger parsed = scan_edit_integer(texts[axis]);
        if (!parsed.whole) {
            exchange.failure = AngleExchangeFailure::not_an_integer;
            exchange.message = text::panel_enter_integer.pick(english_ui);
        } else if (parsed.value < panel_angle_min || parsed.value > panel_angle_max) {
            exchange.failure = AngleExchangeFailure::out_of_range;
            exchange.message = panel_format(text::panel_enter_integer_range.pick(english_ui),
                                            panel_angle_min, panel_angle_max);
        } else {
            exchange.angles[axis] = static_cast<int>(parsed.value);
            continue;
        }
        exchange.failed_edit = edits[axis];
        exchange.angles = {};
        return exchange;
    }
    return exchange;
}

}  // namespace kinor
