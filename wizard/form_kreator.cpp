/*
 * Drives the settings wizard on a plain KreatorState. FormCreate pre-fills its fields from the
 * settings store. The Next and Back handlers move the single visible step panel, and
 * ButtonGotoweClick copies the state into a SettingsModel and commits it in one go. The folder and
 * file buttons put dialog results straight into the matching edits. kControls pairs each state
 * member with its widget name so a window can bind them, while the handlers only change m_state
 * and m_ended and leave display to whoever renders the state.
 */
#include "wizard/form_kreator.h"

#include <charconv>

#include "common/paths.h"
#include "common/user_dialogs.h"
#include "main/forms/file_dialogs.h"
#include "platform/platform.h"
#include "settings/program_files.h"
#include "settings/settings_access.h"
#include "settings/settings_model.h"
#include "settings/settings_save.h"
#include "settings/settings_schema.h"
#include "settings/settings_seed.h"

namespace zmk {
namespace {

using S = KreatorState;

// Each entry pairs a widget's object name with the KreatorState member it shows, so the window's
// widgets must carry exactly these names, e.g. "Edit4" for the backup folder field.
const auto kControls = std::to_array<ControlBinding<S>>({
    {"Krok1", &S::Krok1}, {"Krok2", &S::Krok2}, {"Krok3", &S::Krok3}, {"Krok4", &S::Krok4}, {"Krok5", &S::Krok5},
    {"Krok6", &S::Krok6}, {"Krok7", &S::Krok7}, {"Krok8", &S::Krok8}, {"Krok9", &S::Krok9}, {"Krok10", &S::Krok10},
    {"Button1", &S::Button1}, {"Button2", &S::Button2}, {"Button3", &S::Button3}, {"ButtonGotowe", &S::ButtonGotowe},
    {"RadioButton1", &S::RadioButton1}, {"RadioButton2", &S::RadioButton2}, {"RadioButton3", &S::RadioButton3},
    {"RadioButton4", &S::RadioButton4}, {"RadioButton5", &S::RadioButton5}, {"RadioButton6", &S::RadioButton6},
    {"RadioButton7", &S::RadioButton7}, {"RadioButton8", &S::RadioButton8},
    {"Edit1", &S::Edit1}, {"Edit2", &S::Edit2}, {"Edit3", &S::Edit3}, {"Edit4", &S::Edit4}, {"Edit5", &S::Edit5},
    {"Edit6", &S::Edit6}, {"Edit7", &S::Edit7}, {"Edit8", &S::Edit8}, {"Edit9", &S::Edit9},
    {"CheckBox1", &S::CheckBox1}, {"CheckBox2", &S::CheckBox2}, {"CheckBox3", &S::CheckBox3},
    {"CheckBox4", &S::CheckBox4}, {"CheckBox5", &S::CheckBox5}, {"CheckBox6", &S::CheckBox6},
    {"CheckBox7", &S::CheckBox7}, {"CheckBox8", &S::CheckBox8}, {"CheckBox9", &S::CheckBox9},
    {"CheckBox10", &S::CheckBox10}, {"CheckBox11", &S::CheckBox11}, {"CheckBox12", &S::CheckBox12},
    {"CheckBox13", &S::CheckBox13}, {"CheckBox14", &S::CheckBox14}, {"CheckBox15", &S::CheckBox15},
    {"CheckBox16", &S::CheckBox16}, {"RadioGroup1", &S::RadioGroup1},
});

constexpr const char* kMissingFoldersTitle = "Brak zdefiniowanych podstawowych ścieżek !";
constexpr const char* kMissingFoldersText =
    "Katalog na kopie zapasowe lub pliki raportów nie jest ustawiony !\nProszę wprowadzić ścieżki dla obydwu pól.";
constexpr const char* kAccessError = "Błąd dostępu do rejestru !";
constexpr const char* kApplicationTitle = "Kreator ustawień - Zamiatek 9.1 Pro";
constexpr const char* kCannotStart = "Nie można uruchomić: ";
constexpr const char* kCompressionUnreadable =
    "Nie można odczytać zapisanej metody kompresji (\"Kompresja\").\nPozostałe ustawienia kreator pokaże z "
    "wartościami domyślnymi.";

}  // namespace

std::span<const ControlBinding<KreatorState>> kreatorControls()
{
    return kControls;
}

// The three references are kept as references, so the platform and both dialog services must
// outlive the form.
TFormKreator::TFormKreator(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs)
    : m_platform(platform), m_dialogs(dialogs), m_fileDialogs(fileDialogs)
{
}

// Returns the 1-based number of the first visible panel in kKreatorSteps order, falling back to 1
// when none is visible; showStep keeps exactly one visible, so after one Next from the initial
// Krok1 this yields 2.
int TFormKreator::step() const
{
    for (int i = 0; i < KreatorState::kSteps; ++i) {
        if ((m_state.*kKreatorSteps[static_cast<std::size_t>(i)]).visible)
            return i + 1;
    }
    return 1;
}

void TFormKreator::FormCreate()
{
    // Started before the cleaner ever ran, the wizard finds the store complete as the cleaner would.
    seedMissingSettings(m_platform);
    // Each value is read by section and name through readStoreValue; the three scan values come
    // first and so are filled even when the compression check below stops the method.
    SettingsStore& store = m_platform.settingsStore();
    m_state.Edit3.text = readStoreValue(store, StoreKey::Skanowan, "RozmiarIgnoral");
    m_state.Edit4.text = readStoreValue(store, StoreKey::Skanowan, "BAKKatalog");
    m_state.Edit5.text = readStoreValue(store, StoreKey::Skanowan, "LOGKatalog");
    // A compression that is no number ends the pre-fill there: what follows keeps its initial text.
    const std::string compression = readStoreValue(store, StoreKey::Ustawienia, "Kompresja");
    int index = 0;
    // The parse must consume the whole text: "3" gives 3, while "3x" stops at the 'x' and an empty
    // text fails, both taking the error branch below.
    const auto [end, error] = std::from_chars(compression.data(), compression.data() + compression.size(), index);
    if (compression.empty() || error != std::errc() || end != compression.data() + compression.size()) {
        m_dialogs.messageBox(kCompressionUnreadable, kApplicationTitle, MessageIcon::Error, MessageButtons::Ok);
        // The message does not stop the wizard: all ten steps stay reachable and can still be
        // committed.
        return;
    }
    // One of the four; another stored index shows the first.
    m_state.RadioGroup1.ItemIndex = index >= 0 && index < SettingsModel::kCompressionLevels ? index : 0;
    m_state.Edit6.text = readStoreValue(store, StoreKey::Ustawienia, "Skin");
    m_state.Edit7.text = readStoreValue(store, StoreKey::Ustawienia, "Antywirus");
    m_state.Edit9.text = readStoreValue(store, StoreKey::Ustawienia, "WiekBazy");
    m_state.Edit1.text = readStoreValue(store, StoreKey::Monitor, "Dysk");
    m_state.Edit2.text = readStoreValue(store, StoreKey::Monitor, "Temporary");
    m_state.Edit8.text = readStoreValue(store, StoreKey::Monitor, "Interval");
}

// Makes panel number shown the only visible one and sets the navigation buttons from it: Back from
// step 2, Next up to step 9, Done only on step 10; shown = 10 gives Back on, Next off, Done on.
void TFormKreator::showStep(int shown)
{
    for (int i = 0; i < KreatorState::kSteps; ++i) (m_state.*kKreatorSteps[static_cast<std::size_t>(i)]).visible = i + 1 == shown;
    m_state.Button2.enabled = shown > 1;
    m_state.Button3.enabled = shown < KreatorState::kSteps;
    m_state.ButtonGotowe.enabled = shown == KreatorState::kSteps;
}

// Next does nothing on the last step, and at step 3 refuses to go on while either folder field is
// empty; only emptiness is checked, not whether the path exists.
void TFormKreator::Button3Click()
{
    const int current = step();
    if (current == KreatorState::kSteps)
        return;
    if (current == 3 && (m_state.Edit4.text.empty() || m_state.Edit5.text.empty())) {
        m_dialogs.messageBox(kMissingFoldersText, kMissingFoldersTitle, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    showStep(current + 1);
}

void TFormKreator::Button2Click()
{
    // The max keeps step 1 in place instead of asking showStep for step 0.
    showStep(std::max(1, step() - 1));
}

// Checks only the button at index and clears the other seven, so at most one mode stays checked;
// an index outside 0..7 clears all eight.
void TFormKreator::RadioButtonClick(int index)
{
    for (int i = 0; i < 8; ++i) (m_state.*kKreatorModeButtons[static_cast<std::size_t>(i)]).checked = i == index;
}

void TFormKreator::ButtonGotoweClick()
{
    // The wizard's controls as the settings model names them; the commit writes what the wizard edits.
    SettingsModel model(m_state.Edit1.text);
    const KreatorState& s = m_state;
    // Each checked mode button's scan mode, taken by its position in kKreatorModes, goes to
    // selectScanMode.
    for (int i = 0; i < 8; ++i) {
        if ((s.*kKreatorModeButtons[static_cast<std::size_t>(i)]).checked)
            model.selectScanMode(kKreatorModes[static_cast<std::size_t>(i)]);
    }
    // Pairs each model option with the wizard checkbox holding it; CheckBox8 is absent because it
    // only decides whether the cleaner is started below.
    const std::pair<OptionBox, const CheckBox*> boxes[] = {
        {OptionBox::CheckBox122, &s.CheckBox1},  {OptionBox::CheckBox141, &s.CheckBox3},
        {OptionBox::CheckBox102, &s.CheckBox4},  {OptionBox::CheckBox1, &s.CheckBox5},
        {OptionBox::CheckBox99, &s.CheckBox6},   {OptionBox::CheckBox100, &s.CheckBox7},
        {OptionBox::cbRecursive, &s.CheckBox9},  {OptionBox::CheckBox144, &s.CheckBox10},
        {OptionBox::CheckBox145, &s.CheckBox11}, {OptionBox::CheckBox146, &s.CheckBox12},
        {OptionBox::CheckBox148, &s.CheckBox13}, {OptionBox::CheckBox149, &s.CheckBox14},
        {OptionBox::CheckBox103, &s.CheckBox15}, {OptionBox::CheckBoxDzwieki, &s.CheckBox16},
        {OptionBox::CheckBox2, &s.CheckBox2},
    };
    for (const auto& [box, control] : boxes) model.setChecked(box, control->checked);
    model.setRgCompressionLevel(s.RadioGroup1.ItemIndex);
    model.EditSkin = s.Edit6.text;
    model.EditAntywirus = s.Edit7.text;
    model.EditWiekBazy = s.Edit9.text;
    model.Edit4 = s.Edit4.text;
    model.Edit5 = s.Edit5.text;
    model.EditRozmiarIgnorowania = s.Edit3.text;
    model.EditDysk = s.Edit1.text;
    model.EditTemporary = s.Edit2.text;
    model.EditInterval = s.Edit8.text;
    // A failed commit only shows the access message: the cleaner may still be started and the
    // wizard still ends.
    if (!commitWizardSettings(model, m_platform))
        m_dialogs.messageBox(kAccessError, kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
    if (s.CheckBox8.checked) {
        // The cleaner's path is built from the system folders and kMainProgram; a failed start
        // reports that path after kCannotStart.
        const std::string program = programPath(m_platform.systemFolders(), kMainProgram);
        if (!m_platform.shell().startProgram(program, {}))
            m_dialogs.messageBox(kCannotStart + program, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
    }
    // Set on every path through the method, so ended() reports true after Done whether or not the
    // commit worked.
    m_ended = true;
}

// A cancelled dialog yields no value and leaves the field's text untouched.
void TFormKreator::chooseFolder(const char* title, Edit& field)
{
    // As the cleaner's own choosers: the chosen folder and a separator (a drive's root gets a second one).
    if (const std::optional<std::string> chosen = m_fileDialogs.chooseFolder(title))
        field.text = *chosen + nativeSeparator();
}

void TFormKreator::Button6Click()
{
    chooseFolder("Wybierz folder dla plików Kopii zapasowej - ZMB", m_state.Edit4);
}

void TFormKreator::Button7Click()
{
    chooseFolder("Wybierz folder dla plików raportu - ZMK", m_state.Edit5);
}

void TFormKreator::Button5Click()
{
    chooseFolder("Wskaż folder Temporary Internet Files", m_state.Edit2);
}

void TFormKreator::Button8Click()
{
    // The skin dialog opens in the Skiny folder under the program folder, with a trailing
    // separator, and filters on .skn files; cancelling leaves Edit6 unchanged.
    const std::string skins = withTrailingSeparator(joinPath(m_platform.systemFolders().programFolder(), "Skiny"));
    if (const std::optional<std::string> chosen = m_fileDialogs.openFile({skins, "Plik Skórki   (SKN)|*.skn"}))
        m_state.Edit6.text = *chosen;
}

void TFormKreator::Button4Click()
{
    // An empty start folder leaves the choice of where to open to the file dialog; only .exe files
    // are offered, and cancelling leaves Edit7 as it was.
    if (const std::optional<std::string> chosen = m_fileDialogs.openFile({"", "*.exe|*.exe"}))
        m_state.Edit7.text = *chosen;
}

}  // namespace zmk
