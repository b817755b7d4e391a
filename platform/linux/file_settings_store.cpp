/*
 * Keeps settings in one text file that several programs share. FileSettingsKey and the store read
 * the document afresh for every query. Every change goes through modify(), which takes a flock on
 * a companion lock file, re-reads the file, applies the change and replaces the file atomically.
 * Key paths map to section names.
 */
#include "platform/linux/file_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "common/case_fold.h"
#include "common/file_io.h"
#include "platform/linux/store_document.h"

namespace zmk {

namespace {

// Strips leading and trailing backslashes: "\SOFTWARE\X\" becomes "SOFTWARE\X", and a path of
// backslashes only becomes empty.
std::string trimSeparators(const std::string& path)
{
    std::size_t begin = path.find_first_not_of('\\');
    std::size_t end = path.find_last_not_of('\\');
    return begin == std::string::npos ? std::string() : path.substr(begin, end - begin + 1);
}

const char* rootPrefix(StoreRoot root)
{
    switch (root) {
        case StoreRoot::CurrentUser: return "HKCU";
        case StoreRoot::LocalMachine: return "HKLM";
        case StoreRoot::ClassesRoot: return "HKCR";
    }
    // Reached only for a value outside the enum, which is treated as the current user.
    return "HKCU";
}

std::string lockFileOf(const std::string& settingsFile)
{
    return settingsFile + ".lock";
}

// An exclusive lock on a companion file; the settings file itself is replaced
// by rename, so it cannot carry the lock.
class StoreLock {
  public:
    explicit StoreLock(const std::string& settingsFile)
    {
        // Opened read-write and created when missing, readable by its owner alone.
        m_fd = ::open(lockFileOf(settingsFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // flock blocks until every other holder lets go. A failure leaves held() false, so no
        // change is made.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};

}  // namespace

class FileSettingsKey : public SettingsKey {
  public:
    FileSettingsKey(FileSettingsStore& store, std::string section)
        : m_store(store), m_section(std::move(section))
    {
    }

    std::string read(const std::string& name) override
    {
        const auto document = m_store.readDocument();
        const auto* section = document.findSection(m_section);
        const auto* value = section ? StoreDocument::findValue(*section, name) : nullptr;
        return value ? value->text : std::string();
    }

    bool exists(const std::string& name) override
    {
        const auto document = m_store.readDocument();
        const auto* section = document.findSection(m_section);
        return section && StoreDocument::findValue(*section, name) != nullptr;
    }

    bool write(const std::string& name, const std::string& value) override
    {
        return m_store.modify([&](StoreDocument& document) {
            // A key deleted by another program since it was opened comes back, as the
            // value has to live somewhere; this matches writing through a fresh open.
            StoreDocument::setValue(document.ensureSection(m_section), name, value);
            return true;
        });
    }

    bool deleteValue(const std::string& name) override
    {
        bool removed = false;
        bool written = m_store.modify([&](StoreDocument& document) {
            auto* section = document.findSection(m_section);
            // Returning false when nothing was removed leaves the file unwritten.
            removed = section && StoreDocument::removeValue(*section, name);
            return removed;
        });
        // True only when the value was there and the rewritten file was saved.
        return written && removed;
    }

  private:
    FileSettingsStore& m_store;
    std::string m_section;
};

FileSettingsStore::FileSettingsStore(std::string filePath, std::string basePath)
    : m_filePath(std::move(filePath)), m_basePath(trimSeparators(basePath))
{
}

std::string FileSettingsStore::sectionNameFor(StoreRoot root, const std::string& path) const
{
    const std::string clean = trimSeparators(path);
    const std::string foldedPath = foldCase(clean);
    const std::string foldedBase = foldCase(m_basePath);
    // Only current-user keys can be shortened. The comparison is case-folded, but the result keeps
    // the caller's spelling. With base B, "B\Ustawienia" becomes "Ustawienia" and B itself becomes
    // the empty section. "BX" keeps its full "HKCU\BX" name because no backslash follows B.
    if (root == StoreRoot::CurrentUser) {
        if (foldedPath == foldedBase)
            return {};
        if (foldedPath.size() > foldedBase.size() &&
            foldedPath.compare(0, foldedBase.size(), foldedBase) == 0 &&
            foldedPath[foldedBase.size()] == '\\')
            return clean.substr(m_basePath.size() + 1);
    }
    return std::string(rootPrefix(root)) + "\\" + clean;
}

StoreDocument FileSettingsStore::readDocument() const
{
    // A missing or unreadable file reads as an empty document, so reads then see no keys.
    auto text = readWholeFile(m_filePath);
    return StoreDocument::parse(text ? *text : std::string());
}

std::optional<StoreDocument> FileSettingsStore::readForChange() const
{
    if (auto text = readWholeFile(m_filePath))
        return StoreDocument::parse(*text);
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::path(m_filePath), error);
    // Only a missing file yields an empty document; an error while checking counts as an existing
    // file.
    if (exists || error)
        return std::nullopt;
    return StoreDocument();
}

std::string FileSettingsStore::fileToReplace() const
{
    std::error_code error;
    const std::filesystem::path path(m_filePath);
    // A link is resolved so that the rename lands on its target and the link stays a link. When
    // resolving fails, the path itself is replaced.
    if (!std::filesystem::is_symlink(path, error))
        return m_filePath;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    return error ? m_filePath : target.string();
}

template <typename Change>
bool FileSettingsStore::modify(Change&& change)
{
    std::error_code ignored;
    // The folder is made first so that the lock file can be created; a failure here shows up as a
    // lock that is not held.
    std::filesystem::create_directories(std::filesystem::path(m_filePath).parent_path(), ignored);
    StoreLock lock(m_filePath);
    if (!lock.held())
        return false;
    std::optional<StoreDocument> document = readForChange();
    if (!document)
        return false;
    // A change that declines still counts as success, and the file is left untouched.
    if (!change(*document))
        return true;
    // The lock is held until after the write, because its destructor runs only on return.
    return writeFileAtomically(fileToReplace(), document->serialize());
}

bool FileSettingsStore::writeValues(std::span<const StoreWrite> writes)
{
    return modify([&](StoreDocument& document) {
        for (const StoreWrite& write : writes)
            StoreDocument::setValue(document.ensureSection(sectionNameFor(write.root, write.path)), write.name,
                                    write.value);
        // An empty batch writes nothing.
        return !writes.empty();
    });
}

std::vector<std::string> FileSettingsStore::ownFiles() const
{
    return {m_filePath, lockFileOf(m_filePath)};
}

std::unique_ptr<SettingsKey> FileSettingsStore::openKey(StoreRoot root, const std::string& path, bool create)
{
    std::string section = sectionNameFor(root, path);
    // Checked first without the lock, so that opening an existing key never writes the file.
    if (!readDocument().hasKey(section)) {
        if (!create)
            return nullptr;
        bool created = modify([&](StoreDocument& document) {
            // Another program may have made the key since the unlocked check; then nothing is
            // written, and the key still opens.
            if (document.hasKey(section))
                return false;
            document.ensureSection(section);
            return true;
        });
        if (!created)
            return nullptr;
    }
    return std::make_unique<FileSettingsKey>(*this, std::move(section));
}

bool FileSettingsStore::deleteKey(StoreRoot root, const std::string& path)
{
    bool removed = false;
    bool written = modify([&](StoreDocument& document) {
        removed = document.removeKey(sectionNameFor(root, path));
        return removed;
    });
    return written && removed;
}

}  // namespace zmk
