#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/archive/skipped_file.h"
#include "platform/folder_reader.h"

namespace zmk {

namespace archive {

// Turns the file specs of a backup into the list of files to store. A spec is
// a path, or a folder and a mask with "*" and "?", optionally followed by
// " /s" to take the subfolders too (at every depth, before the folder's own
// files). A spec that is the path of an existing file is that file, whatever
// its name holds. Names are full paths as the files were found (the archive
// stores them lower-cased on Windows); each file is listed once, a second
// file whose name differs only in case is passed over, and the archive itself
// is never listed. What cannot be reached is passed over
// and noted: folders that cannot be listed, named files that are missing or
// no files, paths too long for the system. The folders of a " /s" spec are
// listed as a scan lists them (FolderLister): no link to a folder is
// entered, no folder twice, no pseudo file system at all.
class FileSpecResolver {
  public:
    // archivePath: the archive being written (empty for a caller's stream).
    // onlyArchiveFlagged: take only files whose archive attribute is set.
    FileSpecResolver(FileSystem& files, const std::string& archivePath, bool onlyArchiveFlagged,
                     FolderListerFactory folderListers = createFolderLister);

    void add(std::string_view spec);
    const std::vector<std::string>& names() const { return m_names; }
    const std::vector<SkippedFile>& skipped() const { return m_skipped; }

  private:
    // Only a spec that could read as a mask or an option is looked up first.
    bool addIfExistingFile(const std::string& spec);
    void addTree(FolderLister& lister, const std::string& folder, const std::string& mask);
    void addMatches(const std::string& folder, const std::string& mask);
    void addNamedFile(const std::string& folder, const std::string& name, bool named);
    void addFile(const std::string& folder, const std::string& name, std::uint32_t attributes);
    // Are the two names two different files?
    static bool isAnotherFile(const std::string& first, const std::string& second);

    FileSystem& m_files;
    std::string m_archiveName;
    bool m_onlyArchiveFlagged;
    FolderListerFactory m_folderListers;
    std::vector<std::string> m_names;
    std::vector<SkippedFile> m_skipped;
    std::unordered_map<std::string, std::string> m_listed;  // stored form -> the name as found
};

// The path made absolute and free of "." and ".." (the way the system expands
// a path typed by a user), with native separators.
std::string expandPath(std::string_view path);

// Does a mask with "*" and "?" match the name, without regard to case?
// "*.*" matches every name, as the system's file search has it.
bool wildcardMatches(std::string_view mask, std::string_view name);

}  // namespace archive
}  // namespace zmk
