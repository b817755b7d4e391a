/*
 * Writes a backup archive from file specs, driving the owner (TBackupFile) through one run. The
 * run resolves the specs to names, measures the files and drops any that are the archive itself,
 * optionally prepends an id-list temp file, then writes the header and each file's entry. Entries
 * are written in name order from a queue of files opened ahead. Their blocks are compressed by a
 * BlockPipeline of DeflateWorkers. When MaxSize is set, the output is split into numbered volumes.
 * The run ends with a zero end marker, a patched file count and a durable close. finish releases
 * everything and reports on every normal exit.
 */
#include "main/archive/backup_writer.h"

#include <algorithm>
#include <utility>

#include "common/date_time.h"
#include "common/paths.h"
#include "main/archive/archive_format.h"
#include "main/archive/backup_file.h"
#include "main/archive/backup_source_resolver.h"
#include "main/archive/block_codec.h"
#include "main/archive/busy_flag.h"
#include "main/archive/stored_names.h"
#include "platform/file_system.h"

namespace zmk::archive {

namespace {

// Open files read ahead of the one being written (many small files keep the
// workers busy only when several are open at once).
constexpr std::size_t kMaxFilesAhead = 64;

// One worker per pipeline thread, made by the factory in storeFiles. A failed compression leaves
// ok false and result 0. A negative result is read by writeEntryStreams as a block written
// uncompressed.
class DeflateWorker : public BlockWorker {
  public:
    explicit DeflateWorker(int level) : m_deflater(level) {}
    void process(BlockJob& job) override
    {
        const auto length = m_deflater.compress(job.input.data(), job.inputSize, job.output.data());
        job.ok = length.has_value();
        job.result = length.value_or(0);
    }

