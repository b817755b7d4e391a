/*
 * Carries out the edits of the two ignore lists kept in SearchFormState: the path list
 * (ListaIgnorowania, a PathList with per-entry flags) and the type list (ListBoxIgnorujTypy, a
 * ListBox of mask strings). It also runs the result-list commands that feed the path list. Most
 * handlers change a list, refresh its count label through countPaths or countMasks, and then
 * rewrite the whole list through savePaths or saveMasks. Both of these end in save, which writes
 * into the filter folder. Details of an entry go through showFileDetails and the details window
 * held by reference.
 */
#include "main/forms/search_form/ignore_list_commands.h"

#include <algorithm>

#include "common/case_fold.h"
#include "common/collation.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/filters/filter_database.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/forms/search_form/selection_handler.h"
#include "main/forms/search_form/status_line.h"
#include "main/results/application_title.h"
#include "platform/platform.h"

namespace zmk {

using namespace texts;

// When the list is kept sorted, upper_bound with collatesBefore finds the first item that sorts
// after the mask, so a mask equal to existing ones goes after them. For example, "b" goes between
// "a" and "c". This relies on the items already being in collatesBefore order.
void addTypeIgnoreMask(ListBox& list, std::string mask)
{
    if (!list.Sorted) {
        list.Items.push_back(std::move(mask));
        return;
    }
    const auto place = std::upper_bound(list.Items.begin(), list.Items.end(), mask,
                                        [](const std::string& a, const std::string& b) { return collatesBefore(a, b); });
    list.Items.insert(place, std::move(mask));
}

IgnoreListCommands::IgnoreListCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                                       FileDialogs& fileDialogs, SearchFormView& view, TForm8& detailsWindow)
    : m_state(state),
      m_platform(platform),
      m_dialogs(dialogs),
      m_fileDialogs(fileDialogs),
      m_view(view),
      m_detailsWindow(detailsWindow)
{
}

