#include "model/mode_shape_loader.h"

#include <new>

#include "model/array_model.h"
#include "model/measured/measured_model.h"
#include "model/mode_file_loader.h"
#include "model/model_messages.h"
#include "model/scene_normalisation.h"
#include "model/shape_slots.h"
#include "model/uff/uff_model.h"

namespace kinor {

namespace {

int load_mode_shapes_unguarded(AnimationModel& model, int selected_source,
                               const ReaderContext& context) {
    if (!has_node_arrays(model)) return 1;
    normalise_scene(model);
    if (model.view_mode <= view_node_numbers) return 1;
    if (measured::load_measured_slots(model, context)) return 1;
    if (model.uff_source) {
        uff::load_mode_slots(model, context);
        return 1;
    }
    if (model.array_modes) {
        load_array_slots(model);
        return 1;
    }
    return load_mode_file_shapes(model, selected_source, context);
}

}  // namespace

int load_mode_shapes(AnimationModel& model, int selected_source, const ReaderContext& context) {
    try {
        return load_mode_shapes_unguarded(model, selected_source, context);
    } catch (const std::bad_alloc&) {
        // Memory ran out on the way (the sign pass's part numbers, a message
        // text): no shapes are shown, the structure stays with its node
        // numbers as after a refused file, and the user is told.
        if (has_node_arrays(model)) clear_shape_slots(model);
        model.view_mode = view_node_numbers;
        report_out_of_memory(context.sink, context.english_ui, text::out_of_memory);
        return 1;
    }
}

}  // namespace kinor
