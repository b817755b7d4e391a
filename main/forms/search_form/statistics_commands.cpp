/*
 * Two settings-tab and restore-tab handlers. The reset asks for confirmation, writes zeroed
 * statistics to the settings store, then zeroes their labels and the run's figures. The editor
 * command opens the log selected in FileListBox2.
 */
#include "main/forms/search_form/statistics_commands.h"

#include "common/user_dialogs.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/forms/search_form/search_form_texts.h"
#include "platform/platform.h"
#include "settings/settings_statistics.h"

namespace zmk {

StatisticsCommands::StatisticsCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs)
    : m_state(state), m_platform(platform), m_dialogs(dialogs)
{
}

void StatisticsCommands::SpeedButton1Click()
{
    // Any answer but Yes leaves the store and every label untouched.
    if (m_dialogs.messageBox(texts::kResetStatistics, texts::kWarningTitle, MessageIcon::Warning,
                             MessageButtons::YesNo) != MessageResult::Yes)
        return;
    // The write's result is ignored, so the labels below are zeroed either way.
    writeStatistics(m_platform.settingsStore(), resetStatistics());
    SettingsModel& settings = m_state.settings;
    for (std::string* label : {&settings.Label15, &settings.Label16, &settings.Label20, &settings.Label22,
                               &settings.Label26, &m_state.Edit1.text})
        *label = "0";
    // The run's own figures go too: the ListBox2 entries and the bytes deleted this run.
    m_state.ListBox2.Items.clear();
    m_state.work.runDeletedBytes.clear();
}

// With nothing selected the editor opens without a file.
void StatisticsCommands::Button17Click()
{
    openInEditor(m_state.FileListBox2.FileName(), m_platform, m_dialogs);
}

}  // namespace zmk
