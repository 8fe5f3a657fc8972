#include "model/animation_model.h"

namespace kinor {

ModuleScales& module_scales() {
    static ModuleScales scales;
    return scales;
}

}  // namespace kinor
