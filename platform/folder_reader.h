#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zmk {

// Fast listing for tree walks: names and kinds come straight from the listing,
// and the full description of an entry is fetched only when asked for. One
// reader serves a whole walk and remembers the folders it opened, so that a
// walk never lists a folder twice (no loops through bind mounts or links).
class FolderReader {
  public:
    struct Entry {
        std::string_view name;  // valid until the next call of next()
        EntryKind kind = EntryKind::File;
        bool isLink = false;  // never entered when it is a folder
    };
    enum class OpenResult {
        Opened,
        Failed,   // the folder cannot be listed
        Skipped,  // a pseudo file system or a folder already walked: not listed, not an error
    };

    virtual ~FolderReader() = default;

    // folder ends with the native separator.
    virtual OpenResult open(const std::string& folder) = 0;
    // The next entry other than "." and ".."; false at the end of the listing.
    virtual bool next(Entry& entry) = 0;
    // Size, attributes and times of the entry last returned; nullopt when it vanished.
    virtual std::optional<FolderEntry> describe(const Entry& entry) = 0;
    // True when the listing broke off before its end.
    virtual bool failed() const = 0;
    virtual void close() = 0;
};

std::unique_ptr<FolderReader> createFolderReader();

}  // namespace zmk
