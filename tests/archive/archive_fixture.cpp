/*
 * Builds archive bytes by hand (32-bit integers, entry streams with a magic and a zero terminator,
 * records and headers) and compares bytes by reporting only the sizes and the first differing
 * offset. ArchiveTestFiles passes every call to the native platform's file system but lets a test
 * pretend things: it rewrites the archive attribute from a set the test fills, reports ghost paths
 * as existing, deletes vanishing files on their second existence check and refuses to list
 * unlistable folders. The fixture gives the engine a folder lister that honours those unlistable
 * folders and records every OnError call. Test files are stamped with a fixed DOS time.
 */
#include "archive/archive_fixture.h"

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "main/archive/archive_format.h"
#include "main/archive/file_stream.h"
#include "main/archive/stored_names.h"

namespace zmk::test {

std::string le32(std::int32_t value)
{
    unsigned char bytes[4];
    archive::putInt32(bytes, value);
    // The length is given explicitly because the four bytes may contain zeros.
    return std::string(reinterpret_cast<const char*>(bytes), 4);
}

std::string entryStream(const std::vector<std::pair<std::int32_t, std::string>>& blocks)
{
    // The (pointer, count) constructor keeps the literal's NUL as the fourth magic byte, which a
    // plain literal would drop.
    std::string bytes("EC2\0", 4);
    for (const auto& [length, data] : blocks)
        bytes += le32(length) + data;
    // A zero length ends the stream, so an empty block list gives 8 bytes: the magic and the
    // terminator.
    return bytes + le32(0);
}

::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    // The scan stops at the first mismatch or at the shorter string's end. For "abc" against "abd"
    // it stops at 2, and for "ab" against "abc" also at 2.
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected; first difference at offset " << at;
}

std::filesystem::path filesystemPathOf(const std::string& path)
{
    return filesystemPath(path);
}

std::string storedName(const std::string& path)
{
    return archive::toStoredText(archive::listedName(path));
}

std::string withoutRoot(const std::string& full)
{
#ifdef _WIN32
    return archive::listedName(full).substr(3);
#else
    // Elsewhere the root is the single leading separator.
    return full.substr(1);
#endif
}

std::string archiveRecord(const std::string& name, const std::string& stream, std::int32_t dosTime)
{
    // The name length comes first, then the name, the DOS time and the entry stream.
    return le32(static_cast<std::int32_t>(name.size())) + name + le32(dosTime) + stream;
}

std::string archiveHeader(std::int32_t fileCount, std::int32_t totalSize)
{
    // A zero title length gives the empty title, followed by the total size and the file count.
    return le32(0) + le32(totalSize) + le32(fileCount);
}

