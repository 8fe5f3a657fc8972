// A main frame's toolbar: shows the buttons of one toolbar resource.
#pragma once

#include <vector>

namespace platform {

class Toolbar {
  public:
    // Shows the buttons of toolbar resource `id` (looked up in the resource
    // registry); false, keeping the current buttons, when there is none.
    bool load(int id);
    int resource_id() const { return resource_id_; }
    int load_count() const { return load_count_; }  // successful loads so far
    const std::vector<unsigned>& buttons() const { return buttons_; }

  private:
    int resource_id_ = 0;
    int load_count_ = 0;
    std::vector<unsigned> buttons_;
};

}  // namespace platform
