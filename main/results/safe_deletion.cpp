#include "main/results/safe_deletion.h"

namespace zmk {
namespace {

// The backup may have moved the change time on itself (the archive flag), so
// it is the stored stamp that the file is held to; the scan's look must still
// be of the same file, size and date.
bool sameFileAsSeen(SeenFile seen, const SeenFile& stored)
{
    seen.changeTime = stored.changeTime;
    return unchangedSince(seen, stored);
}

}  // namespace

SafeDeletion::SafeDeletion(FileSystem& files, const FileStamps* stored)
    : m_files(files), m_stored(stored), m_inUse(files.filesInUse())
{
}

CleaningOutcome SafeDeletion::deleteFile(const std::string& path, const std::optional<SeenFile>& seen)
{
    const CleaningOutcome outcome = decide(path, seen);
    // Asked after the attempt: whatever went on before it, nothing is there now.
    if (outcome != CleaningOutcome::Deleted && outcome != CleaningOutcome::InUse && !m_files.describe(path))
        return CleaningOutcome::Gone;
    return outcome;
}

CleaningOutcome SafeDeletion::decide(const std::string& path, const std::optional<SeenFile>& seen)
{
    std::optional<SeenFile> expected = seen;
    if (m_stored != nullptr) {
        const SeenFile* stored = m_stored->find(path);
        if (stored == nullptr)
            return CleaningOutcome::NotBackedUp;
        if (seen && !sameFileAsSeen(*seen, *stored))
            return CleaningOutcome::Changed;
        expected = *stored;
    }
    if (m_inUse.size() != 0) {
        std::optional<SeenFile> now = expected;
        if (!now) {
            if (const auto entry = m_files.describe(path))
                now = seenFileOf(*entry);
        }
        if (now && m_inUse.holds(*now))
            return CleaningOutcome::InUse;
    }
    switch (m_files.deleteSeenFile(path, expected)) {
        case DeleteOutcome::Deleted: return CleaningOutcome::Deleted;
        case DeleteOutcome::Changed: return CleaningOutcome::Changed;
        case DeleteOutcome::Failed: return CleaningOutcome::Failed;
    }
    return CleaningOutcome::Failed;
}

}  // namespace zmk
