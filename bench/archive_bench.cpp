// Micro-benchmarks of the backup archive: blocks through each codec (zlib,
// and libdeflate where the build has it), and whole backups and
// verifications in memory with 0..2 worker threads through the build's codec,
// and the resolving of a " /s" spec over a tree on disk, and the other
// system's names turned into the paths a restore writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "main/archive/archive_format.h"
#include "main/archive/backup_file.h"
#include "main/archive/backup_source_resolver.h"
#include "main/archive/block_codec.h"
#include "main/archive/byte_stream.h"
#include "main/archive/stored_names.h"
#include "platform/fake/fake_platform.h"

namespace {

using namespace zmk;

// Text-like bytes: words from a small vocabulary with numbers between them.
std::string textLike(std::size_t size)
{
    static const char* kWords[] = {"kopia ",  "zapasowa ", "plik ", "dysk ",
                                   "raport ", "log ",      "błąd ", "the "};
    std::mt19937 generator(5);
    std::string text;
    while (text.size() < size)
        text += std::string(kWords[generator() % 8]) + std::to_string(generator() % 1000) + "\n";
    text.resize(size);
    return text;
}

// The mix of bench/archive-compare in 16 KiB pieces: 55 % log-like text,
// 15 % binary records, 30 % random bytes, in runs of a few pieces.
std::vector<std::string> mixedPieces(std::size_t pieces)
{
    std::mt19937 generator(17);
    const std::string text = textLike(1 << 20);
    std::string records;
    while (records.size() < (1u << 20)) {
        const std::uint32_t id = generator();
        records += std::string(reinterpret_cast<const char*>(&id), 3) + std::string(5, '\0') +
                   std::to_string(generator() % 10000) + "REC";
    }
    std::vector<std::string> out;
    while (out.size() < pieces) {
        const unsigned kind = generator() % 100;
        for (unsigned run = 1 + generator() % 8; run > 0 && out.size() < pieces; --run) {
            if (kind < 55 || kind >= 85) {
                const std::string& pool = kind < 55 ? text : records;
                out.push_back(
                    pool.substr(generator() % (pool.size() - archive::kBlockSize), archive::kBlockSize));
            } else {
                std::string noise(archive::kBlockSize, '\0');
                for (char& c : noise)
                    c = static_cast<char>(generator());
                out.push_back(noise);
            }
        }
    }
    return out;
}

// The level mapping's evidence: each codec at the levels clFastest, clNone,
// clDefault and clMax give it, over the mixed pieces. "size%" is the blocks'
// share of the input (a stored piece counts whole).
template <typename Deflater>
void BM_DeflateMixed(benchmark::State& state)
{
    static const std::vector<std::string> pieces = mixedPieces(512);
    Deflater deflater(archive::zlibLevelOf(static_cast<int>(state.range(0))));
    unsigned char out[archive::kBlockSize];
    std::int64_t written = 0;
    for (auto _ : state) {
        written = 0;
        for (const std::string& piece : pieces) {
            const auto length =
                deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), out);
            written += 4 + (*length < 0 ? -*length : *length);
        }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * pieces.size() * archive::kBlockSize));
    state.counters["size%"] =
        100.0 * static_cast<double>(written) / static_cast<double>(pieces.size() * archive::kBlockSize);
}
BENCHMARK_TEMPLATE(BM_DeflateMixed, archive::ZlibBlockDeflater)
    ->Arg(clFastest)
    ->Arg(clNone)
    ->Arg(clDefault)
    ->Arg(clMax)
    ->Unit(benchmark::kMillisecond);
#ifdef ZMK_HAVE_LIBDEFLATE
BENCHMARK_TEMPLATE(BM_DeflateMixed, archive::LibdeflateBlockDeflater)
    ->Arg(clFastest)
    ->Arg(clNone)
    ->Arg(clDefault)
    ->Arg(clMax)
    ->Unit(benchmark::kMillisecond);
#endif

template <typename Deflater>
void BM_DeflateBlock(benchmark::State& state)
{
    const std::string piece = textLike(archive::kBlockSize);
    Deflater deflater(archive::zlibLevelOf(static_cast<int>(state.range(0))));
    unsigned char out[archive::kBlockSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), out));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK_TEMPLATE(BM_DeflateBlock, archive::ZlibBlockDeflater)->Arg(clFastest)->Arg(clDefault)->Arg(clMax);
#ifdef ZMK_HAVE_LIBDEFLATE
BENCHMARK_TEMPLATE(BM_DeflateBlock, archive::LibdeflateBlockDeflater)
    ->Arg(clFastest)
    ->Arg(clDefault)
    ->Arg(clMax);
#endif

