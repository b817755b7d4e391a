#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "main/archive/archive_format.h"

namespace zmk::archive {

// One block on its way through the pipeline.
struct BlockJob {
    std::array<unsigned char, kBlockSize> input;
    std::size_t inputSize = 0;
    std::array<unsigned char, kBlockSize> output;
    std::int32_t result = 0;  // what the worker made: a block length or a byte count
    bool ok = true;           // false when the block could not be read or processed
    bool needsWork = true;    // false for jobs that pass through untouched
    std::uint64_t tag = 0;    // the submitter's bookkeeping
};

// Turns one block at a time; one instance per thread.
class BlockWorker {
  public:
    virtual ~BlockWorker() = default;
    virtual void process(BlockJob& job) = 0;
};

// Blocks are independent, so several of them are processed at once on worker
// threads while the caller takes the results strictly in submission order.
// The caller fills jobs at the back and takes them from the front; while it
// waits for the front job it processes waiting jobs itself, so no core idles
// and zero worker threads gives the plain single-threaded order of work.
class BlockPipeline {
  public:
    using WorkerFactory = std::function<std::unique_ptr<BlockWorker>()>;

    BlockPipeline(std::size_t workerThreads, const WorkerFactory& makeWorker);
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    bool full() const { return m_count == m_slots.size(); }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

    // The free job at the back, to be filled and then submitted (only when not full).
    BlockJob& back();
    void submit();
    // The oldest job, once it has been processed (only when not empty).
    BlockJob& front();
    void pop();
    // Drops every job, waiting for those being processed.
    void clear();

  private:
    enum class State { Free, Waiting, Working, Done };
    struct Slot {
        std::unique_ptr<BlockJob> job;  // made on first use: short runs need few
        State state = State::Free;
    };

    void workerLoop(BlockWorker& worker);
    // A waiting slot, oldest first, marked as being worked on; nullptr when none.
    Slot* claimWaiting();
    void runClaimed(Slot& slot, BlockWorker& worker, std::unique_lock<std::mutex>& lock);

    std::vector<Slot> m_slots;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
    std::unique_ptr<BlockWorker> m_callerWorker;
    std::vector<std::unique_ptr<BlockWorker>> m_workers;
    std::vector<std::jthread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_workDone;
    std::size_t m_waiting = 0;
    bool m_stopping = false;
};

// How many worker threads the machine is worth beside the caller's thread.
std::size_t defaultWorkerThreads();

}  // namespace zmk::archive
