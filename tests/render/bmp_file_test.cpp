/*
 * Checks writing of BMP files in three forms (header block plus pixels, BGR picture, packed DIB),
 * the size and path helpers beside them, and reading back through CDib. The write tests build
 * headers with header_block, save into a temporary folder, load the result with read_file and
 * compare it at fixed offsets: 14 bytes of file header, then the information header, then table
 * and pixels. The writers' results follow one contract: 0 for success, -1 for input that doesn't
 * fit its own header or geometry, and an error code when the target can't be written. Failed saves
 * over an existing file are followed by a check that the old file is unchanged. The reader tests
 * skip the disk and feed streams made by bmp_bytes.
 */
#include "render/bmp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "model/atomic_file.h"
#include "render/capture.h"
#include "render/dib.h"
#include "tests/model/write_failure_support.h"

namespace kinor {
namespace {

struct HeaderSizeCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::uint32_t compression;
    std::uint16_t bits;
    // Zero means that the count follows from the bit depth, for example 256 entries at 8 bits.
    std::uint32_t colors_used;
    long long expected;
};

class BmpHeaderSize : public ::testing::TestWithParam<HeaderSizeCase> {};

TEST_P(BmpHeaderSize, FollowsTheCompressionTable) {
    BitmapInfoHeader header;
    header.compression = GetParam().compression;
    header.bits_per_pixel = GetParam().bits;
    header.colors_used = GetParam().colors_used;
    EXPECT_EQ(bmp_header_size(header), GetParam().expected);
}

// The expected sizes are 40 bytes of header plus 4 for each colour. At 1 bit with no stated count
// there are 2 colours, so 40 + 8 = 48; run-length 4-bit data stating 5 gives 40 + 20 = 60. Bit
// fields add three 4-byte masks: 52, or 64 with 3 colours. A stated count adds a table even at 24
// bits, while the unknown compression value gets the bare 40 in spite of its 8 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, BmpHeaderSize,
    ::testing::Values(HeaderSizeCase{"none_24_bits", 0, 24, 0, 40},
                      HeaderSizeCase{"none_8_bits_full_table", 0, 8, 0, 40 + 4 * 256},
                      HeaderSizeCase{"none_1_bit", 0, 1, 0, 48},
                      HeaderSizeCase{"none_24_bits_with_colours_used", 0, 24, 2, 48},
                      HeaderSizeCase{"rle8", 1, 8, 0, 40 + 4 * 256},
                      HeaderSizeCase{"rle4_colours_used", 2, 4, 5, 60},
                      HeaderSizeCase{"bit_fields", 3, 16, 0, 52},
                      HeaderSizeCase{"bit_fields_colours_used", 3, 16, 3, 64},
                      HeaderSizeCase{"unknown_compression", 7, 8, 0, 40}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

std::vector<std::uint8_t> header_block(int width, int height, int bits, std::uint32_t image_size,
                                       std::size_t block_size) {
    // The block may be longer than the 40-byte information header; what lies behind the header
    // stays zero. Callers pass the size apart from the other fields so that a block can disagree
    // with what its header announces.
    std::vector<std::uint8_t> block(block_size, 0);
    BitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.bits_per_pixel = static_cast<std::uint16_t>(bits);
    header.image_size = image_size;
    write_bitmap_info_header(header, block);
    return block;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    // A file that can't be opened gives an empty vector and no error, so callers check the size
    // before they index into the bytes. Binary mode keeps the bytes as they are on disk.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class BmpFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kinor_bmp_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterized test's name contains a slash before the case name, so the path can be
        // two levels deep and the parent has to be created too.
        std::filesystem::create_directories(folder_);
    }
    // GoogleTest also runs this after a failed ASSERT or a skip in the test body, so files and
    // pipes left in the folder go with it.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(BmpFileTest, WritesFileHeaderInformationHeaderAndPixels) {
    // The block has 4 bytes more than a 24-bit picture needs. They must not reach the file: the
    // pixels are expected at 54, right behind the 40 header bytes.
    const auto header = header_block(8, 2, 24, 48, 44);
    std::vector<std::uint8_t> pixels(48);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
    const auto path = folder_ / "a.bmp";
    ASSERT_EQ(write_bmp_file(path.string(), header, pixels), 0);
    const auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 54u + 48u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The size field counts the whole file: 14 + 40 + 48 = 102.
    EXPECT_EQ(read_u32le(&bytes[2]), 102u);
    EXPECT_EQ(read_u16le(&bytes[6]), 0u);
    EXPECT_EQ(read_u16le(&bytes[8]), 0u);
    EXPECT_EQ(read_u32le(&bytes[10]), 54u);
    EXPECT_TRUE(std::equal(header.begin(), header.begin() + 40, bytes.begin() + 14));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes.begin() + 54));
}