template <typename Inflater>
void BM_InflateBlock(benchmark::State& state)
{
    const std::string piece = textLike(archive::kBlockSize);
    archive::ZlibBlockDeflater deflater(archive::zlibLevelOf(static_cast<int>(state.range(0))));
    unsigned char block[archive::kBlockSize];
    const auto length =
        *deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), block);
    Inflater inflater;
    unsigned char out[archive::kBlockSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(inflater.inflate(block, static_cast<std::size_t>(length), out));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK_TEMPLATE(BM_InflateBlock, archive::ZlibBlockInflater)->Arg(clFastest)->Arg(clMax);
#ifdef ZMK_HAVE_LIBDEFLATE
BENCHMARK_TEMPLATE(BM_InflateBlock, archive::LibdeflateBlockInflater)->Arg(clFastest)->Arg(clMax);
#endif

// What the look for incompressible pieces costs: on text it stops after the
// sample (arg 0), on random bytes it scans the whole piece for repeats (arg 1).
void BM_LooksIncompressible(benchmark::State& state)
{
    std::string piece = textLike(archive::kBlockSize);
    if (state.range(0) == 1) {
        std::mt19937 generator(3);
        for (char& c : piece)
            c = static_cast<char>(generator());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(
            archive::looksIncompressible(reinterpret_cast<const unsigned char*>(piece.data()), piece.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK(BM_LooksIncompressible)->Arg(0)->Arg(1);

// A 16 MiB file from /tmp into a memory archive, then verified from memory.
class ArchiveInMemory : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override
    {
        if (!m_file.empty())
            return;
        m_file = m_platform->fileSystem().tempFolder() + "zmk-bench-archive.txt";
        FILE* f = std::fopen(m_file.c_str(), "wb");
        const std::string text = textLike(16 << 20);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    void TearDown(const benchmark::State&) override {}

  protected:
    std::unique_ptr<Platform> m_platform = createNativePlatform();
    ScriptedDialogs m_dialogs;
    std::string m_file;
};

BENCHMARK_DEFINE_F(ArchiveInMemory, Backup)(benchmark::State& state)
{
    TBackupFile engine(m_platform->fileSystem(), m_dialogs);
    engine.WorkerThreads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        MemoryStream out;
        engine.OutputStream = &out;
        engine.Backup({m_file}, ":STREAM");
    }
    state.SetBytesProcessed(state.iterations() * (16 << 20));
}
BENCHMARK_REGISTER_F(ArchiveInMemory, Backup)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_DEFINE_F(ArchiveInMemory, Verify)(benchmark::State& state)
{
    TBackupFile engine(m_platform->fileSystem(), m_dialogs);
    MemoryStream archive;
    engine.OutputStream = &archive;
    engine.Backup({m_file}, ":STREAM");
    engine.WorkerThreads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        archive.seek(0);
        engine.InputStream = &archive;
        engine.Verify(":STREAM");
    }
    state.SetBytesProcessed(state.iterations() * (16 << 20));
}
BENCHMARK_REGISTER_F(ArchiveInMemory, Verify)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A tree of 2,000 folders (20 a level, three levels deep) with 20 files each,
// made once in the temporary folder and removed at the end.
class SubfolderTree : public benchmark::Fixture {
  public:
    void SetUp(benchmark::State&) override
    {
        if (!s_root.empty())
            return;
        s_root = (std::filesystem::temp_directory_path() / "zmk-bench-resolve").string();
        std::filesystem::remove_all(s_root);
        for (int a = 0; a < 20; ++a) {
            for (int b = 0; b < 100; ++b) {
                const auto folder =
                    std::filesystem::path(s_root) / ("a" + std::to_string(a)) / ("b" + std::to_string(b));
                std::filesystem::create_directories(folder);
                for (int f = 0; f < 20; ++f)
                    std::ofstream(folder / ("plik" + std::to_string(f) + (f % 5 == 0 ? ".tmp" : ".txt")));
            }
        }
        std::atexit([] { std::filesystem::remove_all(s_root); });
    }

  protected:
    static inline std::string s_root;
};

BENCHMARK_DEFINE_F(SubfolderTree, Resolve)(benchmark::State& state)
{
    auto platform = createNativePlatform();
    std::size_t found = 0;
    for (auto _ : state) {
        archive::FileSpecResolver resolver(platform->fileSystem(), "", false);
        resolver.add(s_root + "/*.tmp /s");
        found = resolver.names().size();
    }
    state.counters["files"] = static_cast<double>(found);
    state.counters["folders/s"] =
        benchmark::Counter(2020.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK_REGISTER_F(SubfolderTree, Resolve)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 stored names of the other system turned into the paths a restore
// below a folder writes (with their folders): Linux names as Windows reads
// them (arg 0), Windows names as Linux reads them (arg 1). The names are
// five folders deep; one in eight has a Polish letter, one in 64 a byte
// outside UTF-8, one in 256 a line break.
void BM_ForeignNamesToRestorePaths(benchmark::State& state)
{
    const bool linuxNames = state.range(0) == 0;
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        std::string file = "plik_" + std::to_string(i) + (i % 8 == 0 ? "_źródło" : "") +
                           (i % 64 == 0 ? "\xb1" : "") + (i % 256 == 0 ? "\n" : "") + ".tmp";
        names.push_back(linuxNames ? "/home/ala/projekty/zamiatek/kopie/" + file
                                   : "c:\\users\\ala\\projekty\\kopie\\" + file);
    }
    const auto reader = linuxNames ? archive::NameSystem::Windows : archive::NameSystem::Linux;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& stored : names) {
            const auto path =
                archive::restoreRelativePath(archive::readStoredName(stored, reader), true, true, reader);
            bytes += path ? path->size() : 0;
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_ForeignNamesToRestorePaths)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
