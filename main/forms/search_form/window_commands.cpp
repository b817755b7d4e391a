/*
 * Provides the tables and handlers behind the main window's small commands: the hinted controls
 * and their switch, the result lists' font, the link labels, and WindowCommands, whose handlers
 * change the shared SearchFormState. The link labels are built once and found by control name.
 * Clicks either open targets through the shell or open the update panel or help file, and mouse
 * moves set the labels' hover colours in state.linkColours, which are blue unless set. Tray
 * handling goes through hideIntoTray and restoreFromTray, which keep windowHidden,
 * taskbarButtonVisible and trayIconVisible in step. Add-on programs and the antivirus start
 * through the shell, and their errors show in message boxes with padded titles.
 */
#include "main/forms/search_form/window_commands.h"

#include <algorithm>
#include <array>

#include "common/paths.h"
#include "settings/program_files.h"
#include "settings/settings_schema.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/filters/unknown_file_report.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/forms/search_form/show_sequence.h"
#include "main/forms/search_form/status_line.h"
#include "platform/platform.h"

namespace zmk {

using namespace texts;

namespace {

// switchHints turns all of these on or off together. hintShown answers true for any name that is
// not in hintsOff, listed here or not.
constexpr std::array<std::string_view, 38> kHintedControls{
    "DhCheckFolder1", "SpeedButton1",  "SpeedButton4", "Zamknij_Zmk",      "Button2",      "Button3",
    "Button4",        "Button5",       "Button6",      "ZapiszUstawienia", "Button10",     "Button14",
    "Button16",       "Button17",      "Button20",     "ZapiszWyborTrybu", "Button23",     "Button24",
    "Button27",       "Button29",      "Button31",     "Button35",         "btnStop",      "EditWyszukaj",
    "LabelAlerty",    "RadioButton1",  "RadioButton2", "RadioButton3",     "RadioButton4", "RadioButton5",
    "RadioButton6",   "CheckBoxSpeed", "Alert_Niski",  "Alert_Sredni",     "Alert_Wysoki", "FileListBox1",
    "FileListBox2",   "Praca_W_Tle",
};

// padTitle pads each error message's title to the length given here for that message.
constexpr std::size_t kWizardMissingTitleLength = 48;
constexpr std::size_t kInstallMonitorMissingTitleLength = 93;
constexpr std::size_t kNoFilesTitleLength = 35;
constexpr std::size_t kNoAntivirusTitleLength = 52;
constexpr std::size_t kHelpMissingTitleLength = 48;
// After the antivirus starts, sayDoneAfter waits this many milliseconds.
constexpr int kAntivirusWaitMs = 1000;

std::string hostPage(std::string_view path)
{
    // No separator is added, so each path passed here starts with "/".
    return std::string(kWebHost) + std::string(path);
}

std::string mailto(std::string_view address, std::string_view subject, std::string_view body = {})
{
    // Only the subject and the body are encoded; the address goes in as given. An empty body
    // leaves out "&Body=".
    std::string link = "mailto:" + std::string(address) + "?Subject=" + encodeMailtoValue(subject);
    if (!body.empty())
        link += "&Body=" + encodeMailtoValue(body);
    return link;
}

std::vector<LinkLabel> buildLinkLabels()
{
    const std::string webPage(kProductWebPage);
    // Label76 and Label80 have empty targets, because LinkClick handles their actions without the
    // shell. Label37's body closes with a quote after the web page.
    return {
        {"Label7", webPage, LinkAction::Open, webPage},
        {"Label17", hostPage("/zamiatek"), LinkAction::Open, hostPage("/zamiatek")},
        {"Label41", "email: " + std::string(kMakerEmail), LinkAction::Open,
         mailto(kMakerEmail, kQuestionSubject)},
        {"Label60", hostPage("/zamiatek/faq.htm"), LinkAction::Open, hostPage("/zamiatek/faq.htm")},
        {"Label76", "Poczytaj plik pomocy", LinkAction::HelpFile, ""},
        {"Label80", "Sprawdź uaktualnienia...", LinkAction::UpdatePanel, ""},
        {"Label37",
         "Uważasz, że Zamiatek jest ciekawym programem ?. Zareklamuj go swoim bliskim i znajomym lub na "
         "stronie "
         "z programami.\r\nMasz pomysł na nową funkcję w Zamiatku ?. Prześlij swoje sugestie i uwagi "
         "dotyczące "
         "jego obsługi.",
         LinkAction::Open, mailto(kFriendAddress, kRecommendSubject, kRecommendBody + webPage + "\"")},
        {"Label77", "Inne programy Tarvisoft...", LinkAction::Open, hostPage("/programy.htm")},
        {"LabelCredit1", "grafika", LinkAction::Open, mailto(kCreditGraphicsAddress, "Zamiatek")},
        {"LabelCredit2", "serwer", LinkAction::Open, std::string(kCreditHostingPage)},
        {"LabelCredit3", "forum", LinkAction::Open, std::string(kCreditForumPage), LinkPlace::InfoTab,
         WindowShow::Maximised},
        {"Label40", "Pobierz więcej skórek z Internetu...", LinkAction::Open, hostPage("/zamiatek/skins.htm"),
         LinkPlace::SkinGroup},
        {"Label93", std::string(kScanErrorArticle), LinkAction::Open, std::string(kScanErrorArticle),
         LinkPlace::ScanErrorPanel},
    };
}

}  // namespace

std::span<const std::string_view> hintedControls()
{
    return kHintedControls;
}

void switchHints(SearchFormState& state, bool on)
{
    // Turning hints on removes each listed name from hintsOff, and turning them off adds each one.
    // Other names in hintsOff are left as they are.
    for (std::string_view control : kHintedControls) {
        if (on)
            state.hintsOff.erase(std::string(control));
        else
            state.hintsOff.emplace(control);
    }
}

bool hintShown(const SearchFormState& state, std::string_view control)
{
    return state.hintsOff.find(control) == state.hintsOff.end();
}

SearchFormState::ListFont resultListFont(int points)
{
    // Sizes at or above SettingsModel::kDefaultFontSize get bold Microsoft Sans Serif, and smaller
    // sizes get regular MS Serif. The size itself passes through unchanged.
    if (points >= SettingsModel::kDefaultFontSize)
        return {"Microsoft Sans Serif", true, points};
    return {"MS Serif", false, points};
}

void applyResultListFont(SearchFormState& state, int points)
{
    // Both lists get the same font, so the sample list shows what the result list will look like.
    state.ListBox_ListaWynikow_Font = resultListFont(points);
    state.ListBox_Czcionka_Font = resultListFont(points);
}

const std::vector<LinkLabel>& linkLabels()
{
    // The list is built on the first call and kept for the program's life, so the pointers that
    // findLinkLabel returns stay valid.
    static const std::vector<LinkLabel> links = buildLinkLabels();
    return links;
}

const LinkLabel* findLinkLabel(std::string_view control)
{
    const auto& links = linkLabels();
    // This is a linear search by control name; an unknown name gives nullptr.
    const auto found = std::find_if(links.begin(), links.end(),
                                    [control](const LinkLabel& link) { return link.control == control; });
    return found == links.end() ? nullptr : &*found;
}

TextColour linkColour(const SearchFormState& state, std::string_view control)
{
    const auto found = state.linkColours.find(control);
    // A label whose colour was never set counts as blue.
    return found == state.linkColours.end() ? TextColour::Blue : found->second;
}

WindowCommands::WindowCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                               FileDialogs& fileDialogs, ShowSequence& showSequence, SearchFormView& view)
    : m_state(state),
      m_platform(platform),
      m_dialogs(dialogs),
      m_fileDialogs(fileDialogs),
      m_showSequence(showSequence),
      m_view(view)
{
}

