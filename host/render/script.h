// The script: one action per line; blank lines and lines starting with '#'
// are skipped.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace kinor_hosts::render {

struct Action {
    std::string where;               // "FILE:LINE" or "argument N", for messages
    std::string name;                // first word
    std::vector<std::string> words;  // the words after the name
    std::string rest;                // everything after the name, as written (minus outer blanks)
};

// Splits one action line; false for a line with nothing to do.
bool parse_action(const std::string& line, const std::string& where, Action& action);

std::vector<Action> read_script(std::istream& in, const std::string& name);

}  // namespace kinor_hosts::render
