#include "resources/command_strings.h"

#include <iterator>

#include "resources/command_ids.h"

namespace kinor::resources {

namespace {

// The toolbar's display-style buttons, indexed by style. The texts exist in
// English only, so both halves hold the English.
constexpr BilingualText display_style_prompts[] = {
    {"Display with line", "Display with line"},
    {"Dispaly With Dynamical Color Line", "Dispaly With Dynamical Color Line"},
    {"Display with grey line", "Display with grey line"},
    {"Display with set static plane", "Display with set static plane"},
    {"Disply with dynamical color plane", "Disply with dynamical color plane"},
    {"Display with grey plane", "Display with grey plane"},
    {"Display with set static plane and line", "Display with set static plane and line"},
    {"Display with dynamical color plane and line", "Display with dynamical color plane and line"},
    {"Display with grey plane and line", "Display with grey plane and line"},
    {"Display with color line and node", "Display with color line and node"},
};

static_assert(std::size(display_style_prompts) ==
              cmd::display_style_last - cmd::display_style_first + 1);

}  // namespace

const BilingualText* command_string(unsigned id) {
    if (id < cmd::display_style_first || id > cmd::display_style_last) return nullptr;
    return &display_style_prompts[id - cmd::display_style_first];
}

}  // namespace kinor::resources
