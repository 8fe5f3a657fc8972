// A mode-shape file's header and layout: the counts it announces, checked
// against the model, and how many modes it really holds the data of, with
// their frequencies, damping ratios and the index of their records.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/animation_model.h"
#include "model/mode_file_bytes.h"
#include "model/mode_file_index.h"
#include "model/number_scanner.h"
#include "model/reader_context.h"

namespace kinor {

// Refuses a file whose header does not fit the model: a message, and the
// view falls back to the structure with node numbers as for a missing file.
void refuse_mode_file(AnimationModel& model, const ReaderContext& context, const std::string& text);

// The counts of a mode-shape file's header.
struct ModeFileHeader {
    int modes = 0;
    long long node_total = 0;
    bool six_numbers = false;  // a negative node count: six numbers a node
    long long numbers_per_mode = 0;
};

// Reads the header's mode and node counts from `in`; false when they are
// missing or do not fit the model (refused, the user told).
bool read_mode_header(AnimationModel& model, NumberScanner& in, const std::string& path,
                      const ReaderContext& context, ModeFileHeader& header);

// The modes a mode-shape file holds the data of, their frequencies and
// damping ratios, and the index of their records.
struct ModeFileLayout {
    int modes = 0;  // 0: the file was refused (and the user told)
    std::array<double, std::size_t{2} * max_modes> parameters{};
    int parameters_read = 0;  // those beyond it keep the model's values
    std::shared_ptr<const ModeFileIndex> index;
    // What the file lacks, told once its records are read (a refusal of
    // them says enough on its own).
    std::string shortfall;
};

// Reads the parameters after a header announcing `modes` modes and finds
// how many modes the file holds; `in` is left where their records start.
ModeFileLayout find_mode_layout(AnimationModel& model, const ModeFileBytes& file,
                                const std::string& path, const ReaderContext& context,
                                NumberScanner& in, int modes, long long numbers_per_mode);

}  // namespace kinor
