// The installation monitor's work on a snapshot the size of a real system's
// watched folders: storing and reading it back, comparing two of them, and
// walking a real folder (ZMK_BENCH_WALK_ROOT, /usr by default, warm cache).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "install_monitor/folder_walk.h"
#include "install_monitor/snapshot.h"
#include "install_monitor/snapshot_compare.h"

namespace {

using namespace zmk::install_monitor;

// count files in folders of 50, with names as installers leave them.
Snapshot syntheticSnapshot(std::size_t count)
{
    Snapshot snapshot;
    snapshot.roots = {"/home/ania/.local", "/home/ania/.config", "/opt"};
    for (std::size_t i = 0; i < count; ++i) {
        // Each folder holds 50 consecutive files and each program folder 100 data folders; for i =
        // 12345, i / 50 = 246 gives program2, data46 and file plik_45, with size 12345 * 37 %
        // 100000 = 56765.
        const std::string folder = "/home/ania/.local/share/program" + std::to_string(i / 50 / 100) +
                                   "/data" + std::to_string(i / 50 % 100) + "/";
        snapshot.files.push_back({folder + "plik_" + std::to_string(i % 50) + ".dat",
                                  static_cast<std::int64_t>(i * 37 % 100000),
                                  17000000000000000 + static_cast<std::int64_t>(i)});
    }
    // Folder numbers sort as text (program10 before program2), so push order is not path order;
    // the sort puts the files in snapshotPathLess order.
    std::sort(snapshot.files.begin(), snapshot.files.end(), snapshotPathLess);
    return snapshot;
}

// Each iteration serializes the snapshot and parses the text back, so the time covers both
// directions; bytes keeps the last text's length.
void StoreAndRead(benchmark::State& state)
{
    const Snapshot snapshot = syntheticSnapshot(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = serializeSnapshot(snapshot);
        bytes = text.size();
        benchmark::DoNotOptimize(parseSnapshot(text));
    }
    // An iteration-invariant rate multiplies the count by the iterations and divides by the time,
    // giving files per second.
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(StoreAndRead)->Arg(200000)->Unit(benchmark::kMillisecond);

// An installation: 1 % of the files added, 1 % changed, 0.5 % removed.
void Compare(benchmark::State& state)
{
    const Snapshot before = syntheticSnapshot(static_cast<std::size_t>(state.range(0)));
    Snapshot after = before;
    // Every 100th entry grows by one byte, and every 200th from index 50 gets a new path; 50 +
    // 200k is never a multiple of 100, so no entry is changed both ways.
    for (std::size_t i = 0; i < after.files.size(); i += 100)
        after.files[i].size += 1;
    for (std::size_t i = 50; i < after.files.size(); i += 200)
        after.files[i].path += ".old";
    // A suffixed path may fall out of order, so the list is sorted again before comparing.
    std::sort(after.files.begin(), after.files.end(), snapshotPathLess);
    for (auto _ : state)
        benchmark::DoNotOptimize(compareFiles(before.files, after.files, {}));
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Compare)->Arg(200000)->Unit(benchmark::kMillisecond);

void WalkRealFolder(benchmark::State& state)
{
    const char* root = std::getenv("ZMK_BENCH_WALK_ROOT");
    const std::vector<std::string> roots{root != nullptr ? root : "/usr"};
    std::size_t files = 0;
    for (auto _ : state) {
        // The walk runs with no masks or exclusions; files keeps the last walk's count for the
        // counters below.
        const WalkResult result = walkFolders(roots, {}, {}, {});
        files = result.files.size();
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(WalkRealFolder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
