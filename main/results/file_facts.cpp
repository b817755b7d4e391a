#include "main/results/file_facts.h"

#include <limits>

#include "common/date_time.h"
#include "common/paths.h"
#include "main/results/risk_level.h"
#include "platform/file_system.h"

namespace zmk {
namespace {

// The text from the name's last dot on ("." for a name that ends with one).
std::string typeOf(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::int64_t signedSize(std::uint64_t size)
{
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(size < kLargest ? size : kLargest);
}

}  // namespace

std::optional<SelectedFile> lookUpSelectedFile(FileSystem& files, const std::string& path,
                                               const LocaleFormats& formats)
{
    const auto entry = files.describe(path);
    if (!entry || entry->kind == EntryKind::Other)
        return std::nullopt;
    // A folder in the list is shown as an empty entry with its own attributes.
    const bool folder = entry->kind == EntryKind::Folder;

    SelectedFile file = selectedFileAsSeen(path, seenFileOf(*entry), entry->attributes, formats);
    if (folder) {
        file.size = 0;
        file.attributes &= ~static_cast<std::uint32_t>(faDirectory);
        if (file.attributes == 0)
            file.attributes = faNormal;
    }
    return file;
}

SelectedFile selectedFileAsSeen(const std::string& path, const SeenFile& seen, std::uint32_t attributes,
                                const LocaleFormats& formats)
{
    // The packed date-time keeps seconds to a multiple of two; the time shown is that one.
    const std::tm modified = unpackDosDateTime(dosDateTimeFromTime(seen.lastWriteTime));
    SelectedFile file;
    file.path = path;
    file.name = fileNameOf(path);
    file.type = typeOf(file.name);
    file.size = signedSize(seen.size);
    file.date = formatShortDate(modified, formats);
    file.time = formatLongTime(modified, formats);
    file.attributes = attributes;
    return file;
}

std::string wholeKilobytesText(std::int64_t size)
{
    return std::to_string(size / 1024) + " KB";
}

std::string sizeDetailsText(std::int64_t size)
{
    return std::to_string(size) + " bajtów, " + wholeKilobytesText(size);
}

DeletedFileFacts deletedFileFactsOf(const SelectedFile& file)
{
    return {file.name, file.type, sizeDetailsText(file.size), file.path, riskLevelOf(file.size).levelName,
            file.date + ",  " + file.time};
}

}  // namespace zmk