bool makeSymbolicLink(const std::string& target, const std::string& link, bool toFolder)
{
#ifdef _WIN32
    // Wine answers TRUE without making anything: only a link the system then sees counts.
    const std::wstring from = filesystemPath(link).wstring();
    const DWORD flags = (toFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;  // unprivileged create
    if (!CreateSymbolicLinkW(from.c_str(), filesystemPath(target).wstring().c_str(), flags))
        return false;
    // Only the reparse-point attribute on the new path shows that a link really exists.
    const DWORD attributes = GetFileAttributesW(from.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    std::error_code error;
    if (toFolder)
        std::filesystem::create_directory_symlink(filesystemPath(target), filesystemPath(link), error);
    else
        std::filesystem::create_symlink(filesystemPath(target), filesystemPath(link), error);
    // The error_code overloads report failure instead of throwing, and is_symlink confirms the
    // link is there.
    return !error && std::filesystem::is_symlink(filesystemPath(link), error);
#endif
}

bool isSymbolicLink(const std::string& path)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesW(filesystemPath(path).wstring().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    std::error_code error;
    return std::filesystem::is_symlink(filesystemPath(path), error);
#endif
}

namespace {

// Paths match as the system matches them (without case on Windows).
bool holds(const std::set<std::string>& paths, const std::string& path)
{
    // Equality is decided by pathsEqual rather than by the set's ordering, so the set is scanned
    // linearly instead of searched with find().
    for (const std::string& held : paths) {
        if (pathsEqual(held, path))
            return true;
    }
    return false;
}

// Only the test decides which files carry the archive attribute (Windows and
// Wine set it on every new file, Linux never).
std::uint32_t withArchiveFlag(std::uint32_t attributes, bool flagged)
{
    // The native flag is always cleared first, so only the test's set decides whether the flag is
    // present.
    attributes &= ~static_cast<std::uint32_t>(faArchive);
    return flagged ? attributes | faArchive : attributes;
}

// A folder the test cannot list.
class UnlistableFolder : public FolderListing {
  public:
    // Every entry is undescribable, so nothing in the folder is reported.
    std::optional<FolderEntry> describe(const Entry&) override { return std::nullopt; }
};

// The walk's own lister, except for the folders the test files call unlistable.
class TestFolderLister : public FolderLister {
  public:
    TestFolderLister(const ArchiveTestFiles& files, const std::string& root)
        : m_files(files), m_real(createFolderLister(root))
    {
    }
    std::unique_ptr<FolderListing> list(const std::string& folder) override
    {
        std::string path = folder;
        // Trailing separators are trimmed so that "dir/" matches "dir". The size check keeps a
        // lone root separator.
        while (path.size() > 1 && isPathSeparator(path.back()))
            path.pop_back();
        if (holds(m_files.unlistable, path))
            return std::make_unique<UnlistableFolder>();
        // The untrimmed folder string goes to the real lister.
        return m_real->list(folder);
    }
    void takeForWalk(FolderListing& listing) override { m_real->takeForWalk(listing); }

  private:
    const ArchiveTestFiles& m_files;
    std::unique_ptr<FolderLister> m_real;
};

}  // namespace

bool ArchiveTestFiles::listFolder(const std::string& folder,
                                  const std::function<void(const FolderEntry&)>& onEntry)
{
    // A refused folder returns false without calling onEntry at all.
    if (holds(unlistable, folder))
        return false;
    return m_native->fileSystem().listFolder(folder, [&](const FolderEntry& entry) {
        FolderEntry flagged = entry;
        flagged.attributes =
            withArchiveFlag(entry.attributes, holds(archiveFlagged, joinPath(folder, entry.name)));
        onEntry(flagged);
    });
}

std::optional<FolderEntry> ArchiveTestFiles::describe(const std::string& path)
{
    if (holds(ghosts, path)) {
        // A ghost gets a default entry with only a name, whatever is on disk.
        FolderEntry entry;
        entry.name = "ghost";
        return entry;
    }
    auto entry = m_native->fileSystem().describe(path);
    if (entry)
        entry->attributes = withArchiveFlag(entry->attributes, holds(archiveFlagged, path));
    return entry;
}

bool ArchiveTestFiles::fileExists(const std::string& path)
{
    // insert reports false when the key is already held. The first check therefore records the
    // path, and the second and later checks delete the file before answering. resetVanishing
    // starts the count again.
    if (holds(vanishing, path) && !m_askedOnce.insert(pathComparisonKey(path)).second)
        m_native->fileSystem().deleteFile(path);
    // Ghosts count as existing even where no file is present.
    return holds(ghosts, path) || m_native->fileSystem().fileExists(path);
}

std::optional<std::uint32_t> ArchiveTestFiles::attributes(const std::string& path)
{
    auto attributes = m_native->fileSystem().attributes(path);
    if (attributes)
        *attributes = withArchiveFlag(*attributes, holds(archiveFlagged, path));
    return attributes;
}

bool ArchiveTestFiles::setAttributes(const std::string& path, std::uint32_t attributes)
{
    // Clearing the flag on a flagged path removes it from the set and logs it in flagCleared, so
    // later attributes() calls report it cleared.
    if ((attributes & faArchive) == 0 && holds(archiveFlagged, path)) {
        std::erase_if(archiveFlagged, [&](const std::string& held) { return pathsEqual(held, path); });
        flagCleared.push_back(path);
    }
    // The archive bit is stripped before the real call, so these calls never put the native flag
    // on a file.
    return m_native->fileSystem().setAttributes(path, attributes & ~static_cast<std::uint32_t>(faArchive));
}

const std::int32_t ArchiveFixture::kTestTime =
    static_cast<std::int32_t>(packDosDateTime(makeLocalTm(2005, 4, 5, 14, 7, 8)));

ArchiveFixture::ArchiveFixture()
{
    // Each walk root gets its own TestFolderLister over the shared files object.
    engine.FolderListers = [this](const std::string& root) {
        return std::make_unique<TestFolderLister>(files, root);
    };
    engine.OnError = [this](TBackupFile&, std::int32_t code, const std::string& text) {
        // Errors are collected rather than failing at once; backUp checks that none arrived.
        errors.emplace_back(code, text);
    };
}

std::string ArchiveFixture::write(const std::string& name, const std::string& content)
{
#ifdef _WIN32
    // The standard library's Windows paths lose a dot or blank at the end of
    // a name; the engine's own streams keep every name.
    const std::string file = temp / name;
    // Parent folders are created first, before the stream opens the file.
    files.createFolders(parentFolder(file));
    auto stream = FileStream::open(file, FileStream::Mode::Create);
    EXPECT_TRUE(stream && stream->write(content.data(), content.size()) && stream->close()) << file;
#else
    const std::string file = temp.write(name, content);
#endif
    // The stamp is set after the content is written, so the file's last write time is kTestTime.
    setDosTime(file, kTestTime);
    return file;
}

std::string ArchiveFixture::read(const std::string& file) const
{
    auto stream = FileStream::open(file, FileStream::Mode::Read);
    if (!stream)
        return {};
    // A negative size is clamped to zero, and the buffer is then cut to the count actually read.
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(stream->size(), 0)), '\0');
    bytes.resize(stream->read(bytes.data(), bytes.size()));
    return bytes;
}

bool ArchiveFixture::exists(const std::string& file) const
{
    return std::filesystem::exists(filesystemPath(file));
}

std::int32_t ArchiveFixture::dosTimeOf(const std::string& file)
{
    // Converts the described last write time back to the DOS packed form.
    return static_cast<std::int32_t>(dosDateTimeFromTime(files.describe(file)->lastWriteTime));
}

void ArchiveFixture::setDosTime(const std::string& file, std::int32_t dosTime)
{
    // On failure, ASSERT_TRUE returns from this void helper at once.
    ASSERT_TRUE(files.setLastWriteTime(file, timeFromDosDateTime(static_cast<std::uint32_t>(dosTime))));
}

void ArchiveFixture::backUp(const std::vector<std::string>& specs)
{
    ASSERT_TRUE(engine.Backup(specs, archive));
    // errors.front() is evaluated only when the assertion fails, that is, when errors is not
    // empty.
    ASSERT_TRUE(errors.empty()) << errors.front().second;
}

}  // namespace zmk::test
