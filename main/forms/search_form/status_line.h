#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

// The status line Label12 says "Gotowe..." once intervalMs have passed, which
// gives a program just started time to come up. The handler never waits: the
// window runs statusDoneTimer and calls statusDoneTimerTimer().
void sayDoneAfter(SearchFormState& state, int intervalMs);
void statusDoneTimerTimer(SearchFormState& state);

}  // namespace zmk