TEST_F(BmpFileTest, ComputesPaddedPixelBytesWhenImageSizeIsZero) {
    // 3 pixels of 24 bits = 9 bytes a row, padded to 12; 2 rows.
    const auto header = header_block(3, -2, 24, 0, 40);
    // The height of -2 marks a picture stored top row first. Its magnitude counts for the size, so
    // 2 rows of 12 bytes make 24.
    const std::vector<std::uint8_t> pixels(24, 7);
    const auto path = folder_ / "b.bmp";
    ASSERT_EQ(write_bmp_file(path.string(), header, pixels), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 24u);
    EXPECT_EQ(read_u32le(&read_file(path)[2]), 78u);
    // Unpadded rows are too short for the header.
    EXPECT_EQ(write_bmp_file(path.string(), header, std::vector<std::uint8_t>(18)), -1);
    EXPECT_EQ(std::filesystem::file_size(path), 54u + 24u) << "the good file stays";
}

// A save that fails part-way (the size limit stands in for a full disk, and
// a real full tmpfs where one can be mounted) leaves the old bitmap whole.
TEST_F(BmpFileTest, FailedSaveKeepsTheOldFile) {
    const auto header = header_block(8, 2, 24, 48, 44);
    const std::vector<std::uint8_t> small(48, 1);
    // The pixels alone take 256 * 256 * 3 = 196608 bytes, past both the 4096-byte limit and the 64
    // KiB disk used below, while the 102-byte file of the small picture fits in either.
    const std::vector<std::uint8_t> big_header = header_block(256, 256, 24, 256 * 256 * 3, 44);
    const std::vector<std::uint8_t> big(256 * 256 * 3, 2);
    const auto path = folder_ / "old.bmp";
    ASSERT_EQ(write_bmp_file(path.string(), header, small), 0);
    const auto good = read_file(path);
    {
        // The inner block ends the limit's lifetime before the later saves, which are meant to
        // meet a different failure.
        kinor::test::FileSizeLimit limit(4096);
        EXPECT_EQ(write_bmp_file(path.string(), big_header, big), EFBIG);
    }
    EXPECT_EQ(read_file(path), good);
    // One entry, the old bitmap itself, shows that the failed save left no partial or temporary
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);

    kinor::test::SmallDisk disk(64 * 1024);
    // The skip comes after the size-limit half, so that half is still checked on machines where
    // mounting isn't permitted.
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string on_disk = disk.file("old.bmp");
    ASSERT_EQ(write_bmp_file(on_disk, header, small), 0);
    EXPECT_EQ(write_bmp_file(on_disk, big_header, big), ENOSPC);
    EXPECT_EQ(read_file(on_disk), good);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(BmpFileTest, FailsWithoutReadingPastShortBlocks) {
    // These 48 bytes are enough for the 8-bit header's 16 and too few only for the one that states
    // 96, so each call below has a single reason to be refused.
    const std::vector<std::uint8_t> pixels(48);
    // An 8-bit header announces a 1024-byte colour table that the block lacks.
    EXPECT_EQ(write_bmp_file((folder_ / "c.bmp").string(), header_block(8, 2, 8, 16, 40), pixels),
              -1);
    // Fewer pixel bytes than the header's image size.
    EXPECT_EQ(write_bmp_file((folder_ / "d.bmp").string(), header_block(8, 2, 24, 96, 44), pixels),
              -1);
    // A header block shorter than an information header.
    EXPECT_EQ(write_bmp_file((folder_ / "e.bmp").string(), std::vector<std::uint8_t>(20), pixels),
              -1);
}

