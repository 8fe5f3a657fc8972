#include "host/render/actions_planes.h"

#include <charconv>

namespace kinor_render {

std::optional<std::string> do_answer_color(RenderHost& host, const Action& a) {
    if (a.words.size() != 1) return std::string("usage: answer-color 0xBBGGRR");
    std::string_view text = a.words[0];
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    std::uint32_t color = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), color, 16);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        color > 0x00FFFFFFu)
        return "answer-color takes a colour 0xBBGGRR, not '" + a.words[0] + "'";
    host.backend().queue_color_dialog_answer(color);
    return std::nullopt;
}

}  // namespace kinor_render
