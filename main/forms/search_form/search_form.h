#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/forms/advanced_restore/advanced_restore_form.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/forms/search_form/backup_commands.h"
#include "main/forms/search_form/cleaning_commands.h"
#include "main/forms/search_form/restore_tab.h"
#include "main/forms/search_form/filter_editor.h"
#include "main/forms/full_list/full_list_form.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/forms/search_form/closing_command.h"
#include "main/forms/search_form/folder_choosers.h"
#include "main/forms/search_form/html_report_command.h"
#include "main/forms/search_form/statistics_commands.h"
#include "main/forms/search_form/ignore_list_commands.h"
#include "main/forms/search_form/result_list_navigator.h"
#include "main/forms/search_form/saved_result_lists.h"
#include "main/forms/search_form/scan_run.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/forms/search_form/search_form_settings_events.h"
#include "main/forms/search_form/show_sequence.h"
#include "main/forms/search_form/update_panel.h"
#include "main/forms/search_form/startup_sequence.h"
#include "main/forms/search_form/window_commands.h"

namespace zmk {

class FileDialogs;
class Platform;
class UserDialogs;

// The logic of the main window TSearchForm: one state of its controls and the
// units that work on it, wired together. The window layer renders state()
// after every handler it calls, runs the state's timers, and does what only it
// can for the logic through the SearchFormView it implements.
class TSearchForm : private ScanEndSteps, private BackupStep {
  public:
    // trustedKey: the key whose signed database installers the update panel starts.
    TSearchForm(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs, SearchFormView& view,
                SearchFormClock& clock, std::vector<std::string> arguments,
                PublicKey trustedKey = releasePublicKey());
    TSearchForm(const TSearchForm&) = delete;
    TSearchForm& operator=(const TSearchForm&) = delete;

    SearchFormState& state() { return m_state; }
    const std::string& filterFolder() const { return m_filterFolder; }

    // Life of the window.
    StartupResult FormCreate();
    void FormShow() { m_show.FormShow(); }
    void FormDestroy();

    // The units, for handlers not forwarded below.
    ScanRun& scan() { return m_scan; }
    ResultListCommands& results() { return m_results; }
    TForm1& Form1() { return m_fullList; }
    TForm8& Form8() { return m_details; }
    TForm9& Form9() { return m_form9; }
    FilterEditor& filterEditor() { return m_filterEditor; }
    WindowCommands& commands() { return m_commands; }

    // Scan.
    // Not while files are being deleted: a scan would refill the list they go from.
    void RozpocznijSkanowanieClick();
    // On the window thread, once for each SearchFormView::walkBatchWaiting().
    void deliverWalkBatch() { m_scan.deliverWalkBatch(); }
    void btnStopClick() { m_scan.btnStopClick(); }
    void Timer1Timer() { m_scan.Timer1Timer(); }
    void Timer2Timer() { m_scan.Timer2Timer(); }
    void DhCheckFolder1Change(const std::string& path) { m_scan.DhCheckFolder1Change(path); }

    // Result list.
    void ListBox_ListaWynikowClick() { m_results.ListBox_ListaWynikowClick(); }
    void ListBox_ListaWynikowDblClick() { m_results.ListBox_ListaWynikowDblClick(); }
    void Timer4Timer() { m_results.Timer4Timer(); }
    // "Pełna lista": while a scan runs, the window shows what was found so far.
    void Button4Click();

    // Follow-up steps.
    void commandLineTimerTimer();
    void statusDoneTimerTimer();

    // The ignore lists, and the units not forwarded here.
    IgnoreListCommands& ignoreLists() { return m_ignoreLists; }
    SavedResultLists& savedLists() { return m_savedLists; }
    FolderChoosers& folderChoosers() { return m_folderChoosers; }

    // Statistics and logs.
    void SpeedButton1Click() { m_statistics.SpeedButton1Click(); }
    void Button17Click() { m_statistics.Button17Click(); }
    void FileListBox2DblClick() { m_statistics.FileListBox2DblClick(); }

    // "Exportuj raport do HTMa".
    void RaportHTMLClick() { m_htmlReport.RaportHTMLClick(); }

