/*
 * Presents the main window's result list to the details window through the FileDetailsNavigator
 * interface. Position and size come from the shared state, and stepping and the file commands go
 * through ResultListCommands.
 */
#include "main/forms/search_form/result_list_navigator.h"

namespace zmk {

ResultListNavigator::ResultListNavigator(SearchFormState& state, ResultListCommands& commands)
    : m_state(state), m_commands(commands)
{
}

std::optional<std::size_t> ResultListNavigator::currentIndex()
{
    // With no current path there is no current entry, whatever ItemIndex holds.
    if (!m_state.ListBox_ListaWynikow.currentPath())
        return std::nullopt;
    return static_cast<std::size_t>(m_state.ListBox_ListaWynikow.ItemIndex);
}

std::size_t ResultListNavigator::count()
{
    return m_state.ListBox_ListaWynikow.size();
}

void ResultListNavigator::makeCurrent(std::size_t index)
{
    m_commands.stepTo(index);
}

void ResultListNavigator::goToFileLocation()
{
    m_commands.IdzDoLokalizacjiPlikuClick();
}

void ResultListNavigator::openSelectedFile()
{
    m_commands.UruchomZaznaczonyPlikClick();
}

void ResultListNavigator::showDescriptionsTab()
{
    m_state.activeTab = kDescriptionsTab;
}

}  // namespace zmk
