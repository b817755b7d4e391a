/*
 * Provides shell-opening helpers that report failures, and the ResultListCommands handlers over
 * ListBox_ListaWynikow and the status labels of SearchFormState. A click shows the current entry's
 * details through showFileDetails. The details window's step buttons call stepTo, which moves the
 * current entry and arms Timer4. Timer4Timer then reopens the details window. Label12 serves as
 * the status line throughout.
 */
#include "main/forms/search_form/result_list_commands.h"

#include "common/paths.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/forms/file_details/file_details_texts.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/selection_handler.h"
#include "main/forms/search_form/status_line.h"
#include "platform/platform.h"

namespace zmk {

using namespace texts;

// The path is scanned from its end. For example, "C:\a\b.txt" gives "C:\a\", and "b.txt" gives "".
std::string folderWithSeparator(const std::string& path)
{
    for (std::size_t length = path.size(); length > 0; --length) {
        if (isPathSeparator(path[length - 1]))
            return path.substr(0, length);
    }
    return {};
}

bool openWithShell(const std::string& target, Platform& platform, UserDialogs& dialogs, WindowShow show)
{
    if (platform.shell().openDocumentShown(target, show))
        return true;
    // A mail's address line says nothing to the user; that no mail opened does.
    const std::string text = target.starts_with("mailto:") ? std::string(kCannotOpenMail) : kCannotOpen + target;
    dialogs.messageBox(text, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

bool openInEditor(const std::string& file, Platform& platform, UserDialogs& dialogs)
{
    if (platform.shell().openInTextEditor(file))
        return true;
    // An empty name means the editor alone was asked for, so the message names no file.
    const std::string text = file.empty() ? std::string(kCannotStartEditor) : kCannotOpenInEditor + file;
    dialogs.messageBox(text, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

bool startWithShell(const std::string& program, const std::vector<std::string>& arguments, Platform& platform,
                    UserDialogs& dialogs)
{
    if (platform.shell().startProgram(program, arguments))
        return true;
    dialogs.messageBox(kCannotStart + program, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

ResultListCommands::ResultListCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                                       SearchFormView& view, TForm8& detailsWindow)
    : m_state(state), m_platform(platform), m_dialogs(dialogs), m_view(view), m_detailsWindow(detailsWindow)
{
}

void ResultListCommands::ListBox_ListaWynikowClick()
{
    const std::string* path = m_state.ListBox_ListaWynikow.currentPath();
    if (!path)
        return;
    showFileDetails(*path, AttributeSource::FromFile, m_state, m_platform, &m_detailsWindow);
}

void ResultListCommands::ListBox_ListaWynikowDblClick()
{
    m_detailsWindow.openFromResultList();
    m_view.showModal(ModalWindow::FileDetails);
}

void ResultListCommands::Timer4Timer()
{
    // The timer switches itself off first, so each stepTo reopens the window once.
    m_state.Timer4.enabled = false;
    m_view.showModal(ModalWindow::FileDetails);
}

void ResultListCommands::Button4Click()
{
    m_view.showModal(ModalWindow::FullList);
}

void ResultListCommands::stepTo(std::size_t index)
{
    // The index must lie inside the list.
    m_state.ListBox_ListaWynikow.ItemIndex = static_cast<int>(index);
    ListBox_ListaWynikowClick();
    m_state.Timer4.enabled = true;
}

void ResultListCommands::ZaznaczWszystkiePlikiClick()
{
    m_state.Label12.text = kSelectingFiles;
    m_state.ListBox_ListaWynikow.selectAll();
    hideAlerts(m_state);
    m_state.Label12.text = kAllFilesSelected;
}

void ResultListCommands::SortujAlfabetycznieClick()
{
    m_state.ListBox_ListaWynikow.sort();
    hideAlerts(m_state);
}

const PathList* ResultListCommands::listOfActiveTab() const
{
    // Tab numbers come from kScanTab and kIgnoreTab. On any other tab the commands find no entry
    // and only reset the status.
    switch (m_state.activeTab) {
        case kScanTab: return &m_state.ListBox_ListaWynikow;
        case kIgnoreTab: return &m_state.ListaIgnorowania;
        default: return nullptr;
    }
}

void ResultListCommands::UruchomZaznaczonyPlikClick()
{
    // The emptiness check looks at the result list whichever tab is active.
    if (refuseEmptyResultList(m_state, m_dialogs))
        return;
    m_state.Label12.text = kOpeningFile;
    const PathList* list = listOfActiveTab();
    const std::string* path = list ? list->currentPath() : nullptr;
    // Give the opened program time to come up before the status says so.
    if (path && open(*path))
        sayDoneAfter(m_state, kOpenWaitMs);
    else
        m_state.Label12.text = kReady;
}

void ResultListCommands::IdzDoLokalizacjiPlikuClick()
{
    m_state.Label12.text = kGoingToLocation;
    // With no current entry the field keeps what it had; the user may type a folder.
    const PathList* list = listOfActiveTab();
    if (const std::string* path = list ? list->currentPath() : nullptr)
        m_state.EditLokalizacja.text = folderWithSeparator(*path);
    m_state.PanelLokalizacja.visible = true;
}

void ResultListCommands::Button32Click()
{
    // The panel is hidden in either case.
    if (m_state.EditLokalizacja.text.empty())
        m_dialogs.messageBox(kNoLocation, kErrorTitle, MessageIcon::Warning, MessageButtons::Ok);
    else
        open(m_state.EditLokalizacja.text);
    m_state.PanelLokalizacja.visible = false;
}

void ResultListCommands::Button33Click()
{
    m_state.PanelLokalizacja.visible = false;
}

void ResultListCommands::WyrzucPlikiZListyClick()
{
    if (refuseEmptyResultList(m_state, m_dialogs))
        return;
    // The entries with an ignored mark go; the others keep their selection,
    // and a current entry that goes passes the focus to the next one left.
    m_state.ListBox_ListaWynikow.removeIf([](const PathList::Entry& entry) { return entry.ignored; });
    m_state.Label11.text = kLeft;
    m_state.Label50.text = countText(static_cast<std::int64_t>(m_state.ListBox_ListaWynikow.size()));
    m_state.Label12.text = kFilesThrownOut;
}

void ResultListCommands::CzyscListeZnalezionychClick()
{
    m_state.ListBox_ListaWynikow.clear();
    // The counter labels and ListBoxDodajPodejrzane are reset to zero. Nothing is written to disk.
    m_state.ListBoxDodajPodejrzane = 0;
    m_state.Label12.text = kListCleared;
    hideAlerts(m_state);
    m_state.Label48.text = countText(0);
    m_state.Label50.text = countText(0);
    m_state.Label53.text = countText(0);
    m_state.Label57.text = "0 KB";
}

void ResultListCommands::UstawNormalnyAtrybutClick()
{
    if (refuseEmptyResultList(m_state, m_dialogs))
        return;
    // The path comes from Edit3, not from the current entry of the list.
    m_platform.fileSystem().setAttributes(m_state.Edit3.text, faNormal);
    m_state.Label12.text = texts::kNormalAttributeSet;
}

// The window is shown with the helper's default, WindowShow::Normal.
bool ResultListCommands::open(const std::string& target)
{
    return openWithShell(target, m_platform, m_dialogs);
}

}  // namespace zmk
