// Equations between node directions: what reads, what is refused with its
// line, the order they apply in and the loops they may not form.
#include "model/measured/dof_equations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kinor::measured {
namespace {

// Labels 10, 11, ... 19 are nodes 0 ... 9.
int index_of(int label) { return label >= 10 && label < 20 ? label - 10 : -1; }

// One text and what parse_equations must make of it. For accepted texts the line is 0 and is not
// compared.
struct SyntaxCase {
    const char* text;
    bool ok;
    long line;  // of the refused line
};

class EquationSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(EquationSyntax, ReadsEquationsAndNamesTheFirstLineThatIsNone) {
    const SyntaxCase& c = GetParam();
    std::vector<Equation> equations;
    EquationError error;
    EXPECT_EQ(parse_equations(c.text, equations, error), c.ok) << c.text;
    if (!c.ok) {
        EXPECT_EQ(error.kind, EquationError::Kind::syntax);
        EXPECT_EQ(error.line, c.line) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EquationSyntax,
    ::testing::Values(
        SyntaxCase{"12:z = 0.5*11:z + 0.5*13:z\n", true, 0},
        SyntaxCase{"# comment only\n\n   \r\n12:X=11:y-13:Z # tail\n", true, 0},
        SyntaxCase{"12:z = -2.5e-1*11:z", true, 0},
        SyntaxCase{"12:z = 11:z\n12:w = 11:z\n", false, 2}, SyntaxCase{"12:z = \n", false, 1},
        SyntaxCase{"12 = 11:z\n", false, 1}, SyntaxCase{"12:z = 0.5 11:z\n", false, 1},
        SyntaxCase{"12:z = 11:z 13:z\n", false, 1}, SyntaxCase{"12:z = inf*11:z\n", false, 1},
        SyntaxCase{"0:z = 11:z\n", false, 1}, SyntaxCase{"\n\n12:z == 11:z\n", false, 3}));

// Parses and resolves a text that must be valid, for ten nodes. It returns a value, so gtest's
// ASSERT macros, which return nothing, cannot be used here; after a failed EXPECT the caller still
// goes on.
ResolvedEquations resolved(const std::string& text) {
    std::vector<Equation> equations;
    EquationError error;
    EXPECT_TRUE(parse_equations(text, equations, error));
    ResolvedEquations out;
    EXPECT_TRUE(resolve_equations(equations, 10, index_of, out, error)) << text;
    return out;
}

TEST(DofEquations, ApplyInTheOrderTheirTermsNeedWithSignsAndCoefficients) {
    // 12:z needs 13:z, which an equation further down gives; 15:x takes y.
    const ResolvedEquations equations =
        resolved("12:z = 0.5*11:z + 0.5*13:z\n13:z = 2*14:z - 10:z\n15:x = -1*15:y\n");
    std::vector<float> x(10, 0.0f), y(10, 0.0f), z(10, 0.0f);
    z[1] = 1.0f;   // 11:z
    z[4] = 3.0f;   // 14:z
    z[0] = 2.0f;   // 10:z
    y[5] = 0.25f;  // 15:y
    z[2] = 99.0f;  // 12:z, overwritten
    apply_equations(equations, 10, x.data(), y.data(), z.data());
    // Node 3 comes first: 2*3 - 2 = 4. Node 2 then takes 0.5*1 + 0.5*4 = 2.5; in the order written
    // it would have used the old z[3] of 0 and got 0.5.
    EXPECT_FLOAT_EQ(z[3], 4.0f);
    EXPECT_FLOAT_EQ(z[2], 2.5f);
    EXPECT_FLOAT_EQ(x[5], -0.25f);
    // A target is direction * node count + node, with x, y, z as 0, 1, 2: 13:z is 2*10 + 3 = 23,
    // 12:z is 22 and 15:x is 5. The list is in the order of application, not of the text.
    EXPECT_EQ(equations.targets(), (std::vector<int>{23, 22, 5}));
}

struct RefusalCase {
    const char* text;
    EquationError::Kind kind;
    long line;
    int label;
};

class EquationRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(EquationRefusals, RefuseUnknownNodesTargetsGivenTwiceAndLoops) {
    const RefusalCase& c = GetParam();
    std::vector<Equation> equations;
    EquationError error;
    // Each text must parse, so that the error checked below comes from resolve_equations.
    ASSERT_TRUE(parse_equations(c.text, equations, error));
    ResolvedEquations out;
    EXPECT_FALSE(resolve_equations(equations, 10, index_of, out, error)) << c.text;
    EXPECT_EQ(error.kind, c.kind) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.label, c.label) << c.text;
    // A refusal leaves no steps at all, even where an earlier equation was valid by itself.
    EXPECT_TRUE(out.steps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquationRefusals,
    ::testing::Values(
        RefusalCase{"12:z = 11:z\n13:z = 0.5*99:z\n", EquationError::Kind::unknown_node, 2, 99},
        RefusalCase{"5:z = 11:z\n", EquationError::Kind::unknown_node, 1, 5},
        RefusalCase{"12:z = 11:z\n\n12:z = 13:z\n", EquationError::Kind::twice, 3, 12},
        RefusalCase{"12:z = 12:z\n", EquationError::Kind::loop, 1, 12},
        RefusalCase{"10:x = 11:x\n12:z = 13:z\n13:z = 14:z + 12:z\n", EquationError::Kind::loop, 2,
                    12},
        RefusalCase{"11:y = 12:y\n12:y = 13:y\n13:y = 11:y\n", EquationError::Kind::loop, 1, 11}));

TEST(DofEquations, SameNodeOtherDirectionIsNoLoopAndMessagesNameFileAndLine) {
    // 12:y has to be applied before 12:x for the 7 in z to reach x; in the order written x would
    // get the old y of 0.
    const ResolvedEquations equations = resolved("12:x = 12:y\n12:y = 12:z\n");
    std::vector<float> x(10, 0.0f), y(10, 0.0f), z(10, 0.0f);
    z[2] = 7.0f;
    apply_equations(equations, 10, x.data(), y.data(), z.data());
    EXPECT_FLOAT_EQ(x[2], 7.0f);

    // The last number is the direction: 2 is printed as z in both languages.
    const EquationError loop{EquationError::Kind::loop, 4, 12, 2};
    EXPECT_EQ(equation_error_text(true, "plate.eqn", loop),
              "File plate.eqn, line 4: the equations for 12:z lead back to it (a loop).");
    EXPECT_EQ(equation_error_text(false, "plate.eqn", loop),
              "文件 plate.eqn,第 4 行:12:z 的方程又回到它自身(循环)。");
}

}  // namespace
}  // namespace kinor::measured
