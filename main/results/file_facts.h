#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/locale_formats.h"
#include "main/results/cleaning_log.h"
#include "platform/file_system.h"

namespace zmk {

class FileSystem;

// What the details display reads of one file.
struct SelectedFile {
    std::string path;
    std::string name;  // without its folder
    std::string type;  // the extension with its dot; empty when the name has no dot
    std::int64_t size = 0;
    std::string date;  // last write, local, to 2 seconds, in the short date format
    std::string time;  // the same moment in the long time format
    std::uint32_t attributes = 0;
};

// The file as it is now; nullopt when nothing is there (or a socket, device
// or pipe). A folder reads as size 0 with its own attributes, directory bit
// aside ("normal" when none is left).
std::optional<SelectedFile> lookUpSelectedFile(FileSystem& files, const std::string& path,
                                               const LocaleFormats& formats);
// The regular file as a scan saw it, without looking it up again.
SelectedFile selectedFileAsSeen(const std::string& path, const SeenFile& seen, std::uint32_t attributes,
                                const LocaleFormats& formats);

// "2048 KB": whole kilobytes.
std::string wholeKilobytesText(std::int64_t size);
// "<bytes> bajtów, <KB> KB", as "Rozmiar:" shows it.
std::string sizeDetailsText(std::int64_t size);
// What the details display shows of the file, as a deleted file's log block
// and report rows record it.
DeletedFileFacts deletedFileFactsOf(const SelectedFile& file);

}  // namespace zmk