void WindowCommands::Praca_W_TleClick()
{
    // The window is hidden first, and the flag then makes later minimises go to the tray as well.
    hideIntoTray();
    m_state.work.minimiseToTray = true;
}

void WindowCommands::FormMinimize()
{
    if (m_state.work.minimiseToTray)
        hideIntoTray();
    else
        m_state.windowMinimised = true;
}

void WindowCommands::hideIntoTray()
{
    // A window hidden on a desktop without a notification area could never be
    // brought back: there it is minimised instead, its taskbar button kept.
    if (!m_view.notificationAreaAvailable()) {
        m_state.windowMinimised = true;
        return;
    }
    m_state.windowHidden = true;
    m_state.taskbarButtonVisible = false;
    m_state.trayIconVisible = true;
}

void WindowCommands::TrayIconDblClick()
{
    restoreFromTray();
}

void WindowCommands::Przywrokno1Click()
{
    restoreFromTray();
}

void WindowCommands::restoreFromTray()
{
    // A disabled icon (after a command-line start) answers nothing.
    if (!m_state.trayIconEnabled || !m_state.trayIconVisible)
        return;
    // The window is made visible before FormShow runs, and the icon is hidden only afterwards.
    m_state.taskbarButtonVisible = true;
    m_state.windowHidden = false;
    m_state.windowMinimised = false;
    m_showSequence.FormShow();
    m_state.trayIconVisible = false;
}

void WindowCommands::Label_RozmiarDomyslnyClick()
{
    // The default goes through the settings setter, not straight to the font.
    m_state.settings.setTrackBar_Czcionka(SettingsModel::kDefaultFontSize);
}

void WindowCommands::Button35Click()
{
    startAddOn(kWizardProgram, wizardMissing(programFileName(kWizardProgram)), kWizardMissingTitleLength);
}

void WindowCommands::Button6Click()
{
    startAddOn(kInstallMonitorProgram, installMonitorMissing(programFileName(kInstallMonitorProgram)),
               kInstallMonitorMissingTitleLength);
}

