// The function view on a real animation window with a measured plate's FRFs:
// Function View opens it over the summed magnitudes; a drag moves the
// operating shape with the pointer, a click near a peak lands on its top and
// one on a slope stays where it fell; the arrow keys and the spin step by
// lines; a typed frequency shows, a wrong one is refused and said; the
// reference, the peaks as modes, the fitted modes, a sweep and functions of
// another file are reached from it; Close hides it, the view's end ends it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "model/measured/measured_model.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "render/function_plot.h"
#include "tests/model/measured_fixture.h"
#include "tests/paint/paint_fixture.h"
#include "ui/function_cursor.h"
#include "views/dialogs/function_dlg.h"
#include "views/resources/dialog_control_ids.h"

namespace {

using namespace paint_test;
namespace id = kinor::dialog_control::function_view;
using Showing = kinor::measured::MeasuredState::Showing;

// Menu command numbers, sent through the main window so that the tests take the same way in as a
// user.
constexpr unsigned open_animation_file = 32816;
constexpr unsigned function_view = 34176;

// Each test first calls open_plate, which fills view and dialog; the other helpers use both
// without checking them. The helpers drive the controls with messages and then pump the backend,
// so the effects can be read as soon as a helper returns.
class FunctionDialog : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder named after the running test keeps the files of different tests apart, and
        // emptying it first removes what an earlier run left behind.
        folder = fs::path(KINOR_BINARY_DIR) / "test-output" / "function_view" / info->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    // A window with `text` opened as plate.uff, and the function view open.
    kinor::CFunctionDlg* open_plate(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the window opens it. Binary mode keeps the line ends as they are in the text.
        std::ofstream(folder / "plate.uff", std::ios::binary) << text;
        host_test(folder, "plate");
        view = open_window();
        if (view == nullptr || !resize_view(kWidth, kHeight)) return nullptr;
        // The answer has to be queued before the command, because the file dialog asks for it
        // while the command runs.
        backend->queue_file_dialog_answer((folder / "plate.uff").string());
        main.execute_command(open_animation_file);
        backend->pump();
        // Opening may already have raised boxes. The count taken here lets a test recognise the
        // ones that come later.
        boxes_after_open = backend->message_boxes().size();
        main.execute_command(function_view);
        backend->pump();
        // The view owns the dialog and this is only a borrowed pointer. A null return means that
        // some step on the way failed, so callers assert on it.
        dialog = view->function_dialog.get();
        return dialog != nullptr && dialog->is_open() ? dialog : nullptr;
    }

    // Needs a view that has measured data to show, since the pointer is dereferenced unchecked. A
    // plate opened without functions may have none.
    const kinor::measured::MeasuredState& state() const { return *view->measured_shown(); }
    const kinor::measured::Indicator& curve() const { return state().curve; }
    int plot_width() const { return dialog->plot()->client_rect().width(); }
    // The column depends on the plot's current width as well as on the curve, so it is worked out
    // anew at each call rather than kept as a constant.
    int column_of(double hz) const { return kinor::plot_column(curve(), plot_width(), hz); }

