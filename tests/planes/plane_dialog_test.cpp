// The plane definition dialog on a real animation window: opening it with
// Input Plane, walking, setting, replacing and deleting planes through its
// controls, the colour chooser and swatch, OK saving the plane file, Cancel
// and the view's closing message, closing the animation window with the
// dialog open, and the red numbers of the edited plane in the node view.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "model/plane_file.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/view_arrangement.h"
#include "ui/plane_edit.h"
#include "views/dialogs/my_dlg.h"

namespace {

using namespace paint_test;
using platform::EditControl;
using platform::PushButton;
using platform::SpinControl;

constexpr unsigned input_plane = 32834;
constexpr int plane_edit = 17002, offset_edit = 17008, first_point = 17011;
constexpr int set_button = 1023, delete_button = 17007, color_button = 17004, swatch = 17005;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlaneDialog : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(KINOR_BINARY_DIR) / "test-output" / "planes" / info->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    // The beam (84 nodes, no plane file) copied into the test's own folder,
    // opened; or a window with nothing loaded when `model` is empty.
    kinor::ANIVIEW* open_copy(const std::string& source = "beam",
                              const std::string& model = "beam") {
        app->values.saved_x_angle = app->values.saved_y_angle = app->values.saved_z_angle = 0;
        for (const auto& entry : fs::directory_iterator(examples / source))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        host_test(folder, model);
        view = open_window();
        if (view == nullptr || !resize_view(kWidth, kHeight)) return nullptr;
        if (!model.empty()) {
            backend->queue_file_dialog_answer((folder / (model + ".mdp")).string());
            main.execute_command(32816);
        }
        backend->pump();
        boxes_after_open = messages().size();
        return view;
    }

    // The texts of the message boxes shown since the model was opened (the
    // opening may show its own).
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        const auto& boxes = backend->message_boxes();
        for (std::size_t i = boxes_after_open; i < boxes.size(); ++i)
            texts.push_back(boxes[i].text);
        return texts;
    }

    kinor::CMyDlg* open_dialog() {
        main.execute_command(input_plane);
        backend->pump();
        if (view->plane_dialog() == nullptr || !view->plane_dialog()->is_created()) return nullptr;
        return view->plane_dialog();
    }

    std::string text_of(int id) const { return dialog->control(id)->text(); }
    void type(int id, const std::string& text) {
        dialog->control<EditControl>(id)->user_type(text);
    }
    void click(int id) { dialog->control<PushButton>(id)->user_click(); }

    // Types up to twelve points (the rest emptied) and presses Set.
    void set_points(const std::vector<std::string>& points) {
        for (int i = 0; i < 12; ++i)
            type(first_point + i, i < static_cast<int>(points.size()) ? points[i] : "");
        click(set_button);
    }
    std::vector<std::string> shown_points() const {
        std::vector<std::string> shown;
        for (int i = 0; i < 12; ++i) shown.push_back(text_of(first_point + i));
        while (!shown.empty() && shown.back().empty()) shown.pop_back();
        return shown;
    }
    std::vector<int> stored(int plane) const {
        const auto points = kinor::stored_plane_points(view->animation(), plane);
        return {points.begin(), points.end()};
    }
    bool window_open() const {
        return platform::find_window(view->plane_dialog_window()) != nullptr;
    }

    fs::path folder;
    std::size_t boxes_after_open = 0;
    kinor::CMyDlg* dialog = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(PlaneDialog, FirstUseAllocatesAndOpensOnAnEmptyPlaneOne) {
    ASSERT_NE(open_copy(), nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    ASSERT_TRUE(has_swing_timer(*view));
    ASSERT_NE(dialog = open_dialog(), nullptr);

    const kinor::AnimationModel& m = view->animation();
    EXPECT_FALSE(has_swing_timer(*view));
    EXPECT_EQ(m.view_mode, kinor::view_node_numbers);
    EXPECT_EQ(m.display_style, 6);
    EXPECT_EQ(m.planes_loaded, 1);
    EXPECT_EQ(m.plane_points_capacity, 6 * 84);
    EXPECT_EQ(m.plane_capacity, 3 * 84 / 2);
    EXPECT_EQ(dialog->template_id(), 17006);
    EXPECT_EQ(dialog->window_text(), "Input Plane");
    EXPECT_EQ(text_of(set_button), "Set");
    EXPECT_EQ(text_of(17038), "Separate points");
    EXPECT_EQ(dialog->plane_limit, 1);
    EXPECT_EQ(dialog->plane_number, 1);
    EXPECT_EQ(dialog->point_offset, 1);
    EXPECT_EQ(text_of(plane_edit), "1");
    EXPECT_TRUE(shown_points().empty());
    EXPECT_EQ(dialog->plane_spin->upper(), 1);
    EXPECT_EQ(dialog->offset_spin->lower(), -500);
    EXPECT_EQ(dialog->offset_spin->upper(), 500);

    // A second Input Plane while it is open changes nothing.
    const platform::WindowId window = view->plane_dialog_window();
    main.execute_command(input_plane);
    EXPECT_EQ(view->plane_dialog_window(), window);
    EXPECT_EQ(platform::open_dialogs().size(), 1u);
}

TEST_F(PlaneDialog, ChineseTextsStayWhenTheHostIsChinese) {
    app->values.english_ui = 0;
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    EXPECT_EQ(dialog->window_text(), "输入面定义");
    EXPECT_EQ(text_of(1), "完成");
    set_points({"1", "2"});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "构成一个面需要三点以上!");
}

