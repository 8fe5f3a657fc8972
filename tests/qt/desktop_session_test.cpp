// kinor-host used for a while, as a separate process watched from outside:
// several animation windows left alone keep still and let the program sleep
// (CPU time from /proc), Help survives another X client taking the focus,
// the mode table of a model of 200 modes shows the mode asked for, and the
// panel's part label too long for its place is cut with "…".
// The focus and drag cases need an X server with xdotool (and xmessage for
// the focus; a window manager, openbox, is started here when it is
// installed); the others also run on Qt's offscreen platform.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/measured_fixture.h"
#include "tests/support/command_output.h"

namespace {

namespace fs = std::filesystem;

bool on_x_server() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && std::string(platform) == "xcb";
}

bool have_program(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// CPU time (user + system) of a process so far, in clock ticks.
long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in brackets may hold spaces: the fields count from its end.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

struct Watched {
    int status = -1;
    std::string output;
    long ticks_while_waiting = -1;  // CPU ticks between "wait: begin" and "wait: end"
};

// Runs kinor-host with the arguments and reads its output line by line; at
// "wait: begin" it notes the process's CPU time and calls `during_wait`
// with the output so far, at "wait: end" it notes the CPU time again.
Watched watch_host(const std::string& arguments,
                   const std::function<void(const std::string&)>& during_wait = {}) {
    Watched run;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return run;
    // These runs watch stillness, load, focus and the table; the leak check
    // of kinor-host is the other host tests' (under a loaded sanitizer build
    // Qt's D-Bus thread, started by the X platform, can still be starting
    // when a long run exits, and is then reported as Qt's own leak).
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string command =
        std::string("exec env QT_QPA_PLATFORM=") +
        (std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "offscreen") +
        " ASAN_OPTIONS=" + (sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0 " +
        KINOR_BINARY_DIR + "/bin/kinor-host " + arguments;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipe_fds[1], STDOUT_FILENO);
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_fds[1]);
    FILE* out = fdopen(pipe_fds[0], "r");
    long begin = -1;
    std::array<char, 4096> line{};
    while (out != nullptr && std::fgets(line.data(), line.size(), out) != nullptr) {
        run.output += line.data();
        const std::string text = line.data();
        if (text == "wait: begin\n") {
            begin = cpu_ticks(pid);
            if (during_wait) during_wait(run.output);
        } else if (text == "wait: end\n" && begin >= 0) {
            run.ticks_while_waiting = cpu_ticks(pid) - begin;
        }
    }
    if (out != nullptr) std::fclose(out);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The window tree printed from its "title:" line on, before the wait and
// after it (the last one printed).
std::string tree_before_wait(const std::string& output) {
    const std::size_t wait = output.find("wait: begin\n");
    const std::size_t title = output.rfind("title: ", wait);
    return wait == std::string::npos || title == std::string::npos
               ? std::string()
               : output.substr(title, wait - title);
}

std::string tree_after_wait(const std::string& output) {
    const std::size_t title = output.rfind("title: ");
    const std::size_t wait = output.find("wait: end\n");
    return title == std::string::npos || wait == std::string::npos || title < wait
               ? std::string()
               : output.substr(title);
}

std::string line_with(const std::string& output, const std::string& start) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(start) != std::string::npos) return line;
    return {};
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A window manager on the X server while it lives, when openbox is
// installed: windows are activated and focused as on a desktop.
class WindowManager {
  public:
    WindowManager() {
        if (!on_x_server() || !have_program("openbox")) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(500 * 1000);
    }
    ~WindowManager() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

class DesktopSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(std::string(KINOR_BINARY_DIR) + "/bin/libkinor.so"));
        ASSERT_TRUE(dir.isValid());
        settings = dir.filePath("host.conf").toStdString();
    }
    QTemporaryDir dir;
    std::string settings;
};