    // Every pointer event goes to the same height, 20 pixels below the plot's top, so the tests
    // vary the column alone. The modifiers travel in the first message parameter and the point in
    // the second.
    void mouse(unsigned message, int x, unsigned modifiers = 0) {
        dialog->plot()->send_message(message, modifiers, platform::pack_point(x, 20));
        backend->pump();
    }
    // Unlike in mouse(), the key code takes the first parameter here and the modifiers move to the
    // second.
    void key(unsigned code, unsigned modifiers = 0) {
        dialog->plot()->send_message(platform::msg::key_down, code,
                                     static_cast<std::intptr_t>(modifiers));
        backend->pump();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // after a missing button.
    void click(int control_id) {
        auto* button = dialog->control<platform::PushButton>(control_id);
        ASSERT_NE(button, nullptr) << control_id;
        button->user_click();
        backend->pump();
    }
    // Typing alone applies nothing: the tests follow it with a click on the button that reads the
    // field.
    void type(int control_id, const std::string& text) {
        auto* edit = dialog->control<platform::EditControl>(control_id);
        ASSERT_NE(edit, nullptr) << control_id;
        edit->user_type(text);
    }
    std::string status() const { return dialog->control(id::status_text)->text(); }
    std::string edit_text(int control_id) const { return dialog->control(control_id)->text(); }

    // The ODS shown, or -1 while something else is.
    double ods_hz() const { return state().showing == Showing::ods ? state().cursor_hz : -1.0; }

    fs::path folder;
    // Set by open_plate and owned by the view, so it dangles once the view is gone.
    kinor::CFunctionDlg* dialog = nullptr;
    std::size_t boxes_after_open = 0;
};

TEST_F(FunctionDialog, OpensOverTheSummedFunctionsWithTheirReference) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    EXPECT_EQ(dialog->window_text(), "Function View");
    EXPECT_EQ(edit_text(id::peaks_button), "Pick Peaks");
    EXPECT_EQ(status(), "Fitted modes. Click or drag in the plot, or step with the arrow keys.");
    const auto* combo = dialog->control<platform::ComboBoxControl>(id::reference_combo);
    ASSERT_NE(combo, nullptr);
    // A reference is written as its node, a colon and its direction; the plate's own is node 10 in
    // +z.
    EXPECT_EQ(combo->items(), std::vector<std::string>{"10:+z"});
    EXPECT_EQ(combo->cur_sel(), 0);
    EXPECT_FALSE(combo->is_enabled()) << "one reference leaves nothing to choose";
    // The sweep's band starts as the functions' band.
    EXPECT_EQ(edit_text(id::sweep_from_edit), "0");
    EXPECT_EQ(edit_text(id::sweep_to_edit), "60");
    // The plot is drawn whole at the frame's size, without a cursor yet.
    const platform::Drawing& drawing = dialog->plot()->drawing();
    // A single bitmap with the size of the client area means that one picture column is one plot
    // column, which the cursor checks rely on.
    ASSERT_EQ(drawing.bitmaps.size(), 1u);
    EXPECT_EQ(drawing.bitmaps[0].source_width, plot_width());
    EXPECT_EQ(drawing.bitmaps[0].source_height, dialog->plot()->client_rect().height());
    // The drag test reaches 90 columns past 20 Hz, so a very narrow plot would make the column
    // arithmetic meaningless.
    EXPECT_GT(plot_width(), 300);
}

// The red cursor column of the plot as drawn (-1 when none).
int cursor_column(const platform::Drawing& drawing) {
    if (drawing.bitmaps.empty()) return -1;
    // The bitmap drawn last is the one on top.
    const platform::DrawnBitmap& b = drawing.bitmaps.back();
    const int y = b.source_height / 2;
    for (int x = 0; x < b.source_width; ++x) {
        // The rows follow each other without padding, three bytes to a pixel. Red is the third
        // byte, as the test below shows.
        const std::uint8_t* at =
            b.rgb_rows->data() +
            (static_cast<std::size_t>(y) * b.source_width + static_cast<std::size_t>(x)) * 3;
        // The limits allow for a red that is not quite pure. The leftmost match wins, so for a
        // line wider than one pixel this is its left edge.
        if (at[2] > 200 && at[1] < 40 && at[0] < 40) return x;
    }
    return -1;
}

TEST_F(FunctionDialog, ADragMovesTheShapeWithThePointerAllTheWay) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    const int from = column_of(20.0);
    mouse(platform::msg::left_button_down, from, platform::modifier_left_button);
    // A press alone shows nothing yet.
    EXPECT_LT(ods_hz(), 0.0);
    // No shape has a negative frequency, so the first move always counts as a change.
    double before = -1.0;
    // The last target lies left of the one before it, so the drag is followed backwards as well as
    // forwards.
    for (const int to : {from + 10, from + 40, from + 90, from + 60}) {
        SCOPED_TRACE(to);
        mouse(platform::msg::mouse_move, to, platform::modifier_left_button);
        const double expected = kinor::plot_frequency(curve(), plot_width(), to);
        EXPECT_DOUBLE_EQ(ods_hz(), expected) << "the shape follows while the button is held";
        EXPECT_NE(ods_hz(), before);
        // The operating shape takes the place of the modes in the animation, as its first entry.
        EXPECT_EQ(view->animation().mode_frequency[0], expected);
        EXPECT_EQ(edit_text(id::frequency_edit), kinor::frequency_text(expected));
        EXPECT_NE(status().find("Operating shape at " + kinor::frequency_text(expected) +
                                " Hz, reference 10:+z"),
                  std::string::npos)
            << status();
        // One column of slack covers the rounding between frequency and column and the width of
        // the line.
        EXPECT_NEAR(cursor_column(dialog->plot()->drawing()), to, 1);
        before = ods_hz();
    }
    // Let go on a slope, away from any peak: no snap after a drag.
    mouse(platform::msg::left_button_up, from + 60);
    EXPECT_DOUBLE_EQ(ods_hz(), kinor::plot_frequency(curve(), plot_width(), from + 60));
    // Moving without the button moves nothing.
    mouse(platform::msg::mouse_move, from + 5);
    EXPECT_DOUBLE_EQ(ods_hz(), kinor::plot_frequency(curve(), plot_width(), from + 60));
}