TEST_F(PlaneDialog, SetAppendsAndPrefillsTheNextPlane) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "2", "3", "4"});
    const kinor::AnimationModel& m = view->animation();
    EXPECT_EQ(m.plane_count, 1);
    EXPECT_EQ(m.plane_point_total, 4);
    EXPECT_EQ(m.plane_color[0], 0x00FF00);
    EXPECT_EQ(dialog->plane_number, 2);
    EXPECT_EQ(text_of(plane_edit), "2");
    EXPECT_EQ(dialog->plane_spin->upper(), 2);
    EXPECT_EQ(shown_points(), (Texts{"2", "3", "4", "5"}));

    // A larger offset: points past the last node stay empty.
    set_points({"81", "82", "83", "84"});
    type(offset_edit, "2");
    type(plane_edit, "3");
    EXPECT_EQ(shown_points(), (Texts{"83", "84"}));
    // Points that name no node are dropped, in edit order.
    set_points({"5", "", "0", "7", "500", "9"});
    EXPECT_EQ(stored(3), (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(m.plane_point_total, 11);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PlaneDialog, PlaneNumberEditAndSpinWalkThePlanes) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "2", "3"});
    set_points({"4", "5", "6", "7"});
    struct Case {
        const char* typed;
        int number;
        Texts shown;
    };
    const Case cases[] = {
        {"2", 2, {"4", "5", "6", "7"}}, {"0", 1, {"1", "2", "3"}},      {"-5", 1, {"1", "2", "3"}},
        {"abc", 1, {"1", "2", "3"}},    {"9", 3, {"5", "6", "7", "8"}},
    };
    for (const Case& c : cases) {
        type(plane_edit, c.typed);
        EXPECT_EQ(dialog->plane_number, c.number) << c.typed;
        EXPECT_EQ(shown_points(), c.shown) << c.typed;
    }
    type(plane_edit, "1");
    dialog->control<SpinControl>(17009)->user_click(true);
    EXPECT_EQ(dialog->plane_number, 2);
    EXPECT_EQ(shown_points(), (Texts{"4", "5", "6", "7"}));
}

TEST_F(PlaneDialog, ReplaceAndDeleteThroughTheButtons) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "2", "3", "4"});
    set_points({"5", "6", "7"});
    set_points({"8", "9", "10", "11", "12"});
    const kinor::AnimationModel& m = view->animation();

    type(plane_edit, "2");
    set_points({"20", "21", "22", "23", "24", "25"});
    EXPECT_EQ(m.plane_count, 3);
    EXPECT_EQ(m.plane_point_total, 15);
    EXPECT_EQ(std::vector<int>(m.plane_first.get(), m.plane_first.get() + 3),
              (std::vector<int>{0, 4, 10}));
    EXPECT_EQ(stored(3), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(dialog->plane_number, 3);  // Set moves on to the next plane
    EXPECT_EQ(dialog->plane_limit, 4);

    type(plane_edit, "1");
    click(delete_button);
    EXPECT_EQ(m.plane_count, 2);
    EXPECT_EQ(m.plane_point_total, 11);
    EXPECT_EQ(dialog->plane_limit, 3);
    EXPECT_EQ(dialog->plane_spin->upper(), 3);
    EXPECT_EQ(shown_points(), (Texts{"20", "21", "22", "23", "24", "25"}));  // the former plane 2

    // Delete at the new-plane position does nothing.
    type(plane_edit, "3");
    click(delete_button);
    EXPECT_EQ(m.plane_count, 2);
    EXPECT_EQ(dialog->plane_limit, 3);
}