TEST_F(BmpFileTest, FailsForAPathThatCannotBeWritten) {
    const auto header = header_block(8, 2, 24, 48, 44);
    const std::vector<std::uint8_t> pixels(48);
    EXPECT_EQ(write_bmp_file((folder_ / "missing" / "f.bmp").string(), header, pixels), ENOENT);
    EXPECT_EQ(write_bmp_file(folder_.string(), header, pixels), EISDIR);  // a folder
    // A device or FIFO is never replaced, and says so.
    const auto fifo = folder_ / "pipe.bmp";
    // Opening a pipe for writing normally blocks until someone reads it, and nobody does here. The
    // writer therefore has to find out what the target is before such an open, or the test would
    // hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(write_bmp_file(fifo.string(), header, pixels), kinor::error_target_not_regular);
    // Not every system has this device, so its absence must not fail the test.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(write_bmp_file("/dev/full", header, pixels), kinor::error_target_not_regular);
    }
    // Still a pipe: the refused save didn't put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A picture's bytes numbered 1, 2, 3, ...: a row written out of order or a
// byte out of place shows.
std::vector<std::uint8_t> numbered_bytes(std::size_t count) {
    // Counting starts at 1 so that no picture byte looks like the zero padding. The values would
    // repeat after 256 bytes; the largest picture here has 3 rows of 20, which is 60.
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    return bytes;
}

// The file stride is width * 3 rounded up to a multiple of 4, whatever the spacing in memory: a
// width of 5 gives 15 bytes of pixels and a stride of 16, even with rows 20 bytes apart in memory.
struct BgrCase {
    const char* name;
    int width;
    int height;
    std::size_t row_bytes;    // from one row of the picture to the next one up
    std::size_t file_stride;  // bytes a row in the file
};

// Uses WithParamInterface because BmpFileTest already derives from Test; TestWithParam would bring
// in a second Test base.
class BgrBmpFile : public BmpFileTest, public ::testing::WithParamInterface<BgrCase> {};

