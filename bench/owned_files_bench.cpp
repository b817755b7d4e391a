// What passing over the files the system owns costs a scan: the advanced
// mode's masks on a system folder (ZMK_BENCH_WALK_ROOT, /usr by default, warm
// cache), with the protection and without, each run with fresh records as a
// scan has them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/list_file.h"
#include "main/scan/easy_file_search.h"
#include "platform/platform.h"

namespace {

std::string walkRoot()
{
    const char* root = std::getenv("ZMK_BENCH_WALK_ROOT");
    return root != nullptr ? root : "/usr/";
}

void scan(benchmark::State& state, bool protect)
{
    const auto masks = zmk::readListFile(ZMK_BENCH_DATA_DIR "/Filtry/filtr_a3.dat");
    const auto platform = zmk::createNativePlatform();
    std::int64_t found = 0;
    for (auto _ : state) {
        zmk::TEasyFileSearch search;
        search.RootPath = walkRoot();
        search.FileNames = masks.value_or(std::vector<std::string>{"*.tmp"});
        if (protect)
            search.OwnedFiles = platform->systemOwnedFiles();
        found = 0;
        search.OnFileFound = [&found](const zmk::TFileInformations&) { ++found; };
        search.Execute();
    }
    state.counters["found"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK_CAPTURE(scan, without_protection, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(scan, with_protection, true)->Unit(benchmark::kMillisecond)->Iterations(5);
