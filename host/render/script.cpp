#include "host/render/script.h"

#include <sstream>

namespace kinor_hosts::render {

namespace {
const char* const blanks = " \t\r\n";

std::string trim(const std::string& s) {
    const std::size_t begin = s.find_first_not_of(blanks);
    if (begin == std::string::npos) return {};
    return s.substr(begin, s.find_last_not_of(blanks) - begin + 1);
}
}  // namespace

bool parse_action(const std::string& line, const std::string& where, Action& action) {
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#') return false;
    action = {};
    action.where = where;
    const std::size_t name_end = text.find_first_of(blanks);
    action.name = text.substr(0, name_end);
    if (name_end != std::string::npos) action.rest = trim(text.substr(name_end));
    std::istringstream words(action.rest);
    for (std::string word; words >> word;) action.words.push_back(word);
    return true;
}

std::vector<Action> read_script(std::istream& in, const std::string& name) {
    std::vector<Action> actions;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        Action action;
        if (parse_action(line, name + ":" + std::to_string(number), action))
            actions.push_back(std::move(action));
    }
    return actions;
}

}  // namespace kinor_hosts::render
