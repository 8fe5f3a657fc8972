// The result sources of a model: mode-shape files that a temperature series
// (folders "0", "1", ... listed by Wendu.div) or the fitting methods (one
// folder per method) left beside the model. They fill the panel's method
// combo box; the mode load reads the file of the selected entry.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "model/reader_context.h"

namespace kinor {

inline constexpr std::array<const char*, 16> method_folders = {
    "FIT1",    "FIT2", "FIT3", "FIT5", "FIT6", "FIT7", "PolyLSCF", "IIR",
    "PolyIIR", "OPT",  "PNY",  "PPM",  "PZM",  "SSI",  "FDD",      "ERA",
};

// More divisions than this in Wendu.div are refused (each one is a folder
// to look into).
inline constexpr int max_temperature_divisions = 100000;

// The host's temperature values, which the scan replaces.
struct HostTemperatures {
    virtual ~HostTemperatures() = default;
    // Drops the host's temperature array (temperature_values becomes null).
    virtual void release_temperatures() = 0;
    // Sets temperature_count and temperature_values.
    virtual void store_temperatures(std::vector<double> values) = 0;
};

// Rebuilds source_folders, source_labels and the two flags from the files
// under project_folder for base_name. host may be null (nothing is stored).
void scan_result_sources(AnimationModel& model, HostTemperatures* host,
                         const ReaderContext& context);

// The mode-shape file of the combo entry selected_source (-1: nothing
// selected). False when the selection lies outside the list of sources.
bool mode_shape_file_for(const AnimationModel& model, int selected_source, std::string& path);

}  // namespace kinor