TEST_F(FunctionDialog, AClickNearAPeakLandsOnItsTopAndOneOnASlopeStays) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    // The summed magnitudes' top near each built resonance.
    const auto top_near = [&](double hz) {
        const auto& f = curve().frequency;
        const auto& v = curve().value;
        // Index 0 also serves as "none found yet". That works as long as the first line of the
        // band is not itself within 1 Hz of a resonance.
        std::size_t best = 0;
        for (std::size_t k = 0; k < f.size(); ++k)
            if (std::abs(f[k] - hz) < 1.0 && (best == 0 || v[k] > v[best])) best = k;
        return f[best];
    };
    for (const kinor::test::PlateMode& mode : plate.modes) {
        // Offsets to both sides of the resonance, up to 6 columns away, must all end on the same
        // line.
        for (const int off : {-5, -2, 0, 3, 6}) {
            SCOPED_TRACE(std::to_string(mode.hz) + " Hz, " + std::to_string(off) + " columns");
            const int x = column_of(mode.hz) + off;
            // A press and a release in the same column with no move between them make a click, and
            // only a click snaps to a peak.
            mouse(platform::msg::left_button_down, x, platform::modifier_left_button);
            mouse(platform::msg::left_button_up, x);
            EXPECT_DOUBLE_EQ(ods_hz(), top_near(mode.hz));
            // The top is one of the measured lines, so it can miss the built resonance by a
            // fraction of a line but not by more than one.
            EXPECT_NEAR(ods_hz(), mode.hz, plate.line_step);
        }
    }
    // Halfway between two resonances no peak is in reach.
    const int x = column_of(34.0);
    mouse(platform::msg::left_button_down, x, platform::modifier_left_button);
    mouse(platform::msg::left_button_up, x);
    EXPECT_DOUBLE_EQ(ods_hz(), kinor::plot_frequency(curve(), plot_width(), x));
}

TEST_F(FunctionDialog, KeysAndTheSpinStepByLines) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    // From the fitted modes the first step shows the shape at the band's start.
    key(platform::key::right);
    EXPECT_DOUBLE_EQ(ods_hz(), 0.0);
    // A typed value gives the steps below a known start that does not depend on the plot's width.
    type(id::frequency_edit, "20");
    click(id::show_button);
    ASSERT_DOUBLE_EQ(ods_hz(), 20.0);
    struct Step {
        const char* what;
        std::function<void()> act;
        double expected;
    };
    auto* spin = dialog->control<platform::SpinControl>(id::frequency_spin);
    ASSERT_NE(spin, nullptr);
    // The steps build on each other, so their order matters. A plain step is one line of 0.1 Hz
    // and one with Shift is ten lines: 20.0, 20.1, 20.2, then 21.2 with Shift, back to 21.1, and
    // 20.1 with Shift again.
    const Step steps[] = {
        {"right", [&] { key(platform::key::right); }, 20.1},
        {"up", [&] { key(platform::key::up); }, 20.2},
        {"shift right", [&] { key(platform::key::right, platform::modifier_shift); }, 21.2},
        {"left", [&] { key(platform::key::left); }, 21.1},
        {"shift left", [&] { key(platform::key::left, platform::modifier_shift); }, 20.1},
        {"spin up",
         [&] {
             spin->user_click(true);
             backend->pump();
         },
         20.2},
        {"spin down",
         [&] {
             spin->user_click(false);
             backend->pump();
         },
         20.1},
        {"spin down",
         [&] {
             spin->user_click(false);
             backend->pump();
         },
         20.0},
    };
    for (const Step& s : steps) {
        s.act();
        // The small tolerance is for 0.1, which has no exact binary form, so the lines carry
        // rounding errors.
        EXPECT_NEAR(ods_hz(), s.expected, 1e-9) << s.what;
    }
    // The band's ends hold the cursor.
    type(id::frequency_edit, "59.9");
    click(id::show_button);
    // A Shift step from 59.9 would reach 60.9 and is held at 60.
    key(platform::key::right, platform::modifier_shift);
    EXPECT_NEAR(ods_hz(), 60.0, 1e-9);
    type(id::frequency_edit, "0.2");
    click(id::show_button);
    // A Shift step down from 0.2 would reach -0.8 and is held at 0.
    key(platform::key::left, platform::modifier_shift);
    EXPECT_NEAR(ods_hz(), 0.0, 1e-9);
}

