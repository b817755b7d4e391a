/*
 * Checks SafeDeletion::deleteFile against real files in a temporary folder, one case per rule. The
 * rules are whether a backup's stamps match the look the scan took, whether the file is in the
 * backup at all, whether another program holds it open, and whether it is still there. Helper
 * lambdas write five-byte files, read their current stamps through LinuxFileSystem and forge an
 * older look. Each case gets a fresh SafeDeletion, and afterwards its file must exist exactly when
 * the outcome is neither Deleted nor Gone.
 */
#include "main/results/safe_deletion.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "main/archive/file_stamps.h"
#include "platform/linux/linux_file_system.h"
#include "support/program_holding_files.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// Each rule on its own: every case but the rule's own would let its file go,
// so the outcome shows that rule and no other.
TEST(SafeDeletion, AFileGoesOnlyWhenTheScanAndTheBackupSawItAsItIsAndNothingHoldsIt)
{
    using namespace std::chrono_literals;
    test::TempFolder folder;
    LinuxFileSystem files;
    const auto path = [&](const std::string& name) { return folder.write(name, "12345"); };
    const auto lookAt = [&](const std::string& file) { return seenFileOf(*files.describe(file)); };
    // One byte smaller and one second earlier than the file on disk, so it matches no look taken
    // now: a five-byte file is recorded as four bytes.
    const auto older = [&](const std::string& file) {
        SeenFile seen = lookAt(file);
        seen.size -= 1;
        seen.lastWriteTime -= 1s;
        return seen;
    };

    const std::string stored = path("stored.tmp");
    const std::string passedOver = path("passed-over.tmp");
    const std::string changedBeforeTheBackup = path("changed-before-the-backup.tmp");
    const std::string changedAfterTheBackup = path("changed-after-the-backup.tmp");
    FileStamps backup;
    backup.add(stored, lookAt(stored));
    backup.add(changedBeforeTheBackup, lookAt(changedBeforeTheBackup));  // the backup saw the new content
    backup.add(changedAfterTheBackup, older(changedAfterTheBackup));     // the file grew since it was stored

    // Gone before their turn: nothing is at the path, whatever else held it back.
    const std::string goneUnseen = path("gone-unseen.tmp");
    const std::string goneSeen = path("gone-seen.tmp");
    const std::string goneStored = path("gone-stored.tmp");
    const std::string goneBeforeTheBackup = path("gone-before-the-backup.tmp");
    // Looks are taken before the files are removed, so the gone cases can still hand deleteFile a
    // scan's look; goneBeforeTheBackup never enters the backup.
    const SeenFile goneSeenLook = lookAt(goneSeen);
    backup.add(goneStored, lookAt(goneStored));
    const SeenFile goneStoredLook = lookAt(goneStored);
    const SeenFile goneBeforeLook = lookAt(goneBeforeTheBackup);
    for (const std::string& gone : {goneUnseen, goneSeen, goneStored, goneBeforeTheBackup})
        std::filesystem::remove(gone);

    const std::string held = path("held.tmp");
    const std::string free = path("free.tmp");
    const test::ProgramHoldingFiles program({held}, {});
    // Stops here if the program does not hold the file, so the InUse case rests on a real hold.
    ASSERT_TRUE(program.holding());

    // Each case names its own backup or none, the path, the scan's look if any and the outcome it
    // must give.
    const struct {
        const char* what;
        const FileStamps* backup;
        std::string path;
        std::optional<SeenFile> seen;
        CleaningOutcome expected;
    } cases[] = {
        {"stored as the scan saw it", &backup, stored, lookAt(stored), CleaningOutcome::Deleted},
        {"passed over by the backup", &backup, passedOver, lookAt(passedOver), CleaningOutcome::NotBackedUp},
        {"stored, but not as the scan saw it", &backup, changedBeforeTheBackup, older(changedBeforeTheBackup),
         CleaningOutcome::Changed},
        {"changed since it was stored, with no scan's look", &backup, changedAfterTheBackup, std::nullopt,
         CleaningOutcome::Changed},
        {"free, with no scan's look", nullptr, free, std::nullopt, CleaningOutcome::Deleted},
        {"held open, with no scan's look", nullptr, held, std::nullopt, CleaningOutcome::InUse},
        {"gone, with no scan's look", nullptr, goneUnseen, std::nullopt, CleaningOutcome::Gone},
        {"gone since the scan", nullptr, goneSeen, goneSeenLook, CleaningOutcome::Gone},
        {"gone since it was stored", &backup, goneStored, goneStoredLook, CleaningOutcome::Gone},
        {"gone before the backup, which passed it over", &backup, goneBeforeTheBackup, goneBeforeLook,
         CleaningOutcome::Gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases with a null backup expect a free file to be deleted, so with no backup the
        // backup rules do not hold a file back.
        SafeDeletion deletion(files, c.backup);
        EXPECT_EQ(deletion.deleteFile(c.path, c.seen), c.expected);
        // Deleted and Gone are the two outcomes that leave nothing at the path; every other
        // outcome must leave the file in place.
        EXPECT_EQ(std::filesystem::exists(c.path),
                  c.expected != CleaningOutcome::Deleted && c.expected != CleaningOutcome::Gone);
    }
}

}  // namespace
}  // namespace zmk
