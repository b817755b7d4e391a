#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "main/filters/file_descriptions.h"
#include "main/forms/controls.h"
#include "main/forms/file_details/file_details_texts.h"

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

// The controls of the file-details window TForm8.
struct TForm8State {
    // The window shows; a handler that closes it clears this.
    bool Visible = false;

    // Filled by the opener (the result list's or the path-ignore list's
    // selection handler) before the window shows.
    Label Label9;                     // "Nazwa pliku:" bare file name
    Label Label10;                    // "Typ pliku:" extension with its dot
    Label Label11;                    // "Rozmiar:"
    Label Label12;                    // "Lokalizacja:" full path; its hint shows it in full
    Label Label13;                    // "Komentarz:"
    Label Label14;                    // "Poziom ryzyka:"
    Label Label15;                    // "Data modyfikacji:"
    Label Label16;                    // "Atrybuty:"
    std::array<bool, 3> riskIcons{};  // the alert icons low, medium, high

    // Filled when the window shows.
    Label Label18{"Plik ??  /  ??"};
    Label Label17{"Nieznany plik !"};
    Label Label21;  // its hint shows it in full
    Label Label_Pos;
    Label Label_Typ;
    ProgressBar Spotykalnosc;  // 0..100
    CategoryIcon categoryIcon = CategoryIcon::None;
    Image Alert_Nieznany;  // the unknown-file icon
    Label LabelWyslijRaport{texts::kUnknownFileLink, TextColour::Default, false};
    // After a click on the mail link, the text says the report is ready.
    Timer reportReadyTimer{false, 200};

    Edit Nazwa;         // editable, lower case only
    Edit Rozszerzenie;  // hidden
    Button Button4;
    Button Button5;

    std::string spotykalnoscText() const { return std::to_string(Spotykalnosc.position) + "  %"; }
};

// The controls of TForm8 by object name.
std::span<const ControlBinding<TForm8State>> form8Controls();

// The logic of the file-details window `TForm8`.
class TForm8 {
  public:
    TForm8(Platform& platform, UserDialogs& dialogs, FileDetailsNavigator& navigator,
           TypeIgnoreList& typeIgnoreList, DatabaseLabels databaseLabels);

    TForm8State& state() { return m_state; }

    // Double click or "Szczegóły obiektu" on the result list: with position
    // and step buttons. The window layer shows the window next.
    void openFromResultList();
    // The same on the path-ignore list: no position, no stepping.
    void openFromPathIgnoreList();

    // Every time the window shows: the description file is read anew.
    void FormShow();

    void NazwaChange(const std::string& text);
    void Label12MouseMove();
    void Label21MouseMove();

    void Button1Click();  // "Zamknij"
    void Button2Click();  // "Idź do lokalizacji"
    void Button3Click();  // "Opisy filtrów"
    // The step buttons close the window; the main window's Timer4 shows it
    // again with the new current entry.
    void Button4Click();  // "/\" previous entry
    void Button5Click();  // "\/" next entry
    void Button6Click();  // "Otwórz plik"
    void Button7Click();  // "Dodaj do filtra ignorow."

    // The mail link.
    void LabelWyslijRaportClick();
    void reportReadyTimerTimer();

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
    TForm8State m_state;
};

}  // namespace zmk
