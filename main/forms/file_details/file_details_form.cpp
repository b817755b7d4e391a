#include "main/forms/file_details/file_details_form.h"

#include <algorithm>
#include <utility>

#include "common/case_fold.h"
#include "common/ini_file.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/user_dialogs.h"
#include "main/filters/filter_database.h"
#include "main/filters/unknown_file_report.h"
#include "platform/platform.h"

namespace zmk {
namespace {

// Plain message boxes carry the application title.
constexpr const char* kApplicationTitle = "Zamiatek 9.1 Pro";
constexpr const char* kNoFilterType = "Nie podano żadnego typu filtra !";
constexpr const char* kCannotWrite = "Nie można zapisać pliku: ";
constexpr const char* kCannotOpenMail = "Nie można otworzyć nowej wiadomości w programie pocztowym !";

}  // namespace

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
    Label18Visible = true;
    Button4Enabled = true;
    Button5Enabled = true;
}

void TForm8::openFromPathIgnoreList()
{
    Label18Visible = false;
    Button4Enabled = false;
    Button5Enabled = false;
}

void TForm8::FormShow()
{
    Nazwa = foldCase(Label9);
    Rozszerzenie = foldCase(Label10);
    showPosition();
    showDescription();
}

void TForm8::showPosition()
{
    const auto index = m_navigator.currentIndex();
    const std::size_t position = index ? *index + 1 : 0;
    Label18 = "Plik " + std::to_string(position) + "  /  " + std::to_string(m_navigator.count());
}

void TForm8::showDescription()
{
    // Read at every opening, so that a changed file acts at once. A file that
    // cannot be read describes nothing, which ends in "Brak danych".
    const std::string path = joinPath(filterFolder(m_platform.systemFolders()), kDescriptionFile);
    const IniFile descriptions = IniFile::load(path).value_or(IniFile::parse(""));
    FileDescription description = describeFile(descriptions, Nazwa, Rozszerzenie);

    Label17 = std::move(description.Label17);
    Label21 = std::move(description.Label21);
    Label_Pos = std::move(description.Label_Pos);
    Label_Typ = std::move(description.Label_Typ);
    Alert_NieznanyVisible = description.unknown;
    LabelWyslijRaportVisible = description.unknown;

    // A position that is no number stops here: the bar and the category icon
    // keep what the previous file showed.
    const auto position = commonnessOf(Label_Pos);
    if (!position)
        return;
    Spotykalnosc = *position;
    if (const auto icon = categoryIconOf(Label_Typ))
        categoryIcon = *icon;
}

void TForm8::NazwaChange(const std::string& text)
{
    Nazwa = foldCase(text);
}

void TForm8::Button1Click()
{
    m_request = WindowRequest::Close;
}

void TForm8::Button2Click()
{
    m_navigator.goToFileLocation();
    m_request = WindowRequest::Close;
}

void TForm8::Button3Click()
{
    m_navigator.showDescriptionsTab();
    m_request = WindowRequest::Close;
}

void TForm8::Button4Click()
{
    const auto index = m_navigator.currentIndex();
    if (!index || *index == 0) {
        Button4Enabled = false;
        return;
    }
    m_navigator.makeCurrent(*index - 1);
    m_request = WindowRequest::CloseAndReopen;
}

void TForm8::Button5Click()
{
    const std::size_t count = m_navigator.count();
    if (count == 0)
        return;
    const auto index = m_navigator.currentIndex();
    const std::size_t next = index ? std::min(*index + 1, count - 1) : 0;
    m_navigator.makeCurrent(next);
    Button4Enabled = true;
    m_request = WindowRequest::CloseAndReopen;
}

void TForm8::Button6Click()
{
    m_navigator.openSelectedFile();
    m_request = WindowRequest::Close;
}

void TForm8::Button7Click()
{
    if (Nazwa.empty() || Nazwa == "-")
        m_dialogs.messageBox(kNoFilterType, kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
    else
        addNameToTypeIgnoreList();
    saveTypeIgnoreList();
}

void TForm8::addNameToTypeIgnoreList()
{
    for (const std::string& entry : m_typeIgnoreList.entries()) {
        if (equalsIgnoreCase(entry, Nazwa))
            return;
    }
    m_typeIgnoreList.append(Nazwa);
    m_typeIgnoreList.setLabel_IgnorowanTypy(std::to_string(m_typeIgnoreList.entries().size()));
}

void TForm8::saveTypeIgnoreList()
{
    const std::string path = joinPath(filterFolder(m_platform.systemFolders()), kTypeIgnoreFile);
    if (!writeListFile(path, m_typeIgnoreList.entries()))
        m_dialogs.messageBox(kCannotWrite + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
}

void TForm8::LabelWyslijRaportClick()
{
    LabelWyslijRaport = kPreparingReport;
    const UnknownFileFacts facts{Label9,
                                 Label11,
                                 Label12,
                                 Label21,
                                 m_databaseLabels.Sygnatura_WersjaMODE,
                                 m_databaseLabels.Sygnatura_Data};
    if (!m_platform.shell().openDocument(unknownFileMailto(facts))) {
        LabelWyslijRaport = kUnknownFileLink;
        m_dialogs.messageBox(kCannotOpenMail, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    m_reportReadyPending = true;
}

void TForm8::reportReadyTimer()
{
    if (!m_reportReadyPending)
        return;
    m_reportReadyPending = false;
    LabelWyslijRaport = kReportReady;
}

WindowRequest TForm8::takeWindowRequest()
{
    return std::exchange(m_request, WindowRequest::None);
}

}  // namespace zmk
