#include "main/archive/archive_reader.h"

#include <cstring>
#include <limits>

#include "common/date_time.h"
#include "common/paths.h"
#include "main/archive/archive_format.h"
#include "main/archive/backup_file.h"
#include "main/archive/block_codec.h"
#include "main/archive/busy_flag.h"
#include "main/archive/stored_names.h"
#include "platform/file_system.h"

namespace zmk::archive {

namespace {

// An ID list larger than this comes only from a damaged archive (a few bytes
// of it can inflate to 16 KiB).
constexpr std::size_t kMaxIdListSize = 256u * 1024 * 1024;

class InflateWorker : public BlockWorker {
  public:
    void process(BlockJob& job) override
    {
        const auto size = m_inflater.inflate(job.input.data(), job.inputSize, job.output.data());
        job.ok = size.has_value();
        job.result = static_cast<std::int32_t>(size.value_or(0));
    }

  private:
    BlockInflater m_inflater;
};

// Where Verify writes: nowhere.
class DiscardStream : public ByteStream {
  public:
    std::size_t read(void*, std::size_t) override { return 0; }
    bool write(const void*, std::size_t size) override
    {
        m_size += static_cast<std::int64_t>(size);
        return true;
    }
    bool seek(std::int64_t) override { return false; }
    std::int64_t position() override { return m_size; }
    std::int64_t size() override { return m_size; }

