// The texts the model's readers show, in both languages, and the helpers that
// build and send them.
#pragma once

#include <string>
#include <string_view>

#include "model/file_reader.h"
#include "model/message_sink.h"
#include "resources/text.h"
#include "resources/text_model.h"

namespace kinor {

// What a refused count counts; each names itself in both languages.
enum class CountKind {
    parts,
    nodes,
    line_entries,
    modes,
    mode_nodes,
    planes,
    plane_points,
    temperatures
};

// "File F: the part count 51 exceeds the limit of 50." and its Chinese twin.
std::string count_limit_text(bool english_ui, std::string_view file, CountKind kind,
                             long long value, long long limit);
// "File F: the mode count 0 lies outside 1 to 200." and its Chinese twin.
std::string count_range_text(bool english_ui, std::string_view file, CountKind kind,
                             long long value, long long low, long long high);
// The most numbers a file of `bytes` bytes can hold: each takes a digit and
// a separator (the last no separator).
inline unsigned long long numbers_held(unsigned long long bytes) { return (bytes + 1) / 2; }
// True when a file of `bytes` bytes is out of all proportion to a count that
// needs `numbers` numbers: more than twice what it can hold (and a few).
// A file that ends early, as one cut in a copy, still has what it holds
// read; a count no prefix of a real file could carry (50 million planes in
// 30 bytes) is damage, and the arrays it asks for are never made.
inline bool count_beyond_file(unsigned long long numbers, unsigned long long bytes) {
    return numbers > 2 * numbers_held(bytes) + 16;
}
// "File F: the plane count 50000000 cannot be right: its 30 bytes hold at
// most 15 numbers." and its Chinese twin: for a count whose numbers the
// file is too small to hold.
std::string count_beyond_file_text(bool english_ui, std::string_view file, CountKind kind,
                                   long long value, unsigned long long bytes);

// "File F: the part count -1 is negative." and its Chinese twin.
std::string negative_count_text(bool english_ui, std::string_view file, CountKind kind,
                                long long value);

// "File F: the part count cannot be read." and its Chinese twin: the count
// is missing (an empty or short file) or is not a number.
std::string unreadable_count_text(bool english_ui, std::string_view file, CountKind kind);

// "File F, line 3: a number is not finite." and its Chinese twin.
std::string non_finite_number_text(bool english_ui, std::string_view file, long long line);

// The mode-shape file's shortfalls: "File F: the header announces 200
// modes, but the file holds the data of only 8; those were read.", "File F:
// the shape data of mode 3 ends early; ...", "File F: the header announces 5
// modes, but the file ends among their frequencies and damping ratios." and "File F, line 2: a
// frequency or damping ratio is not a number.", each with its Chinese twin.
std::string modes_beyond_file_text(bool english_ui, std::string_view file, int announced, int held);
std::string mode_records_cut_text(bool english_ui, std::string_view file, int mode);
std::string mode_parameters_cut_text(bool english_ui, std::string_view file, int announced);
std::string mode_parameter_unreadable_text(bool english_ui, std::string_view file, long long line);

// Why file was not read, when it exists but is refused: not a regular file,
// or larger than a reader takes in. Empty for a missing file.
std::string file_refusal_text(bool english_ui, std::string_view file, FileRefusal refusal);

// The line (from 1) of text holding position.
long long line_at(const char* begin, const char* position);

// Sends text to sink (if any) as a message box with an exclamation icon.
void report(MessageSink* sink, std::string_view text);
inline void report(MessageSink* sink, const BilingualText& text, bool english_ui) {
    report(sink, text.pick(english_ui));
}

// Tells the user memory ran out; never throws (a failing message box is
// left unshown).
void report_out_of_memory(MessageSink* sink, bool english_ui, const BilingualText& text);

// After file failed to open for `refusal`: the refusal's message naming the
// file, or for a missing file missing_text (nothing when it is null).
void report_unopened(MessageSink* sink, bool english_ui, FileRefusal refusal, std::string_view file,
                     const BilingualText* missing_text);

}  // namespace kinor
