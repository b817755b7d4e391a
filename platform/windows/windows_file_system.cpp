/*
 * Implements FileSystem with the wide Win32 calls, passing each path through extendedPath so names
 * keep their exact text. Listing and describing build FolderEntry values from find data, and the
 * existence checks share one attribute query. deleteSeenFile checks and deletes through a single
 * handle, so a file swapped in between is left alone.
 */
#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include "common/paths.h"
#include "common/wide_text.h"
#include "platform/windows/file_stamp.h"
#include "platform/windows/file_time.h"
#include "platform/windows/find_data.h"
#include "platform/windows/long_path.h"
#include "platform/windows/unique_handles.h"

namespace zmk {

namespace {

// "C:\a\b\" -> "C:\a\b"; a root ("C:\", "\") keeps its separator.
std::string withoutTrailingSeparators(const std::string& path)
{
    std::string result = path;
    // The ':' test keeps "C:\" whole, and the size test keeps "\"; "C:\a\\" loses both trailing
    // separators.
    while (result.size() > 1 && isPathSeparator(result.back()) && result[result.size() - 2] != ':') {
        result.pop_back();
    }
    return result;
}

win::UniqueFindHandle findFirst(const std::wstring& pattern, WIN32_FIND_DATAW& data)
{
    HANDLE handle = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    // INVALID_HANDLE_VALUE is not null, so it becomes an empty handle that callers can test and
    // the closer never receives.
    return win::UniqueFindHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool isDotOrDotDot(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

std::optional<DWORD> fileAttributes(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(win::extendedPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return attributes;
}

}  // namespace

bool WindowsFileSystem::listFolder(const std::string& folder,
                                   const std::function<void(const FolderEntry&)>& onEntry)
{
    // Trailing separators are cut first and one is added back, so "C:\a\" and "C:\a" both give the
    // pattern C:\a\* with the prefix.
    std::wstring pattern = win::extendedPath(withoutTrailingSeparators(folder));
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW data;
    const win::UniqueFindHandle find = findFirst(pattern, data);
    if (!find) {
        // An empty drive root has not even "." and "..".
        return GetLastError() == ERROR_FILE_NOT_FOUND && folderExists(folder);
    }
    do {
        if (!isDotOrDotDot(data.cFileName)) {
            onEntry(win::entryFromFindData(data));
        }
    } while (FindNextFileW(find.get(), &data));
    // A normal end fails with ERROR_NO_MORE_FILES; any other error returns false after some
    // entries have already been handed on.
    return GetLastError() == ERROR_NO_MORE_FILES;
}

std::optional<FolderEntry> WindowsFileSystem::describe(const std::string& path)
{
    const std::string trimmed = withoutTrailingSeparators(path);
    const std::wstring widePath = win::extendedPath(trimmed);
    // Finding the name itself gives the reparse tag too; wildcards would match other names.
    if (trimmed.find_first_of("*?") == std::string::npos) {
        WIN32_FIND_DATAW data;
        if (findFirst(widePath, data)) {
            return win::entryFromFindData(data);
        }
    }
    // Roots cannot be found by name.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    // Attribute data carries no reparse tag, so isSymbolicLink is not set here; the name is the
    // last part of the trimmed path.
    return win::entryFromAttributeData(fileNameOf(trimmed), data);
}

bool WindowsFileSystem::fileExists(const std::string& path)
{
    const auto found = fileAttributes(path);
    // A missing path and a failed query both give false, and a folder never counts as a file.
    return found && (*found & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WindowsFileSystem::folderExists(const std::string& path)
{
    const auto found = fileAttributes(path);
    return found && (*found & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WindowsFileSystem::deleteFile(const std::string& path)
{
    return DeleteFileW(win::extendedPath(path).c_str()) != FALSE;
}

// The file is opened for deletion without following a reparse point, checked
// through that handle and deleted by it, so that what was checked is what goes.
// Backup semantics let a folder at the path open too, to be told apart.
DeleteOutcome WindowsFileSystem::deleteSeenFile(const std::string& path, const std::optional<SeenFile>& seen)
{
    // DELETE access is what later allows the disposition to be set.
    const HANDLE opened =
        CreateFileW(win::extendedPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A path that is gone counts as Changed, not Failed, because the file seen earlier is no
        // longer there.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? DeleteOutcome::Changed
                                                                               : DeleteOutcome::Failed;
    }
    const win::UniqueKernelHandle file(opened);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return DeleteOutcome::Failed;
    // A folder or a reparse point at the path is never deleted here; either one counts as Changed.
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return DeleteOutcome::Changed;
    // Without a stamp, any regular file at the path goes; with one, a stamp that unchangedSince
    // rejects leaves the file in place.
    if (seen && !unchangedSince(*seen, win::seenFileOf(file.get(), info)))
        return DeleteOutcome::Changed;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    // The system removes the file once every handle to it is closed; this one closes when file
    // goes out of scope.
    if (!SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition))
        return DeleteOutcome::Failed;
    return DeleteOutcome::Deleted;
}

bool WindowsFileSystem::copyFileNoOverwrite(const std::string& from, const std::string& to)
{
    return CopyFileW(win::extendedPath(from).c_str(), win::extendedPath(to).c_str(), TRUE) != FALSE;
}

std::optional<std::uint32_t> WindowsFileSystem::attributes(const std::string& path)
{
    return fileAttributes(path);
}

bool WindowsFileSystem::setAttributes(const std::string& path, std::uint32_t attributes)
{
    return SetFileAttributesW(win::extendedPath(path).c_str(), attributes) != FALSE;
}

bool WindowsFileSystem::setLastWriteTime(const std::string& path, FileTime time)
{
    // A time before 1601 gives false before anything is opened.
    const auto fileTime = win::toFileTime(time);
    if (!fileTime) {
        return false;
    }
    // Backup semantics let the same call open a folder.
    HANDLE handle = CreateFileW(win::extendedPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const win::UniqueKernelHandle file(handle);
    return SetFileTime(file.get(), nullptr, nullptr, &*fileTime) != FALSE;
}

bool WindowsFileSystem::createFolders(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    // The recursion stops at the first folder that exists: for "C:\a\b\c" with only C:\a present,
    // b is made, then c.
    if (folderExists(path)) {
        return true;
    }
    const std::string trimmed = withoutTrailingSeparators(path);
    const std::string parent = parentFolder(trimmed);
    // The comparison with trimmed stops the recursion when parentFolder gives the same path back.
    if (!parent.empty() && parent != trimmed && !createFolders(parent)) {
        return false;
    }
    // Another process may have made it meanwhile: the result is what exists now.
    CreateDirectoryW(win::extendedPath(path).c_str(), nullptr);
    return folderExists(path);
}

std::string WindowsFileSystem::tempFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    // When the path does not fit, GetTempPathW returns the larger size it needs; that and a
    // failure both give an empty result.
    if (length == 0 || length > MAX_PATH + 1) {
        return {};
    }
    return narrow(std::wstring_view(buffer, length));
}

std::string WindowsFileSystem::createUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    wchar_t buffer[MAX_PATH];
    // Unique number 0 makes the system pick a name and create the empty file. The result must fit
    // in MAX_PATH characters.
    if (GetTempFileNameW(widen(folder).c_str(), widen(prefix).c_str(), 0, buffer) == 0) {
        return {};
    }
    return narrow(buffer);
}

}  // namespace zmk
