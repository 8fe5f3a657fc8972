// What the animation view writes into the panel each time it restarts its
// animation cycle: the caption with the test name, the mode list with its
// selection and scrolling, and the label over the list.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/animation_model.h"

namespace kinor {

struct PanelRefresh {
    int current_mode = 1;            // the view's current_mode, brought back into the list
    std::string caption;             // static 1037
    std::vector<std::string> items;  // list 2002, item i - 1 for mode i
    std::vector<int> selection;      // item indices to select
    std::optional<int> top_index;  // scroll this item to the top; none: leave the list at its start
    std::string label;             // static 1000
};

// Item text of one mode: number, frequency in Hz and damping ratio in
// percent; a complex mode carries the complex-mode mark.
std::string mode_list_item(int mode, double frequency, double damping_ratio);
std::string mode_list_item(int mode, double frequency, double damping_ratio, bool complex,
                           bool english_ui);

// The mode list's item texts, kept from the last call and formatted again
// only when the modes (count, frequencies, damping ratios, complex marks) or
// the language differ: a view refreshes its panel at every mode step.
class ModeListTexts {
  public:
    const std::vector<std::string>& items(const AnimationModel& model, bool english_ui);

  private:
    int count_ = -1;
    bool english_ui_ = false;
    std::array<double, max_modes> frequency_{};
    std::array<double, max_modes> damping_{};
    std::array<int, max_modes> complex_{};
    std::string set_name_;  // the shape set named after each item (see items)
    std::vector<std::string> items_;
};

// The panel's texts and list for the model as it stands. A current_mode
// beyond the list comes back as 1; more than six modes after the current one
// scroll its item to the top. The items come from `texts` when it is given.
PanelRefresh panel_refresh(const AnimationModel& model, bool english_ui,
                           ModeListTexts* texts = nullptr);

}  // namespace kinor
