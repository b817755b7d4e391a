#include "main/archive/backup_source_resolver.h"

#include <algorithm>
#include <filesystem>

#include "common/case_fold.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "main/archive/file_identity.h"
#include "main/archive/stored_names.h"
#include "main/archive/system_limits.h"
#include "platform/file_system.h"

#ifdef _WIN32
#include "common/wide_text.h"
#include "platform/windows/long_path.h"
#endif

namespace zmk::archive {

namespace {

std::u32string codePoints(std::string_view utf8)
{
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, pos);
        out += c.codePoint;
        pos += c.length;
    }
    return out;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Cuts the " /s" option off the pattern; true when it was there. Windows reads
// the option anywhere in the pattern, as its paths never hold a "/". On Linux
// every path may hold "/s", so only a trailing " /s" counts.
bool takeSubfolderOption(std::string& spec)
{
#ifdef _WIN32
    const std::size_t option = std::min(spec.find("/s"), spec.find("/S"));
    if (option == std::string::npos)
        return false;
    spec = std::string(trimBlanks(std::string_view(spec).substr(0, option)));
    return true;
#else
    const std::string_view trimmed = trimBlanks(spec);
    if (trimmed.size() < 3 ||
        (trimmed.substr(trimmed.size() - 3) != " /s" && trimmed.substr(trimmed.size() - 3) != " /S"))
        return false;
    spec = std::string(trimBlanks(trimmed.substr(0, trimmed.size() - 3)));
    return true;
#endif
}

bool hasWildcards(std::string_view mask)
{
    return mask.find_first_of("*?") != std::string_view::npos;
}

}  // namespace

std::string expandPath(std::string_view path)
{
    // A relative path is made absolute by its text, never by the system's
    // normalisation, which on Windows would take a dot or blank off the end
    // of a name and turn "aux.tmp" or a folder "nul" into the devices.
    const std::string_view given = path.empty() ? std::string_view(".") : path;
#ifdef _WIN32
    const std::filesystem::path full(win::absolutePath(widen(given)));
#else
    std::filesystem::path full = filesystemPath(given);
    if (!full.is_absolute()) {
        std::error_code error;
        full = std::filesystem::absolute(full, error);
        if (error)
            return std::string(path);
    }
#endif
    return utf8Path(full.lexically_normal());
}

