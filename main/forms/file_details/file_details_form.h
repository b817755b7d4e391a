#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "main/filters/file_descriptions.h"

namespace zmk {

class Platform;
class UserDialogs;

// What the details window asks of the result list and the main window; the
// result list's logic implements it.
class FileDetailsNavigator {
  public:
    virtual ~FileDetailsNavigator() = default;

    // The result list's current entry; nullopt when there is none.
    virtual std::optional<std::size_t> currentIndex() = 0;
    virtual std::size_t count() = 0;
    // Makes the entry current and runs the list's selection handler, which
    // fills the details window's file fields (Label9 .. Label16).
    virtual void makeCurrent(std::size_t index) = 0;
    // The result list's menu commands "Idź do lokalizacji pliku..." and
    // "Uruchom zaznaczony plik".
    virtual void goToFileLocation() = 0;
    virtual void openSelectedFile() = 0;
    // Switches the main window to its tab "Opisy filtrów".
    virtual void showDescriptionsTab() = 0;
};

// The main window's type-ignore list, which the main window owns.
class TypeIgnoreList {
  public:
    virtual ~TypeIgnoreList() = default;

    virtual const std::vector<std::string>& entries() = 0;
    // Puts a new mask in (at the end, or at its place when the list is kept sorted).
    virtual void append(std::string mask) = 0;
    // The list's counter label `Label_IgnorowanTypy`.
    virtual void setLabel_IgnorowanTypy(std::string text) = 0;
};

// The main window's database labels that the mail report quotes.
struct DatabaseLabels {
    const std::string& Sygnatura_WersjaMODE;
    const std::string& Sygnatura_Data;
};

// What the window layer does once a handler has run.
enum class WindowRequest {
    None,
    Close,
    // Close, then show again after 5 ms (the main window's reopen timer) so
    // that the window shows the new current entry.
    CloseAndReopen,
};

// The logic of the file-details window `TForm8`.
class TForm8 {
  public:
    static constexpr const char* kUnknownFileLink =
        "Kliknij tutaj, aby wysłać E-mail z raportem dotyczącym tego nowego pliku...";
    static constexpr const char* kPreparingReport = "Czekaj... trwa przygotowanie raportu";
    static constexpr const char* kReportReady = "Gotowe... wyślij klientem poczty ten raport.";
    static constexpr int kReportReadyDelayMs = 200;
    static constexpr int kReopenDelayMs = 5;

    TForm8(Platform& platform, UserDialogs& dialogs, FileDetailsNavigator& navigator,
                    TypeIgnoreList& typeIgnoreList, DatabaseLabels databaseLabels);

    // Filled by the opener (the result list's or the path-ignore list's
    // selection handler) before the window shows.
    std::string Label9;               // "Nazwa pliku:" bare file name
    std::string Label10;              // "Typ pliku:" extension with its dot
    std::string Label11;              // "Rozmiar:"
    std::string Label12;              // "Lokalizacja:" full path
    std::string Label13;              // "Komentarz:"
    std::string Label14;              // "Poziom ryzyka:"
    std::string Label15;              // "Data modyfikacji:"
    std::string Label16;              // "Atrybuty:"
    std::array<bool, 3> riskIcons{};  // the alert icons low, medium, high

    // Filled when the window shows.
    std::string Label18 = "Plik ??  /  ??";
    bool Label18Visible = true;
    std::string Label17 = "Nieznany plik !";
    std::string Label21;
    std::string Label_Pos;
    std::string Label_Typ;
    int Spotykalnosc = 0;  // 0..100
    CategoryIcon categoryIcon = CategoryIcon::None;
    bool Alert_NieznanyVisible = false;
    std::string LabelWyslijRaport = kUnknownFileLink;
    bool LabelWyslijRaportVisible = false;

    std::string Nazwa;         // editable, lower case only
    std::string Rozszerzenie;  // hidden
    bool Button4Enabled = true;
    bool Button5Enabled = true;

    // Hints that show long texts in full.
    std::string Label12Hint;
    std::string Label21Hint;

    std::string spotykalnoscText() const { return std::to_string(Spotykalnosc) + "  %"; }

    // Double click or "Szczegóły obiektu" on the result list: with position
    // and step buttons. The window layer shows the window next.
    void openFromResultList();
    // The same on the path-ignore list: no position, no stepping.
    void openFromPathIgnoreList();

    // Every time the window shows: the description file is read anew.
    void FormShow();

    void NazwaChange(const std::string& text);
    void Label12MouseMove() { Label12Hint = Label12; }
    void Label21MouseMove() { Label21Hint = Label21; }

    void Button1Click();  // "Zamknij"
    void Button2Click();  // "Idź do lokalizacji"
    void Button3Click();  // "Opisy filtrów"
    void Button4Click();  // "/\" previous entry
    void Button5Click();  // "\/" next entry
    void Button6Click();  // "Otwórz plik"
    void Button7Click();  // "Dodaj do filtra ignorow."

    // The mail link; the window layer calls reportReadyTimer() once
    // kReportReadyDelayMs after a click that asked for it.
    void LabelWyslijRaportClick();
    bool reportReadyTimerRunning() const { return m_reportReadyPending; }
    void reportReadyTimer();

    // What the window layer does after the last handler; reading clears it.
    WindowRequest takeWindowRequest();

  private:
    void showPosition();
    void showDescription();
    void addNameToTypeIgnoreList();
    void saveTypeIgnoreList();

    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDetailsNavigator& m_navigator;
    TypeIgnoreList& m_typeIgnoreList;
    DatabaseLabels m_databaseLabels;
    WindowRequest m_request = WindowRequest::None;
    bool m_reportReadyPending = false;
};

}  // namespace zmk