// Five seconds with no input (two, three and four windows): the windows, their titles and the
// active one stay as they were, and the program sleeps. Each window flipped to the other several
// times a second at a full core before; a tenth of the time is far above an idle program,
// sanitizers and a loaded machine included.
TEST_F(DesktopSession, AnimationWindowsLeftAloneStayStillAndTheProgramSleeps) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    constexpr int wait_ms = 5000;
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    const WindowManager manager;
    for (const int windows : {2, 3, 4}) {
        SCOPED_TRACE(std::to_string(windows) + " animation windows");
        std::string commands;
        for (int i = 1; i < windows; ++i) commands += " --command 32790";  // another window
        const Watched run =
            watch_host("--settings " + settings + " --unattended --model " + beam + commands +
                       " --print-tree --wait " + std::to_string(wait_ms) + " --quit-after 300");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string before = tree_before_wait(run.output);
        const std::string after = tree_after_wait(run.output);
        ASSERT_FALSE(before.empty()) << run.output;
        EXPECT_EQ(count_of(before, "CANIFRM id=0 "), windows) << before;
        EXPECT_EQ(after, before);
        // The window opened last is the active one, and stays so.
        EXPECT_NE(line_with(after, "active: "), "active: ") << after;
        ASSERT_GE(run.ticks_while_waiting, 0) << run.output;
        EXPECT_LT(run.ticks_while_waiting, ticks_per_second * wait_ms / 1000 / 10)
            << "CPU ticks over " << wait_ms << " ms left alone";
    }
}

// Another X client takes the focus and gives it back: Help is still in the
// menu bar's corner (it was replaced by the sub-window's buttons).
TEST_F(DesktopSession, HelpStaysAfterAnotherClientHadTheFocus) {
    if (!on_x_server()) GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(have_program("xdotool") && have_program("xmessage"))
        << "xdotool and xmessage (x11-utils) are needed on the X server";
    const WindowManager manager;
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    // Without a window manager the focus is set straight away.
    const std::string activate = manager.running() ? "windowactivate --sync" : "windowfocus";
    const auto steal_focus = [&activate](const std::string& /*output*/) {
        std::system(
            "xmessage -name kinor-focus-thief 'focus thief' >/dev/null 2>&1 & "
            "echo $! > /tmp/kinor-focus-thief.pid");
        std::system(
            ("xdotool search --sync --name kinor-focus-thief " + activate + " >/dev/null 2>&1")
                .c_str());
        usleep(500 * 1000);
        std::system(
            "kill $(cat /tmp/kinor-focus-thief.pid) 2>/dev/null; "
            "rm -f /tmp/kinor-focus-thief.pid");
        usleep(300 * 1000);
        std::system(("xdotool search --name 'kinor - mode-shape animation' " + activate +
                     " >/dev/null 2>&1")
                        .c_str());
    };
    const Watched run = watch_host("--settings " + settings + " --unattended --model " + beam +
                                       " --print-tree --wait 2500 --quit-after 300",
                                   steal_focus);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(line_with(run.output, "menu: ").find("[Help(&H)]"), std::string::npos) << run.output;
    EXPECT_EQ(line_with(run.output, "menus out of sight:").find("[corner]"), std::string::npos);
    EXPECT_NE(run.output.find("items Help(&H): [Help Topics(&H)]"), std::string::npos);
}