    // Cleaning.
    CleaningCommands& cleaning() { return m_cleaning; }
    void UsunTylkoJedenZaznaczonyPlikClick() { m_cleaning.UsunTylkoJedenZaznaczonyPlikClick(); }
    void UsunWszystkieZaznaczonePlikiClick() { m_cleaning.UsunWszystkieZaznaczonePlikiClick(); }
    void SpeedButton4Click() { m_cleaning.SpeedButton4Click(); }
    void cleaningTimerTimer() { m_cleaning.cleaningTimerTimer(); }
    void closeAfterCleaningTimerTimer() { m_cleaning.closeAfterCleaningTimerTimer(); }

    // Backups and the "Odzyskiwanie" tab.
    BackupCommands& backups() { return m_backups; }
    RestoreTab& restoreTab() { return m_restoreTab; }
    void Utwrzkopiwszystkichplikw1Click() { m_backups.Utwrzkopiwszystkichplikw1Click(); }
    void Utwrzkopizapasowpliku1Click() { m_backups.Utwrzkopizapasowpliku1Click(); }
    void TimerBackupTimer() { m_backups.TimerBackupTimer(); }
    void backupPanelHideTimerTimer() { m_backups.backupPanelHideTimerTimer(); }
    void Button_Backup_AnulujClick() { m_backups.Button_Backup_AnulujClick(); }
    // On the window thread, once for each SearchFormView::archiveEventsWaiting().
    void deliverArchiveEvents() { m_form9.deliverArchiveEvents(); }

    // "Zamknij program".
    void Zamknij_ZmkClick() { m_closing.Zamknij_ZmkClick(); }

    // Saved result lists.
    void SpeedButton2Click() { m_savedLists.SpeedButton2Click(); }
    void SpeedButton3Click() { m_savedLists.SpeedButton3Click(); }
    void Zapiszlist1Click() { m_savedLists.Zapiszlist1Click(); }
    void Wczytajlist1Click() { m_savedLists.Wczytajlist1Click(); }

    // Scan modes and settings.
    void ScanModeClick(ScanMode mode);
    void ZapiszUstawieniaClick();
    void ZapiszWyborTrybuClick() { ZapiszUstawieniaClick(); }
    void Button26Click();  // "Przeprowadź teraz analizę dysku"

    // The database update panel.
    UpdatePanel& updatePanel() { return m_updatePanel; }
    // On the window thread, once for each SearchFormView::updateEventsWaiting().
    void deliverUpdateEvents() { m_updatePanel.deliverUpdateEvents(); }

  private:
    // The type-ignore list as the details window sees it.
    class TypeIgnoreListAdapter : public TypeIgnoreList {
      public:
        explicit TypeIgnoreListAdapter(SearchFormState& state) : m_state(state) {}
        const std::vector<std::string>& entries() override { return m_state.ListBoxIgnorujTypy.Items; }
        void append(std::string mask) override { addTypeIgnoreMask(m_state.ListBoxIgnorujTypy, std::move(mask)); }
        void setLabel_IgnorowanTypy(std::string text) override
        {
            m_state.Label_IgnorowanTypy.text = std::move(text);
        }

      private:
        SearchFormState& m_state;
    };

    void scanEnded() override;
    void runBackupStep() override { m_backups.runBackupStep(nullptr); }

    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormView& m_view;
    std::string m_filterFolder;
    SearchFormState m_state;
    SearchFormSettingsEvents m_settingsEvents;
    ResultListCommands m_results;
    ResultListNavigator m_navigator;
    TypeIgnoreListAdapter m_typeIgnoreList;
    TForm8 m_details;
    TForm1 m_fullList;
    TForm9 m_form9;
    ScanRun m_scan;
    FilterEditor m_filterEditor;
    SavedResultLists m_savedLists;
    IgnoreListCommands m_ignoreLists;
    FolderChoosers m_folderChoosers;
    ClosingCommand m_closing;
    BackupCommands m_backups;
    RestoreTab m_restoreTab;
    CleaningCommands m_cleaning;
    StatisticsCommands m_statistics;
    HtmlReportCommand m_htmlReport;
    ShowSequence m_show;
    WindowCommands m_commands;
    UpdatePanel m_updatePanel;
};

}  // namespace zmk