  private:
    std::int64_t m_size = 0;
};

// Memory that refuses to grow past a limit.
class BoundedMemoryStream : public MemoryStream {
  public:
    bool write(const void* data, std::size_t size) override
    {
        return bytes().size() + size <= kMaxIdListSize && MemoryStream::write(data, size);
    }
};

bool validBlockLength(std::int32_t length)
{
    return length >= -static_cast<std::int32_t>(kBlockSize) &&
           length <= static_cast<std::int32_t>(kBlockSize);
}

}  // namespace

ArchiveReader::ArchiveReader(TBackupFile& owner, FileSystem& files)
    : m_owner(owner), m_files(files), m_folders(files)
{
}

ArchiveReader::~ArchiveReader() = default;

bool ArchiveReader::restore(const std::string& archiveName, const std::string& targetFolder, bool verifyOnly)
{
    m_targetFolder = targetFolder.empty() ? std::string() : withTrailingSeparator(targetFolder);
    m_verifyOnly = verifyOnly;
    m_owner.m_errorCode = 0;
    m_owner.m_filesDone = 0;
    m_owner.m_skipped.clear();
    m_owner.m_continue = true;
    if (archiveName != kStreamName && !m_files.fileExists(archiveName))
        return false;
    BusyFlag busy(m_owner.m_busy);
    if (!openArchive(archiveName))
        abandon(kCannotReadBackupText);

    const auto titleLength = readInt32();
    if (!titleLength || *titleLength < 0 || *titleLength > remaining())
        abandon(kCannotReadBackupText);
    m_archive->seek(m_archive->position() + *titleLength);
    const auto totalSize = readInt32();
    const auto fileCount = readInt32();
    if (!totalSize || !fileCount)
        abandon(kCannotReadBackupText);
    m_owner.m_totalSize = *totalSize;
    m_owner.m_fileCount = *fileCount;
    m_owner.m_bytesDone = 0;

    m_pipeline = std::make_unique<BlockPipeline>(m_owner.WorkerThreads,
                                                 [] { return std::make_unique<InflateWorker>(); });
    readRecords();
    if (m_lastEntry.file && !m_streamFailed && !m_owner.shouldContinue())
        completeIfWhole();
    m_lastEntry = {};  // a file not completed is never put in place
    m_pipeline.reset();
    m_archiveFile.reset();
    const bool result = m_owner.m_errorCode == 0 && m_owner.shouldContinue();
    m_owner.progress({}, 100);
    m_owner.m_busy = false;
    m_owner.reportError();
    return result;
}

std::string ArchiveReader::readInfo(const std::string& archiveName, IdList* list)
{
    m_owner.m_totalSize = 0;
    m_owner.m_fileCount = 0;
    m_owner.m_filesDone = 0;
    m_owner.m_errorCode = 0;
    // The caller's list is filled from an ID list and otherwise left as it is.
    if (archiveName != kStreamName && !m_files.fileExists(archiveName))
        return {};
    if (!openArchive(archiveName)) {
        m_owner.fail(BackupError::ArchiveOpen);
        m_owner.reportError();
        return {};
    }

    std::string title;
    auto readHeaderAndList = [&]() -> bool {
        const auto titleLength = readInt32();
        if (!titleLength)
            return false;
        const auto titleBytes = readBytes(*titleLength);
        const auto totalSize = readInt32();
        const auto fileCount = readInt32();
        if (!titleBytes || !totalSize || !fileCount)
            return false;
        title = fromStoredText(*titleBytes);
        m_owner.m_totalSize = *totalSize;
        m_owner.m_fileCount = *fileCount;
        const auto firstLength = readInt32();
        if (!firstLength)
            return false;
        if (*firstLength <= 0 || list == nullptr)
            return true;
        if (*firstLength > kMaxNameLength)
            return false;
        const auto name = readBytes(*firstLength);
        if (!name)
            return false;
        if (*name != kIdListName)
            return true;
        if (!readInt32())
            return false;
        m_owner.m_continue = true;
        m_pipeline = std::make_unique<BlockPipeline>(0, [] { return std::make_unique<InflateWorker>(); });
        BoundedMemoryStream text;
        if (!readStream(&text, StreamUse::Restoring, false) || m_owner.m_errorCode != 0)
            return false;
        *list = IdList(text.takeBytes());
        return true;
    };
    // Any failure here, bad compressed data in the ID list included, is error
    // 5: ReadInfo has its own rule, and the caller learns that the archive
    // cannot be read as one, not which of its streams is damaged.
    if (!readHeaderAndList()) {
        m_owner.m_errorCode = 0;
        m_owner.fail(BackupError::NotAnArchive);
        m_owner.reportError();
    }
    m_pipeline.reset();
    m_archiveFile.reset();
    return title;
}

bool ArchiveReader::openArchive(const std::string& archiveName)
{
    m_archiveName = archiveName;
    if (archiveName == kStreamName) {
        m_archive = m_owner.InputStream;
    } else {
        m_archiveFile = FileStream::open(archiveName, FileStream::Mode::Read);
        m_archive = m_archiveFile.get();
        if (m_archiveFile) {
            m_volumesRead.insert(pathComparisonKey(archiveName));
            if (auto identity = m_archiveFile->identity())
                m_volumeIdentities.insert(*identity);
        }
    }
    return m_archive != nullptr;
}

bool ArchiveReader::openVolume(const std::string& path)
{
    m_archiveFile = FileStream::open(path, FileStream::Mode::Read);
    m_archive = m_archiveFile.get();
    if (!m_archive)
        abandon(openFailureText(path));
    const auto identity = m_archiveFile->identity();
    // The same file under another name is a repeat too.
    if (identity && !m_volumeIdentities.insert(*identity).second) {
        m_owner.fail(BackupError::Compression);
        return false;
    }
    return true;
}

void ArchiveReader::readRecords()
{
    std::int32_t length = -1;
    while (length != 0 && m_owner.shouldContinue()) {
        const auto read = readInt32();
        if (!read)
            abandon(kCannotReadBackupText);  // cut off before its end marker
        length = *read;
        if (length == 0)
            completeEntry();
        if (length <= 0)
            continue;
        if (length > kMaxNameLength)
            abandon(kNotABackupText);
        const auto name = readBytes(length);
        if (!name)
            abandon(kCannotReadBackupText);
        if (name->compare(0, kVolumeMarkerPrefix.size(), kVolumeMarkerPrefix) == 0) {
            continueOnNextVolume(*name);
        } else {
            completeEntry();
            if (m_owner.shouldContinue())
                readEntry(*name);
        }
    }
}

void ArchiveReader::readEntry(const std::string& storedName)
{
    const auto dosTime = readInt32();
    if (!dosTime)
        abandon(kCannotReadBackupText);
    m_lastEntry = {};
    if (storedName == kIdListName) {
        // The ID list is never restored; Verify still inflates it.
        if (m_verifyOnly) {
            DiscardStream nothing;
            readStream(&nothing, StreamUse::Restoring, false);
        } else {
            readStream(nullptr, StreamUse::Skipping, false);
        }
        return;
    }
    const StoredName name = readStoredName(storedName);
    // Another system's paths mean nothing here: such files go below a folder.
    if (name.foreign && m_targetFolder.empty() && !m_verifyOnly)
        abandon(kForeignArchiveText);
    const auto relative = restoreRelativePath(name, !m_targetFolder.empty(), m_owner.RestoreFullPath);
    if (!relative) {
        notRestored(name.text, SkipReason::UnsafeName);
        readStream(nullptr, StreamUse::Skipping, false);
        return;
    }
    const std::string target = m_targetFolder + *relative;
    if (!m_verifyOnly && name.foreign && takesAnothersName(storedName, *relative)) {
        notRestored(target, SkipReason::NameTaken);
        readStream(nullptr, StreamUse::Skipping, false);
        return;
    }
    if (m_verifyOnly) {
        m_lastEntry = {true, target, *dosTime, nullptr};
        verifyEntry(target, false);
        return;
    }
    std::string path = target;
    bool doRestore = decide(path, *dosTime);
    if (m_owner.OnRestoreFile)
        m_owner.OnRestoreFile(m_owner, path, *dosTime, doRestore);
    if (doRestore)
        restoreEntry(path == target ? *relative : std::string(), path, *dosTime);
    else
        readStream(nullptr, StreamUse::Skipping, false);
}

bool ArchiveReader::decide(const std::string& target, std::int32_t dosTime) const
{
    const bool exists = m_files.fileExists(target);
    bool older = false;
    if (exists) {
        if (auto entry = m_files.describe(target))
            older = static_cast<std::int32_t>(dosDateTimeFromTime(entry->lastWriteTime)) < dosTime;
    }
    switch (m_owner.RestoreMode) {
        case rmAll: return true;
        case rmNoOverwrite: return !exists;
        case rmNewer: return !exists || older;
        case rmExisting: return exists;
        case rmExistingNewer: return exists && older;
    }
    return false;
}

void ArchiveReader::restoreEntry(const std::string& relativePath, const std::string& target,
                                 std::int32_t dosTime)
{
    m_owner.m_currentFile = target;
    if (isReadOnlyFile(target)) {
        notRestored(target, SkipReason::ReadOnlyTarget);
        readStream(nullptr, StreamUse::Skipping, false);
        return;
    }
    // A path an OnRestoreFile handler chose is taken as a full path.
    const bool belowTarget = !relativePath.empty();
    SkipReason problem = SkipReason::None;
    auto file = RestoredFile::begin(m_folders, belowTarget ? m_targetFolder : std::string(),
                                    belowTarget ? relativePath : target, problem);
    if (!file) {
        notRestored(target, problem);
        readStream(nullptr, StreamUse::Skipping, false);
        return;
    }
    m_lastEntry = {true, target, dosTime, nullptr};
    writePart(std::move(file));
}

void ArchiveReader::writePart(std::unique_ptr<RestoredFile> file)
{
    m_owner.m_currentFile = m_lastEntry.target;
    if (!readStream(&file->stream(), StreamUse::Restoring, true))
        return;  // the file is dropped with its temporary data
    if (m_owner.OnFileRestored) {
        std::string name = m_lastEntry.target;
        m_owner.OnFileRestored(m_owner, name, file->stream());
    }
    m_lastEntry.file = std::move(file);
}

void ArchiveReader::verifyEntry(const std::string& target, bool continuing)
{
    m_owner.m_currentFile = target;
    DiscardStream nothing;
    if (readStream(&nothing, StreamUse::Restoring, true) && !continuing)
        ++m_owner.m_filesDone;
}

void ArchiveReader::continueEntry()
{
    if (!m_lastEntry.restoring) {
        readStream(nullptr, StreamUse::Skipping, false);
        return;
    }
    if (m_verifyOnly) {
        verifyEntry(m_lastEntry.target, true);
        return;
    }
    if (!m_lastEntry.file) {
        readStream(nullptr, StreamUse::Skipping, false);
        return;
    }
    writePart(std::move(m_lastEntry.file));
}

void ArchiveReader::failStream(BackupError error)
{
    m_streamFailed = true;
    m_owner.fail(error);
}

void ArchiveReader::completeIfWhole()
{
    const auto length = readInt32();
    if (!length)
        return;
    if (*length > 0) {
        const auto name = *length <= kMaxNameLength ? readBytes(*length) : std::nullopt;
        if (!name || name->compare(0, kVolumeMarkerPrefix.size(), kVolumeMarkerPrefix) == 0)
            return;
    }
    completeEntry();
}

void ArchiveReader::completeEntry()
{
    if (!m_lastEntry.file)
        return;
    auto file = std::move(m_lastEntry.file);
    const std::string& target = m_lastEntry.target;
    const SkipReason problem =
        file->commit(timeFromDosDateTime(static_cast<std::uint32_t>(m_lastEntry.dosTime)),
                     [&](const FileIdentity& identity) { return isArchiveVolume(target, identity); });
    if (problem == SkipReason::None)
        ++m_owner.m_filesDone;
    else
        notRestored(target, problem);
}

void ArchiveReader::notRestored(const std::string& target, SkipReason reason)
{
    m_owner.skip(target, reason);
    if (failsRestore(reason))
        m_owner.failLater(BackupError::FileData);
}

// Two names of another system can become one name here: on Windows
// "Makefile" and "makefile", "a:b" and "a?b" (both "a_b"), a line break and
// a backslash followed by "n" (both "_n"), or "\xb9" in code page 1250 and
// "ą" in UTF-8. The second would silently replace the first, so it is not
// restored. Names are told apart by their bytes as stored, since two of them
// may read as one text. Names that are simply the same (one file name from
// two folders, restored without their paths) replace each other as they
// always have.
bool ArchiveReader::takesAnothersName(const std::string& storedName, const std::string& relative)
{
    const std::string_view kept = keptForeignBytes(storedName, m_owner.RestoreFullPath);
    const auto [first, isNew] = m_foreignTargets.emplace(pathComparisonKey(relative), kept);
    return !isNew && first->second != kept;
}

// A read-only file is never replaced, on either system (Windows refuses to
// truncate it; Linux would let a rename go over it). A link, or the archive
// itself, is reported as such when the file is put in place.
bool ArchiveReader::isReadOnlyFile(const std::string& target)
{
    const auto entry = m_files.describe(target);
    if (!entry || entry->kind != EntryKind::File || entry->isSymbolicLink || (entry->attributes & faReadOnly) == 0)
        return false;
    const auto identity = fileIdentityOf(target);
    return !(identity && isArchiveVolume(target, *identity));
}

bool ArchiveReader::isArchiveVolume(const std::string& target, const FileIdentity& identity)
{
    if (m_volumeIdentities.count(identity) != 0)
        return true;
    // A volume not read yet has a name of its own: the archive's, ending in three digits.
    const std::string extension = extensionOf(fileNameOf(target));
    if (m_archiveFile == nullptr || extension.size() != 3 ||
        extension.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const auto volume = fileIdentityOf(volumePath(m_archiveName, std::stoi(extension)));
    return volume && *volume == identity;
}

void ArchiveReader::continueOnNextVolume(const std::string& marker)
{
    const std::string digits = marker.substr(kVolumeMarkerPrefix.size());
    if (digits.size() < 3 || digits.find_first_not_of("0123456789") < 3)
        abandon(kNotABackupText);
    if (!m_archiveFile)
        abandon(kCannotReadBackupText);  // a caller's stream has no further volumes
    const int volume = std::stoi(digits.substr(0, 3));
    m_archiveFile.reset();
    m_archive = nullptr;

    // A chain that comes back to a volume already read would never end.
    const std::string path = volumePath(m_archiveName, volume);
    if (!m_volumesRead.insert(pathComparisonKey(path)).second) {
        m_owner.fail(BackupError::Compression);
        return;
    }
    m_owner.askForDisk(volume);
    while (m_owner.shouldContinue() && !m_files.fileExists(path))
        m_owner.askForDisk(volume);
    if (!m_owner.shouldContinue() || !openVolume(path))
        return;
    continueEntry();
}

bool ArchiveReader::readStream(ByteStream* target, StreamUse use, bool reportProgress)
{
    unsigned char magic[sizeof kStreamMagic];
    const std::size_t got = m_archive->read(magic, sizeof magic);
    if (got != sizeof magic || std::memcmp(magic, kStreamMagic, sizeof magic) != 0) {
        if (use == StreamUse::Skipping)
            abandon(got == sizeof magic ? kNotABackupText : kCannotReadBackupText);
        m_owner.fail(BackupError::FileData);
        return false;
    }
    if (target != nullptr)
        return readStreamData(*target, reportProgress);
    // Skipped blocks are stepped over without being read.
    while (m_owner.shouldContinue()) {
        const auto length = readInt32();
        if (!length)
            abandon(kCannotReadBackupText);
        if (*length == 0)
            return true;
        if (!validBlockLength(*length))
            abandon(kNotABackupText);
        m_archive->seek(m_archive->position() + (*length < 0 ? -*length : *length));
    }
    return false;
}

bool ArchiveReader::readStreamData(ByteStream& target, bool reportProgress)
{
    // A stream cut by Cancel is whole when every block read was written and
    // its terminator is next: the file's last block was written.
    m_streamFailed = false;
    for (;;) {
        if (!m_owner.shouldContinue()) {
            if (!drain(target, reportProgress))
                return false;
            const auto next = readInt32();
            return next && *next == 0 && !m_streamFailed;
        }
        const auto length = readInt32();
        if (length && *length == 0)
            return drain(target, reportProgress) && !m_streamFailed;
        BlockJob& job = m_pipeline->back();
        // The length is checked before it is negated: -INT_MIN does not exist.
        const bool valid = length && validBlockLength(*length);
        const auto size = valid ? static_cast<std::size_t>(*length < 0 ? -*length : *length) : 0;
        if (!valid || m_archive->read(job.input.data(), size) != size) {
            // Blocks before the damage come first, with their own errors.
            drain(target, reportProgress);
            failStream(BackupError::FileData);
            return false;
        }
        job.inputSize = size;
        job.needsWork = *length > 0;
        job.ok = true;
        m_pipeline->submit();
        if (m_pipeline->full())
            takeFront(target, reportProgress);
    }
}

void ArchiveReader::takeFront(ByteStream& target, bool reportProgress)
{
    BlockJob& job = m_pipeline->front();
    if (!job.ok) {
        failStream(BackupError::Compression);
        m_pipeline->clear();
        return;
    }
    const unsigned char* data = job.needsWork ? job.output.data() : job.input.data();
    const std::size_t size = job.needsWork ? static_cast<std::size_t>(job.result) : job.inputSize;
    if (!target.write(data, size)) {
        failStream(BackupError::FileData);
        m_pipeline->clear();
        return;
    }
    m_pipeline->pop();
    if (reportProgress) {
        m_owner.m_bytesDone += static_cast<std::int64_t>(size);
        m_owner.progress(m_owner.m_currentFile, m_owner.percentage(m_owner.m_totalSize));
    }
}

bool ArchiveReader::drain(ByteStream& target, bool reportProgress)
{
    while (!m_pipeline->empty() && m_owner.shouldContinue())
        takeFront(target, reportProgress);
    const bool allWritten = m_pipeline->empty();
    m_pipeline->clear();
    return allWritten;
}

std::optional<std::int32_t> ArchiveReader::readInt32()
{
    unsigned char bytes[4];
    if (m_archive == nullptr || m_archive->read(bytes, sizeof bytes) != sizeof bytes)
        return std::nullopt;
    return getInt32(bytes);
}

std::optional<std::string> ArchiveReader::readBytes(std::int32_t length)
{
    if (length < 0 || length > remaining())
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (m_archive->read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

std::int64_t ArchiveReader::remaining()
{
    const std::int64_t size = m_archive->size();
    if (size < 0)
        return std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(size - m_archive->position(), 0);
}

void ArchiveReader::abandon(const std::string& text)
{
    m_lastEntry = {};
    m_pipeline.reset();
    m_archiveFile.reset();
    m_owner.m_busy = false;
    throw BackupAbandoned(text);
}

}  // namespace zmk::archive
