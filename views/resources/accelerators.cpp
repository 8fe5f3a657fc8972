#include "views/resources/accelerators.h"

#include "interface/command_ids.h"

namespace kinor::resources {

namespace {

constexpr std::uint8_t ctrl_key = platform::accel_virtkey | platform::accel_control;

// One table serves both languages: the keys do not change with the menu.
constexpr platform::AcceleratorEntry entries[] = {
    {ctrl_key, 'A', cmd::increase_speed},     {ctrl_key, 'B', cmd::save_bitmap},
    {ctrl_key, 'C', cmd::copy_graph},         {ctrl_key, 'D', cmd::decrease_amplitude},
    {ctrl_key, 'I', cmd::increase_amplitude}, {ctrl_key, 'J', cmd::decrease_speed},
    {ctrl_key, 'N', cmd::next_mode},          {ctrl_key, 'O', cmd::open_animation_file},
    {ctrl_key, 'P', cmd::previous_mode},      {ctrl_key, 'R', cmd::realised_shape},
    {ctrl_key, '1', cmd::view_front},         {ctrl_key, '2', cmd::view_back},
    {ctrl_key, '3', cmd::view_left},          {ctrl_key, '4', cmd::view_right},
    {ctrl_key, '5', cmd::view_top},           {ctrl_key, '6', cmd::view_bottom},
    {ctrl_key, '7', cmd::view_isometric},     {ctrl_key, 'F', cmd::fit_all},
};

constexpr platform::AcceleratorResource chinese_table{res::menu_chinese, entries};
constexpr platform::AcceleratorResource english_table{res::menu_english, entries};

}  // namespace

const platform::AcceleratorResource* find_accelerators(int id) {
    if (id == res::menu_chinese) return &chinese_table;
    if (id == res::menu_english) return &english_table;
    return nullptr;
}

}  // namespace kinor::resources
