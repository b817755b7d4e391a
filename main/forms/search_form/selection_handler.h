#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/locale_formats.h"
#include "main/forms/risk_level.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class TForm8;
class FileSystem;
class Platform;

// What the selection handler reads of one file.
struct SelectedFile {
    std::string path;
    std::string name;  // without its folder
    std::string type;  // the extension with its dot; empty when the name has no dot
    std::int64_t size = 0;
    std::string date;  // last write, local, to 2 seconds, in the short date format
    std::string time;  // the same moment in the long time format
    std::uint32_t attributes = 0;
};

// The file as it is now; nullopt when nothing is there (or a socket, device
// or pipe). A folder reads as size 0 with its own attributes, directory bit
// aside ("normal" when none is left).
std::optional<SelectedFile> lookUpSelectedFile(FileSystem& files, const std::string& path,
                                               const LocaleFormats& formats);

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
