#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace zmk {

// The check boxes of the "Ustawienia" tab, named as the main window names them.
enum class OptionBox {
    CheckBox1,        // shell-menu entry "Zamiataj tutaj !"
    CheckBox2,        // monitor autostart (not a store value)
    CheckBox99,       // hints
    CheckBox100,      // cleaning log
    CheckBox102,      // HTML report
    CheckBox103,      // reset attributes to normal while scanning
    CheckBox122,      // backup before deleting
    CheckBox141,      // move large files to the ignore list
    CheckBox144,      // read-only files
    CheckBox145,      // hidden files
    CheckBox146,      // system files
    CheckBox148,      // archive files
    CheckBox149,      // files without attributes
    CheckBoxSpeed,    // speed-up mode
    CheckBoxUpdate,   // database update prompt
    CheckBoxDzwieki,  // sounds
    cbRecursive,      // sub-folders
};

inline constexpr std::array kOptionBoxes{
    OptionBox::CheckBox1,   OptionBox::CheckBox2,     OptionBox::CheckBox99,     OptionBox::CheckBox100,
    OptionBox::CheckBox102, OptionBox::CheckBox103,   OptionBox::CheckBox122,    OptionBox::CheckBox141,
    OptionBox::CheckBox144, OptionBox::CheckBox145,   OptionBox::CheckBox146,    OptionBox::CheckBox148,
    OptionBox::CheckBox149, OptionBox::CheckBoxSpeed, OptionBox::CheckBoxUpdate, OptionBox::CheckBoxDzwieki,
    OptionBox::cbRecursive,
};

// The nine scan modes, named by their mode flags; the numbering is that of
// their radio buttons (RadioButton1 .. RadioButton9), which is also the order
// in which the main program loads and saves the flags.
enum class ScanMode {
    Mniej_bezp = 1,
    TrybUsera,
    Zaawansowany,
    Bezpieczny,
    Antyspyware,
    Antypornware,
    Bezpieczny_Expres,
    Mniej_bezp_Expres,
    Zaawansowany_Expres,
};

inline constexpr std::array kScanModes{
    ScanMode::Mniej_bezp,        ScanMode::TrybUsera,         ScanMode::Zaawansowany,
    ScanMode::Bezpieczny,        ScanMode::Antyspyware,       ScanMode::Antypornware,
    ScanMode::Bezpieczny_Expres, ScanMode::Mniej_bezp_Expres, ScanMode::Zaawansowany_Expres,
};

// What happens after every found file was deleted; the value is the stored text.
enum class ClosingChoice { AutoZamykanie_Nie = 1, AutoZamykanie_Zmk = 2, AutoZamykanie_Win = 3 };

inline constexpr std::array kClosingChoices{
    ClosingChoice::AutoZamykanie_Nie, ClosingChoice::AutoZamykanie_Zmk, ClosingChoice::AutoZamykanie_Win};

std::string_view controlName(OptionBox box);
std::string_view controlName(ScanMode mode);  // "RadioButton1" .. "RadioButton9"
std::string_view controlName(ClosingChoice choice);
std::string_view modeFlagName(ScanMode mode);  // the store value, e.g. "Bezpieczny"

std::optional<OptionBox> optionBoxNamed(std::string_view control);
std::optional<ScanMode> scanModeOfControl(std::string_view control);

}  // namespace zmk
