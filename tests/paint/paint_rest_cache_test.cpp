// The deformation keeps the round parts' rest positions and angles between
// paints. After every kind of change the user can make (zoom, layout, part
// choice, another model, the same file reopened with new coordinates), the
// rest positions the paint wrote must be what a cache worked out afresh
// gives, bit for bit.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/deform_nodes.h"
#include "interface/command_ids.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/view_arrangement.h"
#include "views/aniview/aniview.h"
#include "views/dialogs/dlg_part.h"

namespace {

using namespace paint_test;
namespace cmd = kinor::cmd;

class PaintRestCache : public PaintTest {
  protected:
    void TearDown() override {
        PaintTest::TearDown();
        if (!copy_.empty()) fs::remove_all(copy_);
    }

    // Opens the model through Open Animation File, as the user does.
    void open_model(const fs::path& mdp) {
        backend->queue_file_dialog_answer(mdp.string());
        ASSERT_TRUE(main.execute_command(cmd::open_animation_file));
        backend->pump();
        ASSERT_GT(view->animation().node_count, 0);
    }

    // A copy of an example folder the test may change.
    fs::path copy_of(const std::string& folder) {
        std::string pattern = (fs::temp_directory_path() / "kinor-rest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return {};
        copy_ = pattern;
        fs::copy(examples / folder, copy_);
        return copy_;
    }

    // The paint's rest positions (node_x/y/z) against the same call with no
    // cache to start from.
    void expect_fresh_rest_positions() {
        kinor::AnimationModel& m = arrange(*view);
        const std::size_t n = static_cast<std::size_t>(m.node_count);
        const std::vector<float> painted_x(m.node_x.get(), m.node_x.get() + n);
        const std::vector<float> painted_y(m.node_y.get(), m.node_y.get() + n);
        const std::vector<float> painted_z(m.node_z.get(), m.node_z.get() + n);
        m.rest_cache.reset();
        std::vector<float> x(n), y(n), z(n);
        kinor::deform_nodes(m, m.zoom_exponent, m.amplitude_exponent, 0.0, 0, x.data(), y.data(),
                            z.data());
        EXPECT_EQ(painted_x, x);
        EXPECT_EQ(painted_y, y);
        EXPECT_EQ(painted_z, z);
    }

    // Each of the view changes in turn, a paint after each.
    void change_view_and_check() {
        constexpr unsigned choose_first_part = 0;
        const struct {
            const char* name;
            unsigned command;
        } changes[] = {
            {"zoom in", cmd::amplify_graph},
            {"zoom out", cmd::reduce_graph},
            {"zoom out again", cmd::reduce_graph},
            {"recover graph size", cmd::recover_graph_size},
            {"multi-mode layout", cmd::multi_mode},
            {"three projections", cmd::project_view},
            {"single view", cmd::single_view},
            {"part chosen", choose_first_part},
            {"whole structure", cmd::display_whole},
        };
        paint();
        for (const auto& change : changes) {
            SCOPED_TRACE(change.name);
            if (change.command == choose_first_part) {
                ASSERT_TRUE(kinor::choose_part(arrange(*view), 0));
                view->invalidate();
            } else {
                ASSERT_TRUE(main.execute_command(change.command));
            }
            paint();
            expect_fresh_rest_positions();
        }
    }

    fs::path copy_;
};

TEST_F(PaintRestCache, CylindricalRestPositionsFollowZoomLayoutAndPartChoice) {
    ASSERT_NE(open("shell", "shell"), nullptr);
    ASSERT_EQ(view->animation().part_coord_type[0], kinor::coord_cylindrical);
    change_view_and_check();
}

TEST_F(PaintRestCache, SphericalRestPositionsFollowZoomLayoutAndPartChoice) {
    ASSERT_NE(open("yuxi", "yuxi"), nullptr);
    ASSERT_EQ(view->animation().part_coord_type[0], kinor::coord_spherical);
    change_view_and_check();
}

TEST_F(PaintRestCache, RestPositionsFollowTheModelOpened) {
    const fs::path folder = copy_of("shell");
    ASSERT_FALSE(folder.empty());
    host_test(folder, "shell");
    view = open_window();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(resize_view(kWidth, kHeight));
    open_model(folder / "shell.mdp");
    paint();
    expect_fresh_rest_positions();

    // The same file reopened after its coordinates changed: the same node
    // and part counts, new radii and angles.
    {
        std::ifstream in(folder / "shell1.xyz");
        std::vector<float> numbers;
        for (float v; in >> v;) numbers.push_back(v);
        ASSERT_EQ(numbers.size(), 3u * static_cast<std::size_t>(view->animation().node_count));
        std::ofstream out(folder / "shell1.xyz");
        for (std::size_t i = 0; i < numbers.size(); i += 3)
            out << numbers[i] * 1.25f << " " << numbers[i + 1] + 7.0f << " " << numbers[i + 2]
                << "\n";
    }
    open_model(folder / "shell.mdp");
    paint();
    expect_fresh_rest_positions();

    // Another model altogether.
    open_model(examples / "yuxi" / "yuxi.mdp");
    paint();
    expect_fresh_rest_positions();
}

}  // namespace
