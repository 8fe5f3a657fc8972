#include "model/measured/dof_equations.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "resources/text_measured.h"

namespace kinor::measured {

namespace {

class LineScanner {
  public:
    explicit LineScanner(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}
    void blanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r')) ++p_;
    }
    bool done() {
        blanks();
        return p_ == end_;
    }
    bool take(char c) {
        blanks();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    char peek() {
        blanks();
        return p_ == end_ ? '\0' : *p_;
    }
    bool number(double& value) {
        blanks();
        const auto [stop, ec] = std::from_chars(p_, end_, value);
        if (ec != std::errc() || stop == p_ || !std::isfinite(value)) return false;
        p_ = stop;
        return true;
    }
    bool label(int& value) {
        blanks();
        const auto [stop, ec] = std::from_chars(p_, end_, value);
        if (ec != std::errc() || stop == p_ || value <= 0) return false;
        p_ = stop;
        return true;
    }
    bool dof(DofRef& out) {
        if (!label(out.label) || !take(':')) return false;
        blanks();
        if (p_ == end_) return false;
        switch (*p_) {
            case 'x':
            case 'X':
                out.direction = 0;
                break;
            case 'y':
            case 'Y':
                out.direction = 1;
                break;
            case 'z':
            case 'Z':
                out.direction = 2;
                break;
            default:
                return false;
        }
        ++p_;
        return true;
    }
    // Whether the text ahead is NODE:DIR rather than a coefficient.
    bool dof_ahead() {
        LineScanner probe = *this;
        DofRef unused;
        return probe.dof(unused);
    }

  private:
    const char* p_;
    const char* end_;
};

bool parse_line(std::string_view text, Equation& out) {
    LineScanner in(text);
    if (!in.dof(out.target) || !in.take('=')) return false;
    // "= 0": the direction is fixed (at rest).
    {
        LineScanner zero = in;
        double value = 1.0;
        if (zero.number(value) && value == 0.0 && zero.done()) return true;
    }
    bool first = true;
    while (!in.done()) {
        double sign = 1.0;
        if (in.take('+')) {
        } else if (in.take('-')) {
            sign = -1.0;
        } else if (!first) {
            return false;
        }
        double coefficient = 1.0;
        if (!in.dof_ahead()) {
            if (!in.number(coefficient) || !in.take('*')) return false;
        }
        DofRef dof;
        if (!in.dof(dof)) return false;
        out.terms.emplace_back(sign * coefficient, dof);
        first = false;
    }
    return !out.terms.empty();
}

}  // namespace

bool parse_equations(std::string_view text, std::vector<Equation>& out, EquationError& error) {
    long number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t stop = text.find('\n', at);
        if (stop == std::string_view::npos) stop = text.size();
        ++number;
        std::string_view line = text.substr(at, stop - at);
        at = stop + 1;
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        Equation equation;
        equation.line = number;
        if (!parse_line(line, equation)) {
            error = EquationError{EquationError::Kind::syntax, number, 0, 0};
            return false;
        }
        out.push_back(std::move(equation));
    }
    return true;
}

std::vector<int> ResolvedEquations::targets() const {
    std::vector<int> out;
    out.reserve(steps.size());
    for (const Step& step : steps) out.push_back(step.target);
    return out;
}

bool resolve_equations(const std::vector<Equation>& equations, int node_count,
                       const std::function<int(int)>& index_of, ResolvedEquations& out,
                       EquationError& error) {
    const long long n = node_count;
    auto flat = [&](const DofRef& dof, long line, int& index) {
        const int node = index_of(dof.label);
        if (node < 0 || node >= node_count) {
            error =
                EquationError{EquationError::Kind::unknown_node, line, dof.label, dof.direction};
            return false;
        }
        index = static_cast<int>(dof.direction * n + node);
        return true;
    };
    // The equation giving each target.
    std::unordered_map<int, std::size_t> giving;
    std::vector<ResolvedEquations::Step> steps(equations.size());
    for (std::size_t e = 0; e < equations.size(); ++e) {
        const Equation& equation = equations[e];
        if (!flat(equation.target, equation.line, steps[e].target)) return false;
        for (const auto& [coefficient, dof] : equation.terms) {
            int index = 0;
            if (!flat(dof, equation.line, index)) return false;
            steps[e].terms.emplace_back(index, static_cast<float>(coefficient));
        }
        if (!giving.emplace(steps[e].target, e).second) {
            error = EquationError{EquationError::Kind::twice, equation.line, equation.target.label,
                                  equation.target.direction};
            return false;
        }
    }
    // Depth-first order: an equation after the equations of its terms; an
    // equation met again while its own terms are being ordered is a loop.
    enum : unsigned char { unseen, open, ordered };
    std::vector<unsigned char> mark(equations.size(), unseen);
    out.steps.clear();
    out.steps.reserve(equations.size());
    struct Frame {
        std::size_t equation;
        std::size_t term;
    };
    std::vector<Frame> stack;
    for (std::size_t root = 0; root < equations.size(); ++root) {
        if (mark[root] != unseen) continue;
        stack.push_back({root, 0});
        mark[root] = open;
        while (!stack.empty()) {
            Frame& top = stack.back();
            const auto& terms = steps[top.equation].terms;
            if (top.term == terms.size()) {
                mark[top.equation] = ordered;
                out.steps.push_back(steps[top.equation]);
                stack.pop_back();
                continue;
            }
            const auto found = giving.find(terms[top.term++].first);
            if (found == giving.end()) continue;
            const std::size_t next = found->second;
            if (mark[next] == open) {
                const Equation& looping = equations[next];
                error = EquationError{EquationError::Kind::loop, looping.line, looping.target.label,
                                      looping.target.direction};
                out.steps.clear();
                return false;
            }
            if (mark[next] == unseen) {
                mark[next] = open;
                stack.push_back({next, 0});
            }
        }
    }
    return true;
}

void apply_equations(const ResolvedEquations& equations, int node_count, float* x, float* y,
                     float* z) {
    float* fields[3] = {x, y, z};
    const int n = node_count;
    auto at = [&](int flat) -> float* {
        float* field = fields[flat / n];
        return field ? field + flat % n : nullptr;
    };
    for (const auto& step : equations.steps) {
        float* target = at(step.target);
        if (!target) continue;
        double sum = 0.0;
        for (const auto& [index, coefficient] : step.terms) {
            const float* value = at(index);
            if (value) sum += static_cast<double>(coefficient) * *value;
        }
        *target = static_cast<float>(sum);
    }
}

std::string equation_error_text(bool english_ui, std::string_view path,
                                const EquationError& error) {
    static constexpr char axes[] = "xyz";
    const std::string dof = std::to_string(error.label) + ":" +
                            axes[error.direction >= 0 && error.direction < 3 ? error.direction : 0];
    std::string what;
    switch (error.kind) {
        case EquationError::Kind::unreadable:
            return fill_text(text::eq_unreadable, english_ui, {std::string(path)});
        case EquationError::Kind::syntax:
            what = text::eq_syntax.pick(english_ui);
            break;
        case EquationError::Kind::unknown_node:
            what = fill_text(text::eq_unknown_node, english_ui, {std::to_string(error.label)});
            break;
        case EquationError::Kind::loop:
            what = fill_text(text::eq_loop, english_ui, {dof});
            break;
        case EquationError::Kind::twice:
            what = fill_text(text::eq_twice, english_ui, {dof});
            break;
    }
    return fill_text(text::eq_where, english_ui,
                     {std::string(path), std::to_string(error.line), what});
}

}  // namespace kinor::measured
