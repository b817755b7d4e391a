#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class UserDialogs;

// The status line Label12 says "Gotowe..." once intervalMs have passed, which
// gives a program just started time to come up. The handler never waits: the
// window runs statusDoneTimer and calls statusDoneTimerTimer().
void sayDoneAfter(SearchFormState& state, int intervalMs);
void statusDoneTimerTimer(SearchFormState& state);

// The alert display of the left column back to none: no icon, LabelAlerty "-".
void hideAlerts(SearchFormState& state);

// The commands that need found files say so on an empty result list;
// true when the list was empty.
bool refuseEmptyResultList(const SearchFormState& state, UserDialogs& dialogs);

}  // namespace zmk
