// Writes the demonstration models of examples/ from closed-form mode shapes,
// so every example is reproducible and every shape is known:
//   make_examples OUTPUT_FOLDER
// Beam: cantilever bending and torsion. Plate: simply supported plate modes
// with coloured panels. Shell: ring modes cos(n theta) of a cylinder. Bowl:
// rim modes of a spherical bowl (also the demo file). Frame: a portal frame
// of three parts with an extra line file and panels. Methods and
// temperature: one test whose results several fitting methods, or several
// temperature divisions, wrote into sub-folders.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using std::numbers::pi;
using Vec = std::array<double, 3>;

struct Part {
    int type = 1;            // 1 Cartesian, 2 cylindrical, 3 spherical
    std::vector<Vec> nodes;  // the numbers of the part file
    std::vector<int> lines;  // part-local, -n starts a polyline
    Vec origin{0, 0, 0};
    std::array<Vec, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};  // local x, y, z in global
};

struct Plane {
    unsigned color;
    std::vector<int> nodes;  // global, 1-based
};

struct Model {
    std::vector<Part> parts;
    std::vector<int> extra_lines;  // global numbers
    std::vector<Plane> planes;
    std::vector<Vec> global;  // every node in global coordinates, part after part
};

struct Mode {
    double frequency;
    double damping;
    std::vector<Vec> shape;  // global displacement of every node
};

Vec to_global(const Part& part, const Vec& numbers) {
    Vec l = numbers;
    const double d = pi / 180.0;
    if (part.type == 2)
        l = {numbers[0] * std::cos(numbers[1] * d), numbers[0] * std::sin(numbers[1] * d),
             numbers[2]};
    if (part.type == 3)
        l = {numbers[0] * std::sin(numbers[1] * d) * std::cos(numbers[2] * d),
             numbers[0] * std::sin(numbers[1] * d) * std::sin(numbers[2] * d),
             numbers[0] * std::cos(numbers[1] * d)};
    Vec g = part.origin;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) g[r] += part.axes[c][r] * l[c];
    return g;
}

void finish(Model& model) {
    model.global.clear();
    for (const Part& part : model.parts)
        for (const Vec& n : part.nodes) model.global.push_back(to_global(part, n));
}

// ---- writing ----

