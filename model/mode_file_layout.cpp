#include "model/mode_file_layout.h"

#include <algorithm>

#include "model/model_messages.h"
#include "resources/text_files.h"

namespace kinor {

namespace {

struct ModesHeld {
    int modes;        // 0: the file is refused
    int whole_modes;  // of those, the modes whose parameters and records are all there
};

// How many modes a mode-shape file holds the data of, when its header
// announces `announced` modes of numbers_per_mode shape numbers each and
// `numbers` numbers follow the header. A file that ends on the last number of
// fewer modes laid out as a file of that many (their frequencies, their
// damping ratios, their records) holds those: its header overstates the
// count. Any other short file is read as its header says as far as it goes.
// Text among the header's parameters leaves nothing to read.
ModesHeld modes_held(int announced, long long numbers_per_mode, long long numbers,
                     bool text_in_parameters) {
    if (text_in_parameters) return {0, 0};
    const long long per_mode = 2 + numbers_per_mode;
    if (numbers >= announced * per_mode) return {announced, announced};
    if (numbers > 0 && numbers % per_mode == 0) {
        const auto held = static_cast<int>(numbers / per_mode);
        return {held, held};
    }
    const long long records = std::max(0LL, numbers - 2LL * announced);
    return {announced, static_cast<int>(records / numbers_per_mode)};
}

// The file offset where scanner `in` over the file's head stands.
std::uint64_t records_offset(const ModeFileBytes& file, const NumberScanner& in) {
    return static_cast<std::uint64_t>(in.position() - file.head_begin());
}

}  // namespace

// Refuses a file whose header does not fit the model: a message, and the
// view falls back to the structure with node numbers as for a missing file.
void refuse_mode_file(AnimationModel& model, const ReaderContext& context,
                      const std::string& text) {
    report(context.sink, text);
    model.view_mode = view_node_numbers;
}

bool read_mode_header(AnimationModel& model, NumberScanner& in, const std::string& path,
                      const ReaderContext& context, ModeFileHeader& header) {
    // The header's counts start cleared: a file without them is refused
    // rather than read with the previous model's counts.
    int modes = 0;
    int nodes = 0;
    if (!in.read_int(modes)) {
        refuse_mode_file(model, context,
                         unreadable_count_text(context.english_ui, path, CountKind::modes));
        return false;
    }
    if (!in.read_int(nodes)) {
        refuse_mode_file(model, context,
                         unreadable_count_text(context.english_ui, path, CountKind::mode_nodes));
        return false;
    }
    if (modes < 1 || modes > max_modes) {
        refuse_mode_file(
            model, context,
            count_range_text(context.english_ui, path, CountKind::modes, modes, 1, max_modes));
        return false;
    }
    const bool six_numbers = nodes < 0;
    const long long node_total = six_numbers ? -static_cast<long long>(nodes) : nodes;
    if (node_total < 1 || node_total > model.allocated_node_count) {
        refuse_mode_file(model, context,
                         count_range_text(context.english_ui, path, CountKind::mode_nodes,
                                          node_total, 1, model.allocated_node_count));
        return false;
    }
    // The file may have been replaced while the model is open (another
    // model's file copied over it): its records then belong to another
    // structure, and showing them on this one is wrong without a word.
    const auto [seen, first] = model.mode_file_nodes.try_emplace(path, node_total);
    if (!first && seen->second != node_total) {
        refuse_mode_file(
            model, context,
            fill_text(text::mode_file_replaced, context.english_ui,
                      {path, std::to_string(node_total), std::to_string(seen->second)}));
        return false;
    }
    header = {modes, node_total, six_numbers, node_total * (six_numbers ? 6 : 3)};
    return true;
}

// Reads the parameters after a header announcing `modes` modes and finds
// how many modes the file holds; `in` is left where their records start.
ModeFileLayout find_mode_layout(AnimationModel& model, const ModeFileBytes& file,
                                const std::string& path, const ReaderContext& context,
                                NumberScanner& in, int modes, long long numbers_per_mode) {
    // The frequencies and damping ratios the header announces, then how many
    // numbers follow them: together they tell how many modes the file really
    // holds the data of.
    const char* const header_end = in.position();
    ModeFileLayout layout;
    int& parameters_read = layout.parameters_read;
    while (parameters_read < 2 * modes && in.read_double(layout.parameters[parameters_read]))
        ++parameters_read;
    // Text among them (not the file's end) leaves nothing to read.
    const bool text_in_parameters = parameters_read < 2 * modes && in.position() != file.head_end();
    std::shared_ptr<const ModeFileIndex>& index = layout.index;
    long long numbers_after_header = parameters_read;
    if (parameters_read == 2 * modes) {
        if (mode_file_indexes_used())
            index = mode_file_index(path, file.file(), records_offset(file, in), modes,
                                    numbers_per_mode);
        numbers_after_header +=
            index ? index->record_numbers : count_record_numbers(in.position(), file.head_end());
    }
    const ModesHeld held =
        modes_held(modes, numbers_per_mode, numbers_after_header, text_in_parameters);
    if (held.modes == 0) {
        refuse_mode_file(model, context,
                         mode_parameter_unreadable_text(context.english_ui, path,
                                                        line_at(file.head_begin(), in.position())));
        return layout;
    }
    if (held.modes < modes) {
        layout.shortfall = modes_beyond_file_text(context.english_ui, path, modes, held.modes);
        // The records follow the parameters of the modes the file holds.
        NumberScanner records(header_end, file.head_end());
        for (int k = 0; k < 2 * held.modes; ++k) records.skip_float();
        in = records;
        index = mode_file_indexes_used()
                    ? mode_file_index(path, file.file(), records_offset(file, in), held.modes,
                                      numbers_per_mode)
                    : nullptr;
    }
    if (parameters_read < 2 * held.modes)
        layout.shortfall = mode_parameters_cut_text(context.english_ui, path, modes);
    else if (held.whole_modes < held.modes)
        layout.shortfall = mode_records_cut_text(context.english_ui, path, held.whole_modes + 1);
    layout.modes = held.modes;
    return layout;
}

}  // namespace kinor
