// The whole-text number and colour parsing of kinor-render's arguments.
#include "host/render/script_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using kinor_hosts::render::parse_color;
using kinor_hosts::render::parse_whole_number;

TEST(ScriptNumbers, IntegersMustBeTheWholeTextAndInRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42}, {"-7", true, -7},         {"0", true, 0},
        {"", false, 0},   {"12x", false, 0},        {" 3", false, 0},
        {"+3", false, 0}, {"2147483648", false, 0}, {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        int out = 0;
        EXPECT_EQ(parse_whole_number(c.text, out), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
    unsigned id = 0;
    EXPECT_FALSE(parse_whole_number("-1", id));  // no wrap into an unsigned
}

TEST(ScriptNumbers, FloatingPointPhases) {
    double phase = 0;
    EXPECT_TRUE(parse_whole_number("-0.25", phase));
    EXPECT_EQ(phase, -0.25);
    EXPECT_FALSE(parse_whole_number("0.5 ", phase));
    EXPECT_FALSE(parse_whole_number("", phase));
}

TEST(ScriptNumbers, ColoursAreHexadecimalUpToTwentyFourBits) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"0x0000FF", true, 0x0000FF}, {"FFFFFF", true, 0xFFFFFF}, {"0Xab", true, 0xAB},
        {"0x1000000", false, 0},      {"0x", false, 0},           {"", false, 0},
        {"0xGG", false, 0},           {"12 ", false, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t out = 7;
        EXPECT_EQ(parse_color(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 7u) << c.text;  // a refused text leaves it alone
    }
}

}  // namespace
