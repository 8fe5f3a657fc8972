// The export logic over the model with a stand-in view: the swing counters
// a clip is rendered at, the modes an export of every mode loads, what a
// cancel or a failure leaves behind, and the table of the modes.
#include "video/animation_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "decoded_video.h"
#include "export_fixture.h"
#include "tests/model/write_failure_support.h"
// The model's export header beside the clips' one: the two mode structs
// once had one name and could not stand in one file.
#include "model/model_export.h"

namespace {

namespace fs = std::filesystem;
using kinor::ExportStatus;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The model of a small test: `modes` modes, speed `speed`, animating.
kinor::AnimationModel test_model(int modes, int speed) {
    kinor::AnimationModel model;
    model.mode_count = modes;
    for (int k = 0; k < modes; ++k) {
        model.mode_frequency[static_cast<std::size_t>(k)] = 10.0 * (k + 1) + 0.125;
        model.mode_damping[static_cast<std::size_t>(k)] = 0.01 * (k + 1);
        model.mode_phase_collinearity[static_cast<std::size_t>(k)] = 1.0;
    }
    model.frames_per_half_swing = speed;
    model.view_mode = kinor::view_animation;
    model.timer_running = 1;
    model.current_mode = 1;
    return model;
}

struct StandIn {
    kinor::AnimationModel& model;
    std::vector<int> counters;  // swing_frame at each render
    std::vector<int> modes_at_render;
    std::vector<int> loads;
    int cancel_at_step = -1;
    std::optional<kinor::CapturedBitmap> picture;
    int size = 0;  // above 0: pictures of size x size pixels of noise

    kinor::ExportServices services() {
        kinor::ExportServices s;
        s.load_mode = [this](int mode) {
            loads.push_back(mode);
            model.current_mode = mode;
            model.timer_running = 1;
        };
        s.render_frame = [this]() -> const kinor::CapturedBitmap* {
            counters.push_back(model.swing_frame);
            modes_at_render.push_back(model.current_mode);
            if (size > 0) {
                picture = kinor_test::make_picture(size, size, model.swing_frame);
                std::uint32_t state = 12345u + static_cast<std::uint32_t>(counters.size());
                for (std::size_t i = 0; i < picture->pixel_bytes(); ++i) {
                    state = state * 1664525u + 1013904223u;
                    picture->pixels[i] = static_cast<std::uint8_t>(state >> 24);
                }
                return &*picture;
            }
            picture = kinor_test::make_picture(16, 8, model.swing_frame);
            return &*picture;
        };
        s.progress = [this](int done) { return cancel_at_step < 0 || done < cancel_at_step; };
        return s;
    }
};

class AnimationExport : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(KINOR_BINARY_DIR) / "test_output" / "animation_export" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    fs::path dir;
};

TEST_F(AnimationExport, AClipIsWholeSwingsStartingAtRestRising) {
    kinor::AnimationModel model = test_model(3, 2);
    StandIn view{model};
    const auto result = kinor::export_clip(model, kinor::AnimationFormat::mp4,
                                           (dir / "two.mp4").string(), 2, view.services());
    ASSERT_EQ(result.status, ExportStatus::written) << result.reason;
    // Speed 2: 2 3 4 3 2 1 0 1, twice; the ninth picture would be the first again.
    EXPECT_EQ(view.counters, (std::vector<int>{2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(model.view_mode, kinor::view_video);
    EXPECT_EQ(kinor_test::probe_video(dir / "two.mp4").frames, 16);
}

TEST_F(AnimationExport, ACancelledClipLeavesNoFileAndKeepsAnOldOne) {
    kinor::AnimationModel model = test_model(3, 15);
    StandIn view{model, {}, {}, {}, 10};
    const fs::path clip = dir / "old.gif";
    std::ofstream(clip) << "the user's earlier file";
    const auto result =
        kinor::export_clip(model, kinor::AnimationFormat::gif, clip.string(), 1, view.services());
    EXPECT_EQ(result.status, ExportStatus::cancelled);
    EXPECT_EQ(view.counters.size(), 10u);
    std::ifstream in(clip);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's earlier file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "no temporary is left";
}

// Clips on a disk that fills while the file is written: the export fails
// naming the disk's reason, the old file stays, and nothing of the encoder
// is left behind (the sanitized build's leak check sees the GIF muxer's
// last packet otherwise).
TEST_F(AnimationExport, ClipsOnAFullDiskFailAndKeepTheOldFile) {
    for (const auto format : {kinor::AnimationFormat::gif, kinor::AnimationFormat::mp4}) {
        kinor::test::SmallDisk disk(96 * 1024);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
        const std::string clip = disk.file("clip");
        std::ofstream(clip) << "the user's earlier clip";
        kinor::AnimationModel model = test_model(1, 4);
        StandIn view{model};
        view.size = 200;  // noise: neither format can make it small
        const auto result = kinor::export_clip(model, format, clip, 2, view.services());
        EXPECT_EQ(result.status, ExportStatus::failed);
        EXPECT_EQ(result.failed_path, clip);
        EXPECT_NE(result.reason.find("No space left"), std::string::npos) << result.reason;
        EXPECT_EQ(read_file(clip), "the user's earlier clip");
        EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), fs::directory_iterator()), 1)
            << "no temporary is left";
    }
}

