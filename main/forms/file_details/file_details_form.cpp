/*
 * Holds the logic of the file details window TForm8. It binds the controls, shows the file's place
 * in the navigator's list, and fills the description from the description INI file, looked up by
 * the folded name and extension. It also runs navigation, the type ignore list and the
 * unknown-file report mail. Most buttons hand their work to FileDetailsNavigator and then hide the
 * window. The two open methods set which navigation controls are usable before FormShow runs.
 */
#include "main/forms/file_details/file_details_form.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/case_fold.h"
#include "common/ini_file.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/user_dialogs.h"
#include "main/filters/filter_database.h"
#include "main/filters/unknown_file_report.h"
#include "main/results/application_title.h"
#include "platform/platform.h"

namespace zmk {

using namespace texts;

namespace {

using S = TForm8State;

const auto kControls = std::to_array<ControlBinding<S>>({
    {"Label9", &S::Label9},         {"Label10", &S::Label10},
    {"Label11", &S::Label11},       {"Label12", &S::Label12},
    {"Label13", &S::Label13},       {"Label14", &S::Label14},
    {"Label15", &S::Label15},       {"Label16", &S::Label16},
    {"Label17", &S::Label17},       {"Label18", &S::Label18},
    {"Label21", &S::Label21},       {"Label_Pos", &S::Label_Pos},
    {"Label_Typ", &S::Label_Typ},   {"Spotykalnosc", &S::Spotykalnosc},
    {"LabelWyslijRaport", &S::LabelWyslijRaport},
    {"reportReadyTimer", &S::reportReadyTimer},
    {"Nazwa", &S::Nazwa},           {"Rozszerzenie", &S::Rozszerzenie},
    {"Button4", &S::Button4},       {"Button5", &S::Button5},
    {"Alert_Nieznany", &S::Alert_Nieznany},
});

}  // namespace

std::span<const ControlBinding<TForm8State>> form8Controls()
{
    return kControls;
}

TForm8::TForm8(Platform& platform, UserDialogs& dialogs, FileDetailsNavigator& navigator,
               TypeIgnoreList& typeIgnoreList, DatabaseLabels databaseLabels)
    : m_platform(platform),
      m_dialogs(dialogs),
      m_navigator(navigator),
      m_typeIgnoreList(typeIgnoreList),
      m_databaseLabels(databaseLabels)
{
}

void TForm8::openFromResultList()
{
    m_state.Label18.visible = true;
    m_state.Button4.enabled = true;
    m_state.Button5.enabled = true;
}

void TForm8::openFromPathIgnoreList()
{
    // Opened from the path ignore list, the window has no list position, so the label and
    // previous/next are disabled.
    m_state.Label18.visible = false;
    m_state.Button4.enabled = false;
    m_state.Button5.enabled = false;
}

void TForm8::FormShow()
{
    m_state.Visible = true;
    // Nazwa and Rozszerzenie are folded copies of Label9 and Label10 used as lookup keys, so they
    // must be set before showDescription.
    m_state.Nazwa.text = foldCase(m_state.Label9.text);
    m_state.Rozszerzenie.text = foldCase(m_state.Label10.text);
    showPosition();
    showDescription();
}

void TForm8::showPosition()
{
    const auto index = m_navigator.currentIndex();
    // A current index of 4 shows "Plik 5  /  <count>". With no current file the position shows as
    // 0.
    const std::size_t position = index ? *index + 1 : 0;
    m_state.Label18.text = "Plik " + std::to_string(position) + "  /  " + std::to_string(m_navigator.count());
}

void TForm8::showDescription()
{
    // Read at every opening, so that a changed file acts at once. A file that
    // cannot be read describes nothing, which ends in "Brak danych".
    const std::string path = joinPath(filterFolder(m_platform.systemFolders()), kDescriptionFile);
    // A file that fails to load is replaced by an empty parse, so describeFile finds no entry.
    const IniFile descriptions = IniFile::load(path).value_or(IniFile::parse(""));
    FileDescription description = describeFile(descriptions, m_state.Nazwa.text, m_state.Rozszerzenie.text);

    m_state.Label17.text = std::move(description.Label17);
    m_state.Label21.text = std::move(description.Label21);
    m_state.Label_Pos.text = std::move(description.Label_Pos);
    m_state.Label_Typ.text = std::move(description.Label_Typ);
    // The report link appears only for unknown files, together with the alert.
    m_state.Alert_Nieznany.visible = description.unknown;
    m_state.LabelWyslijRaport.visible = description.unknown;

    // A position that is no number stops here: the bar and the category icon
    // keep what the previous file showed.
    const auto position = commonnessOf(m_state.Label_Pos.text);
    if (!position)
        return;
    m_state.Spotykalnosc.position = *position;
    // A type with no known icon keeps the previous icon, even though the bar moved.
    if (const auto icon = categoryIconOf(m_state.Label_Typ.text))
        m_state.categoryIcon = *icon;
}

void TForm8::NazwaChange(const std::string& text)
{
    // Typed names are folded too, so entries added to the type ignore list are folded.
    m_state.Nazwa.text = foldCase(text);
}

// Hints that show long texts in full.
void TForm8::Label12MouseMove()
{
    // The hint is copied from the text on each hover, so it follows the current file.
    m_state.Label12.hint = m_state.Label12.text;
}

void TForm8::Label21MouseMove()
{
    m_state.Label21.hint = m_state.Label21.text;
}

void TForm8::Button1Click()
{
    m_state.Visible = false;
}

void TForm8::Button2Click()
{
    m_navigator.goToFileLocation();
    m_state.Visible = false;
}

void TForm8::Button3Click()
{
    m_navigator.showDescriptionsTab();
    m_state.Visible = false;
}

void TForm8::Button4Click()
{
    const auto index = m_navigator.currentIndex();
    // With no current file or at the first one, the button disables itself and the window stays
    // open.
    if (!index || *index == 0) {
        m_state.Button4.enabled = false;
        return;
    }
    m_navigator.makeCurrent(*index - 1);
    m_state.Visible = false;
}

void TForm8::Button5Click()
{
    const std::size_t count = m_navigator.count();
    if (count == 0)
        return;
    const auto index = m_navigator.currentIndex();
    // With 10 files and index 9, it stays at 9. With no current file it goes to 0. The window
    // hides in both cases.
    const std::size_t next = index ? std::min(*index + 1, count - 1) : 0;
    m_navigator.makeCurrent(next);
    // Moving forward always leaves a previous file, so the previous button is enabled again.
    m_state.Button4.enabled = true;
    m_state.Visible = false;
}

void TForm8::Button6Click()
{
    m_navigator.openSelectedFile();
    m_state.Visible = false;
}

void TForm8::Button7Click()
{
    const std::string& name = m_state.Nazwa.text;
    // An empty or "-" name only shows the message, but the list is still saved below.
    if (name.empty() || name == "-")
        m_dialogs.messageBox(kNoFilterType, kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
    else
        addNameToTypeIgnoreList();
    saveTypeIgnoreList();
}

void TForm8::addNameToTypeIgnoreList()
{
    const std::string& name = m_state.Nazwa.text;
    // The duplicate check ignores case, and a duplicate leaves both the list and its count label
    // untouched.
    for (const std::string& entry : m_typeIgnoreList.entries()) {
        if (equalsIgnoreCase(entry, name))
            return;
    }
    m_typeIgnoreList.append(name);
    // The count label comes from the list's size after the append.
    m_typeIgnoreList.setLabel_IgnorowanTypy(std::to_string(m_typeIgnoreList.entries().size()));
}

void TForm8::saveTypeIgnoreList()
{
    const std::string path = joinPath(filterFolder(m_platform.systemFolders()), kTypeIgnoreFile);
    // A failed write is reported with its path, and the list in memory keeps the new entry.
    if (!writeListFile(path, m_typeIgnoreList.entries()))
        m_dialogs.messageBox(kCannotWrite + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
}

void TForm8::LabelWyslijRaportClick()
{
    // The label shows the preparing text while the shell opens the mail. A failure puts the link
    // text back.
    m_state.LabelWyslijRaport.text = kPreparingReport;
    const UnknownFileFacts facts{m_state.Label9.text,
                                 m_state.Label11.text,
                                 m_state.Label12.text,
                                 m_state.Label21.text,
                                 m_databaseLabels.Sygnatura_WersjaMODE,
                                 m_databaseLabels.Sygnatura_Data};
    if (!m_platform.shell().openDocument(unknownFileMailto(facts))) {
        m_state.LabelWyslijRaport.text = kUnknownFileLink;
        m_dialogs.messageBox(kCannotOpenMail, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // The next tick of the timer replaces the preparing text with the ready text.
    m_state.reportReadyTimer.enabled = true;
}

void TForm8::reportReadyTimerTimer()
{
    // The guard makes the timer act once. A tick after it has been disabled changes nothing.
    if (!m_state.reportReadyTimer.enabled)
        return;
    m_state.reportReadyTimer.enabled = false;
    m_state.LabelWyslijRaport.text = kReportReady;
}

}  // namespace zmk
