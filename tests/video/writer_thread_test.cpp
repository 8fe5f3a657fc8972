// The clip writer on its own thread: the wrapped writer gets every picture
// in order with the bytes they had when added (the caller reuses its buffer
// at once), also from rows with padding; a picture the wrapped writer
// refuses stops the clip with its reason; an open that fails says why; a
// clip dropped before finish() never finishes the wrapped writer.
#include "video/writer_thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kinor {
namespace {

// What a fake writer saw, kept after the writer has gone.
struct Seen {
    std::vector<std::vector<std::uint8_t>> pictures;  // tightly packed rows
    bool opened = false;
    bool finished = false;
};

class RecordingWriter : public AnimationWriter {
  public:
    RecordingWriter(Seen& seen, int refuse_at, bool refuse_open)
        : seen_(seen), refuse_at_(refuse_at), refuse_open_(refuse_open) {}
    bool open(const std::string&, int width, int height, int) override {
        if (refuse_open_) {
            error_ = "no encoder";
            return false;
        }
        width_ = width;
        height_ = height;
        seen_.opened = true;
        return true;
    }
    bool add(const BgrPicture& picture) override {
        if (static_cast<int>(seen_.pictures.size()) == refuse_at_) {
            error_ = "disk full";
            return false;
        }
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* row =
                picture.bottom_row + static_cast<std::size_t>(y) * picture.row_bytes;
            rows.insert(rows.end(), row, row + 3 * picture.width);
        }
        seen_.pictures.push_back(std::move(rows));
        return true;
    }
    bool finish() override {
        seen_.finished = true;
        return true;
    }
    int encoded_width() const override { return width_; }
    int encoded_height() const override { return height_; }

  private:
    Seen& seen_;
    int refuse_at_;
    bool refuse_open_;
    int width_ = 0, height_ = 0;
};

constexpr int width = 5, height = 3;

// Picture k's bytes, in rows of `row_bytes` (the padding holds 0xEE).
std::vector<std::uint8_t> picture_bytes(int k, std::size_t row_bytes) {
    std::vector<std::uint8_t> bytes(row_bytes * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * width; ++x)
            bytes[static_cast<std::size_t>(y) * row_bytes + x] =
                static_cast<std::uint8_t>(k * 31 + y * 7 + x);
    return bytes;
}

std::vector<std::uint8_t> packed(int k) { return picture_bytes(k, 3 * width); }

TEST(WriterThread, HandsEveryPictureOverInOrderOrStopsAtTheFirstRefused) {
    struct Case {
        const char* name;
        int pictures;
        std::size_t padding;
        int buffers;
        int refuse_at;  // -1: none
    };
    const Case cases[] = {
        {"more pictures than buffers", 40, 0, 3, -1},
        {"padded rows", 12, 5, 2, -1},
        {"one buffer", 9, 0, 1, -1},
        {"refused at the fourth", 40, 0, 3, 3},
        {"refused at the first", 10, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        WriterThread writer(std::make_unique<RecordingWriter>(seen, c.refuse_at, false), c.buffers);
        ASSERT_TRUE(writer.open("clip", width, height, 15));
        const std::size_t row_bytes = 3 * width + c.padding;
        std::vector<std::uint8_t> buffer;
        int accepted = 0;
        for (int k = 0; k < c.pictures; ++k) {
            buffer = picture_bytes(k, row_bytes);  // the caller's one buffer, reused
            if (!writer.add({buffer.data(), width, height, row_bytes})) break;
            ++accepted;
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        }
        const bool finished = writer.finish();
        if (c.refuse_at < 0) {
            EXPECT_EQ(accepted, c.pictures);
            EXPECT_TRUE(finished);
            EXPECT_TRUE(seen.finished);
            ASSERT_EQ(seen.pictures.size(), static_cast<std::size_t>(c.pictures));
            for (int k = 0; k < c.pictures; ++k)
                EXPECT_EQ(seen.pictures[static_cast<std::size_t>(k)], packed(k)) << k;
        } else {
            EXPECT_FALSE(finished);
            EXPECT_FALSE(seen.finished);
            EXPECT_EQ(writer.error(), "disk full");
            // The pictures before the refused one arrived in order; none after it.
            ASSERT_EQ(seen.pictures.size(), static_cast<std::size_t>(c.refuse_at));
            for (int k = 0; k < c.refuse_at; ++k)
                EXPECT_EQ(seen.pictures[static_cast<std::size_t>(k)], packed(k)) << k;
            EXPECT_LT(accepted, c.pictures) << "add() tells of the refusal";
        }
    }
}

TEST(WriterThread, OpenThatFailsSaysWhy) {
    Seen seen;
    WriterThread writer(std::make_unique<RecordingWriter>(seen, -1, true));
    EXPECT_FALSE(writer.open("clip", width, height, 15));
    EXPECT_EQ(writer.error(), "no encoder");
}

TEST(WriterThread, ClipDroppedBeforeFinishIsNeverFinished) {
    Seen seen;
    {
        WriterThread writer(std::make_unique<RecordingWriter>(seen, -1, false), 2);
        ASSERT_TRUE(writer.open("clip", width, height, 15));
        const std::vector<std::uint8_t> bytes = packed(0);
        for (int k = 0; k < 6; ++k)
            ASSERT_TRUE(writer.add({bytes.data(), width, height, 3 * width}));
    }
    EXPECT_TRUE(seen.opened);
    EXPECT_FALSE(seen.finished);
}

TEST(WriterThread, RefusesAPictureOfAnotherSize) {
    Seen seen;
    WriterThread writer(std::make_unique<RecordingWriter>(seen, -1, false));
    ASSERT_TRUE(writer.open("clip", width, height, 15));
    const std::vector<std::uint8_t> bytes(3 * (width + 1) * height);
    EXPECT_FALSE(writer.add({bytes.data(), width + 1, height, 3 * (width + 1)}));
    EXPECT_FALSE(writer.error().empty());
}

}  // namespace
}  // namespace kinor