class Writer {
  public:
    explicit Writer(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        file_ = std::fopen(path.string().c_str(), "w");
        if (!file_) {
            std::fprintf(stderr, "make_examples: cannot write %s\n", path.string().c_str());
            std::exit(1);
        }
    }
    ~Writer() { std::fclose(file_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    template <typename... A>
    void put(const char* format, A... a) {
        std::fprintf(file_, format, a...);
    }

  private:
    std::FILE* file_;
};

// Line entries, ten to a line.
void write_lines(const std::filesystem::path& path, const std::vector<int>& lines) {
    Writer w(path);
    for (std::size_t i = 0; i < lines.size(); ++i)
        w.put(i % 10 == 9 || i + 1 == lines.size() ? "%d\n" : "%d ", lines[i]);
}

void write_model(const std::filesystem::path& folder, const std::string& base, const Model& model) {
    const std::filesystem::path stem = folder / base;
    {
        Writer w(stem.string() + ".xyz");
        w.put("%d\n", static_cast<int>(model.parts.size()));
        for (const Part& p : model.parts)
            w.put("%d %d %d\n", p.type, static_cast<int>(p.nodes.size()),
                  static_cast<int>(p.lines.size()));
        w.put("%d\n", static_cast<int>(model.extra_lines.size()));
        for (const Part& p : model.parts)
            w.put("%.6f %.6f %.6f\n", p.origin[0], p.origin[1], p.origin[2]);
        for (const Part& p : model.parts)
            for (const Vec& a : p.axes) w.put("%.6f %.6f %.6f\n", a[0], a[1], a[2]);
    }
    for (std::size_t k = 0; k < model.parts.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        Writer w(stem.string() + number + ".xyz");
        for (const Vec& n : model.parts[k].nodes) w.put("%.6f %.6f %.6f\n", n[0], n[1], n[2]);
        write_lines(stem.string() + number + ".lin", model.parts[k].lines);
    }
    if (!model.extra_lines.empty())
        write_lines(stem.string() + std::to_string(model.parts.size() + 1) + ".lin",
                    model.extra_lines);
    if (!model.planes.empty()) {
        Writer w(stem.string() + ".pcl");
        int total = 0;
        for (const Plane& p : model.planes) total += static_cast<int>(p.nodes.size());
        w.put("%d\n%d", static_cast<int>(model.planes.size()), total);
        for (const Plane& p : model.planes) {
            w.put("\n%d %x ", static_cast<int>(p.nodes.size()), p.color);
            for (int n : p.nodes) w.put("%d ", n);
        }
    }
}

void write_modes(const std::filesystem::path& path, const std::vector<Mode>& modes) {
    Writer w(path);
    w.put("%d %d\n", static_cast<int>(modes.size()), static_cast<int>(modes.front().shape.size()));
    for (const Mode& m : modes) w.put("%.4f ", m.frequency);
    w.put("\n");
    for (const Mode& m : modes) w.put("%.5f ", m.damping);
    w.put("\n");
    for (const Mode& m : modes)
        for (const Vec& s : m.shape) w.put("%.6f %.6f %.6f\n", s[0], s[1], s[2]);
}

// Modes sorted by frequency, as a fitting method lists them.
std::vector<Mode> sorted(std::vector<Mode> modes) {
    for (std::size_t i = 1; i < modes.size(); ++i)
        for (std::size_t j = i; j > 0 && modes[j].frequency < modes[j - 1].frequency; --j)
            std::swap(modes[j], modes[j - 1]);
    return modes;
}

// ---- beam: a cantilever of box section along x ----

const int beam_stations = 21;
const double beam_length = 1.0;
const Vec beam_corners[4] = {
    {0, -0.05, -0.025}, {0, 0.05, -0.025}, {0, 0.05, 0.025}, {0, -0.05, 0.025}};

Model beam_model() {
    Part part;
    for (int s = 0; s < beam_stations; ++s)
        for (const Vec& c : beam_corners)
            part.nodes.push_back({beam_length * s / (beam_stations - 1), c[1], c[2]});
    auto node = [](int station, int corner) { return station * 4 + corner + 1; };
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < beam_stations; ++s)
            part.lines.push_back(s == 0 ? -node(s, c) : node(s, c));
    for (int s = 0; s < beam_stations; s += 4) {
        for (int c = 0; c < 4; ++c) part.lines.push_back(c == 0 ? -node(s, c) : node(s, c));
        part.lines.push_back(node(s, 0));
    }
    Model model;
    model.parts.push_back(part);
    finish(model);
    return model;
}

// Cantilever bending shape for beta L, normalised to 1 at the free end.
double cantilever(double beta_l, double xi) {
    const double sigma =
        (std::cosh(beta_l) + std::cos(beta_l)) / (std::sinh(beta_l) + std::sin(beta_l));
    auto raw = [&](double u) {
        const double b = beta_l * u;
        return std::cosh(b) - std::cos(b) - sigma * (std::sinh(b) - std::sin(b));
    };
    return raw(xi) / raw(1.0);
}

std::vector<Mode> beam_modes(const Model& model, double stiffness_scale) {
    std::vector<Mode> modes;
    const double beta[3] = {1.8751, 4.6941, 7.8548};
    for (int axis = 1; axis <= 2; ++axis) {
        // bending in z (the weak direction) and in y (twice as stiff)
        const double c = axis == 2 ? 12.0 * stiffness_scale : 24.0 * stiffness_scale;
        for (double b : beta) {
            Mode m{b * b * c / (2 * pi), 0.012 + 0.002 * b / 7.8548, {}};
            for (const Vec& n : model.global) {
                Vec d{0, 0, 0};
                d[axis] = cantilever(b, n[0] / beam_length);
                m.shape.push_back(d);
            }
            modes.push_back(m);
        }
    }
    for (int k = 1; k <= 2; ++k) {
        Mode m{(2 * k - 1) * 95.0 * stiffness_scale, 0.02, {}};
        for (const Vec& n : model.global) {
            const double twist = std::sin((2 * k - 1) * pi * n[0] / (2 * beam_length));
            m.shape.push_back({0, -n[2] * twist * 10, n[1] * twist * 10});
        }
        modes.push_back(m);
    }
    return sorted(modes);
}

// ---- plate: simply supported, with a panel per grid cell ----

Model plate_model() {
    const int nx = 13, ny = 9;
    const double a = 1.2, b = 0.8;
    Part part;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) part.nodes.push_back({a * i / (nx - 1), b * j / (ny - 1), 0});
    auto node = [nx](int i, int j) { return j * nx + i + 1; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) part.lines.push_back(i == 0 ? -node(i, j) : node(i, j));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) part.lines.push_back(j == 0 ? -node(i, j) : node(i, j));
    Model model;
    model.parts.push_back(part);
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i)
            model.planes.push_back(
                {(i + j) % 2 ? 0x00c08040u : 0x004080c0u,
                 {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)}});
    finish(model);
    return model;
}