TEST_F(PlaneDialog, TooFewPointsAreRefusedWithAMessageAndFullArraysGrow) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "90", "2"});
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "To construct a plane can't less than 3 points!");
    EXPECT_EQ(view->animation().plane_count, 0);
    EXPECT_EQ(dialog->plane_number, 1);

    // The arrays start with room for 504 points: 42 planes of twelve fill
    // them, and the 43rd makes them grow.
    ASSERT_EQ(view->animation().plane_points_capacity, 504);
    for (int j = 0; j < 42; ++j) set_points(Texts(12, "1"));
    EXPECT_EQ(view->animation().plane_point_total, 504);
    set_points({"1", "2", "3"});
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(view->animation().plane_count, 43);
    EXPECT_EQ(view->animation().plane_point_total, 507);
    EXPECT_EQ(dialog->plane_limit, 44);
    const std::span<const int> last = stored_plane_points(view->animation(), 43);
    EXPECT_EQ(std::vector<int>(last.begin(), last.end()), (std::vector<int>{1, 2, 3}));
}

TEST_F(PlaneDialog, ColourChooserStartsOnGreenAndColoursTheNextSet) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    const auto swatch_colour = [&]() -> std::optional<std::uint32_t> {
        const auto& rects = dialog->control<platform::StaticFrame>(swatch)->drawing().rectangles;
        if (rects.size() != 1) return std::nullopt;
        return rects[0].brush;
    };
    EXPECT_EQ(swatch_colour(), 0x00FF00u);

    backend->queue_color_dialog_answer(0x000000FF);
    click(color_button);
    EXPECT_EQ(dialog->current_color, 0x0000FFu);
    EXPECT_EQ(swatch_colour(), 0x0000FFu);
    backend->queue_color_dialog_answer(std::nullopt);  // cancelled: the colour stays
    click(color_button);
    EXPECT_EQ(dialog->current_color, 0x0000FFu);
    ASSERT_EQ(backend->color_dialogs().size(), 2u);
    for (const auto& shown : backend->color_dialogs())
        EXPECT_EQ(shown.request.initial_color, 0x00FF00u);

    set_points({"1", "2", "3"});
    EXPECT_EQ(view->animation().plane_color[0], 0x0000FF);
    // The swatch shows the dialog's colour, not the stored plane's.
    type(plane_edit, "1");
    EXPECT_EQ(swatch_colour(), 0x0000FFu);
}

// The parameter: the dialog is closed by its key (Enter, Escape) rather
// than by its button.
class PlaneDialogClosing : public PlaneDialog, public ::testing::WithParamInterface<bool> {
  protected:
    void close(int button, unsigned key) {
        if (GetParam())
            dialog->user_key(key);
        else
            click(button);
    }
};

TEST_P(PlaneDialogClosing, OkSavesThePlaneFileAndCloses) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    backend->queue_color_dialog_answer(0x00123456);
    click(color_button);
    set_points({"1", "2", "3", "4"});
    set_points({"", "10", "11", "12"});
    close(1, platform::key::enter);
    EXPECT_EQ(dialog->active, 0);
    backend->pump();  // the view's closing message
    EXPECT_FALSE(window_open());
    EXPECT_EQ(view->plane_dialog_window(), 0u);
    EXPECT_EQ(read_text(folder / "beam.pcl"), "2\n7\n4 123456 1 2 3 4 \n3 123456 10 11 12 ");
    EXPECT_TRUE(messages().empty());

    kinor::AnimationModel again;
    again.node_count = 84;
    kinor::read_plane_file(again, (folder / "beam.pcl").string(), {});
    ASSERT_EQ(again.plane_count, 2);
    EXPECT_EQ(again.plane_first[1], 4);
    EXPECT_EQ(again.plane_points[6], 12);
    EXPECT_EQ(static_cast<std::uint32_t>(again.plane_color[1]), 0x123456u);

    // The view stays in the node view with the static planes.
    EXPECT_EQ(view->animation().view_mode, kinor::view_node_numbers);
    EXPECT_EQ(view->animation().display_style, 6);
}

TEST_P(PlaneDialogClosing, CancelKeepsThePlanesButWritesNothing) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "2", "3"});
    close(2, platform::key::escape);
    backend->pump();
    EXPECT_FALSE(window_open());
    EXPECT_FALSE(fs::exists(folder / "beam.pcl"));
    EXPECT_EQ(view->animation().plane_count, 1);
    EXPECT_EQ(stored(1), (std::vector<int>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(ButtonOrKey, PlaneDialogClosing, ::testing::Bool());

TEST_F(PlaneDialog, OkThatCannotWriteTellsTheUser) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "2", "3"});
    arrange(*view).base_path = (folder / "no-such-folder" / "beam").string();
    click(1);
    backend->pump();
    EXPECT_FALSE(window_open());
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("could not be written"), std::string::npos);
    EXPECT_NE(messages()[0].find("no-such-folder/beam.pcl"), std::string::npos);
    EXPECT_EQ(view->animation().plane_count, 1);  // still there for the next OK
}

