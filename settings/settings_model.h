#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings_controls.h"

namespace zmk {

// What the settings controls do to the rest of the main window. Each is called
// only when the control's state really changes, whether by a click or by the
// settings load; a control that already has the state fires nothing.
class SettingsEvents {
  public:
    virtual ~SettingsEvents() = default;

    // A scan mode's radio button became checked: the mode's selection behaviour
    // (warning, mask list, mode label, count, progress step).
    virtual void scanModeSelected(ScanMode /*mode*/) {}
    // The settings load found the mode's flag "1": the mode's mask file goes into
    // the mask list. Comes for every such flag, after scanModeSelected when the
    // flag changed the selection, and also when the mode was already selected
    // (the stored initial mode loads its list without a selection behaviour).
    virtual void storedScanModeLoaded(ScanMode /*mode*/) {}
    virtual void hintsSwitched(bool /*on*/) {}       // CheckBox99
    virtual void ignoringSwitched(bool /*on*/) {}    // CheckBox141: the size field is enabled when on
    virtual void fontSizeChanged(int /*points*/) {}  // TrackBar_Czcionka
};

// The settings controls of the main window under their own names, with the
// rules that tie them together. The window's clicks and the settings load go
// through the same setters.
class SettingsModel {
  public:
    static constexpr int kCompressionLevels = 4;  // rgCompressionLevel: 0-3
    static constexpr int kMinFontSize = 4;        // TrackBar_Czcionka range
    static constexpr int kMaxFontSize = 28;
    static constexpr int kDefaultFontSize = 8;

    // defaultScanRoot: the initial text of EditDysk (SystemFolders::defaultScanRoot).
    explicit SettingsModel(std::string defaultScanRoot);

    // nullptr: nobody listens. The observer must outlive the model's use.
    void setEvents(SettingsEvents* events) { m_events = events; }

    bool checked(OptionBox box) const { return m_checked[index(box)]; }
    // Checking CheckBoxSpeed unchecks CheckBox100, CheckBox102 and CheckBox103 and
    // selects compression 0; checking any of those three unchecks CheckBoxSpeed.
    void setChecked(OptionBox box, bool on);

    int rgCompressionLevel() const { return m_compressionLevel; }
    void setRgCompressionLevel(int index);  // clamped to 0-3

    int TrackBar_Czcionka() const { return m_fontSize; }
    void setTrackBar_Czcionka(int points);  // clamped to 4-28

    // Normally exactly one mode is selected; a stored "0" can uncheck the
    // selected one, and then none is.
    std::optional<ScanMode> scanMode() const { return m_scanMode; }
    void selectScanMode(ScanMode mode);
    void uncheckScanMode(ScanMode mode);  // fires nothing
    // The load's handling of a mode flag "1": select it, then have its list loaded.
    void loadStoredScanMode(ScanMode mode);

    ClosingChoice closingChoice = ClosingChoice::AutoZamykanie_Nie;

    // Text fields and labels.
    std::string EditSkin;
    std::string EditAntywirus;
    std::string EditWiekBazy{"30"};
    std::string EditRozmiarIgnorowania{"2570000"};
    std::string Edit4;  // backup folder as edited; saved as BAKKatalog
    std::string Edit5;  // log folder as edited; saved as LOGKatalog
    std::string EditDysk;
    std::string EditTemporary;
    std::string EditInterval{"22000"};
    std::string LabelBAK_Katalog;  // the backup folder loaded at start, used by backups for the whole run
    std::string LabelLOG_Katalog;
    std::string Label15{"0"};  // files deleted, all time
    std::string Label16{"0"};  // scans
    std::string Label20{"0"};  // bytes deleted, all time
    std::string Label22{"0"};  // last scan
    std::string Label26{"0"};  // size deleted, all time

    // The text fields and labels above by control name; nullptr for another name.
    std::string* textField(std::string_view control);
    const std::string* textField(std::string_view control) const;
    static std::span<const std::string_view> textControlNames();

  private:
    static std::size_t index(OptionBox box) { return static_cast<std::size_t>(box); }
    void changeChecked(OptionBox box, bool on);

    std::array<bool, kOptionBoxes.size()> m_checked{};
    int m_compressionLevel = 0;
    int m_fontSize = kDefaultFontSize;
    std::optional<ScanMode> m_scanMode = ScanMode::Bezpieczny;
    SettingsEvents* m_events = nullptr;
};

}  // namespace zmk
