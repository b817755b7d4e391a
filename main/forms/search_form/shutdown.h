#pragma once

namespace zmk {

class SettingsStore;
struct SearchFormState;

// The destruction of the main window, on every way out (close button, title
// bar, end after a command-line start): with scanning enabled the statistics
// go into the store, then the window's lists are emptied. Returns whether the
// statistics were written completely.
bool FormDestroy(SearchFormState& state, SettingsStore& store);

}  // namespace zmk
