#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/locale_formats.h"
#include "main/results/file_facts.h"
#include "main/results/risk_level.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class TForm8;
class Platform;

// The details line of the status bar, with its spacing:
// "Plik: a.tmp    Rozmiar: 2 KB (2048 b)    Dane modyfikacji: 2005-04-05,  14:07:08,  Alert: Niski"
std::string detailsLine(const SelectedFile& file, const RiskLevel& level);

enum class AttributeSource {
    FromFile,
    AlwaysNormal,  // the path ignore list shows every file as normal
};

// The selection handler of the result list (and of the path ignore list):
// shows the details of the file at path in the details line, the alert
// display, the details texts and Edit3 of the state, and in the details
// window's file fields when one is given; plays the alert sound for the levels
// that have one when sounds are on. A file that is gone changes nothing and
// gives false.
bool showFileDetails(const std::string& path, AttributeSource attributeSource, SearchFormState& state,
                     Platform& platform, TForm8* detailsWindow);

}  // namespace zmk