TEST_P(BgrBmpFile, WritesPaddedRowsUnderA24BitHeader) {
    const BgrCase& c = GetParam();
    const auto memory = numbered_bytes(c.row_bytes * static_cast<std::size_t>(c.height));
    // Without rows or columns the vector is empty and its data() may be null. That has to be
    // accepted, unlike a null pointer for a picture that does have pixels, which is refused in a
    // later test.
    const BgrPicture picture{memory.data(), c.width, c.height, c.row_bytes};
    const auto path = folder_ / "p.bmp";
    ASSERT_EQ(write_bgr_bmp_file(path.string(), picture, 2952), 0);
    const auto bytes = read_file(path);
    // For 5 x 3 pixels this is 16 * 3 = 48, so the file has 102 bytes. With no rows or no columns
    // it is 0 and the file ends after its headers.
    const std::size_t pixel_bytes = c.file_stride * static_cast<std::size_t>(c.height);
    ASSERT_EQ(bytes.size(), 54u + pixel_bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "BM");
    EXPECT_EQ(read_u32le(&bytes[2]), 54u + pixel_bytes);
    // Reads the two 16-bit reserved fields at 6 and 8 in one go.
    EXPECT_EQ(read_u32le(&bytes[6]), 0u);
    EXPECT_EQ(read_u32le(&bytes[10]), 54u);
    BitmapInfoHeader header;
    ASSERT_TRUE(read_bitmap_info_header(std::span(bytes).subspan(14), header));
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.planes, 1u);
    EXPECT_EQ(header.bits_per_pixel, 24u);
    EXPECT_EQ(header.compression, 0u);
    EXPECT_EQ(header.image_size, pixel_bytes);
    EXPECT_EQ(header.x_pixels_per_metre, 2952);
    EXPECT_EQ(header.y_pixels_per_metre, 2952);
    EXPECT_EQ(header.colors_used, 0u);
    EXPECT_EQ(header.colors_important, 0u);
    // Both keep the bottom row first.
    const std::size_t row_bytes = static_cast<std::size_t>(c.width) * 3;
    for (std::size_t y = 0; y < static_cast<std::size_t>(c.height); ++y) {
        const std::uint8_t* in_file = bytes.data() + 54 + y * c.file_stride;
        EXPECT_TRUE(std::equal(in_file, in_file + row_bytes, memory.data() + y * c.row_bytes))
            << "row " << y;
        // Padding must be zero and not whatever follows the row in memory. In the 5-pixel case,
        // byte 15 of the first row is 16 in memory but has to be 0 in the file. Where the stride
        // equals the row, the range is empty and the check passes.
        EXPECT_TRUE(std::all_of(in_file + row_bytes, in_file + c.file_stride,
                                [](std::uint8_t b) { return b == 0; }))
            << "padding of row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BgrBmpFile,
                         ::testing::Values(BgrCase{"rows_as_in_the_file", 4, 3, 12, 12},
                                           BgrCase{"padded", 3, 2, 9, 12},
                                           BgrCase{"padded_with_wider_rows", 5, 3, 20, 16},
                                           BgrCase{"unpadded_with_wider_rows", 4, 2, 16, 12},
                                           BgrCase{"one_pixel", 1, 1, 3, 4},
                                           BgrCase{"no_rows", 6, 0, 18, 20},
                                           BgrCase{"no_columns", 0, 2, 0, 0}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(BmpFileTest, BgrPictureThatCannotBeWrittenLeavesTheOldFile) {
    // Exactly 2 rows of 3 pixels at 3 bytes, with no gap between them. The overlap case below
    // gives 8 bytes between rows that need 9.
    const auto memory = numbered_bytes(18);
    const BgrPicture good_picture{memory.data(), 3, 2, 9};
    const auto path = folder_ / "old.bmp";
    ASSERT_EQ(write_bgr_bmp_file(path.string(), good_picture, 0), 0);
    const auto good = read_file(path);
    const struct {
        const char* name;
        BgrPicture picture;
    } refused[] = {
        {"rows_overlap", {memory.data(), 3, 2, 8}},
        {"no_pixels", {nullptr, 3, 2, 9}},
        {"negative_width", {memory.data(), -3, 2, 9}},
        {"negative_height", {memory.data(), 3, -2, 9}},
        // 2^16 x 2^16 pixels would make a file beyond 2^32 bytes: refused
        // before a pixel is read.
        {"beyond_4_gib", {memory.data(), 1 << 16, 1 << 16, 3 << 16}},
    };
    for (const auto& r : refused) {
        // The refusals return -1 and not an error code, because the picture is at fault and not
        // the target.
        EXPECT_EQ(write_bgr_bmp_file(path.string(), r.picture, 0), -1) << r.name;
        EXPECT_EQ(read_file(path), good) << r.name;
    }
    {
        kinor::test::FileSizeLimit limit(40);  // fails inside the information header
        EXPECT_EQ(write_bgr_bmp_file(path.string(), good_picture, 2952), EFBIG);
    }
    EXPECT_EQ(read_file(path), good);
    EXPECT_EQ(write_bgr_bmp_file((folder_ / "missing" / "p.bmp").string(), good_picture, 0),
              ENOENT);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary left behind";
}

TEST_F(BmpFileTest, PackedDibPutsThePixelsAfterItsColourTable) {
    // 8 bits, two colours: 40 bytes of header, 8 of table, 2 rows of 4 bytes.
    std::vector<std::uint8_t> packed = header_block(4, 2, 8, 8, 40);
    // Offset 32 of the information header is the count of colours used. Left at zero, an 8-bit
    // header would announce 256 entries and the table would need 1024 bytes.
    write_u32le(packed.data() + 32, 2);
    for (std::uint8_t b : {1, 2, 3, 0, 4, 5, 6, 0}) packed.push_back(b);
    // The pixels alternate between 0 and 1, the two indices that the table covers.
    for (std::uint8_t b = 0; b < 8; ++b) packed.push_back(b % 2);
    const auto path = folder_ / "packed.bmp";
    ASSERT_EQ(write_packed_dib_file(path.string(), packed), 0);
    const auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 14u + packed.size());
    EXPECT_EQ(read_u32le(&bytes[2]), 14u + packed.size());
    EXPECT_EQ(read_u32le(&bytes[10]), 14u + 48u) << "the pixels start after the table";
    EXPECT_TRUE(std::equal(packed.begin(), packed.end(), bytes.begin() + 14));
    std::ifstream file(path, std::ios::binary);
    CDib dib;
    // Reading the file back through CDib shows that the offset and table agree with what the
    // reader expects, not only with the numbers above.
    EXPECT_EQ(dib.read_bmp(file, [](const char*) {}), 1);
    EXPECT_EQ(dib.color_table_entries(), 2);

    // Blocks shorter than the header says: no table, no information header.
    EXPECT_EQ(write_packed_dib_file((folder_ / "a.bmp").string(), std::span(packed).first(44)), -1);
    // 52 bytes hold the header and the table but only 4 of the 8 pixel bytes, just as 44 above cut
    // the table in half and 30 below cut the header.
    EXPECT_EQ(write_packed_dib_file((folder_ / "b.bmp").string(), std::span(packed).first(52)), -1);
    EXPECT_EQ(write_packed_dib_file((folder_ / "c.bmp").string(), std::span(packed).first(30)), -1);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "a.bmp"));
}

