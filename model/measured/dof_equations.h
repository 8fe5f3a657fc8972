// Node directions that follow others: a small text file of lines such as
//
//   # the middle of the edge moves as the mean of its ends
//   12:z = 0.5*11:z + 0.5*13:z
//   20:x = -1*4:y + 2:x
//   1:z = 0
//
// A line is a target NODE:DIR, "=", and one or more terms, each an optional
// sign, an optional coefficient followed by "*", and NODE:DIR (DIR x, y or z
// in global axes, either case); "= 0" alone fixes the direction at rest
// (the fill then takes it as a known zero). "#" starts a comment; blank lines are
// passed over. The equations are applied after the fill, each once, in the
// order their dependencies need; a direction may be the target of one
// equation only, and no chain of equations may lead back to its own target.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kinor::measured {

struct DofRef {
    int label = 0;      // the node's number in the file
    int direction = 0;  // 0 x, 1 y, 2 z
    bool operator==(const DofRef&) const = default;
};

struct Equation {
    DofRef target;
    std::vector<std::pair<double, DofRef>> terms;
    long line = 0;
};

struct EquationError {
    enum class Kind { syntax, unknown_node, loop, twice, unreadable } kind = Kind::syntax;
    long line = 0;
    int label = 0;      // the node of unknown_node, the target of loop and twice
    int direction = 0;  // its direction
};

// Reads the lines of text. False at the first line that is not an equation.
bool parse_equations(std::string_view text, std::vector<Equation>& out, EquationError& error);

// The equations in the order they are applied, their nodes as indices:
// entry d * n + i is direction d of node i.
struct ResolvedEquations {
    struct Step {
        int target = 0;
        std::vector<std::pair<int, float>> terms;
    };
    std::vector<Step> steps;
    std::vector<int> targets() const;
};

// index_of gives a label's node index or -1. False for a node the model
// lacks, a target given twice or a loop (the line of one of its equations).
bool resolve_equations(const std::vector<Equation>& equations, int node_count,
                       const std::function<int(int)>& index_of, ResolvedEquations& out,
                       EquationError& error);

// Applies the equations to a shape (node_count values a direction).
void apply_equations(const ResolvedEquations& equations, int node_count, float* x, float* y,
                     float* z);

// "File F, line L: ..." in one language.
std::string equation_error_text(bool english_ui, std::string_view path, const EquationError& error);

}  // namespace kinor::measured
