#include "main/forms/search_form/saved_result_lists.h"

#include "common/list_file.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/status_line.h"

namespace zmk {

SavedResultLists::SavedResultLists(SearchFormState& state, UserDialogs& dialogs, FileDialogs& fileDialogs,
                                   ListBox& backupList)
    : m_state(state), m_dialogs(dialogs), m_fileDialogs(fileDialogs), m_backupList(backupList)
{
}

void SavedResultLists::Zapiszlist1Click()
{
    save();
    m_state.Label12.text = texts::kListSaved;
    hideAlerts(m_state);
}

void SavedResultLists::Wczytajlist1Click()
{
    load();
    m_state.Label12.text = texts::kListLoaded;
    hideAlerts(m_state);
}

// ".zff" is always appended, also to a name that has it already, and an
// existing file of that name is replaced.
void SavedResultLists::save()
{
    const auto chosen = m_fileDialogs.saveFile({texts::kSaveListTitle, texts::kListFileFilter});
    if (!chosen)
        return;
    const std::string path = *chosen + ".zff";
    if (!writeListFile(path, m_state.ListBox_ListaWynikow.paths()))
        m_dialogs.messageBox(texts::kCannotWriteFile + path, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
}

// A loaded list is an ordinary result list: its entries are neither compared
// with the disk nor sized.
void SavedResultLists::load()
{
    const auto chosen = m_fileDialogs.openFile({{}, texts::kListFileFilter, texts::kLoadListTitle});
    if (!chosen)
        return;
    const auto entries = readListFile(*chosen);
    if (!entries) {
        m_dialogs.messageBox(texts::kCannotReadFile + *chosen, kErrorTitle, MessageIcon::Error,
                             MessageButtons::Ok);
        return;
    }
    m_state.ListBox_ListaWynikow.replace(*entries);
    m_state.Label11.text = texts::kLoaded;
    m_state.Label50.text = countText(static_cast<std::int64_t>(entries->size()));
    m_backupList.Items = *entries;
}

}  // namespace zmk
