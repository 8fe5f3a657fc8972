#include "video/avi_writer.h"

#include <algorithm>
#include <limits>

namespace kinor {

namespace {

constexpr std::uint32_t avih_size = 56;
constexpr std::uint32_t strh_size = 56;
constexpr std::uint32_t index_entry_size = 16;
constexpr std::uint32_t chunk_header_size = 8;

// Main header flags and index flags of the AVI format.
constexpr std::uint32_t avi_flag_has_index = 0x10;
constexpr std::uint32_t avi_flag_is_interleaved = 0x100;
constexpr std::uint32_t index_flag_key_frame = 0x10;

std::uint64_t padded(std::uint64_t size) { return size + (size & 1); }

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
std::uint32_t get_u32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    if (bytes.size() < at + 4) return 0;
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool fits_in_16_bits(int value) {
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// "00dc": the stream number in two digits, then what the chunk holds.
FourCC chunk_id_for(int stream, const AviStreamInfo& info,
                    const std::vector<std::uint8_t>& format) {
    char kind[2] = {'d', 'c'};
    if (info.type == fourcc("vids")) {
        if (get_u32(format, 16) == 0) kind[1] = 'b';  // uncompressed device-independent bitmap
    } else if (info.type == fourcc("auds")) {
        kind[0] = 'w', kind[1] = 'b';
    } else if (info.type == fourcc("txts")) {
        kind[0] = 't', kind[1] = 'x';
    }
    const char code[5] = {static_cast<char>('0' + stream / 10),
                          static_cast<char>('0' + stream % 10), kind[0], kind[1], 0};
    return fourcc(code);
}

}  // namespace

AviWriter::AviWriter(std::uint64_t file_size_limit)
    : size_limit_(std::min(file_size_limit, riff_size_limit)) {}

AviWriter::~AviWriter() { abandon(); }

void AviWriter::abandon() {
    output_.discard();
    file_ = nullptr;
}

bool AviWriter::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

bool AviWriter::valid_stream(int stream) {
    if (file_ == nullptr) return fail("the AVI file is not open");
    if (stream < 0 || stream >= stream_count())
        return fail("there is no stream " + std::to_string(stream));
    return true;
}

std::uint32_t AviWriter::stream_length(int stream) const {
    if (stream < 0 || stream >= stream_count()) return 0;
    return streams_[static_cast<std::size_t>(stream)].length;
}

bool AviWriter::open(const std::string& path) {
    if (file_ != nullptr) return fail("an AVI file is already open");
    if (const int error = output_.open(path); error != 0 || (file_ = output_.stream()) == nullptr) {
        const int reason = error != 0 ? error : output_.error();
        output_.discard();
        file_ = nullptr;
        return fail("cannot create " + path + ": " + file_error_reason(reason, true));
    }
    streams_.clear();
    index_.clear();
    header_written_ = false;
    write_failed_ = false;
    file_size_ = 0;
    movi_start_ = 0;
    return true;
}

int AviWriter::create_stream(const AviStreamInfo& info) {
    const auto refuse = [this](const char* why) {
        fail(why);
        return -1;
    };
    if (file_ == nullptr) return refuse("the AVI file is not open");
    if (header_written_) return refuse("streams must be created before the first sample");
    if (stream_count() >= 100) return refuse("an AVI file holds at most 100 streams");
    if (!fits_in_16_bits(info.left) || !fits_in_16_bits(info.top) || !fits_in_16_bits(info.right) ||
        !fits_in_16_bits(info.bottom))
        return refuse("the frame rectangle does not fit the stream header");
    if (info.scale == 0 || info.rate == 0) return refuse("a stream needs a nonzero scale and rate");
    streams_.push_back(Stream{info, {}, 0, 0, 0});
    return stream_count() - 1;
}

bool AviWriter::set_handler(int stream, FourCC handler) {
    if (!valid_stream(stream)) return false;
    if (header_written_) return fail("the stream header is already written");
    streams_[static_cast<std::size_t>(stream)].info.handler = handler;
    return true;
}

bool AviWriter::set_format(int stream, std::span<const std::uint8_t> format) {
    if (!valid_stream(stream)) return false;
    if (header_written_) return fail("the stream format is already written");
    if (format.empty() || format.size() > 65536)
        return fail("a stream format takes 1 to 65536 bytes");
    streams_[static_cast<std::size_t>(stream)].format.assign(format.begin(), format.end());
    return true;
}

namespace {

// One stream's 'strl' list: its header ('strh') and its format ('strf').
// (A template, so that it takes the writer's own Stream.)
template <class Stream>
void put_stream_list(std::vector<std::uint8_t>& strls, const Stream& s) {
    const std::uint32_t format_size = static_cast<std::uint32_t>(s.format.size());
    put_u32(strls, fourcc("LIST"));
    put_u32(strls, 4 + chunk_header_size + strh_size + chunk_header_size +
                       static_cast<std::uint32_t>(padded(format_size)));
    put_u32(strls, fourcc("strl"));
    put_u32(strls, fourcc("strh"));
    put_u32(strls, strh_size);
    put_u32(strls, s.info.type);
    put_u32(strls, s.info.handler);
    put_u32(strls, s.info.flags);
    put_u16(strls, s.info.priority);
    put_u16(strls, s.info.language);
    put_u32(strls, s.info.initial_frames);
    put_u32(strls, s.info.scale);
    put_u32(strls, s.info.rate);
    put_u32(strls, s.info.start);
    put_u32(strls, s.length);
    put_u32(strls, std::max(s.info.suggested_buffer_size, s.largest_sample));
    put_u32(strls, s.info.quality);
    put_u32(strls, s.info.sample_size);
    put_u16(strls, static_cast<std::uint16_t>(s.info.left));
    put_u16(strls, static_cast<std::uint16_t>(s.info.top));
    put_u16(strls, static_cast<std::uint16_t>(s.info.right));
    put_u16(strls, static_cast<std::uint16_t>(s.info.bottom));
    put_u32(strls, fourcc("strf"));
    put_u32(strls, format_size);
    strls.insert(strls.end(), s.format.begin(), s.format.end());
    if (format_size & 1) strls.push_back(0);
}

}  // namespace

// Everything before the first sample: the RIFF and 'movi' sizes are those
// the finished file will carry (0 while it is being written).
std::vector<std::uint8_t> AviWriter::header_bytes() const {
    std::vector<std::uint8_t> strls;
    for (const Stream& s : streams_) put_stream_list(strls, s);

    // The main header describes the first video stream.
    const Stream* video = nullptr;
    for (const Stream& s : streams_)
        if (s.info.type == fourcc("vids")) {
            video = &s;
            break;
        }
    std::uint32_t micro_seconds_per_frame = 0, width = 0, height = 0, total_frames = 0;
    if (video != nullptr) {
        micro_seconds_per_frame = static_cast<std::uint32_t>(
            (1000000ull * video->info.scale + video->info.rate / 2) / video->info.rate);
        width = get_u32(video->format, 4);
        const auto signed_height = static_cast<std::int32_t>(get_u32(video->format, 8));
        height = static_cast<std::uint32_t>(
            signed_height < 0 ? -static_cast<std::int64_t>(signed_height) : signed_height);
        total_frames = video->length;
    }
    std::uint64_t bytes_per_second = 0;
    std::uint32_t largest = 0;
    for (const Stream& s : streams_) {
        bytes_per_second +=
            (static_cast<std::uint64_t>(s.largest_sample) * s.info.rate + s.info.scale - 1) /
            s.info.scale;
        largest = std::max(largest, s.largest_sample);
    }

    std::vector<std::uint8_t> out;
    const std::uint32_t hdrl_size =
        4 + chunk_header_size + avih_size + static_cast<std::uint32_t>(strls.size());
    out.reserve(12 + 8 + hdrl_size + 12);
    put_u32(out, fourcc("RIFF"));
    put_u32(out, 0);  // filled in by finish_file
    put_u32(out, fourcc("AVI "));
    put_u32(out, fourcc("LIST"));
    put_u32(out, hdrl_size);
    put_u32(out, fourcc("hdrl"));
    put_u32(out, fourcc("avih"));
    put_u32(out, avih_size);
    put_u32(out, micro_seconds_per_frame);
    put_u32(out,
            static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes_per_second, 0xFFFFFFFFu)));
    put_u32(out, 0);  // padding granularity
    put_u32(out, avi_flag_has_index | avi_flag_is_interleaved);
    put_u32(out, total_frames);
    put_u32(out, 0);  // initial frames
    put_u32(out, static_cast<std::uint32_t>(streams_.size()));
    put_u32(out, largest + chunk_header_size);
    put_u32(out, width);
    put_u32(out, height);
    for (int i = 0; i < 4; ++i) put_u32(out, 0);
    out.insert(out.end(), strls.begin(), strls.end());
    put_u32(out, fourcc("LIST"));
    put_u32(out, 0);  // filled in by finish_file
    put_u32(out, fourcc("movi"));
    return out;
}

