// A form view: a view laid out by a dialog template (a child dialog), whose
// size follows from the template's dialog units and font.
#pragma once

#include "platform/resource_types.h"
#include "platform/view.h"

namespace platform {

class FormView : public View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    explicit FormView(int template_id = 0) : template_id_(template_id) {}
    int template_id() const { return template_id_; }
    // The template from the resource registry, or null when there is none.
    const DialogTemplate* form_template() const;
    // The template's size in pixels (0 x 0 without a template).
    Size form_size() const;

  private:
    int template_id_;
};

// The pixel size of a dialog template laid out in its own font.
Size dialog_template_pixel_size(const DialogTemplate& dialog);

}  // namespace platform
