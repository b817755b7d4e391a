/*
 * Implements TBackupFile's public operations by building a fresh BackupWriter or ArchiveReader for
 * each call, so no state carries over from one reader or writer to the next. It also provides the
 * shared helpers those classes call back into for errors, progress and disk prompts. m_continue is
 * the one stop flag: fail, a declining progress handler, a declined disk prompt and Cancel all
 * clear it, and nothing here sets it again.
 */
#include "main/archive/backup_file.h"

#include <algorithm>
#include <limits>

#include "common/user_dialogs.h"
#include "main/archive/archive_reader.h"
#include "main/archive/backup_writer.h"
#include "main/archive/block_pipeline.h"

namespace zmk {

namespace {

constexpr const char* kDiskPromptTitle = "Informacja";

std::string diskPrompt(int volume)
{
    return "Please insert disk " + std::to_string(volume) + " and click OK to continue.";
}

}  // namespace

TBackupFile::TBackupFile(FileSystem& files, UserDialogs& dialogs)
    : WorkerThreads(archive::defaultWorkerThreads()), m_files(files), m_dialogs(dialogs)
{
}

void TBackupFile::setBackupMode(TBackupMode mode)
{
    m_backupMode = mode;
    // Switching back to bmAll leaves SetArchiveFlag true.
    if (mode == bmIncremental)
        SetArchiveFlag = true;
}

std::int32_t TBackupFile::TotalSize() const
{
    // A 64-bit total of 3 GiB reads back as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        m_totalSize, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void TBackupFile::fail(BackupError error)
{
    // Only the first failure's code is kept, so a later error cannot overwrite it.
    if (m_errorCode == 0)
        m_errorCode = static_cast<std::int32_t>(error);
    m_continue = false;
}

void TBackupFile::failLater(BackupError error)
{
    if (m_errorCode == 0)
        m_errorCode = static_cast<std::int32_t>(error);
}

void TBackupFile::reportError()
{
    if (m_errorCode == 0)
        return;
    const std::string text = backupErrorText(m_errorCode);
    // A set OnError handler replaces the message box completely.
    if (OnError)
        OnError(*this, m_errorCode, text);
    else
        m_dialogs.messageBox(text, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
}

TPercentage TBackupFile::percentage(std::int64_t total) const
{
    // Only damaged archives give a total of 0 or one below the bytes processed.
    if (total <= 0)
        return 100;
    // With 50 bytes done of 200, this gives 25; any count above the total clamps to 100.
    return static_cast<TPercentage>(std::clamp<std::int64_t>(m_bytesDone * 100 / total, 0, 100));
}

void TBackupFile::progress(const std::string& file, TPercentage percent)
{
    if (!OnProgress)
        return;
    // goOn starts as the current flag, and only a false result is copied back, so a handler cannot
    // resume a stopped operation.
    bool goOn = m_continue;
    OnProgress(*this, file, percent, goOn);
    if (!goOn)
        m_continue = false;
}

bool TBackupFile::askForDisk(int volume)
{
    bool goOn = m_continue;
    if (OnNeedDisk)
        OnNeedDisk(*this, static_cast<std::uint16_t>(volume), goOn);
    else
        goOn = m_dialogs.messageBox(diskPrompt(volume), kDiskPromptTitle, MessageIcon::Information,
                                    MessageButtons::OkCancel) == MessageResult::Ok;
    if (!goOn)
        m_continue = false;
    // Returns the flag rather than goOn, so a Cancel from another thread during the prompt still
    // yields false.
    return m_continue;
}

bool TBackupFile::Backup(const std::vector<std::string>& fileSpecs, const std::string& archiveName)
{
    return archive::BackupWriter(*this, m_files).run(fileSpecs, archiveName);
}

bool TBackupFile::Restore(const std::string& archiveName, const std::string& targetFolder)
{
    return archive::ArchiveReader(*this, m_files).restore(archiveName, targetFolder, false);
}

bool TBackupFile::Verify(const std::string& archiveName)
{
    // Verify has no target folder; verifyOnly makes the reader inflate without writing anything.
    return archive::ArchiveReader(*this, m_files).restore(archiveName, {}, true);
}

std::string TBackupFile::ReadInfo(const std::string& archiveName, IdList* list)
{
    return archive::ArchiveReader(*this, m_files).readInfo(archiveName, list);
}

}  // namespace zmk
