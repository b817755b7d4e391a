/*
 * Logic of the full-list window. Its list holds a separate copy of the result paths, refreshed by
 * copyResultList. Its menu commands open the current path or its folder through the shell, or sort
 * the list in collation order. Sorting sets Sorted, so every later copy takes the result list's
 * collated paths instead of its own order.
 */
#include "main/forms/full_list/full_list_form.h"

#include "common/collation.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/results/path_list.h"

namespace zmk {
namespace {

const ControlBinding<TForm1State> kControls[] = {
    {"ListBox2", &TForm1State::ListBox2},
};

}  // namespace

std::span<const ControlBinding<TForm1State>> form1Controls()
{
    return kControls;
}

TForm1::TForm1(PathList& results, Platform& platform, UserDialogs& dialogs)
    : m_results(results), m_platform(platform), m_dialogs(dialogs)
{
}

const std::string* TForm1::currentPath() const
{
    const ListBox& list = m_state.ListBox2;
    // An index out of range, including -1, means no current entry and gives nullptr.
    return list.ItemIndex >= 0 && list.ItemIndex < static_cast<int>(list.Items.size())
               ? &list.Items[static_cast<std::size_t>(list.ItemIndex)]
               : nullptr;
}

void TForm1::UruchomZaznaczonyPlikClick()
{
    if (const std::string* path = currentPath())
        openWithShell(*path, m_platform, m_dialogs);
}

void TForm1::IdzDoLokalizacjiPlikuClick()
{
    const std::string* path = currentPath();
    if (!path)
        return;
    const std::string folder = folderWithSeparator(*path);
    // When no folder can be taken from the path, nothing opens.
    if (!folder.empty())
        openWithShell(folder, m_platform, m_dialogs);
}

void TForm1::SortujAlfabetycznieClick()
{
    ListBox& list = m_state.ListBox2;
    list.Sorted = true;
    sortCollated(list.Items);
    // Sorting moves the entries, so the current index is cleared rather than left pointing at some
    // other path.
    list.ItemIndex = -1;
}

// The sorted copy comes from the result list's own collation order, which
// only merges in what was added since the last copy instead of sorting
// everything again.
void TForm1::copyResultList()
{
    ListBox& list = m_state.ListBox2;
    list.Items = list.Sorted ? m_results.collatedPaths() : m_results.paths();
    list.ItemIndex = -1;
}

}  // namespace zmk
