#include "model/model_messages.h"

#include <new>

#include "resources/text_files.h"

namespace kinor {

namespace {

const BilingualText& count_name(CountKind kind) {
    switch (kind) {
        case CountKind::parts:
            return text::count_name_parts;
        case CountKind::nodes:
            return text::count_name_nodes;
        case CountKind::line_entries:
            return text::count_name_line_entries;
        case CountKind::modes:
            return text::count_name_modes;
        case CountKind::mode_nodes:
            return text::count_name_mode_nodes;
        case CountKind::planes:
            return text::count_name_planes;
        case CountKind::plane_points:
            return text::count_name_plane_points;
        case CountKind::temperatures:
            return text::count_name_temperatures;
    }
    return text::count_name_other;
}

std::string number(long long value) { return std::to_string(value); }

}  // namespace

std::string count_limit_text(bool english_ui, std::string_view file, CountKind kind,
                             long long value, long long limit) {
    return fill_text(
        text::count_beyond_limit, english_ui,
        {std::string(file), count_name(kind).pick(english_ui), number(value), number(limit)});
}

std::string count_beyond_file_text(bool english_ui, std::string_view file, CountKind kind,
                                   long long value, unsigned long long bytes) {
    return fill_text(text::count_beyond_file, english_ui,
                     {std::string(file), count_name(kind).pick(english_ui), number(value),
                      std::to_string(bytes), std::to_string(numbers_held(bytes))});
}

std::string count_range_text(bool english_ui, std::string_view file, CountKind kind,
                             long long value, long long low, long long high) {
    return fill_text(text::count_out_of_range, english_ui,
                     {std::string(file), count_name(kind).pick(english_ui), number(value),
                      number(low), number(high)});
}

std::string negative_count_text(bool english_ui, std::string_view file, CountKind kind,
                                long long value) {
    return fill_text(text::count_negative, english_ui,
                     {std::string(file), count_name(kind).pick(english_ui), number(value)});
}

std::string unreadable_count_text(bool english_ui, std::string_view file, CountKind kind) {
    return fill_text(text::count_unreadable, english_ui,
                     {std::string(file), count_name(kind).pick(english_ui)});
}

std::string non_finite_number_text(bool english_ui, std::string_view file, long long line) {
    return fill_text(text::number_not_finite, english_ui, {std::string(file), number(line)});
}

std::string modes_beyond_file_text(bool english_ui, std::string_view file, int announced,
                                   int held) {
    return fill_text(text::modes_beyond_file, english_ui,
                     {std::string(file), number(announced), number(held)});
}

std::string mode_records_cut_text(bool english_ui, std::string_view file, int mode) {
    return fill_text(text::mode_records_cut, english_ui,
                     {std::string(file), number(mode), number(mode - 1)});
}

std::string mode_parameters_cut_text(bool english_ui, std::string_view file, int announced) {
    return fill_text(text::mode_parameters_cut, english_ui, {std::string(file), number(announced)});
}

std::string mode_parameter_unreadable_text(bool english_ui, std::string_view file, long long line) {
    return fill_text(text::mode_parameter_unreadable, english_ui,
                     {std::string(file), number(line)});
}

std::string file_refusal_text(bool english_ui, std::string_view file, FileRefusal refusal) {
    switch (refusal) {
        case FileRefusal::not_regular:
            return fill_text(text::file_not_regular, english_ui, {std::string(file)});
        case FileRefusal::too_large:
            return fill_text(text::file_too_large, english_ui,
                             {std::string(file), number(max_input_file_size)});
        case FileRefusal::beyond_memory:
            return fill_text(text::file_beyond_memory, english_ui, {std::string(file)});
        case FileRefusal::none:
        case FileRefusal::missing:
            break;
    }
    return {};
}

long long line_at(const char* begin, const char* position) {
    long long line = 1;
    for (const char* p = begin; p < position; ++p)
        if (*p == '\n') ++line;
    return line;
}

void report_unopened(MessageSink* sink, bool english_ui, FileRefusal refusal, std::string_view file,
                     const BilingualText* missing_text) {
    const std::string text = file_refusal_text(english_ui, file, refusal);
    if (!text.empty())
        report(sink, text);
    else if (missing_text)
        report(sink, *missing_text, english_ui);
}

void report_out_of_memory(MessageSink* sink, bool english_ui, const BilingualText& text) {
    try {
        report(sink, text, english_ui);
    } catch (const std::bad_alloc&) {
        // Not even the message fits: the caller's state already says it.
    }
}

void report(MessageSink* sink, std::string_view text) {
    if (sink) sink->show("", text, MessageIcon::warning);
}

}  // namespace kinor
