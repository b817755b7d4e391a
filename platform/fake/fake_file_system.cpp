/*
 * Implements the in-memory file system as one ordered map from normalised path to node, where
 * files and folders are both nodes and a folder's children are found by scanning every key whose
 * parent is that folder. Each call normalises its path first, so "/a/" and "/a" name the same
 * node. Paths in the locked set make every change to them fail, and folders in the unlistable set
 * make listing fail, which lets a test inject failures per path. Adding a file or folder first
 * creates any missing parent folders.
 */
#include "platform/fake/fake_file_system.h"

namespace zmk {

// Strips trailing slashes but keeps a lone root: "/a/b//" becomes "/a/b", while "///" and an empty
// path both become "/".
std::string FakeFileSystem::normalize(const std::string& path)
{
    std::string result = path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result.empty() ? "/" : result;
}

// The parent is everything before the last slash: "/a/b" gives "/a", while "/a" (slash at 0) and a
// path with no slash both give "/".
std::string FakeFileSystem::parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// A node already at the path becomes a file with the new content and attributes, and its times are
// kept.
void FakeFileSystem::addFile(const std::string& path, const std::string& content, std::uint32_t attributes)
{
    const std::string key = normalize(path);
    createFolders(parentOf(key));
    Node& file = m_nodes[key];
    file.kind = EntryKind::File;
    file.content = content;
    file.attributes = attributes;
}

void FakeFileSystem::addFolder(const std::string& path)
{
    createFolders(path);
}

const FakeFileSystem::Node* FakeFileSystem::node(const std::string& path) const
{
    auto it = m_nodes.find(normalize(path));
    return it == m_nodes.end() ? nullptr : &it->second;
}

// The name is the text after the last slash. A folder always carries faDirectory here, because
// setAttributes strips that bit from what it stores. The size is the content length, which is 0
// for a folder.
FolderEntry FakeFileSystem::entryFor(const std::string& path, const Node& item) const
{
    FolderEntry entry;
    entry.name = path.substr(path.find_last_of('/') + 1);
    entry.kind = item.kind;
    entry.attributes = item.attributes | (item.kind == EntryKind::Folder ? faDirectory : 0u);
    entry.size = item.content.size();
    entry.creationTime = item.creationTime;
    entry.lastAccessTime = item.lastAccessTime;
    entry.lastWriteTime = item.lastWriteTime;
    return entry;
}

// Only direct children are passed on, in the map's sorted order of full paths. The root is skipped
// because parentOf("/") is "/", so it would otherwise list itself.
bool FakeFileSystem::listFolder(const std::string& folder,
                                const std::function<void(const FolderEntry&)>& onEntry)
{
    const std::string key = normalize(folder);
    if (!folderExists(key) || m_unlistable.count(key) != 0)
        return false;
    for (const auto& [path, item] : m_nodes)
        if (path != "/" && parentOf(path) == key)
            onEntry(entryFor(path, item));
    return true;
}

std::optional<FolderEntry> FakeFileSystem::describe(const std::string& path)
{
    const std::string key = normalize(path);
    const Node* item = node(key);
    if (item == nullptr)
        return std::nullopt;
    return entryFor(key, *item);
}

bool FakeFileSystem::fileExists(const std::string& path)
{
    const Node* item = node(path);
    return item != nullptr && item->kind != EntryKind::Folder;
}

bool FakeFileSystem::folderExists(const std::string& path)
{
    const Node* item = node(path);
    return item != nullptr && item->kind == EntryKind::Folder;
}

bool FakeFileSystem::deleteFile(const std::string& path)
{
    const std::string key = normalize(path);
    if (!fileExists(key) || isLocked(key))
        return false;
    m_nodes.erase(key);
    return true;
}

// A missing node or a folder counts as Changed. Only size and last write time are compared with
// what was seen; identity is not. The change check runs before the lock check, so a changed locked
// file reports Changed, not Failed.
DeleteOutcome FakeFileSystem::deleteSeenFile(const std::string& path, const std::optional<SeenFile>& seen)
{
    const std::string key = normalize(path);
    const Node* item = node(key);
    if (item == nullptr || item->kind != EntryKind::File)
        return DeleteOutcome::Changed;
    if (seen && (item->content.size() != seen->size || item->lastWriteTime != seen->lastWriteTime))
        return DeleteOutcome::Changed;
    if (isLocked(key))
        return DeleteOutcome::Failed;
    m_nodes.erase(key);
    return DeleteOutcome::Deleted;
}

// The copy takes the whole node, attributes and times included. It fails when the target exists or
// its parent is not a folder.
bool FakeFileSystem::copyFileNoOverwrite(const std::string& from, const std::string& to)
{
    const std::string target = normalize(to);
    const Node* source = node(from);
    if (source == nullptr || source->kind == EntryKind::Folder || node(target) != nullptr ||
        !folderExists(parentOf(target)))
        return false;
    m_nodes[target] = *source;
    return true;
}

std::optional<std::uint32_t> FakeFileSystem::attributes(const std::string& path)
{
    auto entry = describe(path);
    return entry ? std::optional<std::uint32_t>(entry->attributes) : std::nullopt;
}

bool FakeFileSystem::setAttributes(const std::string& path, std::uint32_t attributes)
{
    auto it = m_nodes.find(normalize(path));
    if (it == m_nodes.end() || isLocked(it->first))
        return false;
    // faDirectory is dropped because entryFor adds it back from the node's kind.
    it->second.attributes = attributes & ~static_cast<std::uint32_t>(faDirectory);
    return true;
}

bool FakeFileSystem::setLastWriteTime(const std::string& path, FileTime time)
{
    auto it = m_nodes.find(normalize(path));
    if (it == m_nodes.end() || isLocked(it->first))
        return false;
    it->second.lastWriteTime = time;
    return true;
}

// Recurses up to the root. A file anywhere on the path makes this false. The lock is checked only
// after the parents were made, so a refused folder can leave new parents behind.
bool FakeFileSystem::createFolders(const std::string& path)
{
    const std::string key = normalize(path);
    if (const Node* existing = node(key))
        return existing->kind == EntryKind::Folder;
    if (key != "/" && !createFolders(parentOf(key)))
        return false;
    if (isLocked(key))
        return false;
    Node folder;
    folder.kind = EntryKind::Folder;
    folder.attributes = 0;
    m_nodes[key] = folder;
    return true;
}

// The counter keeps rising across calls and skips taken names: folder "/tmp/" with prefix "z"
// first yields "/tmp/z1.tmp". The file is empty with archive attributes, and the result is never
// empty.
std::string FakeFileSystem::createUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    std::string path;
    do {
        path = normalize(folder) + "/" + prefix + std::to_string(++m_tempCounter) + ".tmp";
    } while (node(path) != nullptr);
    addFile(path);
    return path;
}

}  // namespace zmk
