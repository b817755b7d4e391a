/*
 * Runs BlockJobs through a ring of slots whose state moves Free, Waiting, Working, Done under one
 * mutex. The caller fills the slot after the last used one with back() and submit(). Worker
 * threads and the caller claim waiting slots oldest first. The caller takes results in order from
 * m_head with front() and pop().
 */
#include "main/archive/block_pipeline.h"

#include <algorithm>

namespace zmk::archive {

namespace {

// Example: three worker threads give 8 * (3 + 1) = 32 slots.
constexpr std::size_t kSlotsPerThread = 8;

}  // namespace

std::size_t defaultWorkerThreads()
{
    // The calling thread processes blocks too while it waits for the oldest.
    const unsigned cores = std::thread::hardware_concurrency();
    // Eight cores give seven worker threads. One core, or a count the system cannot tell (0),
    // gives none, and the caller does all the work.
    return cores > 1 ? std::min<std::size_t>(cores - 1, 15) : 0;
}

BlockPipeline::BlockPipeline(std::size_t workerThreads, const WorkerFactory& makeWorker)
    : m_slots(kSlotsPerThread * (workerThreads + 1)), m_callerWorker(makeWorker())
{
    for (std::size_t i = 0; i < workerThreads; ++i)
        m_workers.push_back(makeWorker());
    // Threads start only after every worker is in m_workers, so the references they capture are
    // not moved by the vector growing.
    for (auto& worker : m_workers)
        m_threads.emplace_back([this, &worker] { workerLoop(*worker); });
}

BlockPipeline::~BlockPipeline()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workAvailable.notify_all();
    // A stopping worker returns even while jobs wait, so jobs still queued at destruction are
    // never processed.
    for (auto& thread : m_threads)
        thread.join();
}

BlockJob& BlockPipeline::back()
{
    Slot& slot = m_slots[(m_head + m_count) % m_slots.size()];
    if (!slot.job)
        slot.job = std::make_unique<BlockJob>();
    return *slot.job;
}

void BlockPipeline::submit()
{
    Slot& slot = m_slots[(m_head + m_count) % m_slots.size()];
    // A job that needs no work goes straight to Done and never wakes a thread.
    const bool work = slot.job->needsWork;
    {
        std::lock_guard lock(m_mutex);
        slot.state = work ? State::Waiting : State::Done;
        ++m_count;
        if (work)
            ++m_waiting;
    }
    if (work && !m_threads.empty())
        m_workAvailable.notify_one();
}

BlockPipeline::Slot* BlockPipeline::claimWaiting()
{
    if (m_waiting == 0)
        return nullptr;
    // Scanning from m_head claims the oldest waiting job first, the one front() needs soonest.
    for (std::size_t i = 0; i < m_count; ++i) {
        Slot& slot = m_slots[(m_head + i) % m_slots.size()];
        if (slot.state == State::Waiting) {
            slot.state = State::Working;
            --m_waiting;
            return &slot;
        }
    }
    return nullptr;
}

void BlockPipeline::runClaimed(Slot& slot, BlockWorker& worker, std::unique_lock<std::mutex>& lock)
{
    // The mutex is released during processing so other threads can claim and submit meanwhile; the
    // slot stays Working, which keeps clear() waiting for it.
    lock.unlock();
    worker.process(*slot.job);
    lock.lock();
    slot.state = State::Done;
}

BlockJob& BlockPipeline::front()
{
    Slot& head = m_slots[m_head];
    std::unique_lock lock(m_mutex);
    while (head.state != State::Done) {
        if (Slot* slot = claimWaiting()) {
            runClaimed(*slot, *m_callerWorker, lock);
            continue;
        }
        m_workDone.wait(lock);
    }
    return *head.job;
}

void BlockPipeline::pop()
{
    std::lock_guard lock(m_mutex);
    m_slots[m_head].state = State::Free;
    m_head = (m_head + 1) % m_slots.size();
    --m_count;
}

void BlockPipeline::clear()
{
    std::unique_lock lock(m_mutex);
    // Waiting jobs are dropped at once; jobs being worked on are waited for.
    for (std::size_t i = 0; i < m_count; ++i) {
        Slot& slot = m_slots[(m_head + i) % m_slots.size()];
        if (slot.state == State::Waiting)
            slot.state = State::Done;
    }
    m_waiting = 0;
    m_workDone.wait(lock, [this] {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_slots[(m_head + i) % m_slots.size()].state == State::Working)
                return false;
        }
        return true;
    });
    for (auto& slot : m_slots)
        slot.state = State::Free;
    m_head = 0;
    m_count = 0;
}

void BlockPipeline::workerLoop(BlockWorker& worker)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workAvailable.wait(lock, [this] { return m_stopping || m_waiting > 0; });
        if (m_stopping)
            return;
        if (Slot* slot = claimWaiting()) {
            runClaimed(*slot, worker, lock);
            m_workDone.notify_all();
        }
    }
}

}  // namespace zmk::archive
