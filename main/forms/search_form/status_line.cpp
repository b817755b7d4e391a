/*
 * Small helpers for the status line and alerts: a delayed "Gotowe..." driven by statusDoneTimer,
 * clearing the alert display, and refusing commands on an empty result list.
 */
#include "main/forms/search_form/status_line.h"

#include "common/user_dialogs.h"
#include "main/forms/search_form/search_form_texts.h"

namespace zmk {

void sayDoneAfter(SearchFormState& state, int intervalMs)
{
    state.statusDoneTimer = {true, intervalMs};
}

void statusDoneTimerTimer(SearchFormState& state)
{
    // Disabled first, so the timer fires once per sayDoneAfter call.
    state.statusDoneTimer.enabled = false;
    state.Label12.text = texts::kReady;
}

void hideAlerts(SearchFormState& state)
{
    state.alertIcon = RiskIcon::None;
    state.LabelAlerty.text = "-";
}

bool refuseEmptyResultList(const SearchFormState& state, UserDialogs& dialogs)
{
    if (!state.ListBox_ListaWynikow.empty())
        return false;
    dialogs.messageBox(texts::kNoFilesOnList, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    return true;
}

}  // namespace zmk