TEST(BitmapSavePath, LastCharacterBecomesP) {
    // The extension as a whole isn't looked at, PNG names aside: only the last character is
    // swapped, which is why .txt turns into .txp.
    EXPECT_EQ(bitmap_save_path_for("/data/pic.bmp"), "/data/pic.bmp");
    EXPECT_EQ(bitmap_save_path_for("/data/pic.bmx"), "/data/pic.bmp");
    EXPECT_EQ(bitmap_save_path_for("/data/pic.txt"), "/data/pic.txp");
    // A last character of several bytes is replaced as a whole.
    EXPECT_EQ(bitmap_save_path_for("/data/\xE5\x9B\xBE.bm\xE5\x9B\xBE"), "/data/\xE5\x9B\xBE.bmp");
    EXPECT_EQ(bitmap_save_path_for("x"), "p");
    // A PNG name is kept whole: x.png must not become a BMP named x.pnp.
    EXPECT_EQ(bitmap_save_path_for("/data/pic.png"), "/data/pic.png");
    EXPECT_EQ(bitmap_save_path_for("/data/pic.PNG"), "/data/pic.PNG");
    EXPECT_EQ(bitmap_save_path_for("/data/pic.pnx"), "/data/pic.pnp");
    // There is no last character to replace, so there is no path to offer.
    EXPECT_EQ(bitmap_save_path_for(""), std::nullopt);
}

// A BMP file in memory: file header, information header, colour table, pixels.
std::string bmp_bytes(int width, int height, int bits, std::uint32_t colors_used,
                      const std::vector<std::uint8_t>& table, std::size_t pixel_bytes,
                      std::uint32_t image_size) {
    // The table and pixel bytes are passed apart from the counts that the header states, so a test
    // can make the two disagree and produce a damaged file.
    std::vector<std::uint8_t> header = header_block(width, height, bits, image_size, 40);
    write_u32le(header.data() + 32, colors_used);
    header.insert(header.end(), table.begin(), table.end());
    std::vector<std::uint8_t> file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    // The pixel offset is taken once the table has been appended to the header: 14 + 40 + 8 = 62
    // for two colours.
    write_u32le(file.data() + 10, static_cast<std::uint32_t>(14 + header.size()));
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), pixel_bytes, 0x5A);
    // Written last, when the pixels are in and the size is final.
    write_u32le(file.data() + 2, static_cast<std::uint32_t>(file.size()));
    return std::string(file.begin(), file.end());
}

TEST(CDibReadBmp, ReadsATrueColourImage) {
    std::istringstream file(bmp_bytes(8, 3, 24, 0, {}, 72, 72));
    CDib dib;
    std::vector<std::string> messages;
    ASSERT_EQ(dib.read_bmp(file, [&](const char* m) { messages.push_back(m); }), 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dib.dimensions(), std::make_pair(8, 3));
    EXPECT_EQ(dib.image_size(), 72u);
    EXPECT_EQ(dib.color_table_entries(), 0);
    // The last of the 8 * 3 * 3 = 72 bytes, so the pixels were read to their end.
    EXPECT_EQ(dib.bits()[71], 0x5A);
    // With no colour table there is no palette of the image's own, and a halftone palette is made.
    // The next test gets 0 here because its image has a table.
    EXPECT_EQ(dib.make_halftone_palette(), 1);
    EXPECT_TRUE(dib.has_halftone_palette());
    dib.empty();
    EXPECT_EQ(dib.dimensions(), std::make_pair(0, 0));
}

