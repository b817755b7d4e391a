/*
 * Looks up the selected file and spreads its facts over the search window's state: the status bar
 * details line, the alert display, Edit3, the details texts in state.work.details, and, when a
 * details window is given, that window's labels and risk icons. The risk level comes from the
 * file's size alone through riskLevelOf. The same level also decides whether the alert sound
 * plays. showFileDetails is the entry point, and the two helpers format its output.
 */
#include "main/forms/search_form/selection_handler.h"

#include "common/paths.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/results/attribute_names.h"
#include "platform/platform.h"

namespace zmk {
namespace {

// Copies the details texts already stored in the state into the details window, so the window and
// state.work.details always show the same file.
void showInDetailsWindow(const FileDetailsTexts& details, const RiskLevel& level, TForm8& window)
{
    window.state().Label9.text = details.name;
    window.state().Label10.text = details.type;
    window.state().Label11.text = details.size;
    window.state().Label12.text = details.location;
    // The level in its colour; the comment blue once a top-level file was shown.
    window.state().Label13.text = details.comment;
    window.state().Label13.colour = details.commentBlue ? TextColour::Blue : TextColour::Default;
    window.state().Label14.text = details.riskLevel;
    window.state().Label14.colour = details.riskColour;
    window.state().Label15.text = details.modified;
    window.state().Label16.text = details.attributes;
    // Three flags in the order low, medium, high. Since level.icon holds one value, at most one is
    // true, and any other icon leaves all three false.
    window.state().riskIcons = {level.icon == RiskIcon::Alert_Niski, level.icon == RiskIcon::Alert_Sredni,
                        level.icon == RiskIcon::Alert_Wysoki};
}

}  // namespace

std::string detailsLine(const SelectedFile& file, const RiskLevel& level)
{
    // The size goes in twice, as whole kilobytes and as the exact byte count.
    return texts::fileDetailsLine(file.name, wholeKilobytesText(file.size), std::to_string(file.size), file.date,
                                  file.time, level.levelName);
}

bool showFileDetails(const std::string& path, AttributeSource attributeSource, SearchFormState& state,
                     Platform& platform, TForm8* detailsWindow)
{
    // A file that cannot be looked up returns false here, before any field is written, so the
    // previous selection's display stays as it was.
    const auto file = lookUpSelectedFile(platform.fileSystem(), path, platform.locale().localeFormats());
    if (!file)
        return false;

    state.Edit3.text = path;
    const RiskLevel& level = riskLevelOf(file->size);
    state.StatusGotowe.text = detailsLine(*file, level);

    FileDetailsTexts& details = state.work.details;
    details.name = file->name;
    details.type = file->type;
    details.size = sizeDetailsText(file->size);
    details.location = path;
    details.modified = file->date + ",  " + file->time;
    // AlwaysNormal ignores the file's own attributes. When attributeNames gives nullopt,
    // details.attributes keeps the text of the previously shown file.
    const auto attributes = attributeSource == AttributeSource::AlwaysNormal
                                ? std::optional<std::string>(kNormalAttributeName)
                                : attributeNames(file->attributes);
    if (attributes)
        details.attributes = *attributes;

    details.comment = level.description;
    details.riskLevel = level.levelName;
    details.riskColour = level.colour;
    details.icon = level.icon;
    // Only ever ORed, so once a top-level level has been shown the comment stays blue for every
    // later file.
    details.commentBlue = details.commentBlue || level.top;
    state.LabelAlerty.text = level.alertText;
    state.LabelAlerty.colour = level.colour;
    state.alertIcon = level.icon;
    if (detailsWindow)
        showInDetailsWindow(details, level, *detailsWindow);

    // Needs both a level flagged playsAlert and the sounds checkbox on. The wave file is taken
    // from the program folder.
    if (level.playsAlert && state.settings.checked(OptionBox::CheckBoxDzwieki))
        platform.sound().playWaveAsync(joinPath(platform.systemFolders().programFolder(), kAlertSound));
    return true;
}

}  // namespace zmk
