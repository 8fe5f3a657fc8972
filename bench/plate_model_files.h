// A meshed plate as the model files kinor reads: one Cartesian part of
// columns x rows nodes, every row and every column a polyline, one coloured
// quadrilateral plane per grid cell, and `modes` bending modes. Written once
// into /tmp/kinor-view-bench and reused while complete; the VTK comparison
// (bench/vtk_compare.py) draws the same files.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace view_bench {

struct PlateFiles {
    std::string mdp;  // empty when the files could not be written
    int nodes = 0;
    int segments = 0;
    int planes = 0;
};

namespace plate_detail {

// Appends numbers to a buffer that goes to the file in large blocks.
class TextOut {
  public:
    explicit TextOut(const std::filesystem::path& path)
        : file_(std::fopen(path.string().c_str(), "wb")), buffer_(block_ + room_) {}
    ~TextOut() { close(); }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    void number(long long v) { append(std::to_chars(scratch_, scratch_ + 32, v).ptr, true); }
    void number(float v) {
        append(std::to_chars(scratch_, scratch_ + 32, v, std::chars_format::general, 6).ptr, true);
    }
    // A short text (less than 64 characters).
    void text(const char* t) {
        const std::size_t n = std::strlen(t);
        std::memcpy(scratch_, t, std::min<std::size_t>(n, 32));
        append(scratch_ + std::min<std::size_t>(n, 32), false);
    }
    bool close() {
        if (file_ == nullptr) return false;
        flush();
        const bool good = std::fclose(file_) == 0 && good_;
        file_ = nullptr;
        return good;
    }

  private:
    void append(const char* end, bool space) {
        const auto n = static_cast<std::size_t>(end - scratch_);
        std::memcpy(buffer_.data() + used_, scratch_, n);
        used_ += n;
        if (space) buffer_[used_++] = ' ';
        if (used_ >= block_) flush();
    }
    void flush() {
        if (file_ != nullptr && std::fwrite(buffer_.data(), 1, used_, file_) != used_)
            good_ = false;
        used_ = 0;
    }
    static constexpr std::size_t block_ = std::size_t{1} << 22;
    static constexpr std::size_t room_ = 64;  // one number or text past a full block
    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    char scratch_[32] = {};
    bool good_ = true;
};

}  // namespace plate_detail

inline PlateFiles plate_model_files(int columns, int rows, int modes) {
    namespace fs = std::filesystem;
    using plate_detail::TextOut;
    PlateFiles plate;
    plate.nodes = columns * rows;
    plate.segments = (columns - 1) * rows + (rows - 1) * columns;
    plate.planes = (columns - 1) * (rows - 1);
    const fs::path folder = fs::temp_directory_path() / "kinor-view-bench";
    const std::string base = (folder / ("plate" + std::to_string(columns) + "x" +
                                        std::to_string(rows) + "m" + std::to_string(modes)))
                                 .string();
    const fs::path done = base + ".complete";
    plate.mdp = base + ".mdp";
    if (fs::exists(done)) return plate;
    std::error_code error;
    fs::create_directories(folder, error);
    const long long entries = 2LL * plate.nodes;
    {
        std::ofstream xyz(base + ".xyz");
        xyz << "1\n1 " << plate.nodes << ' ' << entries << "\n0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
        if (!xyz) return {};
    }
    const auto node = [&](int c, int r) { return static_cast<long long>(r) * columns + c + 1; };
    const float width = 160.0f;
    const float height = width * static_cast<float>(rows - 1) / static_cast<float>(columns - 1);
    bool written = true;
    {
        TextOut out(base + "1.xyz");
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                out.number(-width / 2 + width * static_cast<float>(c) / (columns - 1));
                out.number(-height / 2 + height * static_cast<float>(r) / (rows - 1));
                out.number(0.0f);
                out.text("\n");
            }
        written = out.close() && written;
    }
    {
        TextOut out(base + "1.lin");
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) out.number(c == 0 ? -node(c, r) : node(c, r));
            out.text("\n");
        }
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) out.number(r == 0 ? -node(c, r) : node(c, r));
            out.text("\n");
        }
        written = out.close() && written;
    }
    {
        TextOut out(base + ".pcl");
        out.number(static_cast<long long>(plate.planes));
        out.number(4LL * plate.planes);
        out.text("\n");
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < columns; ++c) {
                out.number(4LL);
                out.text("808080 ");
                for (long long n : {node(c, r), node(c + 1, r), node(c + 1, r + 1), node(c, r + 1)})
                    out.number(n);
                out.text("\n");
            }
        written = out.close() && written;
    }
    {
        TextOut out(plate.mdp);
        out.number(static_cast<long long>(modes));
        out.number(static_cast<long long>(plate.nodes));
        out.text("\n");
        for (int q = 1; q <= modes; ++q) out.number(3.5f * static_cast<float>(q));
        out.text("\n");
        for (int q = 1; q <= modes; ++q) out.number(0.01f + 0.0001f * static_cast<float>(q));
        out.text("\n");
        const float pi = 3.14159265f;
        std::vector<float> along_rows(static_cast<std::size_t>(rows));
        for (int q = 1; q <= modes; ++q) {
            // Mode q: q half waves along the columns, one or two across the rows.
            for (int r = 0; r < rows; ++r)
                along_rows[static_cast<std::size_t>(r)] =
                    std::sin(pi * static_cast<float>((q % 2) + 1) * static_cast<float>(r) /
                             static_cast<float>(rows - 1));
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    const float z = std::sin(pi * static_cast<float>(q) * static_cast<float>(c) /
                                             static_cast<float>(columns - 1)) *
                                    along_rows[static_cast<std::size_t>(r)];
                    out.number(0.0f);
                    out.number(0.0f);
                    out.number(z);
                    out.text("\n");
                }
        }
        written = out.close() && written;
    }
    if (!written) return {};
    std::ofstream{done};
    return plate;
}

}  // namespace view_bench
