#include "main/scan/listing_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/file_io.h"
#include "main/scan/file_search.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// Listing ahead on worker threads must not change a single report: the walk
// with two listing threads reports exactly what the walk listing one folder at
// a time reports, in the same order.
TEST(ListingPipeline, WorkersAheadChangeNothingTheWalkReports)
{
    test::TempFolder folder;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 6; ++b)
            folder.write("d" + std::to_string(a) + "/e" + std::to_string(b) + "/f" + std::to_string(a * b) +
                             (b % 2 ? ".tmp" : ".txt"),
                         "");
    auto walk = [&](unsigned threads) {
        std::vector<std::string> events;
        TFileSearch::Settings settings;
        settings.rootPath = utf8Path(folder.path());
        settings.fileNames = {"*.tmp", "e*"};
        TFileSearch::Callbacks callbacks;
        callbacks.fileFound = [&](const TFileInformations& found) {
            events.push_back("found " + found.fullPath());
        };
        callbacks.changeFolder = [&](const std::string& path) { events.push_back("folder " + path); };
        TFileSearch search(settings, callbacks);
        search.setListingThreads(threads);
        EXPECT_TRUE(search.Run());
        return events;
    };
    const auto inTurn = walk(0);
    EXPECT_EQ(inTurn.size(), 1u + 12 + 72 + 72 + 36);
    for (int round = 0; round < 5; ++round)
        EXPECT_EQ(walk(2), inTurn);
}

TEST(ListingPipeline, AnEmptyQueueEndsAndFailuresComeBackInOrder)
{
    test::TempFolder folder;
    folder.write("a/x.tmp", "");
    auto lister = createFolderLister(folder / "a");
    ListingPipeline pipeline(*lister, 2, 4);
    pipeline.push(folder / "a");
    pipeline.push(folder / "missing");
    pipeline.push(folder / "a");  // the same folder twice is listed once
    auto first = pipeline.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->listing->status(), FolderListing::Status::Listed);
    EXPECT_EQ(first->listing->entries().size(), 1u);
    auto second = pipeline.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->folder, folder / "missing");
    EXPECT_EQ(second->listing->status(), FolderListing::Status::Failed);
    auto third = pipeline.next();
    ASSERT_TRUE(third);
#ifndef _WIN32
    EXPECT_EQ(third->listing->status(), FolderListing::Status::Skipped);
#endif
    EXPECT_FALSE(pipeline.next());
}

#ifndef _WIN32
// Only the walk's root may be reached through a symbolic link: a sub-folder
// swapped for a link after its parent was listed is never entered.
TEST(FolderLister, OnlyTheRootMayBeALink)
{
    test::TempFolder folder;
    folder.write("real/x.tmp", "");
    folder.write("outside/secret.tmp", "");
    std::filesystem::create_directory_symlink(folder.path() / "real", folder.path() / "root-link");
    std::filesystem::create_directory_symlink(folder.path() / "outside", folder.path() / "real" / "swapped");
    auto lister = createFolderLister(folder / "root-link");
    EXPECT_EQ(lister->list(folder / "root-link/")->status(), FolderListing::Status::Listed);
    EXPECT_EQ(lister->list(folder / "root-link/swapped/")->status(), FolderListing::Status::Failed);
    EXPECT_EQ(lister->list(folder / "real/swapped/")->status(), FolderListing::Status::Failed);
}
#endif

// A lister whose every listing waits as for a disk, counting how many run at once.
class SlowLister : public FolderLister {
  public:
    std::unique_ptr<FolderListing> list(const std::string& folder) override
    {
        const int now = ++m_running;
        int seen = m_mostAtOnce.load();
        while (now > seen && !m_mostAtOnce.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto listing = m_real->list(folder);
        --m_running;
        return listing;
    }
    void takeForWalk(FolderListing& listing) override { m_real->takeForWalk(listing); }
    int mostAtOnce() const { return m_mostAtOnce; }

  private:
    std::unique_ptr<FolderLister> m_real = createFolderLister("");
    std::atomic<int> m_running{0};
    std::atomic<int> m_mostAtOnce{0};
};

// Listings that wait for the disk bring more workers, up to the maximum, and
// the walk still gets every folder in queue order.
TEST(ListingPipeline, SlowListingsAddWorkersAndKeepTheOrder)
{
    test::TempFolder folder;
    std::vector<std::string> queued;
    for (int i = 0; i < 120; ++i) {
        folder.write("d" + std::to_string(i) + "/f.tmp", "");
        queued.push_back(utf8Path(folder / ("d" + std::to_string(i))));
    }
    SlowLister lister;
    ListingPipeline pipeline(lister, 4, 64);
    std::vector<std::string> toPush = queued;
    pipeline.push(toPush);
    std::vector<std::string> taken;
    while (auto listed = pipeline.next()) {
        EXPECT_EQ(listed->listing->status(), FolderListing::Status::Listed);
        taken.push_back(listed->folder);
    }
    EXPECT_EQ(taken, queued);
    EXPECT_GE(lister.mostAtOnce(), 3);  // the walk and at least two workers
    EXPECT_LE(lister.mostAtOnce(), 5);  // the walk and at most four
}

}  // namespace
}  // namespace zmk
