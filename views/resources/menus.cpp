#include "views/resources/menus.h"

#include "interface/command_ids.h"
#include "views/resources/menu_tables.h"

namespace kinor::resources {

const platform::MenuResource* find_menu(int id) {
    if (id == res::menu_english) return &english_menu();
    if (id == res::menu_chinese) return &chinese_menu();
    return nullptr;
}

}  // namespace kinor::resources
