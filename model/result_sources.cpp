#include "model/result_sources.h"

#include <cstdio>
#include <new>

#include "model/model_messages.h"
#include "model/number_stream.h"
#include "model/whole_file.h"
#include "resources/text_model.h"

namespace kinor {

namespace {

std::string source_file(const AnimationModel& model, const std::string& folder) {
    return model.project_folder + "/" + folder + "/" + model.base_name + ".mdp";
}

std::string temperature_label(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Reads Wendu.div; returns false when it does not open. values gets the
// division temperatures (zero where the file ends early).
bool read_temperature_list(const std::string& file, std::vector<double>& values,
                           const ReaderContext& context) {
    NumberStream in;
    if (!in.open(file)) {
        report_unopened(context.sink, context.english_ui, in.refusal(), file, nullptr);
        return false;
    }
    int count = 0;
    in.read_int(count);
    if (count < 0) {
        report(context.sink,
               negative_count_text(context.english_ui, file, CountKind::temperatures, count));
        count = 0;
    } else if (count > max_temperature_divisions) {
        report(context.sink, count_limit_text(context.english_ui, file, CountKind::temperatures,
                                              count, max_temperature_divisions));
        count = 0;
    } else if (count_beyond_file(1ULL + static_cast<unsigned>(count), in.size())) {
        report(context.sink, count_beyond_file_text(context.english_ui, file,
                                                    CountKind::temperatures, count, in.size()));
        count = 0;
    }
    values.assign(static_cast<std::size_t>(count), 0.0);
    for (double& value : values)
        if (!in.read_double(value)) break;
    return true;
}

}  // namespace

namespace {

void scan_result_sources_unguarded(AnimationModel& model, HostTemperatures* host,
                                   const ReaderContext& context) {
    if (host) host->release_temperatures();
    model.has_temperature_sources = 0;
    model.source_folders.clear();
    model.source_labels.clear();

    std::vector<double> temperatures;
    if (read_temperature_list(model.project_folder + "/Wendu.div", temperatures, context)) {
        for (std::size_t i = 0; i < temperatures.size(); ++i) {
            const std::string folder = std::to_string(i);
            if (!file_exists(source_file(model, folder))) continue;
            model.has_temperature_sources = 1;
            model.source_folders.push_back(folder);
            model.source_labels.push_back(temperature_label(temperatures[i]));
        }
        if (host) host->store_temperatures(std::move(temperatures));
    }

    model.has_method_sources = 0;
    if (model.has_temperature_sources == 0) {
        for (const char* folder : method_folders) {
            if (!file_exists(source_file(model, folder))) continue;
            model.has_method_sources = 1;
            model.source_folders.emplace_back(folder);
            model.source_labels.emplace_back(folder);
        }
    }
    if (model.has_method_sources == 1) {
        model.source_folders.insert(model.source_folders.begin(), "");
        model.source_labels.insert(model.source_labels.begin(), text::current_source_label.english);
    }
}

}  // namespace

void scan_result_sources(AnimationModel& model, HostTemperatures* host,
                         const ReaderContext& context) {
    try {
        scan_result_sources_unguarded(model, host, context);
    } catch (const std::bad_alloc&) {
        // Memory ran out: no result sources; the mode load uses the base file.
        model.has_temperature_sources = 0;
        model.has_method_sources = 0;
        model.source_folders.clear();
        model.source_labels.clear();
        report_out_of_memory(context.sink, context.english_ui, text::out_of_memory);
    }
}

bool mode_shape_file_for(const AnimationModel& model, int selected_source, std::string& path) {
    if (model.has_temperature_sources == 0 && model.has_method_sources == 0) {
        path = model.base_path + ".mdp";
        return true;
    }
    if (selected_source == 0 && model.has_method_sources == 1) {
        path = model.base_path + ".mdp";
        return true;
    }
    if (selected_source < 0 ||
        static_cast<std::size_t>(selected_source) >= model.source_folders.size())
        return false;
    path = source_file(model, model.source_folders[static_cast<std::size_t>(selected_source)]);
    return true;
}

}  // namespace kinor