bool AviWriter::put(const void* data, std::size_t size) {
    if (size == 0) return true;
    return std::fwrite(data, 1, size, file_) == size;
}

bool AviWriter::lay_down_header() {
    for (std::size_t i = 0; i < streams_.size(); ++i)
        streams_[i].chunk_id =
            chunk_id_for(static_cast<int>(i), streams_[i].info, streams_[i].format);
    const std::vector<std::uint8_t> header = header_bytes();
    if (!put(header.data(), header.size())) {
        write_failed_ = true;
        return fail("cannot write the AVI header");
    }
    header_written_ = true;
    file_size_ = header.size();
    movi_start_ = file_size_ - 4;
    return true;
}

bool AviWriter::write_chunk(FourCC id, std::span<const std::uint8_t> data, std::uint32_t flags) {
    const auto size = static_cast<std::uint32_t>(data.size());
    std::uint8_t head[chunk_header_size];
    for (int i = 0; i < 4; ++i) {
        head[i] = static_cast<std::uint8_t>(id >> (8 * i));
        head[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    const std::uint8_t pad = 0;
    if (!put(head, sizeof head) || !put(data.data(), data.size()) ||
        ((size & 1) && !put(&pad, 1))) {
        // Step back over the partial chunk, so the index closes the file
        // after the last complete sample.
        (void)std::fseek(file_, static_cast<long>(file_size_), SEEK_SET);
        write_failed_ = true;
        return fail("cannot write a sample to the AVI file");
    }
    index_.push_back(
        IndexEntry{id, flags, static_cast<std::uint32_t>(file_size_ - movi_start_), size});
    file_size_ += chunk_header_size + padded(size);
    return true;
}

bool AviWriter::write(int stream, std::uint32_t position, std::span<const std::uint8_t> data,
                      bool key_frame) {
    size_limit_reached_ = false;
    if (!valid_stream(stream)) return false;
    if (write_failed_) return fail("the AVI file could not be written before");
    if (!header_written_ && !lay_down_header()) return false;
    Stream& s = streams_[static_cast<std::size_t>(stream)];
    if (position < s.length)
        return fail("sample position " + std::to_string(position) +
                    " lies before the stream's end " + std::to_string(s.length));
    if (position == std::numeric_limits<std::uint32_t>::max())
        return fail("sample position beyond a 32-bit stream length");

    // The file as it would be closed after this sample: gaps of empty
    // samples, the sample, and an index entry for each of them.
    const std::uint64_t gaps = position - s.length;
    const std::uint64_t projected = file_size_ + gaps * chunk_header_size + chunk_header_size +
                                    padded(data.size()) + chunk_header_size +
                                    (index_.size() + gaps + 1) * index_entry_size;
    if (projected > size_limit_) {
        size_limit_reached_ = true;
        return fail("The video would grow past " + std::to_string(size_limit_) +
                    " bytes, the most an AVI file can hold; record a smaller window.");
    }

    while (s.length < position) {
        if (!write_chunk(s.chunk_id, {}, 0)) return false;
        ++s.length;
    }
    if (!write_chunk(s.chunk_id, data, key_frame ? index_flag_key_frame : 0)) return false;
    ++s.length;
    s.largest_sample = std::max(s.largest_sample, static_cast<std::uint32_t>(data.size()));
    return true;
}

bool AviWriter::close() {
    if (file_ == nullptr) return fail("the AVI file is not open");
    bool complete = !write_failed_;
    if (!header_written_ && !lay_down_header()) complete = false;
    if (header_written_) {
        const std::uint64_t movi_end = file_size_;
        std::vector<std::uint8_t> index;
        index.reserve(chunk_header_size + index_.size() * index_entry_size);
        put_u32(index, fourcc("idx1"));
        put_u32(index, static_cast<std::uint32_t>(index_.size() * index_entry_size));
        for (const IndexEntry& e : index_) {
            put_u32(index, e.chunk_id);
            put_u32(index, e.flags);
            put_u32(index, e.offset);
            put_u32(index, e.size);
        }
        if (!put(index.data(), index.size())) complete = false;
        const std::uint64_t end = movi_end + index.size();

        std::vector<std::uint8_t> header = header_bytes();
        const auto riff_size = static_cast<std::uint32_t>(end - 8);
        const auto movi_size = static_cast<std::uint32_t>(movi_end - movi_start_);
        for (int i = 0; i < 4; ++i) {
            header[4 + i] = static_cast<std::uint8_t>(riff_size >> (8 * i));
            header[header.size() - 8 + i] = static_cast<std::uint8_t>(movi_size >> (8 * i));
        }
        if (std::fseek(file_, 0, SEEK_SET) != 0 || !put(header.data(), header.size()))
            complete = false;
    }
    // Only a whole file replaces what was there; a failed one leaves no fragment.
    if (complete) {
        complete = output_.commit();
    } else {
        output_.discard();
    }
    file_ = nullptr;
    if (!complete) return fail(error_.empty() ? "cannot finish the AVI file" : error_);
    return true;
}

}  // namespace kinor
