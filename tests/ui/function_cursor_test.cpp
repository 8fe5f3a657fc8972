// The function view's cursor over a curve of known peaks: a click near a
// peak lands on its top, one on a slope or a plateau stays, a drag never
// snaps; steps go line by line within the band from on or between lines;
// typed frequencies and their text.
#include "ui/function_cursor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/function_plot.h"

namespace kinor {
namespace {

// 0 .. 100 Hz in lines of 0.5 Hz: two resonance-like peaks at 20 and 70 Hz
// on a falling floor, and a plateau at 40 .. 45 Hz.
measured::Indicator two_peaks() {
    measured::Indicator c;
    for (int k = 0; k <= 200; ++k) {
        const double f = 0.5 * k;
        double v = 1.0 / (1.0 + f / 50.0);
        v += 10.0 / (1.0 + std::pow((f - 20.0) / 1.5, 2));
        v += 4.0 / (1.0 + std::pow((f - 70.0) / 1.0, 2));
        if (f >= 40.0 && f <= 45.0) v = 2.0;
        c.frequency.push_back(f);
        c.value.push_back(v);
    }
    return c;
}

constexpr int width = 508;  // 8 px margins: 491 columns over 100 Hz

TEST(FunctionCursor, AClickNearAPeakLandsOnItsTop) {
    const measured::Indicator c = two_peaks();
    for (const double peak : {20.0, 70.0})
        for (const int off : {-7, -3, 0, 2, 7}) {
            const int x = plot_column(c, width, peak) + off;
            EXPECT_DOUBLE_EQ(cursor_after_click(c, width, x), peak) << peak << " " << off;
        }
}

TEST(FunctionCursor, AClickOutOfReachOnASlopeOrPlateauStaysWhereItFell) {
    const measured::Indicator c = two_peaks();
    struct Case {
        const char* what;
        double hz;
    };
    for (const Case& k : {Case{"between the peaks", 32.0}, Case{"beyond the last", 90.0},
                          Case{"on the plateau", 42.5}, Case{"past the first", 28.0}}) {
        const int x = plot_column(c, width, k.hz);
        EXPECT_DOUBLE_EQ(cursor_after_click(c, width, x), plot_frequency(c, width, x)) << k.what;
    }
    // The band's first line is no peak, though nothing beside it is higher.
    EXPECT_DOUBLE_EQ(cursor_after_click(c, width, 0), 0.0);
    // No snap reach: the click's own frequency.
    const int x = plot_column(c, width, 21.0);
    EXPECT_DOUBLE_EQ(cursor_after_click(c, width, x, 0), plot_frequency(c, width, x));
}

TEST(FunctionCursor, ADragFollowsThePointerWithinTheBand) {
    const measured::Indicator c = two_peaks();
    const int x = plot_column(c, width, 20.0) + 3;
    EXPECT_DOUBLE_EQ(cursor_while_dragging(c, width, x), plot_frequency(c, width, x));
    EXPECT_DOUBLE_EQ(cursor_while_dragging(c, width, -50), 0.0);
    EXPECT_DOUBLE_EQ(cursor_while_dragging(c, width, width + 50), 100.0);
}

TEST(FunctionCursor, StepsGoLineByLineWithinTheBand) {
    const measured::Indicator c = two_peaks();
    struct Case {
        double from;
        int lines;
        double to;
    };
    for (const Case& k :
         {Case{20.0, 1, 20.5}, Case{20.0, -1, 19.5}, Case{20.0, 10, 25.0}, Case{20.2, 1, 20.5},
          Case{20.2, -1, 20.0}, Case{20.2, -2, 19.5}, Case{99.5, 5, 100.0}, Case{0.5, -10, 0.0},
          Case{-3.0, 1, 0.0}, Case{150.0, -1, 100.0}, Case{20.0, 0, 20.0},
          Case{20.0 + 1e-12, 1, 20.5}, Case{20.0 - 1e-12, -1, 19.5}})
        EXPECT_DOUBLE_EQ(cursor_step(c, k.from, k.lines), k.to) << k.from << " " << k.lines;
    EXPECT_DOUBLE_EQ(cursor_step(measured::Indicator{}, 3.0, 1), 3.0);
}

TEST(FunctionCursor, TypedFrequenciesAreNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& k :
         {Case{"12.5", 12.5}, Case{" 12,5 ", 12.5}, Case{"1e2", 100.0}, Case{"-3", -3.0},
          Case{"", std::nullopt}, Case{"  ", std::nullopt}, Case{"12 Hz", std::nullopt},
          Case{"nan", std::nullopt}, Case{"inf", std::nullopt}, Case{"1.2.3", std::nullopt}})
        EXPECT_EQ(parse_frequency(k.text), k.value) << "'" << k.text << "'";
    EXPECT_EQ(frequency_text(12.5), "12.5");
    EXPECT_EQ(frequency_text(27.000000001), "27");
    EXPECT_EQ(frequency_text(1234.5678), "1234.57");
}

}  // namespace
}  // namespace kinor
