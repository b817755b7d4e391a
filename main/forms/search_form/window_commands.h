#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/web_addresses.h"

#include "main/forms/search_form/search_form_state.h"
#include "platform/shell.h"

namespace zmk {

class FileDialogs;
class Platform;
class ShowSequence;
class UserDialogs;
class SearchFormView;

// Hints switch (CheckBox99): these 38 controls and no others.
std::span<const std::string_view> hintedControls();
void switchHints(SearchFormState& state, bool on);
bool hintShown(const SearchFormState& state, std::string_view control);

// The font of the result list and of the sample list beside the track bar:
// from 8 points on "Microsoft Sans Serif" bold, below 8 "MS Serif" regular.
SearchFormState::ListFont resultListFont(int points);
void applyResultListFont(SearchFormState& state, int points);

// The add-on programs of the group "Uruchom dodatki".
inline constexpr std::string_view kInstallMonitorProgram = "zmk_inst";

inline constexpr std::string_view kHelpFile = "pomoc.htm";
inline constexpr std::string_view kSkinFolder = "Skiny";

// The link labels: the eleven of the "Info i Pomoc" tab, Label40 of the
// settings tab and Label93 of the scan-error panel.
enum class LinkPlace { InfoTab, SkinGroup, ScanErrorPanel };
enum class LinkAction { Open, HelpFile, UpdatePanel };

struct LinkLabel {
    std::string_view control;
    std::string caption;
    LinkAction action = LinkAction::Open;
    std::string target;  // what the shell opens, for LinkAction::Open
    LinkPlace place = LinkPlace::InfoTab;
    WindowShow show = WindowShow::Normal;  // how the page's window shows (the forum's maximised)
};

const std::vector<LinkLabel>& linkLabels();
const LinkLabel* findLinkLabel(std::string_view control);
TextColour linkColour(const SearchFormState& state, std::string_view control);

// The small commands of the main window: work in the background, the font
// default, the add-on programs, the antivirus, the skin chooser and the links.
class WindowCommands {
  public:
    WindowCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs,
                   ShowSequence& showSequence, SearchFormView& view);

    // Work in the background.
    void Praca_W_TleClick();
    // The window was minimised; after "W tle" that hides it into the tray.
    void FormMinimize();
    void TrayIconDblClick();
    void Przywrokno1Click();
    // Brings the window back from the tray (also when a scan ends there).
    void restoreFromTray();

    void Label_RozmiarDomyslnyClick();

    void Button35Click();  // "Kreator ustawień"
    void Button6Click();   // "Monitor Instalacji Programów"

    void Button8Click();  // "Zmień antywirusa"
    // "Sprawdź antywirusem" of the result list's menu.
    void SprawdzAntywirusemClick();
    void Button30Click();  // "Zmień skórkę"

    void LinkClick(std::string_view control);
    // Hover: each movement over a link label flips it between blue and white;
    // the tab's background sets the tab's links back to blue, the skin group Label40.
    void LinkMouseMove(std::string_view control);
    void InfoTabMouseMove();
    void BannerMouseMove();
    void SkinGroupMouseMove();

  private:
    void hideIntoTray();
    void startAddOn(std::string_view baseName, const std::string& missingText, std::size_t titleLength);
    void showError(const std::string& text, std::size_t titleLength);
    void setLinkColour(const LinkLabel& link, TextColour colour);

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    ShowSequence& m_showSequence;
    SearchFormView& m_view;
};

}  // namespace zmk
