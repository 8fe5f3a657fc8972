#include "model/module_state.h"

namespace kinor {

ModuleState& module_state() {
    static ModuleState state;
    return state;
}

}  // namespace kinor