std::vector<Mode> plate_modes(const Model& model) {
    const double a = 1.2, b = 0.8;
    const int orders[][2] = {{1, 1}, {2, 1}, {1, 2}, {3, 1}, {2, 2}, {3, 2}};
    std::vector<Mode> modes;
    for (const auto& o : orders) {
        const double m = o[0], n = o[1];
        Mode mode{20.0 * ((m / a) * (m / a) + (n / b) * (n / b)), 0.015, {}};
        for (const Vec& p : model.global)
            mode.shape.push_back({0, 0, std::sin(m * pi * p[0] / a) * std::sin(n * pi * p[1] / b)});
        modes.push_back(mode);
    }
    return sorted(modes);
}

// ---- shell: a cylinder in a cylindrical part ----

const int shell_around = 24, shell_levels = 9;

Model shell_model() {
    Part part;
    part.type = 2;
    for (int z = 0; z < shell_levels; ++z)
        for (int k = 0; k < shell_around; ++k)
            part.nodes.push_back({0.5, 360.0 * k / shell_around, 1.0 * z / (shell_levels - 1)});
    auto node = [](int k, int z) { return z * shell_around + k + 1; };
    for (int z = 0; z < shell_levels; ++z) {
        for (int k = 0; k < shell_around; ++k)
            part.lines.push_back(k == 0 ? -node(k, z) : node(k, z));
        part.lines.push_back(node(0, z));
    }
    for (int k = 0; k < shell_around; k += 2)
        for (int z = 0; z < shell_levels; ++z)
            part.lines.push_back(z == 0 ? -node(k, z) : node(k, z));
    Model model;
    model.parts.push_back(part);
    finish(model);
    return model;
}

std::vector<Mode> shell_modes(const Model& model) {
    const int orders[][2] = {{2, 1}, {3, 1}, {2, 2}, {4, 1}, {3, 2}, {4, 2}};
    std::vector<Mode> modes;
    for (const auto& o : orders) {
        const int n = o[0], m = o[1];
        Mode mode{40.0 + 18.0 * n * n + 55.0 * m * m, 0.008, {}};
        for (const Part& part : model.parts)
            for (const Vec& c : part.nodes) {
                const double t = c[1] * pi / 180.0;
                const double w = std::cos(n * t) * std::sin(m * pi * (0.2 + 0.6 * c[2]));
                mode.shape.push_back({w * std::cos(t), w * std::sin(t), 0});
            }
        modes.push_back(mode);
    }
    return sorted(modes);
}

// ---- bowl: a spherical bowl, rim up, in a spherical part ----

const int bowl_around = 24;
const double bowl_rings[] = {90, 74, 58,
                             42, 26, 10};  // polar angle from the local z axis, rim first

