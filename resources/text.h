// A user-visible text in both languages; the host's language flag picks one
// at the moment the text is shown.
#pragma once

namespace kinor {

struct BilingualText {
    const char* english;
    const char* chinese;

    const char* pick(bool english_ui) const { return english_ui ? english : chinese; }
};

}  // namespace kinor