void WindowCommands::startAddOn(std::string_view baseName, const std::string& missingText,
                                std::size_t titleLength)
{
    // The program is looked up by base name in the system folders. A missing file shows that
    // program's own error text.
    const std::string program = programPath(m_platform.systemFolders(), baseName);
    if (!m_platform.fileSystem().fileExists(program)) {
        showError(missingText, titleLength);
        return;
    }
    // If the start fails, the window stays as it is. If it succeeds, FormMinimize hides the window
    // into the tray after "W tle" or else minimises it.
    if (!startWithShell(program, {}, m_platform, m_dialogs))
        return;
    FormMinimize();
}

void WindowCommands::showError(const std::string& text, std::size_t titleLength)
{
    m_dialogs.messageBox(text, padTitle(kErrorTitle, titleLength), MessageIcon::Error, MessageButtons::Ok);
}

void WindowCommands::Button8Click()
{
    // The system drive's root on Windows, the home folder elsewhere.
    const auto chosen =
        m_fileDialogs.openFile({m_platform.systemFolders().defaultScanRoot(), kProgramFileFilter});
    // A cancel leaves EditAntywirus unchanged.
    if (chosen)
        m_state.settings.EditAntywirus = *chosen;
}

void WindowCommands::SprawdzAntywirusemClick()
{
    // The checks run in order: an empty list, then no antivirus set, then no current entry. Only
    // the last one returns without a message.
    if (m_state.ListBox_ListaWynikow.empty()) {
        showError(kNoFilesOnList, kNoFilesTitleLength);
        return;
    }
    if (m_state.settings.EditAntywirus.empty()) {
        showError(kNoAntivirusSet, kNoAntivirusTitleLength);
        return;
    }
    // No current entry: there is no file to check.
    const std::string* file = m_state.ListBox_ListaWynikow.currentPath();
    if (file == nullptr)
        return;
    // The status text is kept so that a failed start can put it back; a successful start leaves
    // kOpeningAntivirus showing for sayDoneAfter.
    const std::string statusBefore = m_state.Label12.text;
    m_state.Label12.text = kOpeningAntivirus;
    // One argument, whatever blanks the path holds.
    if (!startWithShell(m_state.settings.EditAntywirus, {*file}, m_platform, m_dialogs)) {
        m_state.Label12.text = statusBefore;
        return;
    }
    sayDoneAfter(m_state, kAntivirusWaitMs);
}

void WindowCommands::Button30Click()
{
    // The dialog opens in the Skiny folder under the program folder, with a trailing separator.
    const std::string skins =
        withTrailingSeparator(joinPath(m_platform.systemFolders().programFolder(), kSkinFolder));
    const auto chosen = m_fileDialogs.openFile({skins, kSkinFileFilter});
    // A cancel keeps the field as it was.
    if (!chosen)
        return;
    // The skin is both applied and written to the settings field.
    m_state.work.appliedSkin = *chosen;
    m_state.settings.EditSkin = *chosen;
}

void WindowCommands::LinkClick(std::string_view control)
{
    const LinkLabel* link = findLinkLabel(control);
    // A control that is not a link label is ignored.
    if (link == nullptr)
        return;
    switch (link->action) {
        case LinkAction::Open: openWithShell(link->target, m_platform, m_dialogs, link->show); return;
        case LinkAction::UpdatePanel:
            m_view.openUpdatePanel();
            return;
        case LinkAction::HelpFile: {
            const std::string help = joinPath(m_platform.systemFolders().programFolder(), kHelpFile);
            // The help file is looked for in the program folder; if it is missing, an error shows
            // instead.
            if (m_platform.fileSystem().fileExists(help))
                openWithShell(help, m_platform, m_dialogs);
            else
                showError(kHelpMissing, kHelpMissingTitleLength);
            return;
        }
    }
}

// Every link label flips, the scan-error panel's too (nothing there sets it back to blue).
void WindowCommands::LinkMouseMove(std::string_view control)
{
    // If the label has no colour yet, it counts as blue, so the first move turns it white and the
    // next one turns it blue again.
    const LinkLabel* link = findLinkLabel(control);
    if (link == nullptr)
        return;
    setLinkColour(*link,
                  linkColour(m_state, control) == TextColour::Blue ? TextColour::White : TextColour::Blue);
}

void WindowCommands::InfoTabMouseMove()
{
    // Any move over the tab starts the info fader and sets only the InfoTab links back to blue.
    m_state.infoFaderRunning = true;
    for (const LinkLabel& link : linkLabels()) {
        if (link.place == LinkPlace::InfoTab)
            setLinkColour(link, TextColour::Blue);
    }
}

void WindowCommands::BannerMouseMove()
{
    m_state.infoFaderRunning = true;
}

void WindowCommands::SkinGroupMouseMove()
{
    // Only Label40 has the SkinGroup place, so only that label is reset here.
    for (const LinkLabel& link : linkLabels()) {
        if (link.place == LinkPlace::SkinGroup)
            setLinkColour(link, TextColour::Blue);
    }
}

void WindowCommands::setLinkColour(const LinkLabel& link, TextColour colour)
{
    // The control's entry in linkColours is created if it is missing and overwritten if it exists.
    m_state.linkColours[std::string(link.control)] = colour;
}

}  // namespace zmk
