// Universal files laid out as real writers lay them out (test-lab software,
// FE programs, meshers, vibrometers): each a small hand-written fixture, or
// a variant of one made here, that the reader must take as the format means.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/model_open.h"
#include "model/uff/uff_binary.h"
#include "model/uff/uff_file.h"
#include "model/uff/uff_lines.h"
#include "model/uff/uff_messages.h"
#include "model/uff/uff_source.h"
#include "tests/model/model_test_support.h"

namespace kinor::uff {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

const std::string data = std::string(KINOR_TEST_DATA) + "/uff/";

struct Parsed {
    bool ok = false;
    File file;
    Error error;
};

Parsed parse_text(const std::string& text) {
    Parsed p;
    p.ok = parse(text.data(), text.data() + text.size(), ParseOptions{true}, p.file, p.error);
    return p;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct NoView : ViewHooks {};

struct Opened {
    AnimationModel model;
    RecordingSink sink;
    NoView view;
    void open(const std::string& path) {
        HostNames host;
        host.english_ui = true;
        open_chosen_file(model, path, host, nullptr, &sink, view, text::out_of_memory);
    }
    std::string said() const {
        std::string all;
        for (const std::string& t : sink.texts) all += t + "\n";
        return all;
    }
};

// The bytes of a binary 58b end where its byte count says; the closing "-1"
// may follow at once, after LF or after CRLF, and the bytes may hold line
// ends and "-1" text of their own.
TEST(UffBinary, TheByteCountEndsTheBlockWhateverClosesIt) {
    const std::string at_once = test::read_text(data + "binary_58b_closed_at_once.unv");
    const std::string bytes_end = std::string("\n    -1\n") + "    -1\n    -1\n    55";
    ASSERT_NE(at_once.find(bytes_end), std::string::npos);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"at once", at_once},
        {"after LF", replaced(at_once, bytes_end, "\n    -1\n\n    -1\n    -1\n    55")},
        {"after CRLF", replaced(at_once, bytes_end, "\n    -1\n\r\n    -1\r\n    -1\n    55")},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_text(c.text);
        ASSERT_TRUE(p.ok) << c.name << ": " << error_text(true, "x.unv", p.error);
        EXPECT_EQ(p.file.nodes.size(), 2u) << c.name;
        ASSERT_EQ(p.file.node_data.size(), 1u) << c.name;
        EXPECT_EQ(p.file.node_data[0].labels, (std::vector<int>{1, 2})) << c.name;
        ASSERT_EQ(p.file.skipped.size(), 1u) << c.name;
        EXPECT_EQ(p.file.skipped[0].number, 58) << c.name;
    }
}

// What a reader of 58b gets from the splitter: the byte order, the real
// format, the text header lines and exactly the bytes.
TEST(UffBinary, TheFrameGivesHeaderLinesBytesAndTheirOrder) {
    const std::string text = test::read_text(data + "binary_58b_closed_at_once.unv");
    const std::size_t at = text.find("    58b");
    ASSERT_NE(at, std::string::npos);
    LineCursor cursor(text.data() + at, text.data() + text.size(), 6);
    Line number_line;
    ASSERT_TRUE(cursor.next(number_line));
    BinaryFrame frame;
    Error error;
    ASSERT_TRUE(split_binary(number_line, 58, cursor, frame, error));
    EXPECT_TRUE(frame.counted);
    EXPECT_EQ(frame.byte_order, ByteOrder::little_endian);
    EXPECT_EQ(frame.real_format, RealFormat::ieee754);
    EXPECT_EQ(frame.text_lines, 11);
    EXPECT_EQ(frame.text_line, 7);
    EXPECT_EQ(std::string(frame.text_begin, 20), "Point 1 acceleration");
    ASSERT_EQ(frame.byte_count, 24u);
    float values[4];
    std::memcpy(values, frame.bytes, sizeof values);
    EXPECT_EQ(values[1], -2.0f);
    EXPECT_EQ(values[3], 3.25f);
    // The cursor stands at the next dataset, numbered as an editor numbers
    // it (the bytes hold two line ends).
    Line next;
    ASSERT_TRUE(cursor.next(next));
    EXPECT_TRUE(is_delimiter(next));
    EXPECT_EQ(next.number, 6 + 1 + 11 + 2 + 1);
    ASSERT_TRUE(cursor.next(next));
    EXPECT_EQ(std::string(next.begin, next.end), "    55");
}

// A byte count that runs past the end of the file, or that ends the bytes
// where no closing "-1" follows, is refused wherever the dataset stands.
TEST(UffBinary, AByteCountThatDoesNotEndTheBlockIsRefused) {
    const std::string nodes =
        "    -1\n    15\n         7         0         0         1  1.00000E+00  0.00000E+00  "
        "0.00000E+00\n    -1\n";
    const auto binary = [](int count, const std::string& bytes) {
        return "    -1\n    58b     1     2           1" + std::string(12 - 3, ' ') +
               std::to_string(count) + "\nheader\n" + bytes;
    };
    struct Case {
        const char* name;
        std::string text;
        Problem problem;
        long line;
    };
    const Case cases[] = {
        {"past the end, last dataset", nodes + binary(1000, "abc"), Problem::binary_past_end, 8},
        {"past the end, cut file", nodes + binary(1000, "abc\n    -1\n"), Problem::binary_past_end,
         8},
        {"past the end, middle of the file", binary(1000, "abc\n    -1\n") + nodes,
         Problem::binary_past_end, 4},
        // The count runs into the next dataset: no "-1" where it ends.
        {"into the next dataset", binary(100, "abc\n    -1\n") + nodes, Problem::binary_not_closed,
         8},
        {"ends inside the bytes", binary(2, "abc\n    -1\n") + nodes, Problem::binary_not_closed,
         4},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_text(c.text);
        ASSERT_FALSE(p.ok) << c.name;
        EXPECT_EQ(p.error.problem, c.problem) << c.name;
        EXPECT_EQ(p.error.dataset, 58) << c.name;
        EXPECT_EQ(p.error.line, c.line) << c.name;
        const std::string english = error_text(true, "/d/x.unv", p.error);
        EXPECT_NE(english.find("dataset 58"), std::string::npos) << english;
        EXPECT_NE(error_text(false, "/d/x.unv", p.error).find("数据集 58"), std::string::npos);
    }
}

}  // namespace
}  // namespace kinor::uff
