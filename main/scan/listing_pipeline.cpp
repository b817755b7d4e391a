#include "main/scan/listing_pipeline.h"

#include <algorithm>

#include "common/paths.h"

namespace zmk {

namespace {

// A listing that took this long waited for the disk: a cached one takes tens
// of microseconds, and stays under this even on a busy virtual machine.
constexpr auto kSlowListing = std::chrono::microseconds(500);
// Slow listings per worker there is before one more is added.
constexpr unsigned kSlowListingsPerWorker = 8;

}  // namespace

ListingPipeline::ListingPipeline(FolderLister& lister, unsigned maxWorkers, std::size_t window)
    : m_lister(lister), m_window(window), m_maxWorkers(maxWorkers)
{
    if (m_maxWorkers > 0) {
        std::lock_guard lock(m_mutex);
        startWorker();
    }
}

void ListingPipeline::startWorker()
{
    m_workers.emplace_back([this] { work(); });
}

void ListingPipeline::noteListingTime(std::chrono::steady_clock::duration took)
{
    if (took < kSlowListing || m_workers.size() >= m_maxWorkers || m_shuttingDown)
        return;
    if (++m_slowListings >= kSlowListingsPerWorker * m_workers.size()) {
        m_slowListings = 0;
        startWorker();
    }
}

ListingPipeline::~ListingPipeline()
{
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
    }
    m_workReady.notify_all();
    for (std::jthread& worker : m_workers)
        worker.join();
}

std::unique_ptr<FolderListing> ListingPipeline::listFolder(const std::string& folder)
{
    const bool hasSeparator = !folder.empty() && (folder.back() == '/' || folder.back() == nativeSeparator());
    return m_lister.list(hasSeparator ? folder : folder + nativeSeparator());
}

void ListingPipeline::push(std::string folder)
{
    {
        std::lock_guard lock(m_mutex);
        m_slots.push_back({std::move(folder), nullptr, false});
    }
    m_workReady.notify_one();
}

void ListingPipeline::push(std::vector<std::string>& folders)
{
    if (folders.empty())
        return;
    std::size_t wake = 0;
    {
        std::lock_guard lock(m_mutex);
        for (std::string& folder : folders)
            m_slots.push_back({std::move(folder), nullptr, false});
        // One worker per new folder at most: waking them all for each folder
        // costs more than the listing.
        wake = std::min(folders.size(), m_workers.size());
    }
    folders.clear();
    for (std::size_t i = 0; i < wake; ++i)
        m_workReady.notify_one();
}

std::optional<ListingPipeline::Listed> ListingPipeline::next()
{
    std::unique_lock lock(m_mutex);
    if (m_slots.empty())
        return std::nullopt;
    // While the folder the walk needs is still being listed, the walk lists
    // the next folder no one has taken rather than sleep: handing a thread
    // over costs more than a listing.
    while (!m_slots.front().done) {
        if (workAvailable())
            listNextSlot(lock);
        else
            m_listingReady.wait(lock, [this] { return m_slots.front().done; });
    }
    Listed listed{std::move(m_slots.front().folder), std::move(m_slots.front().listing)};
    m_slots.pop_front();
    // Workers stopped by the window go on now that it moved; others are not woken.
    const bool windowWasFull = m_nextToList >= m_window;
    --m_nextToList;
    ++m_taken;
    lock.unlock();
    if (windowWasFull)
        m_workReady.notify_all();
    m_lister.takeForWalk(*listed.listing);  // in walk order, whichever thread listed first
    return listed;
}

void ListingPipeline::listNextSlot(std::unique_lock<std::mutex>& lock)
{
    // The walk may take earlier slots meanwhile, so the slot is found again by its
    // sequence number; it cannot be taken itself before it is done.
    const std::size_t sequence = m_taken + m_nextToList++;
    const std::string folder = m_slots[sequence - m_taken].folder;
    lock.unlock();
    const auto started = std::chrono::steady_clock::now();
    auto listing = listFolder(folder);
    const auto took = std::chrono::steady_clock::now() - started;
    lock.lock();
    noteListingTime(took);
    Slot& slot = m_slots[sequence - m_taken];
    slot.listing = std::move(listing);
    slot.done = true;
    // The walk waits for the first slot only.
    if (sequence == m_taken)
        m_listingReady.notify_all();
}

void ListingPipeline::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workReady.wait(lock, [this] { return m_shuttingDown || workAvailable(); });
        if (m_shuttingDown)
            return;
        listNextSlot(lock);
    }
}

}  // namespace zmk
