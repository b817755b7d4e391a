// Micro-benchmarks of the backup archive: one block through zlib, and whole
// backups and verifications in memory with 0..2 worker threads.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "main/archive/archive_format.h"
#include "main/archive/backup_file.h"
#include "main/archive/block_codec.h"
#include "main/archive/byte_stream.h"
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

void BM_DeflateBlock(benchmark::State& state)
{
    const std::string piece = textLike(archive::kBlockSize);
    archive::BlockDeflater deflater(archive::zlibLevelOf(static_cast<int>(state.range(0))));
    unsigned char out[archive::kBlockSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), out));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK(BM_DeflateBlock)->Arg(clFastest)->Arg(clNone)->Arg(clDefault)->Arg(clMax);

void BM_InflateBlock(benchmark::State& state)
{
    const std::string piece = textLike(archive::kBlockSize);
    archive::BlockDeflater deflater(1);
    unsigned char block[archive::kBlockSize];
    const auto length =
        *deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(), block);
    archive::BlockInflater inflater;
    unsigned char out[archive::kBlockSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(inflater.inflate(block, static_cast<std::size_t>(length), out));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * piece.size()));
}
BENCHMARK(BM_InflateBlock);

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

}  // namespace
