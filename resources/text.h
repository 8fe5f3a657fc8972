// A user-visible text in both languages; the host's language flag picks one
// at the moment the text is shown.
#pragma once

#include <initializer_list>
#include <string>

namespace kinor {

struct BilingualText {
    const char* english;
    const char* chinese;

    constexpr const char* pick(bool english_ui) const { return english_ui ? english : chinese; }
};

// The text in one language with its "{}" marks replaced by `values`, in
// order; a value is never searched for marks itself.
inline std::string fill_text(const BilingualText& text, bool english_ui,
                             std::initializer_list<std::string> values) {
    std::string out = text.pick(english_ui);
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t at = out.find("{}", from);
        if (at == std::string::npos) break;
        out.replace(at, 2, value);
        from = at + value.size();
    }
    return out;
}

}  // namespace kinor
