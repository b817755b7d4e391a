#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zmk {

class IniFile;

// The category icons of the details window; one shows at a time, or none.
enum class CategoryIcon {
    None,
    Typ_Internet,
    Typ_Temp,
    Typ_Raport,
    Typ_Antywirus,
    Typ_Rejestr,
    Typ_Kopia,
    Typ_Info,
    Typ_Recent,
    Typ_Media,
};

// The section that describes files no other section describes.
inline constexpr std::string_view kNoDataSection = "Brak danych";

// What the description file says about one file, under the names of the
// details window's labels.
struct FileDescription {
    std::string Label17;    // description
    std::string Label21;    // signature
    std::string Label_Pos;  // how common, percent, as written in the file
    std::string Label_Typ;  // category digit, as written in the file
    bool unknown = false;   // only "Brak danych" matched: the unknown-file image and the mail link show
};

// Looks a file up by its lower-case name, then, when that gives nothing or
// "?", by its lower-case extension with the dot (empty when it has none), and
// finally takes "Brak danych". A description that is "?" after the extension
// lookup too stays "?".
FileDescription describeFile(const IniFile& descriptions, std::string_view nazwa,
                             std::string_view rozszerzenie);

// The icon of a category digit "0" to "9"; nullopt for any other text, which
// leaves the icon shown before as it is.
std::optional<CategoryIcon> categoryIconOf(std::string_view typ);

// The bar position of a `pos` text: a decimal integer, optionally signed,
// kept within 0..100; nullopt when the text is not one (empty included).
std::optional<int> commonnessOf(std::string_view pos);

}  // namespace zmk
