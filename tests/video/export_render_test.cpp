// The picture and clip exports end to end: kinor-render on the example
// models, the files read back by decoders that share nothing with the
// module (libpng's reader for PNG; ffprobe and ffmpeg for GIF, MP4, AVI
// and BMP), compared with the module's own captures of the same paint.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "decoded_video.h"
#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using kinor_test::command_output;

std::string read_text(const fs::path& path) { return render_test::read_file(path); }

// Top-down RGB pixels of a PNG file, read with libpng; empty on failure.
std::vector<std::uint8_t> png_rgb(const fs::path& file, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

double mean_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

// The top-left w x h pixels of a top-down RGB picture `full_width` wide.
std::vector<std::uint8_t> crop(const std::vector<std::uint8_t>& rgb, int full_width, int w, int h) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < h; ++y) {
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * full_width * 3;
        out.insert(out.end(), row, row + w * 3);
    }
    return out;
}

class ExportRender : public render_test::RenderRunner {
  protected:
    void SetUp() override {
        RenderRunner::SetUp();
        ASSERT_TRUE(kinor_test::has_ffmpeg_tools()) << "ffmpeg and ffprobe (tools/setup-debian)";
    }
    // kinor-render on an example with these arguments (quoted for the
    // shell); its exit status, standard output in `out`, standard error in `err`.
    int render(const std::string& example, const std::string& model, const std::string& args) {
        const render_test::RunResult result =
            run("--folder " + render_test::example(example) + " --model " +
                render_test::example(example + "/" + model) + " " + args);
        out = result.out;
        err = result.err;
        return result.status;
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The text of a top-level number field of the model report.
    std::string model_field(const std::string& json, const std::string& key) {
        const std::string start = "\"" + key + "\":";
        const std::size_t at = json.find(start);
        if (at == std::string::npos) return {};
        const std::size_t begin = at + start.size();
        return json.substr(begin, json.find_first_of(",}", begin) - begin);
    }
    std::string out, err;
};

TEST_F(ExportRender, PngStillsEqualTheBmpCaptureOfTheSamePicture) {
    // Mode 2 of the plate as its positive shape in style 4, mode labels on
    // ('s'), so Save Bitmap shows what the export shows.
    ASSERT_EQ(render("plate", "plate.mdp",
                     "--size 323x200 --view-mode positive --style 4 --mode 2 'char s' 'wait 10' "
                     "'save " +
                         path("still.bmp") + "' 'save " + path("still.png") + "' 'save-png " +
                         path("export.png") + "' 'save " + path("other.bmx") + "'"),
              0)
        << err;
    // The BMP through ffmpeg, top row first.
    const std::string bmp = command_output("ffmpeg -nostdin -v error -i '" + path("still.bmp") +
                                           "' -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    ASSERT_EQ(bmp.size(), 320u * 200u * 3u) << "captures are cut to a multiple of 8 across";
    const std::vector<std::uint8_t> bmp_rgb(bmp.begin(), bmp.end());
    for (const char* name : {"still.png", "export.png"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0;
        const auto rgb = png_rgb(dir / name, w, h);
        ASSERT_FALSE(rgb.empty());
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 200);
        EXPECT_TRUE(rgb == bmp_rgb) << "mean difference " << mean_difference(rgb, bmp_rgb);
    }
    // A PNG name stays as chosen; another name still ends in p.
    EXPECT_FALSE(fs::exists(dir / "still.pnp"));
    EXPECT_TRUE(fs::exists(dir / "other.bmp"));
    EXPECT_EQ(read_text(dir / "other.bmp").substr(0, 2), "BM");
}

TEST_F(ExportRender, ClipsHoldOneSwingPerSwingAndStartWithTheVideosFirstFrame) {
    // At speed 15 the AVI records 40 frames of a 20-frame half swing; its
    // first frame is the rest shape with the mode labels, as is the first
    // picture of the GIF and MP4 (a 30-frame half swing).
    ASSERT_EQ(render("plate", "plate.mdp",
                     "--size 322x241 --mode 2 'answer-compressor Full Frames (Uncompressed)' "
                     "'video " +
                         path("swing.avi") + "' 'gif " + path("swing.gif") + "' 'mp4 " +
                         path("swing.mp4") + "' 'mp4 --swings 2 " + path("two.mp4") +
                         "' 'dump-model " + path("model.json") + "'"),
              0)
        << err;
    const auto reference = kinor_test::decoded_rgb(dir / "swing.avi", 0, 320, 241);
    ASSERT_FALSE(reference.empty());
    struct Case {
        const char* name;
        const char* codec;
        int width, height, frames;
        int full_swing;    // the picture of the largest deflection
        double tolerance;  // mean difference per channel (of 255) to the AVI's first frame
    };
    // The GIF dithers onto 256 colours. The MP4's 4:2:0 chroma alone costs
    // 6.7 on this grid of one-pixel black lines over saturated green.
    const Case cases[] = {
        // 60 ticks a swing; the GIF keeps every second one, shown 30 ms.
        {"swing.gif", "gif", 320, 241, 30, 8, 3.0},
        // 4:2:0 needs an even height: the bottom row is left out.
        {"swing.mp4", "h264", 320, 240, 60, 15, 8.0},
        {"two.mp4", "h264", 320, 240, 120, 15, 8.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto probed = kinor_test::probe_video(dir / c.name);
        EXPECT_EQ(probed.codec, c.codec) << probed.raw;
        EXPECT_EQ(probed.width, c.width);
        EXPECT_EQ(probed.height, c.height);
        EXPECT_EQ(probed.frames, c.frames);
        EXPECT_EQ(kinor_test::decode_errors(dir / c.name), "");
        const auto first = kinor_test::decoded_rgb(dir / c.name, 0, c.width, c.height);
        const auto expected = crop(reference, 320, c.width, c.height);
        EXPECT_LE(mean_difference(first, expected), c.tolerance);
        // At full swing the structure has moved: far from the rest shape.
        const auto moved = kinor_test::decoded_rgb(dir / c.name, c.full_swing, c.width, c.height);
        EXPECT_GT(mean_difference(moved, expected), mean_difference(first, expected) + 0.5);
    }
    const std::string mp4_rate = command_output(
        "ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 '" +
        path("swing.mp4") + "'");
    EXPECT_EQ(mp4_rate, "200/3\n") << "one picture per 15 ms tick";
    // The view animates afterwards, as before, at its own speed and mode.
    const std::string model = read_text(dir / "model.json");
    EXPECT_EQ(model_field(model, "view_mode"), "11");
    EXPECT_EQ(model_field(model, "frames_per_half_swing"), "15");
    EXPECT_EQ(model_field(model, "current_mode"), "2");
}

TEST_F(ExportRender, EveryModeOfAFiveModeExampleWithATableMatchingInfo) {
    const fs::path folder = dir / "all modes";
    ASSERT_EQ(render("yuxi", "yuxi.mdp",
                     "--size 160x120 --mode 2 info 'export-modes " + folder.string() +
                         "' 'dump-model " + path("model.json") + "'"),
              0)
        << err;
    // info's lines: "mode K: F Hz, D %".
    std::vector<std::pair<double, double>> info;
    std::istringstream info_lines(out);
    for (std::string text; std::getline(info_lines, text);) {
        int k = 0;
        double hz = 0, percent = 0;
        if (std::sscanf(text.c_str(), "mode %d: %lf Hz, %lf %%", &k, &hz, &percent) == 3)
            info.emplace_back(hz, percent);
    }
    ASSERT_EQ(info.size(), 5u) << out;

    std::istringstream csv(read_text(folder / "modes.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "mode,frequency_hz,damping_ratio,mpc,file");
    int rows = 0;
    for (; std::getline(csv, line); ++rows) {
        SCOPED_TRACE(line);
        std::vector<std::string> cells;
        std::stringstream cell_stream(line);
        for (std::string cell; std::getline(cell_stream, cell, ',');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 5u);
        ASSERT_LT(rows, 5);
        EXPECT_EQ(std::stoi(cells[0]), rows + 1);
        const double hz = std::stod(cells[1]), ratio = std::stod(cells[2]);
        // info prints 6 and 4 significant digits.
        EXPECT_NEAR(hz, info[rows].first, std::abs(info[rows].first) * 1e-5);
        EXPECT_NEAR(ratio * 100, info[rows].second, std::abs(info[rows].second) * 1e-3);
        char name[64];
        std::snprintf(name, sizeof name, "mode%02d_%.3fHz.png", rows + 1, hz);
        EXPECT_EQ(cells[3], "1") << "the example's shapes are real";
        EXPECT_EQ(cells[4], name);
        int w = 0, h = 0;
        EXPECT_FALSE(png_rgb(folder / name, w, h).empty());
        EXPECT_EQ(w, 160);
    }
    EXPECT_EQ(rows, 5);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().extension() == ".png";
    EXPECT_EQ(files, 5u);
    EXPECT_EQ(
        std::system(
            ("python3 -m json.tool '" + (folder / "modes.json").string() + "' >/dev/null").c_str()),
        0);
    EXPECT_NE(read_text(folder / "modes.json").find("\"file\":\"mode05_"), std::string::npos);
    // The view is back on the mode it showed.
    EXPECT_EQ(model_field(read_text(dir / "model.json"), "current_mode"), "2");
}

TEST_F(ExportRender, UnwritableTargetsAndCancelsLeaveNothingBehind) {
    std::ofstream(dir / "a file") << "not a folder";
    ASSERT_EQ(mkfifo((dir / "pipe.mp4").c_str(), 0600), 0);
    const std::string under_file = path("a file") + "/clip";
    struct Case {
        const char* name;
        std::string actions;
        fs::path absent;      // no file there afterwards
        const char* message;  // on standard error
    };
    const Case cases[] = {
        {"png below a file", "'save-png " + under_file + ".png'", under_file + ".png",
         "Cannot write"},
        {"gif below a file", "'gif " + under_file + ".gif'", under_file + ".gif", "Cannot write"},
        {"mp4 into a named pipe", "'mp4 " + path("pipe.mp4") + "'", {}, "Cannot write"},
        {"modes below a file", "'export-modes " + under_file + " mp4'", under_file, "Cannot write"},
        {"gif cancelled", "'cancel-progress 5' 'gif " + path("cancelled.gif") + "'",
         path("cancelled.gif"), "cancelled"},
        {"avi cancelled", "'cancel-progress 3' 'video " + path("cancelled.avi") + "'",
         path("cancelled.avi"), "no video was written"},
        {"modes cancelled", "'cancel-progress 2' 'export-modes " + path("some") + "'",
         path("some/mode03_138.889Hz.png"), "cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render("plate", "plate.mdp",
                         "--size 96x64 " + c.actions + " 'dump-model " + path("model.json") + "'"),
                  1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (!c.absent.empty()) {
            EXPECT_FALSE(fs::exists(c.absent));
        }
        // No temporary stays either.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind('.', 0), 0u) << entry.path();
    }
    // A cancelled export of every mode renames none of its files into place:
    // the folder is not left with a part of a run.
    EXPECT_FALSE(fs::exists(dir / "some" / "mode01_45.139Hz.png"));
    EXPECT_FALSE(fs::exists(dir / "some" / "modes.csv"));
}

TEST_F(ExportRender, ActionsCheckTheirArguments) {
    struct Case {
        const char* action;
        const char* message;
    };
    const Case cases[] = {
        {"save-png", "usage: save-png FILE.png"},
        {"gif", "usage: gif [--swings N] FILE.gif"},
        {"mp4 --swings 0 x.mp4", "--swings takes a number of swings from 1 to 100, not '0'"},
        {"mp4 --swings", "--swings takes"},
        {"export-modes", "usage: export-modes [--swings N] DIR [png|gif|mp4|glb|html]"},
        {"glb", "usage: glb FILE.glb"},
        {"html", "usage: html FILE.html"},
        {"cancel-progress x", "usage: cancel-progress STEPS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(render("plate", "plate.mdp", std::string("'") + c.action + "'"), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

}  // namespace