TEST(CDibReadBmp, MakesThePaletteOfAColourTable) {
    // Two colours: entry 0 blue-green-red bytes (1, 2, 3), entry 1 (4, 5, 6).
    // Without an image size, rows are rounded up to 4 bytes: 4 x 2 = 8 bytes.
    std::istringstream file(bmp_bytes(4, 2, 8, 2, {1, 2, 3, 0, 4, 5, 6, 0}, 8, 0));
    CDib dib;
    ASSERT_EQ(dib.read_bmp(file, [](const char*) {}), 1);
    EXPECT_EQ(dib.color_table_entries(), 2);
    EXPECT_EQ(dib.image_size(), 8u);
    ASSERT_TRUE(dib.image_palette());
    // The file stores blue, green, red, while a palette entry starts with red, so the bytes (1, 2,
    // 3) become {3, 2, 1}.
    EXPECT_EQ(dib.image_palette()->entries,
              (std::vector<PaletteEntry>{{3, 2, 1, 0}, {6, 5, 4, 0}}));
    EXPECT_EQ(dib.make_halftone_palette(), 0);
}

TEST(CDibReadBmp, RejectsGarbledFiles) {
    std::string not_bm = bmp_bytes(8, 1, 24, 0, {}, 24, 24);
    not_bm[0] = 'X';
    std::string small_header = bmp_bytes(8, 1, 24, 0, {}, 24, 24);
    // Changes only the low byte of the 4-byte header size, 40 to 12; the upper bytes are zero
    // already.
    small_header[14] = 12;  // a 12-byte core header
    std::string bad_offset = bmp_bytes(8, 1, 24, 0, {}, 24, 24);
    // An offset of 20 points into the information header, which runs from 14 to 54.
    write_u32le(reinterpret_cast<std::uint8_t*>(bad_offset.data()) + 10, 20);
    // The cases start from a plausible file and break it in one respect. In the first wrapping
    // case a row takes 2^30 * 128 / 8 = 2^34 bytes, which is 0 in 32 bits; times 2^30 rows it is
    // 2^64, which is 0 in 64 bits as well. A reader that multiplied without checking would take
    // the picture for one that needs no pixels.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short_file_header", "BM\x10"},
        {"not_bm", not_bm},
        {"header_size_12", small_header},
        {"pixel_offset_inside_header", bad_offset},
        {"pixels_truncated", bmp_bytes(8, 4, 24, 0, {}, 24, 96)},
        {"image_size_beyond_file", bmp_bytes(8, 1, 24, 0, {}, 24, 0xFFFFFFF0u)},
        {"colour_table_beyond_header", bmp_bytes(4, 1, 8, 0, {1, 2, 3, 0}, 4, 4)},
        // Sizes that overflow or wrap: 2^30 x 2^30 pixels, the largest
        // dimensions, a negative width, and a stated size smaller than the
        // rows the drawing would read.
        {"rows_wrap_to_zero", bmp_bytes(1 << 30, 1 << 30, 128, 0, {}, 16, 0)},
        {"rows_wrap_with_top_down_height",
         bmp_bytes(1 << 30, -0x7FFFFFFF - 1, 16384, 0, {}, 16, 0)},
        {"largest_dimensions", bmp_bytes(0x7FFFFFFF, -0x7FFFFFFF - 1, 32, 0, {}, 16, 0)},
        {"negative_width", bmp_bytes(-8, 1, 24, 0, {}, 24, 0)},
        {"stated_size_short_of_rows", bmp_bytes(8, 4, 24, 0, {}, 96, 24)},
    };
    for (const auto& c : cases) {
        std::istringstream file(c.bytes);
        CDib dib;
        std::vector<std::string> messages;
        EXPECT_EQ(dib.read_bmp(file, [&](const char* m) { messages.push_back(m); }), 0) << c.name;
        // Exactly one message is expected for a failure, whichever step of the reading found it.
        EXPECT_EQ(messages, std::vector<std::string>{"Read error"}) << c.name;
        EXPECT_EQ(dib.dimensions(), std::make_pair(0, 0)) << c.name;
        // A failed read leaves the object as empty as a new one, with no dimensions or pixels from
        // the part that was already read.
        EXPECT_EQ(dib.bits(), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace kinor
