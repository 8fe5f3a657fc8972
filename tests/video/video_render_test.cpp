// Output AVI File end to end: kinor-render on an example model with the
// dialogs answered by its script, the file then read by ffprobe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) { return render_test::read_file(path); }

class VideoRender : public render_test::RenderRunner {
  protected:
    // kinor-render on the beam example with these actions (quoted for the
    // shell); its exit status, standard output in `out`.
    int render(const std::string& options, const std::string& actions) {
        const render_test::RunResult result =
            run(options + " --folder " + render_test::example("beam") + " --test beam " +
                render_test::example("beam/beam.mdp") + " " + actions);
        out = result.out;
        err = result.err;
        return result.status;
    }
    std::string probe(const fs::path& file) {
        const fs::path json = dir / "probe.json";
        std::system(("ffprobe -v error -show_streams -count_frames -of json '" + file.string() +
                     "' >'" + json.string() + "' 2>&1")
                        .c_str());
        return read_text(json);
    }
    std::string model_after() { return read_text(dir / "model.json"); }
    std::string dump() const { return "'dump-model " + (dir / "model.json").string() + "'"; }
    bool has_ffprobe() const { return std::system("command -v ffprobe >/dev/null 2>&1") == 0; }

    std::string out, err;
};

TEST_F(VideoRender, MotionJpegSwingOfTheBeamReadsBackWithBothStreams) {
    ASSERT_TRUE(has_ffprobe()) << "ffprobe is not installed (tools/setup-debian installs it)";
    const fs::path avi = dir / "beam.avi";
    ASSERT_EQ(render("", "'command 32830' 'wait 100' 'answer-save " + avi.string() +
                             "' 'answer-compressor \"Motion JPEG\"' 'command 32836' " + dump()),
              0)
        << err;
    EXPECT_EQ(out.find("AVI"), std::string::npos) << "no export message: " << out;
    const std::string json = probe(avi);
    EXPECT_NE(json.find("\"codec_name\": \"mjpeg\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"width\": 800"), std::string::npos);
    EXPECT_NE(json.find("\"height\": 600"), std::string::npos);
    EXPECT_NE(json.find("\"nb_read_frames\": \"40\""), std::string::npos)
        << "speed 15 records 40 frames";
    EXPECT_NE(json.find("\"codec_type\": \"subtitle\""), std::string::npos) << "the caption stream";
    // Afterwards the view animates again at its own speed.
    const std::string model = model_after();
    EXPECT_NE(model.find("\"view_mode\":11"), std::string::npos);
    EXPECT_NE(model.find("\"frames_per_half_swing\":15"), std::string::npos);
}

TEST_F(VideoRender, UncompressedFramesOfAnOddWidthViewAreCutToAMultipleOfEight) {
    ASSERT_TRUE(has_ffprobe()) << "ffprobe is not installed (tools/setup-debian installs it)";
    const fs::path avi = dir / "wide.avi";
    ASSERT_EQ(render("--size 803x200",
                     "'answer-compressor Full Frames (Uncompressed)' 'video " + avi.string() + "'"),
              0)
        << err;
    const std::string json = probe(avi);
    EXPECT_NE(json.find("\"codec_name\": \"rawvideo\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"width\": 800"), std::string::npos);
    EXPECT_NE(json.find("\"height\": 200"), std::string::npos);
    EXPECT_NE(json.find("\"nb_read_frames\": \"40\""), std::string::npos);
}

TEST_F(VideoRender, CancelledDialogsLeaveTheViewAnimatingAtItsSpeed) {
    struct Case {
        const char* name;
        std::string actions;
        const char* message;  // shown by the export, or empty
    };
    const fs::path avi = dir / "cancelled.avi";
    const Case cases[] = {
        {"save dialog", "'answer-cancel' 'command 32836'", ""},
        // Nothing answers the compression dialog: it counts as cancelled.
        {"compression dialog", "'answer-save " + avi.string() + "' 'command 32836'",
         "message: kinor: AVISaveOptions Failure!"},
        {"unknown compressor",
         "'answer-compressor No Such Codec' 'answer-save " + avi.string() + "' 'command 32836'",
         "message: kinor: AVIMakeCompressedStream Failure!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A video the user had under that name stays as it was.
        std::ofstream(avi, std::ios::binary | std::ios::trunc) << "old video";
        ASSERT_EQ(render("", c.actions + " " + dump()), 0) << err;
        if (*c.message != '\0')
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        else
            EXPECT_EQ(out.find("AVI"), std::string::npos) << out;
        std::ifstream kept(avi, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old video");
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind(".cancelled.avi.", 0), 0u)
                << "a fragment was left: " << entry.path();
        const std::string model = model_after();
        EXPECT_NE(model.find("\"view_mode\":11"), std::string::npos);
        EXPECT_NE(model.find("\"frames_per_half_swing\":15"), std::string::npos);
    }
}

TEST_F(VideoRender, ScriptActionsCheckTheirArguments) {
    EXPECT_EQ(render("", "'answer-compressor'"), 1);
    EXPECT_NE(err.find("usage: answer-compressor NAME"), std::string::npos) << err;
    EXPECT_EQ(render("", "'video'"), 1);
    EXPECT_NE(err.find("usage: video FILE.avi"), std::string::npos) << err;
}

}  // namespace