// A path that is already listed is not added again, and the count is left alone.
void IgnoreListCommands::Button5Click()
{
    const std::string& path = m_state.Edit6.text;
    if (path.empty()) {
        m_dialogs.messageBox(kNoPathGiven, kNoPathGivenTitle, MessageIcon::Error, MessageButtons::Ok);
    } else if (!m_platform.fileSystem().fileExists(path)) {
        m_dialogs.messageBox(kNoSuchFile, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    } else if (!m_state.ListaIgnorowania.contains(path)) {
        m_state.ListaIgnorowania.add(path);
        countPaths();
    }
    // The save runs on every branch, including the two error messages, so the file is rewritten
    // even when the list did not change.
    savePaths();
}

void IgnoreListCommands::Button31Click()
{
    // The field is cleared before the dialog opens, so cancelling the dialog leaves it empty.
    m_state.Edit6.text.clear();
    if (const auto chosen = m_fileDialogs.openFile({{}, kIgnoredFileFilter}))
        m_state.Edit6.text = *chosen;
}

void IgnoreListCommands::Button16Click()
{
    const std::string& mask = m_state.Edit7.text;
    if (mask.empty()) {
        m_dialogs.messageBox(kNoFilterToAdd, kErrorTitle, MessageIcon::Warning, MessageButtons::Ok);
    } else {
        const auto& masks = m_state.ListBoxIgnorujTypy.Items;
        // Case is ignored, so "*.TMP" counts as listed when "*.tmp" is there.
        const bool listed = std::any_of(masks.begin(), masks.end(),
                                        [&mask](const std::string& entry) { return equalsIgnoreCase(entry, mask); });
        if (!listed) {
            addTypeIgnoreMask(m_state.ListBoxIgnorujTypy, mask);
            countMasks();
        }
    }
    // Saved even when the mask was empty or already listed.
    saveMasks();
}

void IgnoreListCommands::ListaIgnorowaniaClick()
{
    // With no current entry currentPath gives nullptr and nothing is shown.
    if (const std::string* path = m_state.ListaIgnorowania.currentPath())
        showFileDetails(*path, AttributeSource::AlwaysNormal, m_state, m_platform, &m_detailsWindow);
}

void IgnoreListCommands::ListaIgnorowaniaDblClick()
{
    m_detailsWindow.openFromPathIgnoreList();
    m_view.showModal(ModalWindow::FileDetails);
}

// Without confirmation and without backup. An entry goes only with its file:
// a file that is not there, or that could not be deleted, keeps its entry.
void IgnoreListCommands::UsunZaznaczonePlikiZDyskuClick()
{
    FileSystem& files = m_platform.fileSystem();
    m_state.ListaIgnorowania.removeIf([&files](const PathList::Entry& entry) {
        // The short-circuit order matters: unselected entries are never looked at, and deleteFile
        // is tried only on a file that exists. The entry is removed only when the delete reports
        // success.
        return entry.selected && files.fileExists(entry.path) && files.deleteFile(entry.path);
    });
    hideAlerts(m_state);
    countPaths();
    savePaths();
}

// On an empty list only the warning is shown, and removed is left untouched; both callers start it
// at 0. Otherwise every entry whose file no longer exists goes, whether selected or not. Label12
// stays at kRepairing until reportRepair sets it back.
bool IgnoreListCommands::repair(PathList& list, std::size_t& removed)
{
    if (list.empty()) {
        m_dialogs.messageBox(kNothingToRepair, kErrorTitle, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    m_state.Label12.text = kRepairing;
    FileSystem& files = m_platform.fileSystem();
    removed = list.removeIf([&files](const PathList::Entry& entry) { return !files.fileExists(entry.path); });
    return true;
}

void IgnoreListCommands::reportRepair(std::size_t removed, std::size_t left)
{
    m_state.Label12.text = kReady;
    m_dialogs.messageBox(repairReport(removed, left), kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
}

// With 10 entries of which 3 files are gone, the report gets removed 3 and left 7. The count and
// file are updated before the message appears.
void IgnoreListCommands::NaprawBledneWpisySciezekClick()
{
    std::size_t removed = 0;
    if (!repair(m_state.ListaIgnorowania, removed))
        return;
    countPaths();
    savePaths();
    reportRepair(removed, m_state.ListaIgnorowania.size());
}

// The result list has no file of its own, so only its labels are updated instead of a save.
void IgnoreListCommands::NaprawBledneWpisyListyClick()
{
    PathList& results = m_state.ListBox_ListaWynikow;
    std::size_t removed = 0;
    if (!repair(results, removed))
        return;
    m_state.Label11.text = kFoundAfterRepair;
    m_state.Label50.text = countText(static_cast<std::int64_t>(results.size()));
    reportRepair(removed, results.size());
}

void IgnoreListCommands::UsunZaznZListyIgnorowaniaClick()
{
    // Only the selected entries go, without confirmation.
    m_state.ListaIgnorowania.removeIf([](const PathList::Entry& entry) { return entry.selected; });
    countPaths();
    savePaths();
}

void IgnoreListCommands::PosortujListeIgnorowaniaClick()
{
    // Sorting keeps the number of entries, so no recount is needed.
    m_state.ListaIgnorowania.sort();
    savePaths();
}

void IgnoreListCommands::UsunListeIgnorowaniaClick()
{
    // The recount and save run even when the answer is No, rewriting the unchanged list.
    if (m_dialogs.messageBox(kConfirmClearPaths, kConfirmClearPathsTitle, MessageIcon::Warning,
                             MessageButtons::YesNo) == MessageResult::Yes)
        m_state.ListaIgnorowania.clear();
    countPaths();
    savePaths();
}

void IgnoreListCommands::UsunFiltrZListyClick()
{
    ListBox& masks = m_state.ListBoxIgnorujTypy;
    // ItemIndex -1 means no current entry; that case and any stale index leave the list as it is.
    if (masks.ItemIndex < 0 || masks.ItemIndex >= static_cast<int>(masks.Items.size()))
        return;
    masks.Items.erase(masks.Items.begin() + masks.ItemIndex);
    // The index stays on the same position, or moves to the new last item. For example, removing
    // index 2 of 3 items leaves index 1. Removing the only item gives -1.
    masks.ItemIndex = std::min(masks.ItemIndex, static_cast<int>(masks.Items.size()) - 1);
    countMasks();
    saveMasks();
}

void IgnoreListCommands::PosortujListeTypowClick()
{
    ListBox& masks = m_state.ListBoxIgnorujTypy;
    // Setting Sorted makes later additions through addTypeIgnoreMask insert in order. The current
    // index is dropped because positions change.
    masks.Sorted = true;
    sortCollated(masks.Items);
    masks.ItemIndex = -1;
    saveMasks();
}

void IgnoreListCommands::UsunListeTypowClick()
{
    if (m_dialogs.messageBox(kConfirmClearMasks, kConfirmClearMasksTitle, MessageIcon::Warning,
                             MessageButtons::YesNo) == MessageResult::Yes) {
        m_state.ListBoxIgnorujTypy.Items.clear();
        m_state.ListBoxIgnorujTypy.ItemIndex = -1;
    }
    countMasks();
    saveMasks();
}

// The marked results move over, whether or not the path is there already.
void IgnoreListCommands::DodajPlikiDoListyIgnorowanClick()
{
    // Only entries with the ignored mark move, not the selected ones. They are collected in list
    // order while being removed from the results.
    if (refuseEmptyResultList(m_state, m_dialogs))
        return;
    std::vector<std::string> moved;
    m_state.ListBox_ListaWynikow.removeIf([&moved](const PathList::Entry& entry) {
        if (entry.ignored)
            moved.push_back(entry.path);
        return entry.ignored;
    });
    // They go over from the last to the first.
    for (auto path = moved.rbegin(); path != moved.rend(); ++path)
        m_state.ListaIgnorowania.add(*path);
    m_state.Label11.text = kLeft;
    m_state.Label50.text = countText(static_cast<std::int64_t>(m_state.ListBox_ListaWynikow.size()));
    m_state.Label12.text = kAddedToIgnoreList;
    countPaths();
    savePaths();
}

// Only the flags of selected entries change; nothing is removed or saved here.
void IgnoreListCommands::markSelectedResults(bool ignored)
{
    if (refuseEmptyResultList(m_state, m_dialogs))
        return;
    PathList& results = m_state.ListBox_ListaWynikow;
    for (std::size_t index = 0; index < results.size(); ++index) {
        if (results.entries()[index].selected)
            results.setIgnored(index, ignored);
    }
}

void IgnoreListCommands::ZaznaczPlikiJakoIgnorowaneClick()
{
    markSelectedResults(true);
}

void IgnoreListCommands::OdznaczPlikiJakoIgnorowaneClick()
{
    markSelectedResults(false);
}

void IgnoreListCommands::countPaths()
{
    m_state.Label_Ignorowan.text = std::to_string(m_state.ListaIgnorowania.size());
}

void IgnoreListCommands::countMasks()
{
    m_state.Label_IgnorowanTypy.text = std::to_string(m_state.ListBoxIgnorujTypy.Items.size());
}

void IgnoreListCommands::savePaths()
{
    save(kPathIgnoreFile, m_state.ListaIgnorowania.paths());
}

void IgnoreListCommands::saveMasks()
{
    save(kTypeIgnoreFile, m_state.ListBoxIgnorujTypy.Items);
}

void IgnoreListCommands::save(const char* fileName, const std::vector<std::string>& entries)
{
    // The file lives in the filter folder under the given name. On a failed write the full path is
    // shown, and the in-memory list keeps the change.
    const std::string path = joinPath(filterFolder(m_platform.systemFolders()), fileName);
    if (!writeListFile(path, entries))
        m_dialogs.messageBox(kCannotWriteFile + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
}

}  // namespace zmk
