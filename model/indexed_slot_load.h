// The slots of a load of an indexed mode-shape file: each mode shown read
// from its own start (from the kept modes, in pieces on several threads, or
// in one run), or moved from the slot the last load left it finished in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "model/animation_model.h"
#include "model/finished_slots.h"
#include "model/mode_file_bytes.h"
#include "model/mode_file_index.h"
#include "model/number_scanner.h"

namespace kinor {

// Reads one mode's records into slot `slot` from the scanner, in one run;
// `base` is the file offset of the byte at `base_at` in the scanner's text.
// False when the reading stops (file ended, or refused for a value that is
// no number).
using KeptModeReader =
    std::function<bool(NumberScanner& from, int slot, std::uint64_t base, const char* base_at)>;

// The slots of a load of an indexed file of `modes` modes: when they show
// four whole modes, those last_load left finished are moved into their new
// slots; the others are read straight from their starts, and a mode the
// sequential read would have passed over stops the reading where that read
// would have stopped. Returns the plan of the slots (no plan for fewer
// modes or modes cut).
SlotPlan read_indexed_slots(AnimationModel& model, ModeFileBytes& file,
                            const std::shared_ptr<const ModeFileIndex>& index, int modes,
                            bool six_numbers, const FinishedSlots* last_load,
                            const KeptModeReader& read_kept);

}  // namespace kinor
