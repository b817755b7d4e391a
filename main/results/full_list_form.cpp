/*
 * Carries out the full-list window's commands on the shared SearchFormState. ListBox2 holds a copy
 * of the result list's paths, in collated order once sorting was asked for. ListBox2_ItemIndex
 * picks the current path, with -1 for none.
 */
#include "main/results/full_list_form.h"

#include <algorithm>

#include "common/collation.h"
#include "main/results/result_list_commands.h"

namespace zmk {
namespace {

void sortFullList(SearchFormState& state)
{
    // The sort is stable, so paths that collate equal keep the order in which they were copied.
    std::stable_sort(state.ListBox2.begin(), state.ListBox2.end(),
                     [](const std::string& a, const std::string& b) { return collatesBefore(a, b); });
}

}  // namespace

FullListForm::FullListForm(SearchFormState& state, Platform& platform, UserDialogs& dialogs)
    : m_state(state), m_platform(platform), m_dialogs(dialogs)
{
}

const std::string* FullListForm::currentPath() const
{
    // Any index outside the list, -1 included, reads as no current path, and the commands then do
    // nothing.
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
    // An empty folder means there is nothing to open.
    if (!folder.empty())
        openWithShell(folder, m_platform, m_dialogs);
}

void FullListForm::SortujAlfabetycznieClick()
{
    // The flag outlives this call: copyResultListToFullList sorts every later copy too.
    m_state.ListBox2_sorted = true;
    sortFullList(m_state);
    // After sorting, the old index would point at a different path.
    m_state.ListBox2_ItemIndex = -1;
}

void copyResultListToFullList(SearchFormState& state)
{
    // The whole list is replaced, so the current index is dropped afterwards.
    state.ListBox2 = state.ListBox_ListaWynikow.paths();
    if (state.ListBox2_sorted)
        sortFullList(state);
    state.ListBox2_ItemIndex = -1;
}

}  // namespace zmk