TEST_F(PlaneDialog, ViewClosingMessageDestroysTheWindowAndReopeningStartsAgain) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    backend->queue_color_dialog_answer(0x00ABCDEF);
    click(color_button);
    set_points({"1", "2", "3"});
    type(offset_edit, "7");

    view->post_message(kinor::ANIVIEW::close_plane_dialog_message, 0, 0);
    backend->pump();
    EXPECT_FALSE(window_open());
    EXPECT_TRUE(platform::open_dialogs().empty());
    ASSERT_EQ(open_dialog(), dialog);
    EXPECT_EQ(dialog->plane_number, 1);
    EXPECT_EQ(dialog->point_offset, 1);
    EXPECT_EQ(dialog->plane_limit, 2);
    EXPECT_EQ(dialog->current_color, 0xABCDEFu);
    EXPECT_EQ(shown_points(), (Texts{"1", "2", "3"}));
}

TEST_F(PlaneDialog, ClosingTheAnimationWindowTakesTheDialogWindowWithIt) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    set_points({"1", "2", "3"});
    const platform::WindowId dialog_window = dialog->id();

    // The view object itself lives until the destroyed objects are collected;
    // its dialog's window must already be gone when the frame's window is.
    frame->send_message(platform::msg::close);
    EXPECT_EQ(main.active_child(), nullptr);
    EXPECT_EQ(platform::find_window(dialog_window), nullptr);
    EXPECT_TRUE(platform::open_dialogs().empty());

    platform::collect_destroyed_objects();
    backend->pump();
    EXPECT_TRUE(platform::open_dialogs().empty());
    view = nullptr;
    frame = nullptr;
}

TEST_F(PlaneDialog, LoadedPlaneFileKeepsItsArrays) {
    ASSERT_NE(open_copy("plate", "plate"), nullptr);
    const kinor::AnimationModel& m = view->animation();
    ASSERT_EQ(m.planes_loaded, 1);
    const int capacity = m.plane_points_capacity;
    const int planes = m.plane_count;
    ASSERT_GT(planes, 0);
    ASSERT_NE(dialog = open_dialog(), nullptr);
    EXPECT_EQ(m.plane_points_capacity, capacity);
    EXPECT_EQ(dialog->plane_limit, planes + 1);
    Texts first;
    for (int n : stored(1)) first.push_back(std::to_string(n));
    first.resize(std::min<std::size_t>(first.size(), 12));
    EXPECT_EQ(shown_points(), first);
}

TEST_F(PlaneDialog, ModelWithoutNodesGetsTheMemoryMessage) {
    ASSERT_NE(open_copy("beam", ""), nullptr);
    main.execute_command(input_plane);
    backend->pump();
    EXPECT_FALSE(window_open());
    EXPECT_EQ(view->animation().planes_loaded, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Out of memory!");
}

TEST_F(PlaneDialog, NodeViewNumbersTheEditedPlaneInRed) {
    ASSERT_NE(open_copy(), nullptr);
    ASSERT_TRUE(resize_view(480, 360));
    ASSERT_NE(dialog = open_dialog(), nullptr);
    // The beam's first and last nodes lie at its two ends.
    set_points({"1", "84", "2"});
    type(plane_edit, "1");
    paint();
    const Pixel red{255, 0, 0};
    const auto red_near = [&](int node) {
        const int px = pixel_x(view->animation().frame_x[node - 1]),
                  py = pixel_y(view->animation().frame_y[node - 1]);
        return count_near(px - 12, py - 10, px + 12, py + 10, red, 60);
    };
    EXPECT_GT(red_near(84), 0);
    EXPECT_GT(red_near(1) + red_near(2), 0);
    EXPECT_GT(count_near(0, 0, width_, height_, red, 60), 0);

    // At the new-plane position nothing is edited yet, and a closed dialog
    // numbers nothing in red.
    type(plane_edit, "2");
    paint();
    EXPECT_EQ(count_near(0, 0, width_, height_, red, 60), 0);
    type(plane_edit, "1");
    click(2);
    backend->pump();
    paint();
    EXPECT_EQ(count_near(0, 0, width_, height_, red, 60), 0);
}

}  // namespace
