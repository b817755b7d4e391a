#include "main/forms/search_form/selection_handler.h"

#include <limits>

#include "common/date_time.h"
#include "common/paths.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/results/attribute_names.h"
#include "platform/platform.h"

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

std::string kilobytes(std::int64_t size)
{
    return std::to_string(size / 1024) + " KB";
}

void showInDetailsWindow(const FileDetailsTexts& details, const RiskLevel& level, TForm8& window)
{
    window.state().Label9.text = details.name;
    window.state().Label10.text = details.type;
    window.state().Label11.text = details.size;
    window.state().Label12.text = details.location;
    window.state().Label13.text = details.comment;
    window.state().Label14.text = details.riskLevel;
    window.state().Label15.text = details.modified;
    window.state().Label16.text = details.attributes;
    window.state().riskIcons = {level.icon == RiskIcon::Alert_Niski, level.icon == RiskIcon::Alert_Sredni,
                        level.icon == RiskIcon::Alert_Wysoki};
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

    // The packed date-time keeps seconds to a multiple of two; the time shown is that one.
    const std::tm modified = unpackDosDateTime(dosDateTimeFromTime(entry->lastWriteTime));
    SelectedFile file;
    file.path = path;
    file.name = fileNameOf(path);
    file.type = typeOf(file.name);
    file.size = folder ? 0 : signedSize(entry->size);
    file.date = formatShortDate(modified, formats);
    file.time = formatLongTime(modified, formats);
    file.attributes = entry->attributes;
    if (folder) {
        file.attributes &= ~static_cast<std::uint32_t>(faDirectory);
        if (file.attributes == 0)
            file.attributes = faNormal;
    }
    return file;
}

std::string detailsLine(const SelectedFile& file, const RiskLevel& level)
{
    return texts::fileDetailsLine(file.name, kilobytes(file.size), std::to_string(file.size), file.date,
                                  file.time, level.levelName);
}

bool showFileDetails(const std::string& path, AttributeSource attributeSource, SearchFormState& state,
                     Platform& platform, TForm8* detailsWindow)
{
    const auto file = lookUpSelectedFile(platform.fileSystem(), path, platform.locale().localeFormats());
    if (!file)
        return false;

    state.Edit3.text = path;
    const RiskLevel& level = riskLevelOf(file->size);
    state.StatusGotowe.text = detailsLine(*file, level);

    FileDetailsTexts& details = state.work.details;
    details.name = file->name;
    details.type = file->type;
    details.size = std::to_string(file->size) + texts::kBytesThen + kilobytes(file->size);
    details.location = path;
    details.modified = file->date + ",  " + file->time;
    const auto attributes = attributeSource == AttributeSource::AlwaysNormal
                                ? std::optional<std::string>(kNormalAttributeName)
                                : attributeNames(file->attributes);
    if (attributes)
        details.attributes = *attributes;

    details.comment = level.description;
    details.riskLevel = level.levelName;
    details.riskColour = level.colour;
    details.icon = level.icon;
    details.commentBlue = details.commentBlue || level.top;
    state.LabelAlerty.text = level.alertText;
    state.LabelAlerty.colour = level.colour;
    state.alertIcon = level.icon;
    if (detailsWindow)
        showInDetailsWindow(details, level, *detailsWindow);

    if (level.playsAlert && state.settings.checked(OptionBox::CheckBoxDzwieki))
        platform.sound().playWaveAsync(joinPath(platform.systemFolders().programFolder(), kAlertSound));
    return true;
}

}  // namespace zmk