TEST_F(AnimationExport, EveryModeInTurnWithItsTable) {
    kinor::AnimationModel model = test_model(3, 2);
    model.mode_phase_collinearity[1] = 0.75;  // a complex mode
    StandIn view{model};
    const fs::path folder = dir / "new" / "folder";
    const auto result =
        kinor::export_all_modes(model, kinor::ExportKind::png, folder.string(), 1, view.services());
    ASSERT_EQ(result.status, ExportStatus::written) << result.reason;
    EXPECT_EQ(view.loads, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(view.modes_at_render, (std::vector<int>{1, 2, 3}));
    // Stills of an animating view are its full swing.
    EXPECT_EQ(view.counters, (std::vector<int>{4, 4, 4}));
    for (const char* name : {"mode01_10.125Hz.png", "mode02_20.125Hz.png", "mode03_30.125Hz.png"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    std::ifstream csv(folder / "modes.csv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv), {}),
              "mode,frequency_hz,damping_ratio,mpc,file\n"
              "1,10.125,0.01,1,mode01_10.125Hz.png\n"
              "2,20.125,0.02,0.75,mode02_20.125Hz.png\n"
              "3,30.125,0.03,1,mode03_30.125Hz.png\n");
    std::ifstream json(folder / "modes.json");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(json), {})
                  .find("{\"mode\":2,\"frequency_hz\":20.125,\"damping_ratio\":0.02,\"mpc\":0.75,"
                        "\"file\":\"mode02_20.125Hz.png\"}"),
              std::string::npos);
}

TEST_F(AnimationExport, StillViewModesKeepTheirPicture) {
    kinor::AnimationModel model = test_model(2, 5);
    model.view_mode = kinor::view_positive_shape;
    model.swing_frame = 3;
    StandIn view{model};
    const auto result = kinor::export_picture(model, (dir / "still.png").string(), view.services());
    ASSERT_EQ(result.status, ExportStatus::written) << result.reason;
    EXPECT_EQ(model.view_mode, kinor::view_positive_shape);
    EXPECT_EQ(view.counters, (std::vector<int>{3}));
    EXPECT_TRUE(view.loads.empty()) << "the shape was loaded already";
}

TEST_F(AnimationExport, FailuresNameTheFileAndStopTheExport) {
    kinor::AnimationModel model = test_model(3, 2);
    StandIn view{model};
    std::ofstream(dir / "a file") << "x";
    const std::string below_file = (dir / "a file" / "modes").string();
    auto result =
        kinor::export_all_modes(model, kinor::ExportKind::gif, below_file, 1, view.services());
    EXPECT_EQ(result.status, ExportStatus::failed);
    EXPECT_EQ(result.failed_path, below_file);
    EXPECT_TRUE(view.loads.empty());

    kinor::AnimationModel empty = test_model(0, 2);
    StandIn nothing{empty};
    result = kinor::export_all_modes(empty, kinor::ExportKind::png, (dir / "none").string(), 1,
                                     nothing.services());
    EXPECT_EQ(result.status, ExportStatus::failed);
    EXPECT_EQ(result.reason, "the model has no modes");
    // The failure message is bilingual: so is kinor's own reason in it.
    EXPECT_EQ(result.reason_in(true), "the model has no modes");
    EXPECT_EQ(result.reason_in(false), "模型没有模态");
    // A file where the folder should be: the system's reason, as it gave it.
    std::ofstream(dir / "a file") << "x";
    result = kinor::export_all_modes(model, kinor::ExportKind::png, (dir / "a file").string(), 1,
                                     nothing.services());
    EXPECT_EQ(result.status, ExportStatus::failed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(result.reason_in(false), result.reason);

    // A cancel between modes replaces nothing: the folder keeps the run
    // before it whole, not a mix of two runs.
    StandIn first_run{model};
    ASSERT_EQ(kinor::export_all_modes(model, kinor::ExportKind::png, (dir / "part").string(), 1,
                                      first_run.services())
                  .status,
              ExportStatus::written);
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "part"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();
    const auto csv_before = fs::last_write_time(dir / "part" / "modes.csv");
    model.mode_frequency[0] = 11.5;
    StandIn cancelling{model, {}, {}, {}, 2};
    result = kinor::export_all_modes(model, kinor::ExportKind::png, (dir / "part").string(), 1,
                                     cancelling.services());
    EXPECT_EQ(result.status, ExportStatus::cancelled);
    EXPECT_EQ(listing(), before) << "no file of the cancelled run, no temporary";
    EXPECT_FALSE(fs::exists(dir / "part" / "mode01_11.500Hz.png"));
    EXPECT_EQ(fs::last_write_time(dir / "part" / "modes.csv"), csv_before);
}

// A disk that fills during the last modes: the folder keeps the run before.
TEST_F(AnimationExport, FullDiskLeavesThePreviousRunWhole) {
    kinor::test::SmallDisk disk(256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    kinor::AnimationModel model = test_model(3, 2);
    StandIn small{model};
    ASSERT_EQ(
        kinor::export_all_modes(model, kinor::ExportKind::png, disk.path(), 1, small.services())
            .status,
        ExportStatus::written);
    const std::string csv = read_file(disk.file("modes.csv"));
    // Pictures of noise do not compress: three of them no longer fit.
    StandIn big{model};
    big.size = 220;
    const auto result =
        kinor::export_all_modes(model, kinor::ExportKind::png, disk.path(), 1, big.services());
    EXPECT_EQ(result.status, ExportStatus::failed);
    EXPECT_NE(result.reason.find("No space"), std::string::npos) << result.reason;
    EXPECT_EQ(read_file(disk.file("modes.csv")), csv);
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(disk.path())) {
        ++entries;
        EXPECT_EQ(e.path().filename().string().rfind(".kinor-", 0), std::string::npos);
    }
    EXPECT_EQ(entries, 5u) << "three pictures and two tables of the first run";
}

TEST(ModeTable, NumbersThatAreNotFiniteStayOutOfTheFiles) {
    kinor::AnimationModel model = test_model(2, 2);
    model.mode_frequency[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(kinor::mode_file_name(2, model.mode_frequency[1], kinor::ExportKind::mp4),
              "mode02.mp4");
    EXPECT_EQ(kinor::mode_file_name(12, 1234.5678, kinor::ExportKind::gif),
              "mode12_1234.568Hz.gif");
    EXPECT_EQ(kinor::mode_file_name(3, 1e100, kinor::ExportKind::png), "mode03_1.000e+100Hz.png")
        << "a short name that keeps its extension";
    EXPECT_EQ(kinor::mode_file_name(4, -45.0, kinor::ExportKind::png), "mode04_-45.000Hz.png");
    const std::string csv = kinor::modes_csv(model, {{"a.png", 1.0}, {"b.png", 1.0}});
    EXPECT_NE(csv.find("\n2,,0.02,1,b.png\n"), std::string::npos) << csv;
    const std::string json = kinor::modes_json(model, {{"a.png", 1.0}});
    EXPECT_NE(json.find("\"frequency_hz\":null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"mpc\":null,\"file\":\"\""), std::string::npos)
        << "a mode that was not exported has no MPC and no file";
}

// The whole table as the exports write it: one object per listed mode, the
// modes not exported without MPC or file, numbers that read back the same.
TEST(ModeTable, JsonHoldsEveryListedMode) {
    kinor::AnimationModel model = test_model(3, 2);
    model.mode_damping[2] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(
        kinor::modes_json(model, {{"mode01_10.125Hz.png", 0.75}, {"mode02_20.125Hz.png", 1.0}}),
        "{\"modes\":["
        "{\"mode\":1,\"frequency_hz\":10.125,\"damping_ratio\":0.01,\"mpc\":0.75,"
        "\"file\":\"mode01_10.125Hz.png\"},"
        "{\"mode\":2,\"frequency_hz\":20.125,\"damping_ratio\":0.02,\"mpc\":1,"
        "\"file\":\"mode02_20.125Hz.png\"},"
        "{\"mode\":3,\"frequency_hz\":30.125,\"damping_ratio\":null,\"mpc\":null,"
        "\"file\":\"\"}]}\n");
}

TEST(ExportViewState, RestoreMarksTheDisplayForARestart) {
    kinor::AnimationModel model = test_model(3, 7);
    model.swing_frame = 9;
    const auto kept = kinor::ExportViewState::keep(model);
    model.view_mode = kinor::view_video;
    model.current_mode = 3;
    model.frames_per_half_swing = 1;
    kept.restore(model);
    EXPECT_EQ(model.view_mode, kinor::view_animation);
    EXPECT_EQ(model.current_mode, 1);
    EXPECT_EQ(model.frames_per_half_swing, 7);
    EXPECT_EQ(model.swing_frame, 9);
    EXPECT_EQ(model.timer_running, 0);
}

}  // namespace
