// Names per second through a mask list: the compiled set against trying the
// masks one by one, for a short list, the full advanced list, and a list of
// several hundred masks of every shape (bench/data/mixed_masks.dat).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "common/case_fold.h"
#include "common/list_file.h"
#include "main/scan/mask_pattern.h"
#include "main/scan/mask_set.h"

namespace {

const std::vector<std::string> kFiveMasks{"*.tmp", "*.bak", "*@*].txt", "*.~*", "~*.*"};

std::vector<std::string> advancedList()
{
    auto masks = zmk::readListFile(ZMK_BENCH_DATA_DIR "/Filtry/filtr_a3.dat");
    return masks ? *masks : kFiveMasks;
}

// Inner literals with "?" suffixes, sets, "!", prefixes, suffixes, exact names.
std::vector<std::string> mixedList()
{
    auto masks = zmk::readListFile(ZMK_BENCH_SOURCE_DIR "/data/mixed_masks.dat");
    return masks ? *masks : kFiveMasks;
}

// Realistic mixed-case names, a few percent of them junk.
std::vector<std::string> sampleNames()
{
    const char* stems[] = {"Raport", "IMG_2024", "main", "index", "Dokument", "notes", "libfoo", "setup", "Zdjęcie", "kopia"};
    const char* extensions[] = {".txt", ".JPG", ".cpp", ".html", ".docx", ".md", ".so", ".exe", ".png", ".pdf",
                                ".tmp", ".bak", ".log", ""};
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (int i = 0; i < 4096; ++i)
        names.push_back(std::string(stems[random() % 10]) + std::to_string(random() % 1000) + extensions[random() % 14]);
    return names;
}

void compiled(benchmark::State& state, const std::vector<std::string>& masks)
{
    zmk::MaskSet set(masks);
    const auto names = sampleNames();
    std::size_t i = 0, hits = 0;
    std::string folded;  // folded once per name into one buffer, as the walker does
    for (auto _ : state) {
        folded.clear();
        zmk::appendFoldedCase(folded, names[i++ & 4095]);
        hits += set.matchesFolded(folded);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void oneByOne(benchmark::State& state, const std::vector<std::string>& masks)
{
    std::vector<zmk::MaskPattern> patterns(masks.begin(), masks.end());
    const auto names = sampleNames();
    std::size_t i = 0, hits = 0;
    std::string folded;
    for (auto _ : state) {
        folded.clear();
        zmk::appendFoldedCase(folded, names[i++ & 4095]);
        for (const auto& pattern : patterns)
            if (pattern.matchesFolded(folded)) {
                ++hits;
                break;
            }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

}  // namespace

// Folding the name alone: what every list pays before matching.
BENCHMARK_CAPTURE(compiled, no_masks, std::vector<std::string>{});
BENCHMARK_CAPTURE(compiled, five_masks, kFiveMasks);
BENCHMARK_CAPTURE(oneByOne, five_masks, kFiveMasks);
BENCHMARK_CAPTURE(compiled, advanced_list, advancedList());
BENCHMARK_CAPTURE(oneByOne, advanced_list, advancedList());
BENCHMARK_CAPTURE(compiled, mixed_list, mixedList());
BENCHMARK_CAPTURE(oneByOne, mixed_list, mixedList());
