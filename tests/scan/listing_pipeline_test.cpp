#include "main/scan/listing_pipeline.h"

#include <gtest/gtest.h>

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
    auto lister = createFolderLister();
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

}  // namespace
}  // namespace zmk
