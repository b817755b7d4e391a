#include "main/forms/full_list/full_list_form.h"

#include "common/collation.h"
#include "main/forms/search_form/result_list_commands.h"

namespace zmk {

FullListForm::FullListForm(SearchFormState& state, Platform& platform, UserDialogs& dialogs)
    : m_state(state), m_platform(platform), m_dialogs(dialogs)
{
}

const std::string* FullListForm::currentPath() const
{
    const int index = m_state.ListBox2_ItemIndex;
    return index >= 0 && index < static_cast<int>(m_state.ListBox2.size())
               ? &m_state.ListBox2[static_cast<std::size_t>(index)]
               : nullptr;
}

void FullListForm::UruchomZaznaczonyPlikClick()
{
    if (const std::string* path = currentPath())
        openWithShell(*path, m_platform, m_dialogs);
}

void FullListForm::IdzDoLokalizacjiPlikuClick()
{
    const std::string* path = currentPath();
    if (!path)
        return;
    const std::string folder = folderWithSeparator(*path);
    if (!folder.empty())
        openWithShell(folder, m_platform, m_dialogs);
}

void FullListForm::SortujAlfabetycznieClick()
{
    m_state.ListBox2_sorted = true;
    sortCollated(m_state.ListBox2);
    m_state.ListBox2_ItemIndex = -1;
}

// The scan copies at every display refresh. The sorted copy comes from the
// result list's own collation order, which only merges in what the scan added
// since the last copy instead of sorting everything again.
void copyResultListToFullList(SearchFormState& state)
{
    PathList& results = state.ListBox_ListaWynikow;
    state.ListBox2 = state.ListBox2_sorted ? results.collatedPaths() : results.paths();
    state.ListBox2_ItemIndex = -1;
}

}  // namespace zmk
