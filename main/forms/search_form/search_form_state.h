#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "settings/settings_model.h"
#include "main/filters/description_table.h"
#include "main/filters/filter_database.h"
#include "main/filters/scan_modes.h"
#include "main/forms/controls.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/results/path_list.h"

namespace zmk {

// What the controls of the main window (TSearchForm) hold, under the controls'
// own names. The logic units of the window work on this one state; the window
// layer only renders it. Initial values are the window's initial states.

// The file details of the current result entry, kept for the file-details
// window and for the cleaning's records.
struct FileDetailsTexts {
    std::string name;          // "Nazwa pliku:"
    std::string type;          // "Typ pliku:"
    std::string size;          // "Rozmiar:"
    std::string location;      // "Lokalizacja:"
    std::string riskLevel;     // "Poziom ryzyka:"
    TextColour riskColour = TextColour::Default;
    std::string modified;      // "Data modyfikacji:"
    std::string attributes;    // "Atrybuty:"
    std::string comment;       // "Komentarz:"
    bool commentBlue = false;  // once a top-level file was shown, for the rest of the run
    RiskIcon icon = RiskIcon::None;
};

// What the main window keeps that is no control: the scan's running sums,
// the details of the current entry, where start-up put things.
struct SearchFormWork {
    std::int64_t scanSizeTotal = 0;  // the sum of ListBoxRozmiar, kept as sizes are added
    int clockMinutes = 0;            // the scan clock Label27
    int clockSeconds = 0;
    FileDetailsTexts details;        // of the current entry
    std::string appliedSkin;         // empty: the built-in look
    std::string monitorClipFile;     // where start-up wrote monitor.avi; empty: nowhere
    bool minimiseToTray = false;     // after "W tle", minimising hides the window into the tray
    // What this run's deletions leave for the cleaning log, with AutoLog on.
    std::vector<std::string> logDetailLines;    // eight lines a deleted file
    std::vector<std::string> deletedPathLines;  // "Lokalizacja: " and the path, a deleted file
    std::vector<std::string> runDeletedBytes;   // the sizes deleted in this run (ListBox3)
    std::size_t deletedCountMarks = 0;          // one a file deleted with AutoLog on
    // What this run's deletions leave for the HTML report, with AutoHTML on.
    std::vector<std::string> reportRows;         // 38 rows a deleted file
    std::vector<std::string> reportedFileLines;  // one line a deleted file; only their number is shown
};

struct SearchFormState {
    explicit SearchFormState(std::string defaultScanRoot)
        : settings(defaultScanRoot), SkanujDysk{defaultScanRoot}
    {
    }

    // Settings controls ("Ustawienia" tab and the mode flags), mask list and database status.
    SettingsModel settings;
    MaskList maskList;
    DatabaseStatus database;

    // The lists.
    PathList ListBox_ListaWynikow;  // the result list
    PathList ListaIgnorowania;      // the path ignore list
    ListBox ListBoxIgnorujTypy;     // the type ignore list (masks)
    Label Label_Ignorowan{"0"};
    Label Label_IgnorowanTypy{"0"};
    Edit Edit6;  // a path for the path ignore list
    Edit Edit7;  // a mask for the type ignore list

    // The scan's hidden working lists.
    std::vector<std::int64_t> ListBoxRozmiar;  // sizes of this scan's reported files
    std::size_t ListBoxDodajPodejrzane = 0;    // auto-ignored marks ("x" each)
    ListBox ListBoxLiczbaZnalez;               // found counts of the scans
    Edit EditKBznalezion;                      // found-size total as decimal text

    // Left panel.
    Button RozpocznijSkanowanie;  // invisible: scanning disabled
    Button btnStop{false};
    Edit SkanujDysk;              // the scan root
    Label Label11{texts::kFound};
    Label Label12{"Gotowy do skanowania...."};  // the status line
    Label Label48{"0 plików"};                  // "Zignorowano:"
    Label Label50{"0 plików"};                  // "Znalazłem:"
    Label Label53{"0 plików"};                  // "Podejrzanych:"
    Label Label57{"0 KB"};                      // "Rozmiar:"
    Label Label24{"0 plików"};                  // "Usunięto teraz:"
    Label Label18{"0 KB"};                      // the size deleted in this run
    Label LabelIloscZnalez{"0", TextColour::Default, false};  // hidden: found in this run, all scans
    Button Zamknij_Zmk;                         // "Zamknij program"
    Label LabelAlerty{"-"};
    RiskIcon alertIcon = RiskIcon::None;  // at most one of the three icons is shown
    Label Label27{"00:00", TextColour::Default, false};  // the scan clock
    zmk::ProgressBar ProgressBar_ListaWynikow;  // the scan's gauge
    bool animationPlaying = false;
    std::string animationFile;  // the animation control's file
    bool infoFaderRunning = true;