bool wildcardMatches(std::string_view mask, std::string_view name)
{
    if (mask == "*.*")
        mask = "*";
    const std::u32string pattern = codePoints(foldCase(mask));
    const std::u32string text = codePoints(foldCase(name));
    // Greedy matching with one backtrack point: the last "*" seen.
    std::size_t p = 0, t = 0, starP = std::u32string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starT = t;
        } else if (starP != std::u32string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

FileSpecResolver::FileSpecResolver(FileSystem& files, const std::string& archivePath, bool onlyArchiveFlagged,
                                   FolderListerFactory folderListers)
    : m_files(files),
      m_archiveName(archivePath.empty() ? std::string() : listedName(expandPath(archivePath))),
      m_onlyArchiveFlagged(onlyArchiveFlagged),
      m_folderListers(std::move(folderListers))
{
}

void FileSpecResolver::add(std::string_view rawSpec)
{
    // Files are opened by the names given and found; only the stored names
    // are lower-cased (addFile), so that a file whose name differs from
    // another's only in case is told apart and never stored under the other.
    std::string spec(rawSpec);
    // A spec that is the path of an existing file stands for that file, even
    // when its name holds "*" or "?" or ends with " /s" (Linux allows all of
    // them): a backup before a cleaning names the files that will go, and
    // must store each one, not a pattern read out of its name.
    if (addIfExistingFile(spec))
        return;
    const bool withSubfolders = takeSubfolderOption(spec);
    const std::string full = expandPath(spec);
    const std::string folder = parentFolder(full);
    const std::string mask = fileNameOf(full);
    if (withSubfolders)
        addTree(*m_folderListers(folder), folder, mask);
    else if (!hasWildcards(mask))
        addNamedFile(folder, mask, true);
    else
        addMatches(folder, mask);
}

bool FileSpecResolver::addIfExistingFile(const std::string& spec)
{
    if (!hasWildcards(spec) && spec.find("/s") == std::string::npos && spec.find("/S") == std::string::npos)
        return false;
    const std::string full = expandPath(spec);
    if (pathTooLong(full))
        return false;
    const auto entry = m_files.describe(full);
    if (!entry || entry->kind != EntryKind::File)
        return false;
    addFile(parentFolder(full), fileNameOf(full), entry->attributes);
    return true;
}

// A plain name needs no folder listing: backups name thousands of files one by
// one. Only a file the user named is reported when it cannot be taken; a name
// looked for in every subfolder is simply absent from most.
void FileSpecResolver::addNamedFile(const std::string& folder, const std::string& name, bool named)
{
    const std::string path = joinPath(folder, name);
    const bool tooLong = pathTooLong(path);
    const auto entry = tooLong ? std::nullopt : m_files.describe(path);
    if (entry && entry->kind == EntryKind::File)
        addFile(folder, name, entry->attributes);
    else if (named)
        m_skipped.push_back({path, tooLong  ? SkipReason::NameTooLong
                                   : !entry ? SkipReason::FileUnreachable
                                            : SkipReason::TargetNotAFile});
}

// Every folder's sub-folders come before its own files, at every depth. A
// folder is closed before its sub-folders are walked, so that a deep tree
// never holds one open folder per level.
void FileSpecResolver::addTree(FolderLister& lister, const std::string& folder, const std::string& mask)
{
    std::vector<std::string> subfolders;
    std::vector<std::string> matches;
    {
        const auto listing = lister.list(withTrailingSeparator(folder));
        lister.takeForWalk(*listing);
        if (listing->status() == FolderListing::Status::Skipped)
            return;  // walked already, or a pseudo file system
        if (listing->status() == FolderListing::Status::Failed) {
            m_skipped.push_back({folder, SkipReason::FolderUnreadable});
            return;
        }
        const bool pattern = hasWildcards(mask);
        for (const FolderListing::Entry& entry : listing->entries()) {
            const std::string_view name = listing->name(entry);
            if (entry.kind == EntryKind::Folder && !entry.isLink)
                subfolders.push_back(joinPath(folder, name));
            else if (entry.kind == EntryKind::File && (pattern ? wildcardMatches(mask, name) : pathsEqual(name, mask)))
                matches.emplace_back(name);
        }
    }
    for (const std::string& subfolder : subfolders)
        addTree(lister, subfolder, mask);
    for (const std::string& name : matches) {
        std::uint32_t attributes = 0;
        if (m_onlyArchiveFlagged) {
            const auto found = m_files.attributes(joinPath(folder, name));
            if (!found)
                continue;  // gone since the listing
            attributes = *found;
        }
        addFile(folder, name, attributes);
    }
}

void FileSpecResolver::addMatches(const std::string& folder, const std::string& mask)
{
    if (mask.empty())
        return;
    if (!hasWildcards(mask)) {
        addNamedFile(folder, mask, false);
        return;
    }
    const bool listed = m_files.listFolder(folder, [&](const FolderEntry& entry) {
        if (entry.kind == EntryKind::File && wildcardMatches(mask, entry.name))
            addFile(folder, entry.name, entry.attributes);
    });
    if (!listed)
        m_skipped.push_back({folder, SkipReason::FolderUnreadable});
}

void FileSpecResolver::addFile(const std::string& folder, const std::string& name, std::uint32_t attributes)
{
    std::string path = joinPath(folder, name);
    std::string listed = listedName(path);
    if (pathTooLong(listed)) {
        m_skipped.push_back({path, SkipReason::NameTooLong});
        return;
    }
    if (!m_archiveName.empty() && pathsEqual(listed, m_archiveName))
        return;
    if (const auto first = m_listed.find(listed); first != m_listed.end()) {
        // The same file named twice is stored once. Another file whose name
        // differs only in letter case (a case-sensitive folder) would get the
        // first one's stored name, so it is not stored, and said so.
        if (first->second != path && isAnotherFile(first->second, path))
            m_skipped.push_back({path, SkipReason::SameNameOtherCase});
        return;
    }
    if (m_onlyArchiveFlagged && (attributes & faArchive) == 0)
        return;
    m_listed.emplace(std::move(listed), path);
    m_names.push_back(std::move(path));
}

bool FileSpecResolver::isAnotherFile(const std::string& first, const std::string& second)
{
    const auto firstIdentity = fileIdentityOf(first);
    const auto secondIdentity = fileIdentityOf(second);
    return firstIdentity && secondIdentity && !(*firstIdentity == *secondIdentity);
}

}  // namespace zmk::archive
