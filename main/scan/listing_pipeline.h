#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_reader.h"

namespace zmk {

// Lists the folders of a breadth-first walk ahead of the walk on worker
// threads, and hands the listings back strictly in queue order, so the walk
// reports exactly what a walk listing one folder at a time would report.
//
// One worker lists beside the walk, which lists too while it would otherwise
// wait. On a cached tree that is all that pays: more threads only hand work
// back and forth. Listings that had to wait for the disk add workers, up to
// the maximum, so that several reads are on their way at once.
class ListingPipeline {
  public:
    struct Listed {
        std::string folder;  // as queued
        std::unique_ptr<FolderListing> listing;
    };

    // maxWorkers 0: every folder is listed on the calling thread when asked for.
    // window: how far the workers may run ahead of the walk (each listing ahead
    // keeps its folder open).
    ListingPipeline(FolderLister& lister, unsigned maxWorkers, std::size_t window = 256);
    ~ListingPipeline();
    ListingPipeline(const ListingPipeline&) = delete;
    ListingPipeline& operator=(const ListingPipeline&) = delete;

    void push(std::string folder);
    // Several folders at once, in their order; folders is left empty.
    void push(std::vector<std::string>& folders);
    // The next queued folder with its listing; nullopt once the queue is empty.
    std::optional<Listed> next();

  private:
    struct Slot {
        std::string folder;
        std::unique_ptr<FolderListing> listing;
        bool done = false;
    };

    void work();
    // Lists the first folder no thread has taken; called and returns with the lock held.
    void listNextSlot(std::unique_lock<std::mutex>& lock);
    std::unique_ptr<FolderListing> listFolder(const std::string& folder);
    void startWorker();  // with the lock held
    void noteListingTime(std::chrono::steady_clock::duration took);  // with the lock held
    bool workAvailable() const { return m_nextToList < m_slots.size() && m_nextToList < m_window; }

    FolderLister& m_lister;
    const std::size_t m_window;
    const unsigned m_maxWorkers;
    unsigned m_slowListings = 0;  // since the last worker was added
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_listingReady;
    std::deque<Slot> m_slots;      // m_slots.front() is the next folder of the walk
    std::size_t m_nextToList = 0;  // index into m_slots of the first folder no worker took yet
    std::size_t m_taken = 0;       // slots the walk has taken so far
    bool m_shuttingDown = false;
    std::vector<std::jthread> m_workers;
};

}  // namespace zmk
