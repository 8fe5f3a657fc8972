// A view's model set by hand for a test: the states no command or message
// reaches (a style beyond the list, parts of chosen sizes, a swing marked
// running), or a starting point a test would otherwise reach through many
// steps it does not test. Every such place reads `arrange(view).…`; what a
// test observes it reads through ANIVIEW::animation().
#pragma once

#include "model/animation_model.h"
#include "views/aniview/aniview.h"

namespace kinor {

struct ViewArrangement {
    static AnimationModel& model_of(ANIVIEW& view) { return view.edited_model({}); }
};

// Found by argument-dependent lookup from any test namespace.
inline AnimationModel& arrange(ANIVIEW& view) { return ViewArrangement::model_of(view); }

}  // namespace kinor
