#pragma once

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
class ListingPipeline {
  public:
    struct Listed {
        std::string folder;  // as queued
        std::unique_ptr<FolderListing> listing;
    };

    // workers 0: every folder is listed on the calling thread when asked for.
    // window: how far the workers may run ahead of the walk (each listing ahead
    // keeps its folder open).
    ListingPipeline(FolderLister& lister, unsigned workers, std::size_t window = 256);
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
    std::unique_ptr<FolderListing> listFolder(const std::string& folder);
    bool workAvailable() const { return m_nextToList < m_slots.size() && m_nextToList < m_window; }

    FolderLister& m_lister;
    const std::size_t m_window;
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
