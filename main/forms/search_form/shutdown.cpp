#include "main/forms/search_form/shutdown.h"

#include "settings/settings_statistics.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk {
namespace {

void emptyLists(SearchFormState& state)
{
    state.ListBox_ListaWynikow.clear();
    state.ListaIgnorowania.clear();
    state.ListBoxIgnorujTypy.Items.clear();
    state.maskList.ListBoxFiltry.clear();
    state.ListBoxRozmiar.clear();
    state.ListBoxLiczbaZnalez.Items.clear();
    state.ListBox2.Items.clear();
}

}  // namespace

bool FormDestroy(SearchFormState& state, SettingsStore& store)
{
    // With scanning disabled (a damaged database) the run's figures are not stored.
    const bool written =
        state.RozpocznijSkanowanie.visible && writeStatistics(store, exitStatistics(state.settings));
    emptyLists(state);
    return written;
}

}  // namespace zmk
