#include "tests/video/avi_probe.h"

#include <fstream>
#include <iterator>

namespace kinor_test {

namespace {

struct Cursor {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at;
    std::size_t end;
    bool ok = true;

    std::uint32_t u32() {
        if (at + 4 > end) return ok = false, 0;
        const std::uint32_t v = u32_at(bytes, at);
        at += 4;
        return v;
    }
    std::uint16_t u16() {
        if (at + 2 > end) return ok = false, 0;
        const auto v = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
        return v;
    }
    std::string code() {
        if (at + 4 > end) return ok = false, std::string();
        std::string s(bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(at) + 4);
        at += 4;
        return s;
    }
};

std::string code_of(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

bool read_strl(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t end,
               ProbedStream& s) {
    while (at + 8 <= end) {
        Cursor c{bytes, at, end};
        const std::string id = c.code();
        const std::uint32_t size = c.u32();
        if (c.at + size > end) return false;
        Cursor body{bytes, c.at, c.at + size};
        if (id == "strh") {
            s.type = body.code();
            s.handler = body.code();
            s.flags = body.u32();
            body.u16(), body.u16(), body.u32();  // priority, language, initial frames
            s.scale = body.u32();
            s.rate = body.u32();
            s.start = body.u32();
            s.length = body.u32();
            s.suggested_buffer_size = body.u32();
            body.u32(), body.u32();  // quality, sample size
            s.left = static_cast<std::int16_t>(body.u16());
            s.top = static_cast<std::int16_t>(body.u16());
            s.right = static_cast<std::int16_t>(body.u16());
            s.bottom = static_cast<std::int16_t>(body.u16());
            if (!body.ok) return false;
        } else if (id == "strf") {
            s.format.assign(bytes.begin() + static_cast<long>(c.at),
                            bytes.begin() + static_cast<long>(c.at + size));
        }
        at = c.at + size + (size & 1);
    }
    return at == end;
}

}  // namespace

std::uint32_t u32_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    if (b.size() < at + 4) return 0;
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::vector<const ProbedChunk*> chunks_of(const ProbedAvi& avi, const std::string& digits) {
    std::vector<const ProbedChunk*> out;
    for (const ProbedChunk& c : avi.chunks)
        if (c.id.compare(0, 2, digits) == 0) out.push_back(&c);
    return out;
}

ProbedAvi probe_avi(const std::string& path, std::string& error) {
    ProbedAvi avi;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot open " + path, avi;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    avi.file_size = bytes.size();
    Cursor top{bytes, 0, bytes.size()};
    if (top.code() != "RIFF") return error = "no RIFF", avi;
    avi.riff_size = top.u32();
    if (top.code() != "AVI ") return error = "not an AVI form", avi;
    if (avi.riff_size + 8ull != bytes.size())
        return error = "RIFF size does not match the file", avi;

    while (top.ok && top.at + 8 <= top.end) {
        const std::string id = top.code();
        const std::uint32_t size = top.u32();
        const std::size_t body = top.at;
        if (body + size > bytes.size()) return error = "chunk " + id + " runs past the file", avi;
        if (id == "LIST") {
            Cursor list{bytes, body, body + size};
            const std::string type = list.code();
            if (type == "hdrl") {
                while (list.at + 8 <= list.end) {
                    const std::string sub = list.code();
                    const std::uint32_t sub_size = list.u32();
                    if (list.at + sub_size > list.end) return error = "hdrl entry too long", avi;
                    Cursor h{bytes, list.at, list.at + sub_size};
                    if (sub == "avih") {
                        avi.micro_seconds_per_frame = h.u32();
                        h.u32(), h.u32();
                        avi.flags = h.u32();
                        avi.total_frames = h.u32();
                        h.u32();
                        avi.stream_count = h.u32();
                        h.u32();
                        avi.width = h.u32();
                        avi.height = h.u32();
                    } else if (sub == "LIST") {
                        Cursor strl{bytes, list.at, list.at + sub_size};
                        if (strl.code() != "strl") return error = "hdrl LIST is not strl", avi;
                        ProbedStream s;
                        if (!read_strl(bytes, strl.at, strl.end, s)) return error = "bad strl", avi;
                        avi.streams.push_back(s);
                    }
                    list.at += sub_size + (sub_size & 1);
                }
            } else if (type == "movi") {
                const std::size_t movi_type = body;
                while (list.at + 8 <= list.end) {
                    ProbedChunk c;
                    c.offset = static_cast<std::uint32_t>(list.at - movi_type);
                    c.id = list.code();
                    const std::uint32_t n = list.u32();
                    if (list.at + n > list.end) return error = "sample runs past movi", avi;
                    c.data.assign(bytes.begin() + static_cast<long>(list.at),
                                  bytes.begin() + static_cast<long>(list.at + n));
                    avi.chunks.push_back(std::move(c));
                    list.at += n + (n & 1);
                }
                if (list.at != list.end) return error = "movi has trailing bytes", avi;
            }
        } else if (id == "idx1") {
            avi.has_index = true;
            if (size % 16 != 0) return error = "idx1 size not a multiple of 16", avi;
            for (std::size_t at = body; at < body + size; at += 16)
                avi.index.push_back({code_of(u32_at(bytes, at)), u32_at(bytes, at + 4),
                                     u32_at(bytes, at + 8), u32_at(bytes, at + 12)});
        }
        top.at = body + size + (size & 1);
    }
    if (top.at != bytes.size()) return error = "bytes after the last chunk", avi;
    return avi;
}

}  // namespace kinor_test
