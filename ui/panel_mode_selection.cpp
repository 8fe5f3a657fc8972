#include "ui/panel_mode_selection.h"

#include <algorithm>

#include "model/animation_model.h"

namespace kinor {

std::vector<int> mode_list_selection(int current_mode, int mode_count, int layout, int view_mode) {
    std::vector<int> items;
    if (current_mode < 1 || current_mode > mode_count) return items;

    if (layout == layout_multi_mode) {
        int mode = current_mode;
        for (int shown = 0; shown < 4; ++shown) {
            items.push_back(mode - 1);
            mode = mode % mode_count + 1;
        }
        // Fewer than four modes: the wrap comes back to modes already listed.
        std::sort(items.begin(), items.end());
        items.erase(std::unique(items.begin(), items.end()), items.end());
    } else if (view_mode != view_structure && view_mode != view_node_numbers) {
        items.push_back(current_mode - 1);
    }
    return items;
}

}  // namespace kinor
