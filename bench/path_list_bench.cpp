// The result list at the scale of a whole disk: sorting it, filling it as a
// scan does in the sorted mode against the unsorted one, taking out what a
// cleaning deleted, and the full-list window's sorted copy at each refresh.
// The sort is also timed with the comparison as first written, per character
// weights built for every comparison, on a smaller list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/collation.h"
#include "main/results/path_list.h"

namespace {

// Paths as a walk of a home folder finds them: each folder's files listed
// together, in no particular order, then its subfolders; mixed case, some
// Polish names.
std::vector<std::string> walkPaths(std::size_t count)
{
    const char* folders[] = {"Dokumenty", "Pobrane", "Zdjęcia", "Muzyka", "projects", "src",    "build",    "Cache",
                             "node_modules", "Łódź 2023", "Wakacje", "raporty", "Backup", "tmp", "Desktop",  "lib",
                             "include",   "Faktury",   "Obrazy",  "data",    "logs",    "Videos", "docs",     "test",
                             "assets",    "bin",       "Archiwum", "config", "share",   "Old",    "Święta",   "vendor"};
    const char* stems[] = {"Raport", "IMG_", "main", "index", "Dokument", "notes", "libfoo", "setup",
                           "Zdjęcie", "kopia", "photo", "Ćwiczenie", "README", "config", "util", "Thumbs"};
    const char* types[] = {".txt", ".JPG", ".cpp", ".html", ".docx", ".md", ".so", ".tmp", ".png", ".pdf", ".bak", ".log"};
    std::mt19937 random(11);
    std::vector<std::string> paths;
    paths.reserve(count);
    const auto visit = [&](const auto& self, const std::string& folder, int depth) -> void {
        const std::size_t files = random() % 60;
        for (std::size_t i = 0; i < files && paths.size() < count; ++i)
            paths.push_back(folder + "/" + stems[random() % 16] + std::to_string(random() % 10000) +
                            types[random() % 12]);
        const std::size_t subfolders = depth < 5 ? random() % 5 : 0;
        const std::size_t first = random() % 32;
        for (std::size_t i = 0; i < subfolders && paths.size() < count; ++i)
            self(self, folder + "/" + folders[(first + i * 7) % 32], depth + 1);
    };
    for (std::size_t top = 0; paths.size() < count; ++top)
        visit(visit, "/home/user/" + std::string(folders[top % 32]) + std::to_string(top), 0);
    return paths;
}

const std::vector<std::string>& millionPaths()
{
    static const std::vector<std::string> paths = walkPaths(1'000'000);
    return paths;
}


// The result list's "Sortuj alfabetycznie" on a list the scan filled.
void sortList(benchmark::State& state)
{
    const std::vector<std::string> paths(millionPaths().begin(),
                                         millionPaths().begin() + static_cast<std::ptrdiff_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<zmk::PathList>();
        list->replace(paths);
        state.ResumeTiming();
        list->sort();
        benchmark::DoNotOptimize(list->path(0));
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The full-list window's sort of its own copy, and the same sort by the
// comparison the program used before keys (the baseline).
void sortTextsWith(benchmark::State& state, void (*sort)(std::vector<std::string>&))
{
    const std::vector<std::string> paths(millionPaths().begin(),
                                         millionPaths().begin() + static_cast<std::ptrdiff_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> texts = paths;
        state.ResumeTiming();
        sort(texts);
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sortTexts(benchmark::State& state)
{
    sortTextsWith(state, zmk::sortCollated);
}

void sortTextsLegacyComparison(benchmark::State& state)
{
    sortTextsWith(state, [](std::vector<std::string>& texts) {
        std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            return zmk::collatesBeforeByWeights(a, b);
        });
    });
}

// A scan's results arriving in batches, each path checked against the list
// first, the list's focus moved to the end after each batch as the display does.
void addInBatches(benchmark::State& state, bool sorted)
{
    const std::vector<std::string> paths(millionPaths().begin(),
                                         millionPaths().begin() + static_cast<std::ptrdiff_t>(state.range(0)));
    constexpr std::size_t kBatch = 4096;
    for (auto _ : state) {
        auto list = std::make_unique<zmk::PathList>();
        if (sorted)
            list->sort();
        for (std::size_t start = 0; start < paths.size(); start += kBatch) {
            const std::size_t end = std::min(start + kBatch, paths.size());
            for (std::size_t i = start; i < end; ++i)
                if (!list->contains(paths[i]))
                    list->add(paths[i]);
            list->ItemIndex = static_cast<int>(list->size()) - 1;
            benchmark::DoNotOptimize(list->currentPath());
        }
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Taking out every tenth path of a sorted list, as a cleaning that deleted
// them would: one pass, against the list's entries removed one at a time.
void removeDeleted(benchmark::State& state, bool oneAtATime)
{
    const std::vector<std::string> paths(millionPaths().begin(),
                                         millionPaths().begin() + static_cast<std::ptrdiff_t>(state.range(0)));
    zmk::PathList full;
    full.sort();
    full.replace(paths);
    std::unordered_set<std::string_view> deleted;
    for (std::size_t i = 0; i < paths.size(); i += 10)
        deleted.insert(paths[i]);
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<zmk::PathList>(full);
        state.ResumeTiming();
        std::size_t removed = 0;
        if (oneAtATime) {
            for (std::size_t i = list->size(); i-- > 0;)
                if (deleted.count(list->path(i))) {
                    list->removeAt(i);
                    ++removed;
                }
        } else {
            removed = list->removeIf([&deleted](const zmk::PathList::Entry& e) { return deleted.count(e.path) != 0; });
        }
        benchmark::DoNotOptimize(removed);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(deleted.size()));
}

// The full-list window's copy of an unsorted result list in collation order,
// as it is taken when a scan ends: a few more results since the last copy,
// then the copy, which merges only those in.
void fullListCopy(benchmark::State& state)
{
    const std::vector<std::string>& paths = millionPaths();
    zmk::PathList results;
    const auto initial = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < initial; ++i)
        results.add(paths[i]);
    std::vector<std::string> copy = results.collatedPaths();
    std::size_t next = initial;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            results.add(paths[next++ % paths.size()]);
        copy = results.collatedPaths();
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["final_size"] = static_cast<double>(copy.size());
}

}  // namespace

BENCHMARK(sortList)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(sortTexts)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(sortTextsLegacyComparison)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(addInBatches, unsorted, false)->Arg(50'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(addInBatches, sorted, true)->Arg(50'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(removeDeleted, remove_if, false)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(removeDeleted, remove_at_each, true)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(fullListCopy)->Arg(50'000)->Iterations(200)->Unit(benchmark::kMillisecond);
