#include "main/scan/listing_pipeline.h"

#include <algorithm>

#include "common/paths.h"

namespace zmk {

ListingPipeline::ListingPipeline(FolderLister& lister, unsigned workers, std::size_t window)
    : m_lister(lister), m_window(window)
{
    for (unsigned i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { work(); });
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
    if (!m_workers.empty())
        m_workReady.notify_one();
}

void ListingPipeline::push(std::vector<std::string>& folders)
{
    if (folders.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        for (std::string& folder : folders)
            m_slots.push_back({std::move(folder), nullptr, false});
    }
    // One worker per new folder at most: waking them all for each folder
    // costs more than the listing.
    const std::size_t wake = std::min(folders.size(), m_workers.size());
    folders.clear();
    for (std::size_t i = 0; i < wake; ++i)
        m_workReady.notify_one();
}

std::optional<ListingPipeline::Listed> ListingPipeline::next()
{
    std::unique_lock lock(m_mutex);
    if (m_slots.empty())
        return std::nullopt;
    if (!m_slots.front().done && m_nextToList == 0) {
        // No worker has taken the folder the walk needs (or there are none):
        // list it here rather than wait.
        Slot slot = std::move(m_slots.front());
        m_slots.pop_front();
        ++m_taken;
        lock.unlock();
        auto listing = listFolder(slot.folder);
        m_lister.takeForWalk(*listing);
        return Listed{std::move(slot.folder), std::move(listing)};
    }
    m_listingReady.wait(lock, [this] { return m_slots.front().done; });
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

void ListingPipeline::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workReady.wait(lock, [this] { return m_shuttingDown || workAvailable(); });
        if (m_shuttingDown)
            return;
        // The walk may take earlier slots meanwhile, so the slot is found again by its
        // sequence number; it cannot be taken itself before it is done.
        const std::size_t sequence = m_taken + m_nextToList++;
        const std::string folder = m_slots[sequence - m_taken].folder;
        lock.unlock();
        auto listing = listFolder(folder);
        lock.lock();
        Slot& slot = m_slots[sequence - m_taken];
        slot.listing = std::move(listing);
        slot.done = true;
        // The walk waits for the first slot only.
        if (sequence == m_taken)
            m_listingReady.notify_all();
    }
}

}  // namespace zmk
