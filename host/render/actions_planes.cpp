/*
 * Checks that a script action holds one readable colour and queues it as a dialog answer, so the
 * action must run before the command that opens the chooser.
 */
#include "host/render/actions_planes.h"

#include "host/render/script_numbers.h"

namespace kinor_hosts::render {

std::optional<std::string> do_answer_color(RenderHost& host, const Action& a) {
    if (a.words.size() != 1) return std::string("usage: answer-color 0xBBGGRR");
    std::uint32_t color = 0;
    if (!parse_color(a.words[0], color))
        return "answer-color takes a colour 0xBBGGRR, not '" + a.words[0] + "'";
    host.backend().queue_color_dialog_answer(color);
    return std::nullopt;
}

}  // namespace kinor_hosts::render
