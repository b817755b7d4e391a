#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_model.h"
#include "main/filters/description_table.h"
#include "main/filters/filter_database.h"
#include "main/filters/scan_modes.h"
#include "main/forms/controls.h"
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
    PathList ListBox_ListaWynikow;            // the result list
    PathList ListaIgnorowania;                // the path ignore list
    std::vector<std::string> ListBoxIgnorujTypy;  // the type ignore list (masks)
    std::string Label_Ignorowan = "0";
    std::string Label_IgnorowanTypy = "0";

    // The scan's hidden working lists.
    std::vector<std::int64_t> ListBoxRozmiar;  // sizes of this scan's reported files
    std::int64_t scanSizeTotal = 0;            // their sum, kept as they are added
    std::size_t ListBoxDodajPodejrzane = 0;    // auto-ignored marks ("x" each)
    std::vector<std::string> ListBoxLiczbaZnalez;  // found counts of the scans
    std::string EditKBznalezion;               // found-size total as decimal text

    // Left panel.
    bool RozpocznijSkanowanie_visible = true;  // scanning enabled
    bool RozpocznijSkanowanie_enabled = true;
    bool btnStop_enabled = false;
    std::string SkanujDysk;                    // the scan root
    std::string Label11 = "Znalazłem:";
    Label Label12{"Gotowy do skanowania...."};  // the status line
    std::string Label48 = "0 plików";          // "Zignorowano:"
    std::string Label50 = "0 plików";          // "Znalazłem:"
    std::string Label53 = "0 plików";          // "Podejrzanych:"
    std::string Label57 = "0 KB";              // "Rozmiar:"
    Label LabelAlerty{"-"};
    RiskIcon alertIcon = RiskIcon::None;       // at most one of the three icons is shown
    Label Label27{"00:00", TextColour::Default, false};  // the scan clock
    int clockMinutes = 0;
    int clockSeconds = 0;
    int ProgressBar_position = 0;
    int ProgressBar_max = 100;
    bool animationPlaying = false;
    bool infoFaderRunning = true;

    // Status bars.
    Label StatusSkanowania{"", TextColour::Default, false};
    Label StatusGotowe{"", TextColour::Default, true};  // the details line

    // Panels.
    bool PanelError = false;
    std::string LabelErrorPath;
    bool PanelLokalizacja = false;
    std::string EditLokalizacja;

    // Details of the current entry.
    std::string Edit3;  // the path of the last file whose details were computed
    FileDetailsTexts details;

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
    std::string trayHint = "Zamiatek 9";
    bool windowHidden = false;  // hidden into the notification area
    bool Praca_W_Tle_visible = true;

    // Tabs, in order: "Skanowanie...", "Wybór trybu", "Opisy filtrów", "Odzyskiwanie",
    // "Ignorowania", "Ustawienia", "Info i Pomoc".
    int activeTab = 0;
    std::string RoznicaDat = ">> Nieaktualna !:       opublikowana ? dni temu";

    // start-up, show sequence and window commands
    struct FolderList {
        std::string Directory;
        std::string Mask;
    };
    struct ListFont {
        std::string face = "Microsoft Sans Serif";
        bool bold = true;
        int size = 8;
    };
    DescriptionTable descriptionTable;          // the list of the "Opisy filtrów" tab
    std::vector<std::string> deletedBytesList;  // main window's ListBox2: stored total, then deleted sizes
    std::string Edit1;                          // copy of Label20
    FolderList FileListBox1;                    // backup archives of the "Odzyskiwanie" tab
    FolderList FileListBox2;                    // cleaning logs of the "Odzyskiwanie" tab
    bool EditRozmiarIgnorowania_enabled = true;
    std::string appliedSkin;                    // empty: the built-in look
    std::string monitorClipFile;                // where start-up wrote monitor.avi; empty: nowhere
    std::string animationFile;                  // the animation control's file
    int hintHidePauseMs = 2500;
    std::set<std::string, std::less<>> hintsOff;  // controls whose hint is switched off
    ListFont ListBox_ListaWynikow_Font;
    ListFont ListBox_Czcionka_Font;
    bool taskbarButtonVisible = true;
    bool minimiseToTray = false;  // after "W tle", minimising hides the window into the tray
    bool windowMinimised = false;
    std::map<std::string, TextColour, std::less<>> linkColours;  // a link label not listed is blue

    // scan run: under LabelErrorPath, how many folders the walk could not read.
    std::string LabelErrorCount;
};

// The moment now; tests give one of their own.
class SearchFormClock {
  public:
    virtual ~SearchFormClock() = default;
    virtual std::chrono::system_clock::time_point now() const { return std::chrono::system_clock::now(); }
};

}  // namespace zmk
