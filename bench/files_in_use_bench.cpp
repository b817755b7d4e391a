// What keeping files in use from a cleaning costs on Linux: the one pass over
// the processes' open and mapped files that a cleaning makes before it
// deletes, and asking it about each of 100,000 files to delete.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/linux/open_files.h"

namespace {

void onePassOverTheProcesses(benchmark::State& state)
{
    std::size_t held = 0;
    for (auto _ : state)
        held = zmk::readFilesInUse("/proc", static_cast<int>(::getpid())).size();
    state.counters["files in use"] = static_cast<double>(held);
}
BENCHMARK(onePassOverTheProcesses)->Unit(benchmark::kMillisecond);

void askingAbout100000Files(benchmark::State& state)
{
    const zmk::FilesInUse inUse = zmk::readFilesInUse("/proc", static_cast<int>(::getpid()));
    std::vector<zmk::SeenFile> files(100000);
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].device = 2049;
        files[i].fileIndex = 1000000 + i;
    }
    std::size_t held = 0;
    for (auto _ : state) {
        for (const zmk::SeenFile& file : files)
            held += inUse.holds(file) ? 1 : 0;
    }
    benchmark::DoNotOptimize(held);
}
BENCHMARK(askingAbout100000Files)->Unit(benchmark::kMillisecond);

}  // namespace