Model bowl_model(double radius) {
    Part part;
    part.type = 3;
    part.axes = {
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};  // local z points down: the bowl opens upwards
    part.origin = {0, 0, radius};
    for (double theta : bowl_rings)
        for (int k = 0; k < bowl_around; ++k)
            part.nodes.push_back({radius, theta, 360.0 * k / bowl_around});
    const int rings = static_cast<int>(std::size(bowl_rings));
    auto node = [](int k, int ring) { return ring * bowl_around + k % bowl_around + 1; };
    for (int r = 0; r < rings; ++r) {
        for (int k = 0; k <= bowl_around; ++k)
            part.lines.push_back(k == 0 ? -node(k, r) : node(k, r));
    }
    for (int k = 0; k < bowl_around; k += 3)
        for (int r = 0; r < rings; ++r) part.lines.push_back(r == 0 ? -node(k, r) : node(k, r));
    Model model;
    model.parts.push_back(part);
    for (int r = 0; r + 1 < rings; ++r)
        for (int k = 0; k < bowl_around; ++k)
            model.planes.push_back(
                {r % 2 ? 0x0030a0d0u : 0x002070b0u,
                 {node(k, r), node(k + 1, r), node(k + 1, r + 1), node(k, r + 1)}});
    finish(model);
    return model;
}

std::vector<Mode> bowl_modes(const Model& model, double radius) {
    std::vector<Mode> modes;
    const Part& part = model.parts[0];
    for (int n = 2; n <= 6; ++n) {
        Mode mode{(n * n - 1.0) * 31.0 / radius, 0.004 + 0.001 * n, {}};
        for (const Vec& c : part.nodes) {
            const double t = c[1] * pi / 180.0, f = c[2] * pi / 180.0;
            // radial motion, largest at the rim (theta 90), fading towards the bottom
            const double w = std::cos(n * f) * std::pow(c[1] / 90.0, n);
            const Vec local{w * std::sin(t) * std::cos(f), w * std::sin(t) * std::sin(f),
                            w * std::cos(t)};
            Vec g{0, 0, 0};
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 3; ++row) g[row] += part.axes[col][row] * local[col];
            mode.shape.push_back(g);
        }
        modes.push_back(mode);
    }
    return modes;
}

// ---- frame: two columns and a beam, three parts with an extra line file ----

const int column_nodes = 11, girder_nodes = 21;
const double frame_height = 1.5, frame_span = 2.0;

Model frame_model() {
    Model model;
    for (int c = 0; c < 2; ++c) {
        Part column;
        // the column is listed along its local x axis, which points up
        column.axes = {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}};
        column.origin = {c * frame_span, 0, 0};
        for (int i = 0; i < column_nodes; ++i)
            column.nodes.push_back({frame_height * i / (column_nodes - 1), 0, 0});
        for (int i = 0; i < column_nodes; ++i) column.lines.push_back(i == 0 ? -(i + 1) : i + 1);
        model.parts.push_back(column);
    }
    Part girder;
    girder.origin = {0, 0, frame_height + 0.1};
    for (int i = 0; i < girder_nodes; ++i)
        girder.nodes.push_back({frame_span * i / (girder_nodes - 1), 0, 0});
    for (int i = 0; i < girder_nodes; ++i) girder.lines.push_back(i == 0 ? -(i + 1) : i + 1);
    model.parts.push_back(girder);
    // column tops to the girder ends, in global numbers
    const int girder_first = 2 * column_nodes + 1;
    model.extra_lines = {-column_nodes, girder_first, -2 * column_nodes,
                         girder_first + girder_nodes - 1};
    model.planes = {
        {0x00808080u, {1, column_nodes, 2 * column_nodes, column_nodes + 1}},
        {0x00a0c0e0u,
         {column_nodes, girder_first, girder_first + girder_nodes - 1, 2 * column_nodes}},
    };
    finish(model);
    return model;
}

