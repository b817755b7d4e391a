/*
 * Maps the settings enums to the main window's control names and to the store's mode flag names.
 * It also maps a control name back to an option box or scan mode by scanning the enum lists.
 */
#include "settings/settings_controls.h"

namespace zmk {

std::string_view controlName(OptionBox box)
{
    // Each enumerator has its own case; a value outside the enum falls to the empty view below.
    switch (box) {
        case OptionBox::CheckBox1: return "CheckBox1";
        case OptionBox::CheckBox2: return "CheckBox2";
        case OptionBox::CheckBox99: return "CheckBox99";
        case OptionBox::CheckBox100: return "CheckBox100";
        case OptionBox::CheckBox102: return "CheckBox102";
        case OptionBox::CheckBox103: return "CheckBox103";
        case OptionBox::CheckBox122: return "CheckBox122";
        case OptionBox::CheckBox141: return "CheckBox141";
        case OptionBox::CheckBox144: return "CheckBox144";
        case OptionBox::CheckBox145: return "CheckBox145";
        case OptionBox::CheckBox146: return "CheckBox146";
        case OptionBox::CheckBox148: return "CheckBox148";
        case OptionBox::CheckBox149: return "CheckBox149";
        case OptionBox::CheckBoxSpeed: return "CheckBoxSpeed";
        case OptionBox::CheckBoxUpdate: return "CheckBoxUpdate";
        case OptionBox::CheckBoxDzwieki: return "CheckBoxDzwieki";
        case OptionBox::cbRecursive: return "cbRecursive";
    }
    return {};
}

std::string_view controlName(ScanMode mode)
{
    static constexpr std::array<std::string_view, 9> kNames{
        "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5",
        "RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9",
    };
    // Modes are numbered from 1, so the index is one less: Mniej_bezp (1) gives "RadioButton1" and
    // Zaawansowany_Expres (9) gives "RadioButton9"; at() throws std::out_of_range for any other
    // number.
    return kNames.at(static_cast<std::size_t>(mode) - 1);
}

std::string_view controlName(ClosingChoice choice)
{
    switch (choice) {
        case ClosingChoice::AutoZamykanie_Nie: return "AutoZamykanie_Nie";
        case ClosingChoice::AutoZamykanie_Zmk: return "AutoZamykanie_Zmk";
        case ClosingChoice::AutoZamykanie_Win: return "AutoZamykanie_Win";
    }
    return {};
}

// These are the value names of the mode flag rows in the schema's Ustawienia key.
std::string_view modeFlagName(ScanMode mode)
{
    switch (mode) {
        case ScanMode::Mniej_bezp: return "Mniej_bezp";
        case ScanMode::TrybUsera: return "TrybUsera";
        case ScanMode::Zaawansowany: return "Zaawansowany";
        case ScanMode::Bezpieczny: return "Bezpieczny";
        case ScanMode::Antyspyware: return "Antyspyware";
        case ScanMode::Antypornware: return "Antypornware";
        case ScanMode::Bezpieczny_Expres: return "Bezpieczny_Expres";
        case ScanMode::Mniej_bezp_Expres: return "Mniej_bezp_Expres";
        case ScanMode::Zaawansowany_Expres: return "Zaawansowany_Expres";
    }
    return {};
}

std::optional<OptionBox> optionBoxNamed(std::string_view control)
{
    // Exact, case-sensitive match over every listed box; a radio button name or empty text gives
    // nullopt.
    for (OptionBox box : kOptionBoxes)
        if (controlName(box) == control)
            return box;
    return std::nullopt;
}

std::optional<ScanMode> scanModeOfControl(std::string_view control)
{
    // The same search over the nine modes, so "RadioButton4" gives Bezpieczny.
    for (ScanMode mode : kScanModes)
        if (controlName(mode) == control)
            return mode;
    return std::nullopt;
}

}  // namespace zmk