// A copy of the bowl example with 200 modes (its five shapes over and over,
// mode m at 10 m Hz).
std::string write_bowl_of_200_modes(const fs::path& folder) {
    const fs::path source = fs::path(KINOR_SOURCE_DIR) / "examples" / "ModalExample";
    const std::string base = "\xe9\xbe\x99\xe6\xb4\x97";  // the example's name
    fs::copy_file(source / (base + ".xyz"), folder / "bowl.xyz");
    fs::copy_file(source / (base + "1.xyz"), folder / "bowl1.xyz");
    fs::copy_file(source / (base + "1.lin"), folder / "bowl1.lin");
    fs::copy_file(source / (base + ".pcl"), folder / "bowl.pcl");
    std::ifstream in(source / (base + ".mdp"));
    int modes = 0, nodes = 0;
    in >> modes >> nodes;
    std::vector<std::string> numbers;
    for (std::string number; in >> number;) numbers.push_back(number);
    const std::size_t shapes_from = static_cast<std::size_t>(2 * modes);
    const std::size_t per_mode = static_cast<std::size_t>(3 * nodes);
    std::ofstream out(folder / "bowl.mdp");
    out << 200 << " " << nodes << "\n";
    for (int m = 1; m <= 200; ++m) out << 10.0 * m << " ";
    out << "\n";
    for (int m = 1; m <= 200; ++m) out << 0.001 * (1 + m % 10) << " ";
    out << "\n";
    for (int m = 0; m < 200; ++m) {
        const std::size_t first = shapes_from + static_cast<std::size_t>(m % modes) * per_mode;
        for (std::size_t i = 0; i < per_mode; ++i)
            out << numbers.at(first + i) << ((i % 3 == 2) ? "\n" : " ");
    }
    return (folder / "bowl.mdp").string();
}

// The table shows mode 40 selected and in sight, whether the host asks for
// it while the mode animates or while the structure is shown.
TEST_F(DesktopSession, ModeTableOfTwoHundredModesShowsTheModeAskedFor) {
    const std::string bowl = write_bowl_of_200_modes(dir.path().toStdString());
    struct Case {
        const char* commands;
        const char* selected;
    };
    for (const Case& c : {Case{" --command 32830", "selected=[40]"},  // Single View first
                          Case{"", "selected=[]"}}) {
        SCOPED_TRACE(c.commands);
        const Watched run = watch_host("--settings " + settings + " --unattended --model " + bowl +
                                       c.commands + " --mode 40 --print-tree --quit-after 300");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string table = line_with(run.output, "ListBoxControl id=2002 ");
        EXPECT_NE(table.find("table=[Mode|Hz|Damping %|MPC|Complex]"), std::string::npos) << table;
        int first = 0, last = 0;
        const std::size_t at = table.find("in_sight=");
        ASSERT_NE(at, std::string::npos) << table;
        ASSERT_EQ(std::sscanf(table.c_str() + at, "in_sight=%d..%d", &first, &last), 2) << table;
        EXPECT_LE(first, 40) << table;
        EXPECT_GE(last, 40) << table;
        EXPECT_GE(last - first, 5) << "the table shows more than five rows: " << table;
        EXPECT_NE(table.find(c.selected), std::string::npos) << table;
    }
}

// Runs xdotool with the actions, as the X server's user.
void xdotool(const std::string& actions) {
    std::system(("xdotool " + actions + " >/dev/null 2>&1").c_str());
}

// A window's rectangle as the tree prints it ("CLASS id=N WxH+X+Y"), from
// the text after `from`; false when there is none.
struct TreeRect {
    int width = 0, height = 0, x = 0, y = 0;
};
bool tree_rect(const std::string& tree, const std::string& head, TreeRect& r,
               std::size_t from = 0) {
    const std::size_t at = tree.find(head, from);
    if (at == std::string::npos) return false;
    return std::sscanf(tree.c_str() + at + head.size(), "%dx%d+%d+%d", &r.width, &r.height, &r.x,
                       &r.y) == 4;
}

// The frequency of the function view's status line in a tree ("Operating
// shape at F Hz"); -1 when it shows none.
double ods_of(const std::string& tree) {
    const std::string head = "\"Operating shape at ";
    const std::size_t at = tree.rfind(head);
    return at == std::string::npos ? -1.0 : std::strtod(tree.c_str() + at + head.size(), nullptr);
}

