/*
 * Holds the settings controls' state, applies the rules that tie them together and reports changes
 * to an optional SettingsEvents observer. Check boxes live in a bool array indexed by the enum's
 * value. Text controls are reached by name through a table of pointers to members. The setters
 * compare with the current state first, so events fire only on real changes.
 */
#include "settings/settings_model.h"

#include <algorithm>
#include <utility>

namespace zmk {
namespace {

struct TextControl {
    std::string_view name;
    std::string SettingsModel::*field;
};

constexpr std::array kTextControls{
    TextControl{"EditSkin", &SettingsModel::EditSkin},
    TextControl{"EditAntywirus", &SettingsModel::EditAntywirus},
    TextControl{"EditWiekBazy", &SettingsModel::EditWiekBazy},
    TextControl{"EditRozmiarIgnorowania", &SettingsModel::EditRozmiarIgnorowania},
    TextControl{"Edit4", &SettingsModel::Edit4},
    TextControl{"Edit5", &SettingsModel::Edit5},
    TextControl{"EditDysk", &SettingsModel::EditDysk},
    TextControl{"EditTemporary", &SettingsModel::EditTemporary},
    TextControl{"EditInterval", &SettingsModel::EditInterval},
    TextControl{"LabelBAK_Katalog", &SettingsModel::LabelBAK_Katalog},
    TextControl{"LabelLOG_Katalog", &SettingsModel::LabelLOG_Katalog},
    TextControl{"Label15", &SettingsModel::Label15},
    TextControl{"Label16", &SettingsModel::Label16},
    TextControl{"Label20", &SettingsModel::Label20},
    TextControl{"Label22", &SettingsModel::Label22},
    TextControl{"Label26", &SettingsModel::Label26},
};

// Built at compile time from the table above, in the same order.
constexpr auto kTextControlNames = [] {
    std::array<std::string_view, kTextControls.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = kTextControls[i].name;
    return names;
}();

std::string SettingsModel::*textMember(std::string_view control)
{
    // Linear, exact match; nullptr for any other name, including empty text.
    for (const TextControl& text : kTextControls)
        if (text.name == control)
            return text.field;
    return nullptr;
}

bool isReportingOption(OptionBox box)
{
    return box == OptionBox::CheckBox100 || box == OptionBox::CheckBox102 || box == OptionBox::CheckBox103;
}

}  // namespace

SettingsModel::SettingsModel(std::string defaultScanRoot) : EditDysk(std::move(defaultScanRoot))
{
    // Every box starts checked except the HTML report and the speed-up mode.
    m_checked.fill(true);
    m_checked[index(OptionBox::CheckBox102)] = false;
    m_checked[index(OptionBox::CheckBoxSpeed)] = false;
}

void SettingsModel::setChecked(OptionBox box, bool on)
{
    if (checked(box) == on)
        return;
    changeChecked(box, on);
    // Unchecking never triggers a rule, which bounds the recursion. For example, CheckBoxSpeed
    // checked with compression 3 unchecks CheckBox100, CheckBox102 and CheckBox103, each of which
    // stops here, and then sets compression to 0.
    if (!on)
        return;
    if (box == OptionBox::CheckBoxSpeed) {
        for (OptionBox reporting : {OptionBox::CheckBox100, OptionBox::CheckBox102, OptionBox::CheckBox103})
            setChecked(reporting, false);
        setRgCompressionLevel(0);
    } else if (isReportingOption(box)) {
        setChecked(OptionBox::CheckBoxSpeed, false);
    }
}

void SettingsModel::changeChecked(OptionBox box, bool on)
{
    m_checked[index(box)] = on;
    if (m_events == nullptr)
        return;
    // Only CheckBox99 and CheckBox141 report their change.
    if (box == OptionBox::CheckBox99)
        m_events->hintsSwitched(on);
    else if (box == OptionBox::CheckBox141)
        m_events->ignoringSwitched(on);
}

void SettingsModel::setRgCompressionLevel(int index)
{
    // Out-of-range levels are clamped, e.g. 7 gives 3 and -1 gives 0; no event is sent.
    m_compressionLevel = std::clamp(index, 0, kCompressionLevels - 1);
}

void SettingsModel::setTrackBar_Czcionka(int points)
{
    points = std::clamp(points, kMinFontSize, kMaxFontSize);
    // Compared after clamping, so asking for 40 when the size is already 28 sends nothing.
    if (points == m_fontSize)
        return;
    m_fontSize = points;
    if (m_events != nullptr)
        m_events->fontSizeChanged(points);
}

void SettingsModel::selectScanMode(ScanMode mode)
{
    if (m_scanMode == mode)
        return;
    m_scanMode = mode;
    if (m_events != nullptr)
        m_events->scanModeSelected(mode);
}

void SettingsModel::uncheckScanMode(ScanMode mode)
{
    // Clearing the selection fires no event; a mode other than the selected one changes nothing.
    if (m_scanMode == mode)
        m_scanMode.reset();
}

void SettingsModel::loadStoredScanMode(ScanMode mode)
{
    // storedScanModeLoaded is sent even when the mode was already selected and selectScanMode sent
    // nothing.
    selectScanMode(mode);
    if (m_events != nullptr)
        m_events->storedScanModeLoaded(mode);
}

std::string* SettingsModel::textField(std::string_view control)
{
    auto member = textMember(control);
    // The pointer addresses this model's own member.
    return member == nullptr ? nullptr : &(this->*member);
}

const std::string* SettingsModel::textField(std::string_view control) const
{
    auto member = textMember(control);
    return member == nullptr ? nullptr : &(this->*member);
}

std::span<const std::string_view> SettingsModel::textControlNames()
{
    return kTextControlNames;
}

}  // namespace zmk