std::vector<Mode> frame_modes(const Model& model) {
    std::vector<Mode> modes;
    auto shape_of = [&](auto displacement) {
        std::vector<Vec> s;
        for (const Vec& g : model.global) s.push_back(displacement(g));
        return s;
    };
    auto sway = [](double z) {
        return std::sin(0.5 * pi * std::min(z, frame_height) / frame_height);
    };
    modes.push_back({3.2, 0.02, shape_of([&](const Vec& g) { return Vec{sway(g[2]), 0, 0}; })});
    modes.push_back({4.1, 0.022, shape_of([&](const Vec& g) { return Vec{0, sway(g[2]), 0}; })});
    modes.push_back({9.7, 0.018, shape_of([&](const Vec& g) {
                         const bool girder = g[2] > frame_height;
                         return Vec{0, 0, girder ? std::sin(pi * g[0] / frame_span) : 0.0};
                     })});
    modes.push_back({12.5, 0.025, shape_of([&](const Vec& g) {
                         const double side = g[0] < frame_span / 2 ? 1.0 : -1.0;
                         return Vec{0, side * sway(g[2]), 0};  // torsion about the vertical
                     })});
    modes.push_back({21.0, 0.03, shape_of([&](const Vec& g) {
                         const bool girder = g[2] > frame_height;
                         const double z = std::min(g[2], frame_height) / frame_height;
                         return Vec{girder ? 0.0 : std::sin(pi * z), 0,
                                    girder ? std::sin(2 * pi * g[0] / frame_span) : 0.0};
                     })});
    return modes;
}

// The same modes as another method would fit them: frequencies and damping
// a little off, shapes unchanged.
std::vector<Mode> refitted(std::vector<Mode> modes, double frequency_factor,
                           double damping_factor) {
    for (Mode& m : modes) {
        m.frequency *= frequency_factor;
        m.damping *= damping_factor;
    }
    return modes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];

    const Model beam = beam_model();
    write_model(out / "beam", "beam", beam);
    write_modes(out / "beam" / "beam.mdp", beam_modes(beam, 1.0));

    const Model plate = plate_model();
    write_model(out / "plate", "plate", plate);
    write_modes(out / "plate" / "plate.mdp", plate_modes(plate));

    const Model shell = shell_model();
    write_model(out / "shell", "shell", shell);
    write_modes(out / "shell" / "shell.mdp", shell_modes(shell));

    const Model yuxi = bowl_model(0.25);
    write_model(out / "yuxi", "yuxi", yuxi);
    write_modes(out / "yuxi" / "yuxi.mdp", bowl_modes(yuxi, 0.25));

    const Model demo = bowl_model(0.35);
    write_model(out / "ModalExample", "龙洗", demo);
    write_modes(out / "ModalExample" / "龙洗.mdp", bowl_modes(demo, 0.35));

    const Model frame = frame_model();
    write_model(out / "frame", "hg8#", frame);
    write_modes(out / "frame" / "hg8#.mdp", frame_modes(frame));

    // Test "fit" number "1": its own result and two methods' refits.
    write_model(out / "methods", "fit1#", beam);
    write_modes(out / "methods" / "fit1#.mdp", beam_modes(beam, 1.0));
    write_modes(out / "methods" / "FIT2" / "fit1#.mdp",
                refitted(beam_modes(beam, 1.0), 1.004, 1.1));
    write_modes(out / "methods" / "SSI" / "fit1#.mdp", refitted(beam_modes(beam, 1.0), 0.997, 0.9));

    // Test "temp" number "1" at three temperatures: the structure softens.
    write_model(out / "temperature", "temp1#", plate);
    {
        const double temperatures[] = {20.0, 45.5, 71.25};
        std::FILE* list = std::fopen((out / "temperature" / "Wendu.div").string().c_str(), "w");
        if (!list) return 1;
        std::fprintf(list, "3\n");
        for (double t : temperatures) std::fprintf(list, "%.2f\n", t);
        std::fclose(list);
        for (int i = 0; i < 3; ++i) {
            const double softening = 1.0 - 0.002 * (temperatures[i] - 20.0);
            write_modes(out / "temperature" / std::to_string(i) / "temp1#.mdp",
                        refitted(plate_modes(plate), softening, 1.0 + 0.01 * i));
        }
        write_modes(out / "temperature" / "temp1#.mdp", plate_modes(plate));
    }
    return 0;
}
