/*
 * Reads the description ini file for the details window and turns two of its fields into display
 * values. describeFile tries the section named after the file, then the section named after the
 * extension, then the no-data section, reading description, signature, commonness and category
 * each time. categoryIconOf maps the category digit to an icon, and commonnessOf turns the
 * commonness text into a bar position.
 */
#include "main/filters/file_descriptions.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "common/ini_file.h"

namespace zmk {
namespace {

// The description that sends the lookup on to the extension's section.
constexpr std::string_view kNotFound = "?";
// The category given to a no-data result; categoryIconOf maps it to None.
constexpr std::string_view kNoDataCategory = "0";

// The section named name, with the description under the key of the same name.
void readSection(const IniFile& descriptions, std::string_view name, FileDescription& out)
{
    // The description sits under the key equal to the section name: section ".tmp", key ".tmp".
    out.Label17 = descriptions.value(name, name);
    out.Label21 = descriptions.value(name, "sygnatura");
    out.Label_Pos = descriptions.value(name, "pos");
    out.Label_Typ = descriptions.value(name, "typ");
    out.unknown = false;
}

}  // namespace

FileDescription describeFile(const IniFile& descriptions, std::string_view nazwa,
                             std::string_view rozszerzenie)
{
    FileDescription result;
    readSection(descriptions, nazwa, result);
    // An absent section or key reads as empty and is treated like "?", so the extension lookup
    // runs in both cases.
    if (result.Label17.empty())
        result.Label17 = kNotFound;
    if (result.Label17 == kNotFound)
        readSection(descriptions, rozszerzenie, result);
    // Empty here means the extension's section gave nothing too; a "?" from it does not reach this
    // branch.
    if (result.Label17.empty()) {
        result.Label17 = descriptions.value(kNoDataSection, kNoDataSection);
        result.Label21 = descriptions.value(kNoDataSection, "sygnatura");
        result.Label_Pos = descriptions.value(kNoDataSection, "pos");
        result.Label_Typ = kNoDataCategory;
        result.unknown = true;
    }
    return result;
}

std::optional<CategoryIcon> categoryIconOf(std::string_view typ)
{
    // Indexed by the digit: "0" gives None, "2" Typ_Temp, "9" Typ_Media.
    static constexpr std::array kIcons{
        CategoryIcon::None,       CategoryIcon::Typ_Internet,  CategoryIcon::Typ_Temp,
        CategoryIcon::Typ_Raport, CategoryIcon::Typ_Antywirus, CategoryIcon::Typ_Rejestr,
        CategoryIcon::Typ_Kopia,  CategoryIcon::Typ_Info,      CategoryIcon::Typ_Recent,
        CategoryIcon::Typ_Media,
    };
    // Exactly one character, so "10" or " 2" is rejected.
    if (typ.size() != 1 || typ[0] < '0' || typ[0] > '9')
        return std::nullopt;
    return kIcons[static_cast<std::size_t>(typ[0] - '0')];
}

std::optional<int> commonnessOf(std::string_view pos)
{
    // from_chars takes a minus sign but not a plus sign.
    if (pos.size() > 1 && pos.front() == '+' && pos[1] != '-')
        pos.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(pos.data(), pos.data() + pos.size(), value);
    // A trailing character such as in "50%" stops from_chars short of the end and is rejected.
    if (pos.empty() || error != std::errc() || end != pos.data() + pos.size())
        return std::nullopt;
    // "150" gives 100 and "-5" gives 0; "+-5" keeps its plus and fails to parse.
    return std::clamp(value, 0, 100);
}

}  // namespace zmk