// The status bar names the frequency the structure shows, step by step (the
// mode number stays 1 of 1 while the cursor moves).
TEST_F(FunctionDialog, TheStatusBarFollowsTheCursor) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    type(id::frequency_edit, "20");
    click(id::show_button);
    ASSERT_DOUBLE_EQ(ods_hz(), 20.0);
    // These steps build on each other too: 20, then 20.1, then 21.1 with Shift. The first one does
    // nothing and so checks the text left by the typed 20.
    const struct {
        std::function<void()> act;
        const char* told;
    } steps[] = {
        {[] {}, "Mode 1 of 1: 20.0000 Hz"},
        {[&] { key(platform::key::right); }, "Mode 1 of 1: 20.1000 Hz"},
        {[&] { key(platform::key::right, platform::modifier_shift); }, "Mode 1 of 1: 21.1000 Hz"},
        {[&] {
             type(id::frequency_edit, "33.3");
             click(id::show_button);
         },
         "Mode 1 of 1: 33.3000 Hz"},
    };
    for (const auto& s : steps) {
        s.act();
        // A repaint is asked for and carried out before the text is read, so that it belongs to
        // the step just made.
        view->invalidate();
        backend->pump();
        // rfind from position 0 finds the text only at the very start, so whatever follows the
        // frequency is left open.
        EXPECT_EQ(backend->status_showing().rfind(s.told, 0), 0u)
            << backend->status_showing() << " / " << s.told;
    }
}

TEST_F(FunctionDialog, ATypedFrequencyShowsAndAWrongOneIsSaid) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    // Spaces around the number are ignored and a comma counts as the decimal point, so this reads
    // as 27.5.
    type(id::frequency_edit, " 27,5 ");
    click(id::show_button);
    EXPECT_DOUBLE_EQ(ods_hz(), 27.5);
    struct Refused {
        const char* typed;
        const char* said;
    };
    // The first two cannot be read as numbers and are quoted as typed. The last two are numbers,
    // one above the band and one below it, and the message gives the band instead.
    for (const Refused& r : {Refused{"fast", "'fast' is not a frequency in Hz."},
                             Refused{"", "'' is not a frequency in Hz."},
                             Refused{"75", "75 Hz lies outside the band 0 to 60 Hz."},
                             Refused{"-1", "-1 Hz lies outside the band 0 to 60 Hz."}}) {
        SCOPED_TRACE(r.typed);
        type(id::frequency_edit, r.typed);
        click(id::show_button);
        EXPECT_EQ(status(), r.said);
        EXPECT_DOUBLE_EQ(ods_hz(), 27.5) << "the shape shown stays";
    }
    // The next good step clears the refusal.
    key(platform::key::right);
    EXPECT_EQ(status().rfind("Operating shape at 27.6 Hz", 0), 0u) << status();
}

