#include "main/forms/search_form/status_line.h"

#include "main/forms/search_form/search_form_texts.h"

namespace zmk {

void sayDoneAfter(SearchFormState& state, int intervalMs)
{
    state.statusDoneTimer = {true, intervalMs};
}

void statusDoneTimerTimer(SearchFormState& state)
{
    state.statusDoneTimer.enabled = false;
    state.Label12.text = texts::kReady;
}

}  // namespace zmk