  private:
    BlockDeflater m_deflater;
};

// A file whose last write time cannot be read gets the DOS form of a default FileTime.
std::int32_t dosTimeOf(FileStream& stream)
{
    return static_cast<std::int32_t>(dosDateTimeFromTime(stream.lastWriteTime().value_or(FileTime{})));
}

// Zero means a single archive with no volumes. Any other limit must reach kMinVolumeSize, since
// volumeHasRoom subtracts kVolumeReserve from it.
bool validMaxSize(std::int32_t maxSize)
{
    return maxSize == 0 || maxSize >= kMinVolumeSize;
}

// Volume numbers have three digits, so a backup can name every volume .000 to .999.
constexpr int kVolumeNames = 1000;

}  // namespace

BackupWriter::BackupWriter(TBackupFile& owner, FileSystem& files) : m_owner(owner), m_files(files) {}

BackupWriter::~BackupWriter() = default;

bool BackupWriter::run(const std::vector<std::string>& fileSpecs, const std::string& archiveName)
{
    m_owner.m_errorCode = 0;
    m_owner.m_skipped.clear();
    m_owner.m_stored.clear();
    // The seen files are taken out of the owner, leaving it empty. openSource checks each name
    // against them.
    m_seen = std::exchange(m_owner.SeenFiles, {});
    BusyFlag busy(m_owner.m_busy);
    m_archiveName = archiveName;
    m_toStream = archiveName == kStreamName;
    resolve(fileSpecs, archiveName);
    // Must come before measure, which drops every name whose open file has one of these
    // identities.
    noteOwnVolumes();

    m_owner.m_continue = true;
    m_owner.progress({}, 0);
    m_owner.m_totalSize = 0;
    m_owner.m_filesDone = 0;
    m_owner.m_bytesDone = 0;
    measure();
    if (m_owner.SaveFileID && m_owner.shouldContinue())
        writeIdListFile();

    bool complete = false;
    if (m_owner.shouldContinue()) {
        // The id-list file is entry zero but is not counted as one of the backed-up files.
        m_owner.m_fileCount = static_cast<std::int32_t>(m_names.size() - (m_idListFile.empty() ? 0 : 1));
        // A limit that leaves no room for a block would make volumes without end.
        if (!validMaxSize(m_owner.MaxSize))
            m_owner.fail(BackupError::ArchiveWrite);
        else if (openArchive(archiveName)) {
            writeHeader();
            m_owner.m_bytesDone = 0;
            storeFiles();
            // A cleaning deletes the stored files once this returns true.
            complete = m_owner.shouldContinue() && putInt32(0) && correctFileCount() && closeVolume();
        }
    }
    finish();
    return complete && m_owner.m_errorCode == 0;
}

// The archive path lets the resolver leave out the archive by name; a stream has no path.
// Incremental mode keeps only files whose archive flag is set.
void BackupWriter::resolve(const std::vector<std::string>& fileSpecs, const std::string& archiveName)
{
    FileSpecResolver resolver(m_files, m_toStream ? std::string() : archiveName,
                              m_owner.BackupMode() == bmIncremental, m_owner.FolderListers);
    for (const std::string& spec : fileSpecs)
        resolver.add(spec);
    m_names = resolver.names();
    for (const SkippedFile& skipped : resolver.skipped())
        m_owner.skip(skipped.path, skipped.reason);
}

// Records the identity of the archive and, when volumes are possible, of each of the 1000 volume
// names that exists now. A link or hard link to any of them is then never stored.
void BackupWriter::noteOwnVolumes()
{
    if (m_toStream)
        return;
    if (auto identity = fileIdentityOf(m_archiveName))
        m_neverStored.insert(*identity);
    if (m_owner.MaxSize == 0)
        return;
    for (int volume = 0; volume < kVolumeNames; ++volume) {
        if (auto identity = fileIdentityOf(volumePath(m_archiveName, volume)))
            m_neverStored.insert(*identity);
    }
}

// A stream with no identity is never taken for the archive.
bool BackupWriter::isOwnVolume(FileStream& file)
{
    const auto identity = file.identity();
    return identity && m_neverStored.count(*identity) != 0;
}

// Example: for names [a, arc, b], where arc opens as the archive, a stays in slot 0, arc is
// skipped, and b moves into slot 1; then slots 2 to 3 are erased. On a cancel, names after the
// stopping point stay, since only the slots from kept to next are erased.
void BackupWriter::measure()
{
    // Names of the archive itself are dropped in place, the rest kept in order.
    std::size_t kept = 0;
    std::size_t next = 0;
    for (; next < m_names.size() && m_owner.shouldContinue(); ++next) {
        std::string& name = m_names[next];
        // A name that no longer exists is not opened here. It stays, and openAhead reports it as
        // vanished.
        if (m_files.fileExists(name)) {
            SkipReason skipped = SkipReason::None;
            auto stream = openSource(name, skipped);
            if (skipped != SkipReason::None) {
                m_owner.skip(name, skipped);
                continue;
            }
            // A file that cannot be opened and has no skip reason abandons the whole backup by
            // exception.
            if (!stream)
                throw BackupAbandoned(openFailureText(name));
            // Another name of the archive (a link, a hard link) is never stored.
            if (isOwnVolume(*stream)) {
                m_owner.skip(name, SkipReason::IsTheArchive);
                continue;
            }
            const std::int64_t size = std::max<std::int64_t>(stream->size(), 0);
            m_owner.m_totalSize += size;
            // Each id-list line holds the stored name, a tab, the DOS time, "=", the size and
            // CRLF.
            if (m_owner.SaveFileID) {
                m_idListText += idListText(toStoredText(listedName(name))) + '\t' +
                                std::to_string(dosTimeOf(*stream)) + '=' + std::to_string(size) + "\r\n";
            }
        }
        // A file gone already stays listed and is passed over in its turn.
        if (kept != next)
            m_names[kept] = std::move(name);
        ++kept;
    }
    m_names.erase(m_names.begin() + static_cast<std::ptrdiff_t>(kept),
                  m_names.begin() + static_cast<std::ptrdiff_t>(next));
}

// The list goes into a unique temp file put first among the names, so storeFile writes it as entry
// zero under kIdListName. Its size joins the total, and finish deletes the file.
void BackupWriter::writeIdListFile()
{
    const std::string path = m_files.createUniqueTempFile(m_files.tempFolder(), "ZMK");
    if (path.empty()) {
        m_owner.fail(BackupError::IdListFile);
        return;
    }
    auto stream = FileStream::open(path, FileStream::Mode::Create);
    // On failure the temp file is removed and m_idListFile stays empty, so no later step counts or
    // stores it.
    if (!stream || !stream->write(m_idListText.data(), m_idListText.size()) || !stream->close()) {
        m_owner.fail(BackupError::IdListFile);
        m_files.deleteFile(path);
        return;
    }
    m_idListFile = path;
    m_names.insert(m_names.begin(), path);
    m_owner.m_totalSize += static_cast<std::int64_t>(m_idListText.size());
}

// The archive's name key and identity are recorded, so a later volume whose name or file comes
// back to it is refused.
bool BackupWriter::openArchive(const std::string& archiveName)
{
    if (m_toStream) {
        m_archive = m_owner.OutputStream;
    } else {
        m_archiveFile = FileStream::open(archiveName, FileStream::Mode::Create);
        m_archive = m_archiveFile.get();
        m_volumePaths.insert(pathComparisonKey(archiveName));
        if (m_archiveFile) {
            if (auto identity = m_archiveFile->identity()) {
                m_volumesWritten.insert(*identity);
                m_neverStored.insert(*identity);
            }
        }
    }
    if (m_archive == nullptr)
        m_owner.fail(BackupError::ArchiveWrite);
    return m_archive != nullptr;
}

// The layout is an int32 title length, the title bytes, an int32 total size and an int32 file
// count. With a 10-byte title the count sits at offset 4 + 10 + 4 = 18. A failed put has already
// recorded ArchiveWrite through fail.
void BackupWriter::writeHeader()
{
    const std::string title = toStoredText(m_owner.BackupTitle);
    m_fileCountOffset = 4 + static_cast<std::int64_t>(title.size()) + 4;
    putInt32(static_cast<std::int32_t>(title.size())) && putText(title) && putInt32(m_owner.TotalSize()) &&
        putInt32(m_owner.m_fileCount);
}

// Files are taken from the front of the queue in order, and one more is opened when the queue is
// empty. When the loop stops, the pending blocks and every file opened ahead are dropped.
void BackupWriter::storeFiles()
{
    const int level = zlibLevelOf(m_owner.CompressionLevel);
    m_pipeline = std::make_unique<BlockPipeline>(m_owner.WorkerThreads,
                                                 [level] { return std::make_unique<DeflateWorker>(level); });
    while (m_owner.shouldContinue()) {
        if (m_ahead.empty()) {
            if (m_nextToOpen >= m_names.size())
                break;
            openAhead();
        }
        QueuedFile& file = m_ahead.front();
        if (file.skipped == SkipReason::None)
            storeFile(file);
        else
            m_owner.skip(m_names[file.index], file.skipped);
        m_ahead.pop_front();
    }
    m_pipeline->clear();
    m_ahead.clear();
}

// An entry is an int32 name length, the name, an int32 DOS time and then its streams. Once the
// name is written the entry is counted, even when its data fails, because the name is in the
// archive.
void BackupWriter::storeFile(QueuedFile& file)
{
    const std::string& name = m_names[file.index];
    // When the id list exists it is always the name at index 0.
    const bool isIdList = file.index == 0 && !m_idListFile.empty();
    // A name is stored as the file system has it: a blank at its end makes
    // another file, on Windows too.
    const std::string entryName = isIdList ? std::string(kIdListName) : toStoredText(listedName(name));
    if (putInt32(static_cast<std::int32_t>(entryName.size())) && putText(entryName)) {
        if (!isIdList)
            ++m_entriesWritten;
        m_owner.m_currentFile = name;
        // No stream and no skip reason means openSource failed to open the file.
        if (!file.stream)
            m_owner.fail(BackupError::FileData);
        else if (putInt32(file.dosTime))
            writeEntryStreams(file);
        // A file cut short by Cancel or a declined disk prompt counts too, as
        // the format's engine has always counted it; the archive then has no
        // end marker and the backup does not succeed.
        const bool cutShort = !m_owner.shouldContinue();
        // Only a file written to its end with no error is recorded as stored, so only it can be
        // deleted by a cleaning.
        if ((file.unwritten == 0 || cutShort) && m_owner.m_errorCode == 0 && file.stream && !isIdList)
            ++m_owner.m_filesDone;
        if (file.unwritten == 0 && m_owner.m_errorCode == 0 && file.stream && !isIdList)
            recordStored(name, file);
    }
    // The stream is closed before the attributes are changed.
    file.stream.reset();
    // A file whose storing failed loses its flag too: it will not be offered again.
    if (m_owner.SetArchiveFlag && !isIdList) {
        if (auto attributes = m_files.attributes(name); attributes && (*attributes & faArchive) &&
                                                          m_files.setAttributes(name, *attributes & ~static_cast<std::uint32_t>(faArchive)))
            noteOwnAttributeChange(name);
    }
}

// Clearing the archive flag moves the file's change time on; the file is
// still the one stored.
void BackupWriter::noteOwnAttributeChange(const std::string& name)
{
    // The stored record is replaced only when size, write time, device and file index all still
    // agree. The new change time from clearing the flag then does not make the file look changed.
    const SeenFile* stored = m_owner.m_stored.find(name);
    if (stored == nullptr)
        return;
    auto stream = FileStream::open(name, FileStream::Mode::Read);
    const auto now = stream ? stream->stampNow() : std::nullopt;
    if (now && now->size == stored->size && now->lastWriteTime == stored->lastWriteTime &&
        now->device == stored->device && now->fileIndex == stored->fileIndex)
        m_owner.m_stored.add(name, *now);
}

// Each pass writes kStreamMagic, then blocks as an int32 result and its bytes, then an int32 0.
// Example: with three blocks left and room for one, it writes one block and 0, opens the next
// volume, writes the magic, two blocks and 0.
void BackupWriter::writeEntryStreams(QueuedFile& file)
{
    for (;;) {
        if (!put(kStreamMagic, sizeof kStreamMagic))
            return;
        while (file.unwritten > 0 && m_owner.shouldContinue() && volumeHasRoom()) {
            // Each file is read to its end before the next is opened, so the front job is the next
            // block of the file being written.
            readAhead();
            BlockJob& job = m_pipeline->front();
            // A short read leaves needsWork false (FileData). A compression failure leaves it true
            // (Compression).
            if (!job.ok) {
                m_owner.fail(job.needsWork ? BackupError::Compression : BackupError::FileData);
                return;
            }
            file.unwritten -= static_cast<std::int64_t>(job.inputSize);
            m_owner.m_bytesDone += static_cast<std::int64_t>(job.inputSize);
            const bool stored = job.result < 0;
            if (!putInt32(job.result) || !put(stored ? job.input.data() : job.output.data(),
                                              stored ? job.inputSize : static_cast<std::size_t>(job.result)))
                return;
            m_pipeline->pop();
            m_owner.progress(m_owner.m_currentFile, m_owner.percentage(m_owner.m_totalSize));
        }
        // The loop ends when the end marker fails, the file is done, the run is cancelled or no
        // next volume opens.
        if (!putInt32(0) || file.unwritten == 0 || !m_owner.shouldContinue() || !startNextVolume())
            return;
    }
}

// A volume takes another block only while its position is below MaxSize less kVolumeReserve. A
// stream or a zero MaxSize never fills.
bool BackupWriter::volumeHasRoom()
{
    return m_toStream || m_owner.MaxSize == 0 || m_archive->position() < m_owner.MaxSize - kVolumeReserve;
}

// Order: reserve the name, write the marker into the current volume, close it durably, ask for the
// disk, check the new name, then create it.
bool BackupWriter::startNextVolume()
{
    ++m_volume;
    // Past .999 the digits come back to names this backup has written: never
    // overwrite one of them (nor the first volume under such a name).
    const std::string path = volumePath(m_archiveName, m_volume);
    if (!m_volumePaths.insert(pathComparisonKey(path)).second) {
        m_owner.fail(BackupError::ArchiveWrite);
        return false;
    }
    const std::string marker = std::string(kVolumeMarkerPrefix) + volumeDigits(m_volume);
    if (!putInt32(kVolumeMarkerLength) || !putText(marker))
        return false;
    if (!closeVolume())
        return false;
    // A declined prompt leaves the previous volume closed and no archive open, so later puts fail.
    if (!m_owner.askForDisk(m_volume))
        return false;
    // A link from the new name to a volume already written must not truncate it.
    const auto existing = fileIdentityOf(path);
    if (existing && m_volumesWritten.count(*existing) != 0) {
        m_owner.fail(BackupError::ArchiveWrite);
        return false;
    }
    m_archiveFile = FileStream::open(path, FileStream::Mode::Create);
    m_archive = m_archiveFile.get();
    if (m_archive == nullptr) {
        m_owner.fail(BackupError::ArchiveWrite);
        return false;
    }
    if (auto identity = m_archiveFile->identity()) {
        m_volumesWritten.insert(*identity);
        m_neverStored.insert(*identity);
    }
    return true;
}

// m_archive is cleared first so that no put reaches a closed file. Data and folder are flushed so
// that the volume and its name survive a crash.
bool BackupWriter::closeVolume()
{
    if (m_toStream)
        return true;
    m_archive = nullptr;
    const std::string folder = parentFolder(m_archiveName);
    const bool durable = m_archiveFile->flushToDisk() && m_archiveFile->close() &&
                         flushFolderToDisk(folder.empty() ? "." : folder);
    m_archiveFile.reset();
    if (!durable)
        m_owner.fail(BackupError::ArchiveWrite);
    return durable;
}

// The header counted every name, but skipped files write no entry. Example: 10 counted with 2
// skipped means 8 is written at m_fileCountOffset. The first volume, already closed when there are
// several, is reopened to patch it.
bool BackupWriter::correctFileCount()
{
    if (m_entriesWritten == m_owner.m_fileCount)
        return true;
    m_owner.m_fileCount = m_entriesWritten;
    unsigned char count[4];
    archive::putInt32(count, m_entriesWritten);
    bool written = false;
    if (m_volume == 1) {
        // The end position is kept so writing resumes after the patch.
        const std::int64_t end = m_archive->position();
        written = m_archive->seek(m_fileCountOffset) && m_archive->write(count, sizeof count) &&
                  m_archive->seek(end);
    } else {
        auto first = FileStream::open(m_archiveName, FileStream::Mode::Append);
        written = first && first->seek(m_fileCountOffset) && first->write(count, sizeof count) &&
                  first->flushToDisk() && first->close();
    }
    if (!written)
        m_owner.fail(BackupError::ArchiveWrite);
    return written;
}

// Runs after success and failure alike. It closes an archive left open, deletes the id-list temp
// file, reports 100%, clears the busy flag and reports the error.
void BackupWriter::finish()
{
    if (m_pipeline)
        m_pipeline->clear();
    m_ahead.clear();
    if (m_archiveFile && !m_archiveFile->close())
        m_owner.fail(BackupError::ArchiveWrite);
    m_archiveFile.reset();
    if (!m_idListFile.empty())
        m_files.deleteFile(m_idListFile);
    m_owner.progress({}, 100);
    m_owner.m_busy = false;
    m_owner.reportError();
}

// Fills each free pipeline slot with the next block of the last queued file. Example: 2.5 blocks
// unread gives two kBlockSize jobs and one half-size job. A short read fails the job and marks the
// file fully read, so no more blocks come from it.
void BackupWriter::readAhead()
{
    while (!m_pipeline->full()) {
        QueuedFile* file = fileToRead();
        if (file == nullptr)
            return;
        BlockJob& job = m_pipeline->back();
        const auto size = static_cast<std::size_t>(std::min<std::int64_t>(file->unread, kBlockSize));
        job.inputSize = file->stream->read(job.input.data(), size);
        job.tag = file->index;
        job.ok = job.inputSize == size;
        job.needsWork = job.ok;
        file->unread = job.ok ? file->unread - static_cast<std::int64_t>(size) : 0;
        m_pipeline->submit();
    }
}

// At most kMaxFilesAhead files are held open ahead of the one being written.
BackupWriter::QueuedFile* BackupWriter::fileToRead()
{
    for (;;) {
        if (!m_ahead.empty() && m_ahead.back().unread > 0)
            return &m_ahead.back();
        if (m_ahead.size() >= kMaxFilesAhead || m_nextToOpen >= m_names.size())
            return nullptr;
        openAhead();
    }
}

// Each name is opened exactly once, in order; m_nextToOpen moves on even for a skipped file.
void BackupWriter::openAhead()
{
    QueuedFile file;
    file.index = m_nextToOpen++;
    const std::string& name = m_names[file.index];
    if (!m_files.fileExists(name)) {
        file.skipped = SkipReason::Vanished;
    } else {
        file.stream = openSource(name, file.skipped);
        // The stamp at open is kept for recordStored to compare with the stamp after writing.
        if (file.stream)
            file.stampAtOpen = file.stream->stampAtOpen();
        if (file.stream && isOwnVolume(*file.stream)) {
            file.stream.reset();
            file.skipped = SkipReason::IsTheArchive;
        } else if (file.stream) {
            file.unread = file.unwritten = std::max<std::int64_t>(file.stream->size(), 0);
            file.dosTime = dosTimeOf(*file.stream);
        }
    }
    m_ahead.push_back(std::move(file));
}

// A name not seen before is opened normally. A seen one is opened through openUnlinked and kept
// only when its stamp still matches the seen one.
std::unique_ptr<FileStream> BackupWriter::openSource(const std::string& name, SkipReason& skipped)
{
    const SeenFile* seen = m_seen.find(name);
    if (seen == nullptr)
        return FileStream::open(name, FileStream::Mode::Read);
    auto stream = FileStream::openUnlinked(name);
    if (stream) {
        const auto stamp = stream->stampAtOpen();
        if (stamp && unchangedSince(*seen, *stamp))
            return stream;
        skipped = SkipReason::ChangedSinceSeen;
        return nullptr;
    }
    // A link or something else in the file's place is not the file seen; a
    // file that is there but cannot be read is a failure to open it.
    const auto now = m_files.describe(name);
    if (!now || now->isSymbolicLink || now->kind != EntryKind::File || !unchangedSince(*seen, seenFileOf(*now)))
        skipped = SkipReason::ChangedSinceSeen;
    return nullptr;
}

// The bytes stored are the file's only when nothing changed it while it was
// read: its change time says so. One that changed stays in the archive but
// is not the file on the disk any more, so no cleaning may delete it.
void BackupWriter::recordStored(const std::string& name, QueuedFile& file)
{
    const auto now = file.stream->stampNow();
    if (!now || !file.stampAtOpen || *now != *file.stampAtOpen) {
        m_owner.skip(name, SkipReason::ChangedSinceSeen);
        return;
    }
    m_owner.m_stored.add(name, *now);
}

// Every failed write, including one after closeVolume has cleared m_archive, records ArchiveWrite.
bool BackupWriter::put(const void* data, std::size_t size)
{
    if (m_archive != nullptr && m_archive->write(data, size))
        return true;
    m_owner.fail(BackupError::ArchiveWrite);
    return false;
}

bool BackupWriter::putInt32(std::int32_t value)
{
    unsigned char bytes[4];
    archive::putInt32(bytes, value);
    return put(bytes, sizeof bytes);
}

bool BackupWriter::putText(const std::string& bytes)
{
    return put(bytes.data(), bytes.size());
}

}  // namespace zmk::archive