TEST_F(FunctionDialog, PeaksFittedModesAndTheReferenceAreChosenHere) {
    kinor::test::MeasuredPlate plate;
    // A copy with another reference has the same resonances, so only the reference tells the two
    // sets of functions apart.
    kinor::test::MeasuredPlate second = plate;
    second.reference = 20;
    ASSERT_NE(open_plate(plate.file() + second.functions()), nullptr);
    auto* combo = dialog->control<platform::ComboBoxControl>(id::reference_combo);
    EXPECT_EQ(combo->items(), (std::vector<std::string>{"10:+z", "20:+z"}));
    EXPECT_TRUE(combo->is_enabled());
    // Picking peaks replaces the animation's modes, so their number is kept now to check later
    // that the fitted ones came back.
    const int fitted_modes = view->animation().mode_count;

    click(id::peaks_button);
    ASSERT_EQ(state().showing, Showing::peaks);
    ASSERT_EQ(view->animation().mode_count, 3);
    // The peaks must come in the order of the built modes, each within one line of its resonance.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(view->animation().mode_frequency[k], plate.modes[k].hz, plate.line_step) << k;
    EXPECT_EQ(status(), "3 peaks as modes, reference 10:+z.");

    // A cursor shape is shown before the reference changes, to see that the change keeps the
    // frequency and exchanges the shape.
    type(id::frequency_edit, "27");
    click(id::show_button);
    ASSERT_DOUBLE_EQ(ods_hz(), 27.0);
    ASSERT_EQ(state().plan.reference.node, 10);
    // Entry 1 is the second reference, node 20.
    combo->user_pick(1);
    backend->pump();
    EXPECT_EQ(state().reference, 1);
    EXPECT_EQ(state().plan.reference.node, 20);
    EXPECT_DOUBLE_EQ(ods_hz(), 27.0) << "the shape at the cursor, of the other reference";
    EXPECT_NE(status().find("reference 20:+z"), std::string::npos) << status();

    click(id::fitted_button);
    EXPECT_EQ(state().showing, Showing::fitted);
    EXPECT_EQ(view->animation().mode_count, fitted_modes);
}

TEST_F(FunctionDialog, ASweepPlaysThroughTheBandAndStops) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    // 20 Hz in 2 s makes 10 Hz a second, so after 1000 ms the sweep should be near 20 Hz. Half a
    // hertz is left for the coarseness of its steps.
    type(id::sweep_from_edit, "10");
    type(id::sweep_to_edit, "30");
    type(id::sweep_seconds_edit, "2");
    click(id::sweep_button);
    ASSERT_TRUE(dialog->sweeping());
    EXPECT_DOUBLE_EQ(ods_hz(), 10.0);
    EXPECT_EQ(edit_text(id::sweep_button), "Stop");
    // Time passes only through advance(), so the test need not wait and does not depend on the
    // machine's speed.
    backend->advance(1000);
    backend->pump();
    EXPECT_NEAR(ods_hz(), 20.0, 0.5);
    EXPECT_NE(status().find("Sweeping"), std::string::npos) << status();
    // That makes 2100 ms in all, past the end of the sweep. It must end on 30 exactly and not
    // overshoot.
    backend->advance(1100);
    backend->pump();
    EXPECT_DOUBLE_EQ(ods_hz(), 30.0);
    EXPECT_FALSE(dialog->sweeping());
    EXPECT_EQ(edit_text(id::sweep_button), "Sweep");

    // Stop halts it where it is; a click in the plot does too.
    click(id::sweep_button);
    // A quarter of the time has gone, so the shape is on its way and at neither end.
    backend->advance(500);
    backend->pump();
    // The same button starts and stops the sweep, so this second click stops it.
    click(id::sweep_button);
    EXPECT_FALSE(dialog->sweeping());
    const double stopped = ods_hz();
    EXPECT_GT(stopped, 10.0);
    EXPECT_LT(stopped, 30.0);
    // More time passes to show that nothing drives the shape any longer.
    backend->advance(1000);
    backend->pump();
    EXPECT_DOUBLE_EQ(ods_hz(), stopped);

    // Frequencies outside the band or a time out of range start nothing.
    for (const auto& [from, to, seconds] :
         {std::tuple{"10", "70", "2"}, std::tuple{"x", "30", "2"}, std::tuple{"10", "30", "-1"}}) {
        // Each case spoils one field only: an end above the band's 60 Hz, a start that is not a
        // number, and a negative time.
        type(id::sweep_from_edit, from);
        type(id::sweep_to_edit, to);
        type(id::sweep_seconds_edit, seconds);
        click(id::sweep_button);
        EXPECT_FALSE(dialog->sweeping()) << from << " " << to << " " << seconds;
        EXPECT_EQ(status(),
                  "The sweep needs two frequencies of the band and a time from 0 to 3600 s.");
    }
}

