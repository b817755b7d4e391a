/*
 * Builds the auto-ignore rule: a default rule while CheckBox141 is unchecked, else the stored
 * threshold, falling back to the default constant.
 */
#include "main/scan/auto_ignore_rule.h"

#include "settings/settings_model.h"
#include "settings/settings_schema.h"

namespace zmk {

AutoIgnoreRule autoIgnoreRuleOf(const SettingsModel& settings)
{
    if (!settings.checked(OptionBox::CheckBox141))
        return {};
    return {parseStoredNumber(settings.EditRozmiarIgnorowania).value_or(kDefaultAutoIgnoreThreshold)};
}

}  // namespace zmk
