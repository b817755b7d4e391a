#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/settings_controls.h"

namespace zmk {

class UserDialogs;

struct ModeWarning {
    const char* text;
    const char* title;
    std::size_t titleLength;  // the title is padded with blanks to this length
};

// What a scan mode loads and shows.
struct ScanModeInfo {
    ScanMode mode;
    const char* caption;      // the radio button's caption
    const char* maskFile;     // in the filter folder
    const char* modeLabel;    // Label_EdytowanyTryb
    const char* hint;         // empty for the Express buttons
    const char* description;  // empty for the Express buttons
    std::optional<ModeWarning> warning;
};

const ScanModeInfo& scanModeInfo(ScanMode mode);

// The mask list of the current mode and the labels beside it.
struct MaskList {
    std::vector<std::string> ListBoxFiltry;
    int ItemIndex = -1;
    bool Sorted = false;  // once sorted, the list stays sorted for the run
    std::string Label_EdytowanyTryb = "?";
    std::string Label_LiczbaFiltrow = "0";
    std::string LabelProgres = "0";  // milliseconds per 1 % step of the scan's gauge

    // Puts the entry at the end, or at its sorted place in a sorted list.
    void add(std::string entry);
    void sortEntries();
    void showCount() { Label_LiczbaFiltrow = std::to_string(ListBoxFiltry.size()); }
};

// n × 1000 ms for fewer than 100 masks, n × 100 ms from 100 on, as text.
std::string progressStepText(std::size_t maskCount);

// Loads the mode's file into the list (sorted when the list is sorted) and sets
// the count and the progress step. A file that cannot be read leaves the list
// empty, keeps the count and the step, and is reported; false then.
bool loadModeMasks(MaskList& list, ScanMode mode, const std::string& filterFolder, UserDialogs& dialogs);

// A click on a mode's radio button: the warning first, then, if the button is
// checked, the list is emptied, the mode label set and the mode's file loaded.
void scanModeClicked(MaskList& list, ScanMode mode, bool checked, const std::string& filterFolder,
                     UserDialogs& dialogs);

}  // namespace zmk