// The function view on the X server, as a user works it with the mouse and
// the keys (xdotool): a click a little beside the 27 Hz resonance lands on
// its top, two steps right, one click on the spin's upper arrow and Shift+Left
// move it by lines; a drag with the button still held has already moved the
// shape to where the pointer is. The status line the view writes says where
// the operating shape stands.
class FunctionViewOnTheDesktop : public DesktopSession {
  protected:
    void SetUp() override {
        DesktopSession::SetUp();
        if (!on_x_server()) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(have_program("xdotool")) << "xdotool is needed on the X server";
        plate_path = dir.filePath("plate.uff").toStdString();
        std::ofstream(plate_path, std::ios::binary) << plate.file();
    }
    void TearDown() override {
        // A button left held by a case must not reach the next program.
        if (on_x_server()) std::system("xdotool mouseup 1 >/dev/null 2>&1");
    }

    // Runs kinor-host on the plate with the function view open, under a
    // window manager when there is one; `act` gets xdotool's window of the
    // view (activated), the plot's and the spin's rectangles.
    Watched run(
        const std::function<void(const std::string&, const TreeRect&, const TreeRect&)>& act) {
        const WindowManager manager;
        const std::string activate = manager.running() ? "windowactivate --sync " : "windowfocus ";
        return watch_host("--settings " + settings + " --unattended --model " + plate_path +
                              " --command 34176 --print-tree --wait 4000 --quit-after 300",
                          [&](const std::string& output) {
                              const std::string tree = tree_before_wait(output);
                              TreeRect plot, spin;
                              if (!tree_rect(tree, "FunctionPlotFrame id=17141 ", plot) ||
                                  !tree_rect(tree, "SpinControl id=17144 ", spin)) {
                                  ADD_FAILURE() << "no function view in\n" << tree;
                                  return;
                              }
                              plot_width = plot.width;
                              std::array<char, 64> id{};
                              FILE* search = popen(
                                  "xdotool search --sync --name '^Function View$' | head -1", "r");
                              const bool found =
                                  search != nullptr && std::fgets(id.data(), id.size(), search);
                              if (search != nullptr) pclose(search);
                              if (!found) {
                                  ADD_FAILURE() << "no window named Function View on the X server";
                                  return;
                              }
                              std::string window = id.data();
                              window.erase(window.find_last_not_of("\n") + 1);
                              xdotool(activate + window);
                              act(window, plot, spin);
                          });
    }
    // The plot column of frequency hz (the plot's margins are 8 pixels; the
    // band 0 to 60 Hz).
    int column_of(double hz) const {
        return 8 + static_cast<int>(std::lround(hz / 60.0 * (plot_width - 1 - 16)));
    }
    double hz_per_column() const { return 60.0 / (plot_width - 1 - 16); }

    kinor::test::MeasuredPlate plate;
    std::string plate_path;
    int plot_width = 0;
};

TEST_F(FunctionViewOnTheDesktop, AClickSnapsToThePeakAndKeysAndSpinStepByLines) {
    const Watched r = run([&](const std::string& w, const TreeRect& plot, const TreeRect& spin) {
        const int y = plot.y + plot.height / 2;
        const std::string at_peak =
            std::to_string(plot.x + column_of(27.0) + 3) + " " + std::to_string(y);
        xdotool("mousemove --window " + w + " " + at_peak + " click 1");
        usleep(300 * 1000);
        xdotool("key --window " + w + " Right Right");
        usleep(300 * 1000);
        const std::string spin_up = std::to_string(spin.x + spin.width / 2) + " " +
                                    std::to_string(spin.y + spin.height / 4);
        xdotool("mousemove --window " + w + " " + spin_up + " click 1");
        usleep(300 * 1000);
        // After the spin's step the keys go to the plot again.
        xdotool("key --window " + w + " shift+Left");
        usleep(300 * 1000);
    });
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string tree = tree_after_wait(r.output);
    const double hz = ods_of(tree);
    // On the line 27.0 + 0.2 + 0.1 - 1.0 exactly: the click landed on a line
    // (the peak's top), each step moved by lines.
    EXPECT_NEAR(hz, 26.3, 1e-9) << tree;
}

