/*
 * Reads the walker's option bits from the settings check boxes and tells which attribute boxes
 * have any effect on the running system.
 */
#include "main/scan/scan_options.h"

#include "settings/settings_model.h"

namespace zmk {

TOptions walkerOptionsFrom(const SettingsModel& settings)
{
    TOptions options;
    options.set(okIncludeSubfolder, settings.checked(OptionBox::cbRecursive));
    options.set(okLookForReadOnlyFile, settings.checked(OptionBox::CheckBox144));
    options.set(okLookForHiddenFile, settings.checked(OptionBox::CheckBox145));
    options.set(okLookForSystemFile, settings.checked(OptionBox::CheckBox146));
    options.set(okLookForArchiveFile, settings.checked(OptionBox::CheckBox148));
    options.set(okLookForAnyFile, settings.checked(OptionBox::CheckBox149));
    return options;
}

bool attributeOptionApplies(OptionBox box)
{
#ifdef _WIN32
    (void)box;
    return true;
#else
    // Outside Windows only the boxes mapped to the system and archive options report that they do
    // not apply.
    return box != OptionBox::CheckBox146 && box != OptionBox::CheckBox148;
#endif
}

}  // namespace zmk
