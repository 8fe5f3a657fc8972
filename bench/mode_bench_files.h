// The mode-load bench file: a geometry of one Cartesian part of 100 000
// nodes with a single line entry, and a mode-shape file of 200 modes of
// random shapes (about 0.8 GB). Written once into /tmp/kinor-model-bench and
// reused while complete; the model load and the view benches both read it.
#pragma once

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mode_bench_files {

inline constexpr int bench_nodes = 100000;
inline constexpr int bench_modes = 200;
inline constexpr std::size_t slice_bytes = std::size_t{64} << 20;
inline const std::filesystem::path bench_folder =
    std::filesystem::temp_directory_path() / "kinor-model-bench";
inline const std::string bench_base = (bench_folder / "big").string();

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Writes the geometry (one Cartesian part on a line) and the mode-shape file
// unless an earlier run left them complete.
inline void make_bench_files() {
    const std::filesystem::path mdp = bench_base + ".mdp";
    const std::filesystem::path done = bench_base + ".complete";
    if (std::filesystem::exists(done) && std::filesystem::exists(mdp)) return;
    std::filesystem::create_directories(bench_folder);
    write_file(bench_base + ".xyz",
               "1\n1 " + std::to_string(bench_nodes) + " 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    std::string nodes;
    for (int i = 0; i < bench_nodes; ++i)
        nodes += std::to_string(i) + " " + std::to_string(i % 17) + " 0\n";
    write_file(bench_base + "1.xyz", nodes);
    write_file(bench_base + "1.lin", "1\n");

    std::FILE* out = std::fopen(mdp.string().c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "%d %d\n", bench_modes, bench_nodes);
    for (int q = 1; q <= bench_modes; ++q) std::fprintf(out, "%.4f ", 3.5 * q);
    std::fprintf(out, "\n");
    for (int q = 1; q <= bench_modes; ++q) std::fprintf(out, "%.5f ", 0.01 + 0.0001 * q);
    std::fprintf(out, "\n");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<char> block;
    block.reserve(std::size_t{1} << 22);
    char number[32];
    for (long long k = 0; k < static_cast<long long>(bench_modes) * bench_nodes; ++k) {
        for (int c = 0; c < 3; ++c) {
            auto r = std::to_chars(number, number + sizeof number, value(random),
                                   std::chars_format::scientific, 6);
            block.insert(block.end(), number, r.ptr);
            block.push_back(c == 2 ? '\n' : ' ');
        }
        if (block.size() > (std::size_t{1} << 22) - 128) {
            std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    std::fwrite(block.data(), 1, block.size(), out);
    std::fclose(out);
    write_file(done, "");
    // The slice the parser benchmarks read: the first 64 MB, cut at a line end.
    std::ifstream in(mdp, std::ios::binary);
    std::string slice(slice_bytes, '\0');
    in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
    slice.resize(slice.rfind('\n') + 1);
    write_file(bench_base + ".slice", slice);
}

}  // namespace mode_bench_files
