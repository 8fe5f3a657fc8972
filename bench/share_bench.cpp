// Export 3-D Animation (glTF and HTML) through a window of the module, on
// meshed plates of 10 000, 100 000 and 1 000 000 nodes with 10 modes: the
// whole command as a user runs it (every mode loaded in turn from its file,
// the scene built, the file written through its temporary and renamed).
// Counters: the file's size in bytes, and the nodes. The HTML page needs
// bin/kinor-viewer.js (built with Node.js and the packages of share/viewer).
//   build/bench/bin/share_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/plate_model_files.h"
#include "bench/view_bench_host.h"
#include "interface/command_ids.h"

namespace {

using view_bench::ViewHost;

constexpr int modes = 10;

ViewHost& host() {
    static ViewHost h;
    return h;
}

kinor::ANIVIEW* plate_view(int side) {
    static int shown = 0;
    static kinor::ANIVIEW* view = nullptr;
    if (view == nullptr || shown != side) {
        const view_bench::PlateFiles plate = view_bench::plate_model_files(side, side, modes);
        view = plate.mdp.empty() ? nullptr : host().open(plate.mdp, 640, 480);
        shown = view != nullptr ? side : 0;
    }
    return view;
}

// range(0): the plate's side (100, 317, 1000); range(1): 0 GLB, 1 HTML.
void export_3d(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool html = state.range(1) == 1;
    kinor::ANIVIEW* view = plate_view(side);
    if (view == nullptr) return state.SkipWithError("the plate did not open");
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (html ? "kinor_share_bench.html" : "kinor_share_bench.glb");
    std::error_code error;
    for (auto _ : state) {
        std::filesystem::remove(path, error);
        const std::size_t boxes = host().backend().message_boxes().size();
        host().backend().queue_file_dialog_answer(path.string());
        host().command(html ? kinor::cmd::export_3d_html : kinor::cmd::export_3d_gltf);
        if (host().backend().message_boxes().size() > boxes)
            return state.SkipWithError(host().backend().message_boxes().back().text.c_str());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, error));
    state.counters["nodes"] = side * side;
    std::filesystem::remove(path, error);
}

BENCHMARK(export_3d)
    ->ArgsProduct({{100, 317, 1000}, {0, 1}})
    ->ArgNames({"side", "html"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
