// Reading files by position: what a file cut or grown after the open reads
// as, which files are refused, and the kept buffers the reads go into.
#include "model/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "model/mode_file_bytes.h"
#include "model/model_messages.h"
#include "model/number_scanner.h"
#include "model/number_stream.h"
#include "model/whole_file.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::ScratchFolder;

std::string digits(std::size_t size) {
    std::string text(size, '0');
    for (std::size_t k = 0; k < size; ++k) text[k] = static_cast<char>('0' + k % 10);
    return text;
}

TEST(FileReader, ACutFileReadsShortAndSaysSo) {
    ScratchFolder folder;
    const std::string text = digits(10000);
    const std::string path = folder.write("f.mdp", text);
    FileReader file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(file.size(), 10000u);
    char bytes[64];
    ASSERT_EQ(file.read_at(123, bytes, 40), 40u);
    EXPECT_EQ(std::string(bytes, 40), text.substr(123, 40));
    EXPECT_FALSE(file.cut_short());

    ASSERT_EQ(::truncate(path.c_str(), 5000), 0);
    EXPECT_EQ(file.read_at(4990, bytes, 20), 10u);  // up to the new end
    EXPECT_EQ(std::string(bytes, 10), text.substr(4990, 10));
    EXPECT_TRUE(file.cut_short());
    EXPECT_EQ(file.read_at(6000, bytes, 10), 0u);
}

// A range of a mode file is read in parts side by side: a cut inside it
// ends the bytes there, whichever part reads first.
TEST(ModeFileBytes, ARangeOfACutFileEndsAtTheCut) {
    ScratchFolder folder;
    const std::string text = digits(1000000);
    const std::string path = folder.write("m.mdp", text);
    ModeFileBytes file;
    ASSERT_TRUE(file.open(path));
    const std::span<const char> whole = file.read_range(100000, 900000);
    EXPECT_EQ(std::string(whole.data(), whole.size()), text.substr(100000, 800000));
    EXPECT_FALSE(file.cut_short());

    ASSERT_EQ(::truncate(path.c_str(), 600000), 0);
    const std::span<const char> cut = file.read_range(100000, 900000);
    EXPECT_EQ(std::string(cut.data(), cut.size()), text.substr(100000, 500000));
    EXPECT_TRUE(file.cut_short());
}

TEST(FileReader, AFileGrownAfterTheOpenReadsAsItWasThen) {
    ScratchFolder folder;
    const std::string path = folder.write("f.mdp", digits(100));
    FileReader file;
    ASSERT_TRUE(file.open(path));
    folder.write("f.mdp", digits(300));
    char bytes[64];
    EXPECT_EQ(file.read_at(90, bytes, 64), 10u);  // not past the size at the open
    EXPECT_EQ(file.read_at(100, bytes, 64), 0u);
    EXPECT_FALSE(file.cut_short());
}

TEST(FileReader, OpensOnlyRegularFiles) {
    ScratchFolder folder;
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        FileRefusal refusal;
    };
    const Case cases[] = {
        {"missing", folder.file("none.mdp"), FileRefusal::missing},
        {"a folder", folder.path(), FileRefusal::not_regular},
        {"a FIFO (the open must not wait for a writer)", fifo, FileRefusal::not_regular},
        {"a device", "/dev/zero", FileRefusal::not_regular},
    };
    for (const Case& c : cases) {
        FileReader file;
        EXPECT_FALSE(file.open(c.path)) << c.name;
        EXPECT_EQ(file.refusal(), c.refusal) << c.name;
        WholeFile whole;
        EXPECT_FALSE(whole.open(c.path)) << c.name;
        EXPECT_EQ(whole.refusal(), c.refusal) << c.name;
        EXPECT_FALSE(file_exists(c.path)) << c.name;
    }
}

TEST(WholeFile, HoldsTheFileOrNothingForAnEmptyOne) {
    ScratchFolder folder;
    WholeFile file;
    ASSERT_TRUE(file.open(folder.write("f.xyz", "1 2 3\n")));
    EXPECT_EQ(std::string(file.begin(), file.end()), "1 2 3\n");
    ASSERT_TRUE(file.open(folder.write("empty.xyz", "")));
    EXPECT_EQ(file.size(), 0u);
    EXPECT_EQ(file.begin(), file.end());
}

