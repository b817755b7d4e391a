#pragma once

#include <functional>
#include <memory>
#include <string>

#include "main/archive/file_identity.h"
#include "main/archive/file_stream.h"
#include "main/archive/skipped_file.h"

namespace zmk {
class FileSystem;
}

namespace zmk::archive {

// The folders files are restored into. The last one stays open for the next
// file, since the files of an archive mostly come folder by folder.
class RestoreFolders {
  public:
    explicit RestoreFolders(FileSystem& files);
    ~RestoreFolders();
    RestoreFolders(const RestoreFolders&) = delete;
    RestoreFolders& operator=(const RestoreFolders&) = delete;

    // Known only where files are restored.
    struct Open;
    struct Route;

  private:
    friend class RestoredFile;
    std::shared_ptr<Open> open(const Route& route, SkipReason& problem);

    FileSystem& m_files;
    std::string m_lastKey;
    std::shared_ptr<Open> m_last;
};

// One file being restored. Its data goes into a new temporary file beside the
// target; only when it is complete and dated does it replace the target, so a
// failure or a cancel never leaves a half-written file, and an existing good
// file stays untouched until then.
//
// Below a target folder nothing is followed: every folder of the path below it
// is created or opened as a real folder, never through a link, so a crafted
// archive or a link planted in the target cannot make the restore write
// outside it. At the target path itself a link is never followed either.
class RestoredFile {
  public:
    using IsProtected = std::function<bool(const FileIdentity&)>;

    // targetFolder: the folder that must contain the file (it may be a link
    // itself and is created when missing), or empty when relativePath is a
    // full path whose folders are taken as they are (its own folder is
    // created when missing). relativePath: the rest, with native separators.
    static std::unique_ptr<RestoredFile> begin(RestoreFolders& folders, const std::string& targetFolder,
                                               const std::string& relativePath, SkipReason& problem);
    ~RestoredFile();
    RestoredFile(const RestoredFile&) = delete;
    RestoredFile& operator=(const RestoredFile&) = delete;

    FileStream& stream() { return *m_stream; }
    const std::string& path() const { return m_path; }

    // Closes the data, dates it and puts it in place of the target, unless
    // the target has become a link, a folder or a protected file meanwhile.
    // After a problem the temporary file is gone and the target untouched.
    SkipReason commit(FileTime lastWrite, const IsProtected& isProtected);

  private:
    struct Place;
    RestoredFile(std::unique_ptr<Place> place, std::unique_ptr<FileStream> stream, std::string path);
    void discard();

    std::unique_ptr<Place> m_place;
    std::unique_ptr<FileStream> m_stream;
    std::string m_path;
};

}  // namespace zmk::archive
