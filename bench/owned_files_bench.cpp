// What passing over the files the system owns costs a scan: the advanced
// mode's masks on a system folder (ZMK_BENCH_WALK_ROOT, /usr by default, warm
// cache), with the protection and without, each run with fresh records as a
// scan has them. And what Windows' classes of owned paths cost a walk's
// found files, with the database question answered by a stand-in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/list_file.h"
#include "main/scan/easy_file_search.h"
#include "platform/platform.h"
#include "platform/windows_owned_paths.h"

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

// 100,000 found files in 1,000 folders, in walk order, a third of them logs
// that raise the database question; a fresh view per walk, as a scan has.
void windowsOwnedPaths(benchmark::State& state)
{
    std::vector<std::string> paths;
    for (int folder = 0; folder < 1000; ++folder)
        for (int file = 0; file < 100; ++file)
            paths.push_back("C:\\Users\\Ania\\AppData\\Local\\Program " + std::to_string(folder) + "\\plik" +
                            std::to_string(file) + (file % 3 == 0 ? ".log" : ".tmp"));
    std::int64_t asked = 0;
    for (auto _ : state) {
        zmk::WindowsOwnedPaths owned("C:\\Windows", [&asked](const std::string&) {
            ++asked;
            return false;
        });
        int owns = 0;
        for (const std::string& path : paths)
            owns += owned.owns(path) ? 1 : 0;
        benchmark::DoNotOptimize(owns);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paths.size()));
    state.counters["asked per walk"] = static_cast<double>(asked) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(windowsOwnedPaths)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(scan, without_protection, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(scan, with_protection, true)->Unit(benchmark::kMillisecond)->Iterations(5);