// Numbers streamed from a file in blocks read as the scanner reads them from
// the whole text: the same values and the same place to stop, whatever the
// block size and however the lines fall.
TEST(NumberStream, ReadsAsTheScannerReadsTheWholeText) {
    const std::string long_line = [] {
        std::string text;
        for (int k = 0; k < 300; ++k) text += std::to_string(k) + ".25 ";
        return text;
    }();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"a number a line", "3 -2\n1.5\n2.5e3\n-0.125\n7\n"},
        {"blank lines and tabs", "3\t-2\n\n\n  1.5 2.5e3\n\t-0.125 7"},
        {"a line longer than the blocks", "3 -2\n" + long_line + "\n9\n"},
        {"text among the numbers", "3 -2\n1.5 2.5\nx 7\n"},
        {"ends inside a number", "3 -2\n1.5 2.5\n1e"},
        {"only white space", "\n\n  \n"},
        {"empty", ""},
        {"padded with NULs", "3 -2\n1.5 2.5\n7" + std::string(300, '\0') + "\n8\n"},
        {"padded with blanks and no line end", "3 -2 1.5 2.5 7" + std::string(300, ' ') + "8 9"},
        {"hexadecimal and special numbers", "3 -2\n0x1p3 inf\n-INF 1e-50\n"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string path = folder.write("m.mdp", c.text);
        // The scanner's reading: two counts, then numbers until one fails.
        std::vector<double> expected;
        NumberScanner whole(c.text.data(), c.text.data() + c.text.size());
        int counts[2] = {-1, -1};
        const bool counts_read = whole.read_int(counts[0]) && whole.read_int(counts[1]);
        float value = 0.0f;
        while (counts_read && whole.read_float(value)) expected.push_back(value);
        for (std::size_t block :
             {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{1} << 20}) {
            NumberStream in(block);
            ASSERT_TRUE(in.open(path));
            int streamed_counts[2] = {-1, -1};
            EXPECT_EQ(in.read_int(streamed_counts[0]) && in.read_int(streamed_counts[1]),
                      counts_read)
                << c.name << ", blocks of " << block;
            EXPECT_EQ(streamed_counts[0], counts[0]) << c.name;
            EXPECT_EQ(streamed_counts[1], counts[1]) << c.name;
            std::vector<double> streamed;
            while (counts_read && in.read_float(value)) streamed.push_back(value);
            EXPECT_EQ(streamed, expected) << c.name << ", blocks of " << block;
            // Where it stopped, counted in lines over the blocks.
            EXPECT_EQ(in.line(), line_at(c.text.data(), whole.position()))
                << c.name << ", blocks of " << block;
            EXPECT_FALSE(in.skip_float()) << c.name;  // stopped for good
        }
    }
}

// However long the text after the numbers, the stream holds about a block:
// blanks are passed block by block, and a word without a blank longer than
// any number ends the text instead of being gathered whole.
TEST(NumberStream, HoldsAboutABlockWhateverFollowsTheNumbers) {
    constexpr std::size_t block = std::size_t{64} << 10;
    struct Case {
        const char* name;
        std::string text;
        std::size_t held_at_most;
    };
    const Case cases[] = {
        {"8 MiB of blanks", "1 2 3\n" + std::string(std::size_t{8} << 20, ' ') + "4\n", block},
        {"8 MiB of line ends", "1 2 3" + std::string(std::size_t{8} << 20, '\n') + "4", block},
        {"a word of 8 MiB", "1 2 3 " + std::string(std::size_t{8} << 20, '7') + " 4\n",
         2 * (NumberStream::longest_word + 2 * block)},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string path = folder.write("m.pcl", c.text);
        NumberStream in(block);
        ASSERT_TRUE(in.open(path)) << c.name;
        int value = 0;
        for (int expected = 1; expected <= 3; ++expected) {
            ASSERT_TRUE(in.read_int(value)) << c.name;
            EXPECT_EQ(value, expected) << c.name;
        }
        float last = 0.0f;
        while (in.read_float(last)) {
        }
        EXPECT_LE(in.held_bytes(), c.held_at_most) << c.name;
    }
}

TEST(ReadBuffer, GrowsKeepingWhatItWasAskedToKeep) {
    ReadBuffer buffer;
    std::memcpy(buffer.room(4), "abcd", 4);
    const char* grown = buffer.grow(1 << 20, 4);
    EXPECT_EQ(std::string(grown, 4), "abcd");
    EXPECT_GE(buffer.capacity(), std::size_t{1} << 20);
    EXPECT_EQ(buffer.room(16), grown);  // room it already has is not made again
}

}  // namespace
}  // namespace kinor