TEST_F(FunctionViewOnTheDesktop, ADragMovesTheShapeBeforeTheButtonIsLetGo) {
    const Watched r = run([&](const std::string& w, const TreeRect& plot, const TreeRect&) {
        const std::string y = std::to_string(plot.y + plot.height / 2);
        xdotool("mousemove --window " + w + " " + std::to_string(plot.x + column_of(10.0)) + " " +
                y + " mousedown 1");
        for (const double hz : {14.0, 22.0, 30.0, 35.0}) {
            usleep(100 * 1000);
            xdotool("mousemove --window " + w + " " + std::to_string(plot.x + column_of(hz)) + " " +
                    y);
        }
        usleep(500 * 1000);
        // The button stays down until the case ends.
    });
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string before = tree_before_wait(r.output);
    EXPECT_LT(ods_of(before), 0.0) << "the view opens on the fitted modes";
    const std::string tree = tree_after_wait(r.output);
    EXPECT_NEAR(ods_of(tree), 35.0, hz_per_column() + 1e-9) << tree;
}

// The panel's label above the mode table with a part chosen ("Display
// Structure Part: 1", chosen in Display Part's dialog, its OK pressed with
// Enter) is wider than its place: it is cut with "…", the whole text in its
// tooltip. The structure alone fits and has no tooltip. The cut text ends
// in the three dots: the label's last column of ink is ink near the
// baseline only (a glyph merely clipped would reach higher).
TEST_F(DesktopSession, LongPartLabelIsCutWithAnEllipsisAndShownWholeInItsTooltip) {
    const std::string frame = std::string(KINOR_SOURCE_DIR) + "/examples/frame/hg8#.mdp";
    struct Case {
        const char* commands;
        const char* label;
        bool cut;
    };
    for (const Case& c : {Case{"", "Display Structure", false},
                          Case{" --command 32794", "Display Structure Part: 1", true}}) {
        SCOPED_TRACE(c.label);
        const std::string shot = dir.filePath("panel.png").toStdString();
        const Watched run = watch_host(
            "--settings " + settings + " --unattended --accept-dialogs --model '" + frame + "'" +
            c.commands + " --print-tree --screenshot " + shot + " --quit-after 300");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string label = line_with(run.output, "StaticControl id=1000 ");
        ASSERT_NE(label.find(std::string("\"") + c.label + "\""), std::string::npos) << label;
        EXPECT_EQ(label.find(std::string("tooltip=\"") + c.label + "\"") != std::string::npos,
                  c.cut)
            << label;
        if (!c.cut) continue;
        int width = 0, height = 0, left = 0, top = 0;
        ASSERT_EQ(
            std::sscanf(label.c_str(), "%*[^0-9]%*d %dx%d+%d+%d", &width, &height, &left, &top), 4)
            << label;
        const QImage picture = QImage(QString::fromStdString(shot));
        ASSERT_FALSE(picture.isNull());
        ASSERT_LE(left + width, picture.width());
        // Dark ink inside the label's border.
        const auto ink = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 100; };
        int top_ink = top + height, bottom_ink = -1, last_column = -1;
        for (int y = top + 2; y < top + height - 2; ++y)
            for (int x = left + 2; x < left + width - 2; ++x)
                if (ink(x, y)) {
                    top_ink = std::min(top_ink, y);
                    bottom_ink = std::max(bottom_ink, y);
                    last_column = std::max(last_column, x);
                }
        ASSERT_GT(bottom_ink, top_ink) << "no text drawn in the label";
        for (int y = top_ink; y <= bottom_ink; ++y) {
            if (ink(last_column, y)) {
                EXPECT_GE(y, bottom_ink - (bottom_ink - top_ink) / 3)
                    << "the text ends in a glyph clipped, not in \"…\"";
            }
        }
    }
}

