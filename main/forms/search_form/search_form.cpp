/*
 * Wires the main window's units to one shared SearchFormState and handles the few commands that
 * involve more than one unit. The constructor builds the members in their declaration order. The
 * window passes itself as ScanEndSteps and BackupStep, so the end of a scan and the backup step
 * call back into it. Most handlers are forwarded one-to-one in the header. The ones here check
 * another unit's state first, or act on several units at once.
 */
#include "main/forms/search_form/search_form.h"

#include "settings/analyse_now.h"
#include "settings/settings_save.h"
#include "main/filters/filter_database.h"
#include "main/filters/scan_modes.h"
#include "main/forms/search_form/shutdown.h"
#include "main/forms/search_form/status_line.h"
#include "platform/platform.h"

namespace zmk {

TSearchForm::TSearchForm(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs, SearchFormView& view,
                         SearchFormClock& clock, std::vector<std::string> arguments, PublicKey trustedKey)
    : m_platform(platform),
      m_dialogs(dialogs),
      m_view(view),
      m_filterFolder(zmk::filterFolder(platform.systemFolders())),
      m_state(platform.systemFolders().defaultScanRoot()),
      m_settingsEvents(m_state, m_filterFolder, dialogs),
      m_results(m_state, platform, dialogs, view, m_details),
      m_navigator(m_state, m_results),
      m_typeIgnoreList(m_state),
      m_details(platform, dialogs, m_navigator, m_typeIgnoreList,
                DatabaseLabels{m_state.database.Sygnatura_WersjaMODE, m_state.database.Sygnatura_Data}),
      m_fullList(m_state.ListBox_ListaWynikow, platform, dialogs),
      m_form9(platform, dialogs, fileDialogs, view, *this),
      m_scan(m_state, platform, dialogs, clock, view, *this),
      m_filterEditor(m_state.maskList, platform, dialogs, m_filterFolder),
      m_savedLists(m_state, dialogs, fileDialogs, m_form9.state().FileListBox),
      m_ignoreLists(m_state, platform, dialogs, fileDialogs, view, m_details),
      m_folderChoosers(m_state, platform.systemFolders(), fileDialogs),
      m_closing(m_state, platform, dialogs, clock, view),
      m_backups(m_state, platform, dialogs, clock, m_form9),
      m_restoreTab(m_state, platform, dialogs, view, m_form9),
      m_cleaning(m_state, platform, dialogs, m_results, m_ignoreLists, m_scan, m_backups, m_closing),
      m_statistics(m_state, platform, dialogs),
      m_htmlReport(m_state, platform, dialogs, fileDialogs, clock),
      m_show(m_state, platform, dialogs, clock, view, std::move(arguments)),
      m_commands(m_state, platform, dialogs, fileDialogs, m_show, view),
      m_updatePanel(platform, dialogs, m_state.database, m_filterFolder, view, trustedKey)
{
    // This is set in the body, once every member exists, so that settings changes are reported to
    // the events unit from then on.
    m_state.settings.setEvents(&m_settingsEvents);
}

void TSearchForm::RozpocznijSkanowanieClick()
{
    // Every start goes through this check, including the command-line timer's start.
    if (!m_cleaning.cleaning())
        m_scan.RozpocznijSkanowanieClick();
}

void TSearchForm::commandLineTimerTimer()
{
    // The timer is switched off first, so the command line is acted on only once.
    m_state.commandLineTimer.enabled = false;
    // The command line's scan is a press of the scan button.
    if (m_state.RozpocznijSkanowanie.visible)
        RozpocznijSkanowanieClick();
    else
        m_view.endProgram();
}

void TSearchForm::statusDoneTimerTimer()
{
    zmk::statusDoneTimerTimer(m_state);
}

void TSearchForm::Button4Click()
{
    // The full-list window takes a copy of what has been found so far. The end of the scan copies
    // the complete list again.
    if (m_scan.scanning())
        m_fullList.copyResultList();
    m_results.Button4Click();
}

void TSearchForm::scanEnded()
{
    // Clears the details window's risk icons before the full-list window takes the new result.
    m_details.state().riskIcons = {};
    m_fullList.copyResultList();
    // Brings back a window that is hidden in the notification area, so the finished scan is shown.
    if (m_state.windowHidden)
        m_commands.restoreFromTray();
}

StartupResult TSearchForm::FormCreate()
{
    const StartupResult result = runStartupSequence(m_state, m_platform, m_dialogs, m_settingsEvents);
    // The filter editor follows the scan mode that the startup sequence loaded into the settings.
    m_filterEditor.setSelectedMode(m_state.settings.scanMode());
    return result;
}

void TSearchForm::FormDestroy()
{
    zmk::FormDestroy(m_state, m_platform.settingsStore());
    // Empties the full-list window's list after the settings have been written.
    m_fullList.state().ListBox2 = {};
}

void TSearchForm::ScanModeClick(ScanMode mode)
{
    // The editor's panel lies over the modes: no mode changes while it is open.
    if (m_filterEditor.state().PanelEdytorFiltrow.visible)
        return;
    m_state.settings.selectScanMode(mode);
    // The editor takes the mode the settings hold after the selection, rather than the clicked
    // mode.
    m_filterEditor.setSelectedMode(m_state.settings.scanMode());
}

void TSearchForm::ZapiszUstawieniaClick()
{
    saveSettings(m_state.settings, m_platform, m_dialogs);
}

void TSearchForm::Button26Click()
{
    analyseNow(m_state.settings, m_platform);
}

}  // namespace zmk