TEST_F(FunctionDialog, FunctionsOfAnotherFileOpenHereAndABadOneIsNamed) {
    kinor::test::MeasuredPlate plate;
    // Has to be set before file() builds the text, which then holds the plate without its
    // functions.
    plate.with_functions = false;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    EXPECT_EQ(status(), "No functions are loaded: open a file with dataset 58.");
    EXPECT_FALSE(dialog->control(id::peaks_button)->is_enabled());
    EXPECT_TRUE(dialog->control(id::open_button)->is_enabled());
    // Clicks in an empty plot do nothing.
    mouse(platform::msg::left_button_down, 100, platform::modifier_left_button);
    mouse(platform::msg::left_button_up, 100);
    // Without functions there may be no measured state at all, so state() cannot be used here; its
    // absence counts as the fitted modes.
    EXPECT_EQ(view->measured_shown() ? view->measured_shown()->showing : Showing::fitted,
              Showing::fitted);

    // The dataset breaks off after one header line, so it is recognised as functions but cannot be
    // read.
    std::ofstream(folder / "broken.uff", std::ios::binary) << "    -1\n    58\nH 1\n    -1\n";
    backend->queue_file_dialog_answer((folder / "broken.uff").string());
    click(id::open_button);
    // Compared with the count after opening, so that only a box raised by the broken file passes.
    ASSERT_GT(backend->message_boxes().size(), boxes_after_open);
    EXPECT_NE(backend->message_boxes().back().text.find("broken.uff"), std::string::npos)
        << backend->message_boxes().back().text;
    EXPECT_NE(status().find("broken.uff"), std::string::npos) << status();

    plate.with_functions = true;
    std::ofstream(folder / "frf.uff", std::ios::binary) << plate.functions();
    backend->queue_file_dialog_answer((folder / "frf.uff").string());
    click(id::open_button);
    ASSERT_TRUE(dialog->control(id::peaks_button)->is_enabled());
    EXPECT_EQ(dialog->plot()->drawing().bitmaps.size(), 1u);
    // Only now is there a curve with a frequency axis, so a column could not have been worked out
    // earlier.
    const int x = column_of(12.0);
    mouse(platform::msg::left_button_down, x, platform::modifier_left_button);
    mouse(platform::msg::left_button_up, x);
    EXPECT_NEAR(ods_hz(), 12.0, plate.line_step);
}

TEST_F(FunctionDialog, CloseHidesItAndTheViewsEndEndsIt) {
    kinor::test::MeasuredPlate plate;
    ASSERT_NE(open_plate(plate.file()), nullptr);
    type(id::frequency_edit, "27");
    click(id::show_button);
    click(platform::id_cancel);
    // Cancel hides the window without destroying it, so the same dialog object and the text in its
    // fields are there when it is shown again.
    EXPECT_TRUE(dialog->is_created());
    EXPECT_FALSE(dialog->is_open());
    // Shown again as it was, with what the view shows now.
    main.execute_command(function_view);
    backend->pump();
    ASSERT_TRUE(dialog->is_open());
    EXPECT_EQ(edit_text(id::frequency_edit), "27");
    // Taken before the frame closes, because the dialog may not be touched afterwards. The number
    // can still be looked up to see that the window is gone.
    const platform::WindowId window = dialog->id();
    frame->send_message(platform::msg::close);
    EXPECT_EQ(platform::find_window(window), nullptr);
    EXPECT_TRUE(platform::open_dialogs().empty());
    platform::collect_destroyed_objects();
    backend->pump();
    // The objects went with the window, so the fixture's pointers are cleared before the teardown
    // could reach through them.
    view = nullptr;
    frame = nullptr;
    dialog = nullptr;
}

}  // namespace