// The centre of the first visible X window whose name holds `name`, on the
// desktop; false when there is none.
bool window_centre(const std::string& name, int& x, int& y) {
    const std::string geometry =
        kinor_test::command_output("xdotool search --sync --onlyvisible --name '" + name +
                                   "' getwindowgeometry --shell %1 2>/dev/null");
    int left = 0, top = 0, width = 0, height = 0;
    const auto value = [&geometry](const char* key, int& into) {
        const std::size_t at = geometry.find(std::string("\n") + key + "=");
        return at != std::string::npos &&
               std::sscanf(geometry.c_str() + at + std::strlen(key) + 2, "%d", &into) == 1;
    };
    if (geometry.rfind("WINDOW=", 0) != 0 || !value("X", left) || !value("Y", top) ||
        !value("WIDTH", width) || !value("HEIGHT", height))
        return false;
    x = left + width / 2;
    y = top + height / 2;
    return true;
}

// Files dragged from another X client (kinor_drag_source, as from a file
// manager: the X server's drag-and-drop protocol, the pointer moved by
// xdotool) onto the main window: a model opens as File > Open would, and
// the source hears that it was taken; any other file is refused.
TEST_F(DesktopSession, FilesDraggedFromAnotherClientOpenWhenTheyAreModels) {
    if (!on_x_server()) GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(have_program("xdotool")) << "xdotool is needed on the X server";
    const std::string source_program = std::string(KINOR_BINARY_DIR) + "/bin/kinor_drag_source";
    ASSERT_TRUE(fs::exists(source_program));
    const WindowManager manager;
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const std::string notes = dir.filePath("notes.txt").toStdString();
    std::ofstream(notes) << "not a model\n";
    struct Case {
        std::string file;
        bool opens;
    };
    for (const Case& c : {Case{beam, true}, Case{notes, false}}) {
        SCOPED_TRACE(c.file);
        const std::string said = dir.filePath("source.txt").toStdString();
        std::string source_output;
        const auto drag = [&](const std::string& /*output*/) {
            // The source's own leaks are Qt's and not under test here.
            std::system(("ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb '" + source_program +
                         "' '" + c.file + "' >" + said + " 2>&1 & echo $! >" + said + ".pid")
                            .c_str());
            int from_x = 0, from_y = 0, to_x = 0, to_y = 0;
            const bool found = window_centre("kinor-drag-source", from_x, from_y) &&
                               window_centre("kinor - mode-shape animation", to_x, to_y);
            if (found) {
                // Pressed, then moved over in steps as a hand would, and let go.
                std::string moves = "xdotool mousemove " + std::to_string(from_x) + " " +
                                    std::to_string(from_y) + " sleep 0.3 mousedown 1 sleep 0.3";
                for (int step = 1; step <= 20; ++step)
                    moves += " mousemove " + std::to_string(from_x + (to_x - from_x) * step / 20) +
                             " " + std::to_string(from_y + (to_y - from_y) * step / 20) +
                             " sleep 0.05";
                std::system((moves + " sleep 0.3 mouseup 1").c_str());
            }
            // The source says how the drag ended once the target answered.
            for (int tries = 0; tries < 100; ++tries) {
                std::ifstream in(said);
                source_output.assign(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
                if (source_output.find("drag: ") != std::string::npos) break;
                usleep(100 * 1000);
            }
            std::system(
                ("kill $(cat " + said + ".pid) 2>/dev/null; rm -f " + said + ".pid").c_str());
        };
        const Watched run = watch_host(
            "--settings " + settings + " --unattended --print-tree --wait 6000 --quit-after 300",
            drag);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(source_output.find(c.opens ? "drag: copy" : "drag: ignored"), std::string::npos)
            << source_output;
        const std::string status = line_with(run.output, "status:");
        EXPECT_EQ(status.find("[Opened " + c.file + "]") != std::string::npos, c.opens) << status;
        EXPECT_EQ(
            tree_after_wait(run.output).find("Animation:" + c.file.substr(0, c.file.size() - 4)) !=
                std::string::npos,
            c.opens)
            << tree_after_wait(run.output);
    }
}

// Verify > Position Tolerance... typed into as a user would, on the X
// server: a text that is no distance is refused with a message and the
// dialog stays for another try; a larger distance then compares the two
// sets again, and the nodes off the line are matched too.
TEST_F(DesktopSession, PositionToleranceTypedInItsDialogComparesAgain) {
    if (!on_x_server()) GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(have_program("xdotool")) << "xdotool is needed on the X server";
    // A: five nodes on a line, as native files (no labels: the second set
    // is matched by position). B: the same five, the last two 0.3 off the
    // line, and a sixth node.
    const fs::path folder = dir.path().toStdString();
    std::ofstream(folder / "a.mdp") << "1 5\n10\n0.01\n0 0 1\n0 0 1\n0 0 1\n0 0 1\n0 0 1\n";
    std::ofstream(folder / "a.xyz") << "1\n1 5 5\n0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
    std::ofstream(folder / "a1.lin") << "-1\n2\n3\n4\n5\n";
    std::ofstream(folder / "a1.xyz") << "0 0 0\n1 0 0\n2 0 0\n3 0 0\n4 0 0\n";
    std::string b = "    -1\n    15\n";
    const double b_nodes[6][3] = {{0, 0, 0},   {1, 0, 0},   {2, 0, 0},
                                  {3, 0, 0.3}, {4, 0, 0.3}, {2, 1, 0}};
    char row[128];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(row, sizeof row, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", i + 1, 0, 0, 1,
                      b_nodes[i][0], b_nodes[i][1], b_nodes[i][2]);
        b += row;
    }
    b += "    -1\n    -1\n    55\nmode\nNONE\nNONE\nNONE\nNONE\n"
         "         1         2         2         8         2         3\n"
         "         2         4         1         1\n"
         "  1.05000E+01  1.00000E+00  1.00000E-02  0.00000E+00\n";
    for (int i = 0; i < 6; ++i) {
        std::snprintf(row, sizeof row, "%10d\n%13.5E%13.5E%13.5E\n", i + 1, 0.0, 0.0, 1.0);
        b += row;
    }
    b += "    -1\n";
    std::ofstream(folder / "b.unv") << b;

    const WindowManager manager;
    const std::string activate = manager.running() ? "windowactivate --sync" : "windowfocus";
    const std::string find = "timeout 30 xdotool search --sync --name 'Position Tolerance' " +
                             activate + "; sleep 0.3; ";
    const auto type = [](const std::string& text) {
        return "xdotool key --clearmodifiers ctrl+a; xdotool type --delay 20 '" + text +
               "'; xdotool key Return; sleep 0.5; ";
    };
    // The user, in the background while the host runs; a dialog still open
    // at the end is cancelled, so the host quits whatever happened.
    std::system(("(" + find + type("abc") + find + type("0.5") +
                 "sleep 3; timeout 5 xdotool search --name 'Position Tolerance' key Escape) "
                 ">/dev/null 2>&1 &")
                    .c_str());
    const Watched run = watch_host(
        "--settings " + settings + " --unattended --model " + (folder / "a.mdp").string() +
        " --compare " + (folder / "b.unv").string() + " --command 34125 --quit-after 300");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::size_t opened =
        run.output.find("Nodes matched by position: 3; left out: 2 of a.mdp, 3 of b.unv.");
    const std::size_t refused = run.output.find(
        "message: Position Tolerance: 'abc' is not a distance of 0 or more.", opened);
    const std::size_t again =
        run.output.find("Nodes matched by position: 5; left out: 0 of a.mdp, 1 of b.unv.", refused);
    EXPECT_NE(opened, std::string::npos) << run.output;
    EXPECT_NE(refused, std::string::npos) << run.output;
    EXPECT_NE(again, std::string::npos) << run.output;
}

}  // namespace
