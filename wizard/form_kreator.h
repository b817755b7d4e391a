#pragma once

#include <array>
#include <span>
#include <string>

#include "main/forms/controls.h"
#include "settings/settings_controls.h"

namespace zmk {

class FileDialogs;
class Platform;
class UserDialogs;

// What the controls of the settings wizard hold, under their own names.
// Initial values are the steps' initial states.
struct KreatorState {
    static constexpr int kSteps = 10;

    // The steps; exactly one is visible.
    Panel Krok1{true}, Krok2, Krok3, Krok4, Krok5, Krok6, Krok7, Krok8, Krok9, Krok10;
    Button Button1;                    // "Anuluj"
    Button Button2{false};             // "< Cofnij"
    Button Button3;                    // "Dalej >"
    Button ButtonGotowe{false};        // "Gotowe !"
    // Step 2: the scan mode, one of eight.
    CheckBox RadioButton1{true}, RadioButton2, RadioButton3, RadioButton4, RadioButton5, RadioButton6, RadioButton7,
        RadioButton8;
    // Step 3: the backup and log folders.
    Edit Edit4;
    Edit Edit5;
    // Step 4: automatic backup and compression.
    CheckBox CheckBox1{true};
    RadioGroup RadioGroup1{0};
    // Step 5: sub-folders, attributes.
    CheckBox CheckBox9{true}, CheckBox10{true}, CheckBox11{true}, CheckBox12{true}, CheckBox13{true},
        CheckBox14{true}, CheckBox15{true};
    // Step 6: the ignore size.
    CheckBox CheckBox3{true};
    Edit Edit3{"2650000"};
    // Step 7: reports, the folder menu, hints, logs, sounds.
    CheckBox CheckBox4{false}, CheckBox5{true}, CheckBox6{true}, CheckBox7{true}, CheckBox16{true};
    // Step 8: the monitor.
    CheckBox CheckBox2{true};
    Edit Edit1{"C:\\"};
    Edit Edit2;
    Edit Edit8{"22000"};
    // Step 9: skin, antivirus, database age.
    Edit Edit6;
    Edit Edit7;
    Edit Edit9{"30"};
    // Step 10: start the cleaner afterwards.
    CheckBox CheckBox8{false};
};

// The steps and the mode buttons, in their order.
inline constexpr std::array<Panel KreatorState::*, KreatorState::kSteps> kKreatorSteps{
    &KreatorState::Krok1, &KreatorState::Krok2, &KreatorState::Krok3, &KreatorState::Krok4, &KreatorState::Krok5,
    &KreatorState::Krok6, &KreatorState::Krok7, &KreatorState::Krok8, &KreatorState::Krok9, &KreatorState::Krok10,
};
inline constexpr std::array<CheckBox KreatorState::*, 8> kKreatorModeButtons{
    &KreatorState::RadioButton1, &KreatorState::RadioButton2, &KreatorState::RadioButton3,
    &KreatorState::RadioButton4, &KreatorState::RadioButton5, &KreatorState::RadioButton6,
    &KreatorState::RadioButton7, &KreatorState::RadioButton8,
};

std::span<const ControlBinding<KreatorState>> kreatorControls();

// The scan mode of each of the wizard's eight radio buttons, in their order.
inline constexpr std::array<ScanMode, 8> kKreatorModes{
    ScanMode::Bezpieczny,   ScanMode::Bezpieczny_Expres,   ScanMode::Mniej_bezp,  ScanMode::Mniej_bezp_Expres,
    ScanMode::Zaawansowany, ScanMode::Zaawansowany_Expres, ScanMode::Antyspyware, ScanMode::Antypornware,
};

// The settings wizard TFormKreator of zmk_wiz: pre-filled from the settings
// store, ten steps, and one commit on "Gotowe !". Nothing is written before it.
class TFormKreator {
  public:
    TFormKreator(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs);

    KreatorState& state() { return m_state; }
    int step() const;  // 1 .. 10

    // Pre-fill from the store, before the window shows.
    void FormCreate();

    void Button3Click();  // "Dalej >"
    void Button2Click();  // "< Cofnij"
    // "Gotowe !": the commit, the cleaner started when asked; the wizard ends afterwards (ended()).
    void ButtonGotoweClick();
    void Button1Click() { m_ended = true; }  // "Anuluj": nothing is written
    bool ended() const { return m_ended; }

    // A click on one of the eight mode buttons (0 .. 7).
    void RadioButtonClick(int index);
    void CheckBox3Click() { m_state.Edit3.enabled = m_state.CheckBox3.checked; }

    void Button6Click();  // the backup folder
    void Button7Click();  // the log folder
    void Button5Click();  // the browser-cache folder
    void Button8Click();  // the skin file
    void Button4Click();  // the antivirus program

  private:
    void showStep(int step);
    void chooseFolder(const char* title, Edit& field);

    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    KreatorState m_state;
    bool m_ended = false;
};

}  // namespace zmk