    // Status bars.
    Label StatusSkanowania{"", TextColour::Default, false};
    Label StatusGotowe{"", TextColour::Default, true};  // the details line

    // Panels.
    Panel PanelError;
    Label LabelErrorPath;
    Label LabelErrorCount;  // under LabelErrorPath: how many folders the walk could not read
    Panel PanelWskazTemporary;  // how to set the browser-cache folder
    // "Autoustawienie" asks for the folder once the emptied field has shown.
    Timer cacheFolderTimer{false, 1000};
    Panel PanelLokalizacja;
    Edit EditLokalizacja;

    // The path of the last file whose details were computed (hidden).
    Edit Edit3;

    // Cleaning. The result list takes no clicks while the one-click cleaning deletes.
    bool resultListEnabled = true;
    Edit Edit2{"0"};  // hidden: the bytes deleted in this run
    // The deletions go on a slice at a time, each slice the timer's call.
    Timer cleaningTimer{false, 0};
    // The one-click cleaning closes the program, or powers off, this long after it has ended.
    Timer closeAfterCleaningTimer{false, 2000};

    // The backup panel and the working fields of one backup.
    Panel Panel_Backup;
    Label Label_Info_Backup;
    Label LabelBackup_Plik;
    Label LabelBackup_Lokalizacja;
    Label LabelBackup_PlikowKompresow;
    Label LabelBackup_Plik_Plikow;
    zmk::ProgressBar ProgressBackup;
    Timer TimerBackup{false, 10};             // the completion animation
    Timer backupPanelHideTimer{false, 1000};  // the panel goes this long after "Kopia zapasowa została utworzona"
    Edit DataSystemowa;  // the stamp of the backup being made
    Edit Zaznaczone;     // how many files it was given
    Edit Kopiuj_Do;      // the archive being made

    // The "Odzyskiwanie" tab's counters and progress.
    Label Label62{"0"};  // archives
    Label Label63{"0"};  // logs
    zmk::ProgressBar ProgressBar2;

    // Timers: Timer1 progress step, Timer2 scan clock, Timer4 reopens the details window.
    Timer Timer1;
    Timer Timer2{false, 1000};
    Timer Timer4{false, 5};
    // Follow-up steps of handlers that must not wait: the window calls the
    // handler of such a timer once, its interval after it was switched on.
    Timer commandLineTimer{false, 0};  // after the first show with a folder on the command line
    Timer statusDoneTimer;             // "Gotowe..." once a started program had time to come up

    // Notification area and window.
    bool trayIconVisible = false;
    bool trayIconEnabled = true;
    std::string trayHint = texts::kTrayHint;
    bool windowHidden = false;  // hidden into the notification area
    bool taskbarButtonVisible = true;
    bool windowMinimised = false;
    Button Praca_W_Tle;

    // Tabs, in order: "Skanowanie...", "Wybór trybu", "Opisy filtrów", "Odzyskiwanie",
    // "Ignorowania", "Ustawienia", "Info i Pomoc".
    int activeTab = 0;
    Label RoznicaDat{">> Nieaktualna !:       opublikowana ? dni temu"};

    struct ListFont {
        std::string face = "Microsoft Sans Serif";
        bool bold = true;
        int size = 8;
    };
    DescriptionTable descriptionTable;  // the list of the "Opisy filtrów" tab
    ListBox ListBox2;                   // hidden: the stored deleted total, then the sizes deleted
    Edit Edit1;                         // copy of Label20
    FileListBox FileListBox1;           // backup archives of the "Odzyskiwanie" tab
    FileListBox FileListBox2;           // cleaning logs of the "Odzyskiwanie" tab
    bool EditRozmiarIgnorowania_enabled = true;
    int hintHidePauseMs = 2500;
    std::set<std::string, std::less<>> hintsOff;  // controls whose hint is switched off
    ListFont ListBox_ListaWynikow_Font;
    ListFont ListBox_Czcionka_Font;
    std::map<std::string, TextColour, std::less<>> linkColours;  // a link label not listed is blue

    SearchFormWork work;
};

// The controls of the main window by object name, for the window layer to
// bind its widgets to.
std::span<const ControlBinding<SearchFormState>> searchFormControls();

// The moment now; tests give one of their own.
class SearchFormClock {
  public:
    virtual ~SearchFormClock() = default;
    virtual std::chrono::system_clock::time_point now() const { return std::chrono::system_clock::now(); }
};

}  // namespace zmk
