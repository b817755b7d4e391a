/*
 * Tests the main window's commands against fake platform, dialog, file-chooser, clock and view
 * objects. The fixture links the settings model to its events object, so each setting change
 * reaches the window state the way it does at run time. Each test drives one group of commands:
 * hints, the list font, hiding to the tray and restoring, add-on programs, the antivirus, file
 * choosers, links and hover colours. It then checks the state, the dialogs shown, the shell calls
 * made and the view calls recorded.
 */
#include "forms/search_form/recording_view.h"
#include "main/forms/search_form/status_line.h"
#include "main/forms/search_form/window_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "common/paths.h"
#include "settings/program_files.h"
#include "settings/settings_schema.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/search_form_settings_events.h"
#include "main/forms/search_form/show_sequence.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "platform/fake/fake_platform.h"

namespace zmk {
namespace {

// The main window with its commands over fakes; the settings model reports to
// the window as at run time.
class WindowCommandsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so the platform and state already exist when this
    // body runs.
    WindowCommandsTest()
    {
        // Connects the settings model to its events, so changes such as the font size or the hints
        // switch reach the window state.
        state.settings.setEvents(&events);
        // Gives the database a signature date, which the show sequence compares with the clock on
        // each restore.
        state.database.Sygnatura_Data = "2026-03-01";
    }

    std::string program(std::string_view baseName) { return programPath(platform.folders, baseName); }
    // Expects exactly one shell call and returns it; with none, at() throws and the test fails
    // instead of reading past the end.
    const FakeShell::Call& onlyShellCall()
    {
        EXPECT_EQ(platform.shellCalls.calls.size(), 1u);
        return platform.shellCalls.calls.at(0);
    }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    // Declared after platform because it reads platform.folders while being built.
    SearchFormState state{platform.folders.defaultScanRoot()};
    SearchFormSettingsEvents events{state, "/opt/zamiatek/Filtry/", dialogs};
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    test::ClockAt clock{now};
    test::RecordingView view;
    ShowSequence showSequence{state, platform, dialogs, clock, view, {}};
    WindowCommands commands{state, platform, dialogs, fileDialogs, showSequence, view};
    // Reference to the view's own record, so tests can check the view calls in fewer words.
    std::vector<std::string>& calls = view.calls;
};

// The switch must hide hints on all 38 listed controls and on no others; turning it back on must
// empty the set of hidden hints.
TEST_F(WindowCommandsTest, TheHintsSwitchCoversExactlyItsControls)
{
    const auto controls = hintedControls();
    EXPECT_EQ(controls.size(), 38u);
    // A set of the same size shows the list holds no duplicate names.
    EXPECT_EQ(std::set<std::string_view>(controls.begin(), controls.end()).size(), 38u);

    state.settings.setChecked(OptionBox::CheckBox99, false);
    for (std::string_view control : controls)
        EXPECT_FALSE(hintShown(state, control)) << control;
    // Controls outside the list keep their hints while the switch is off.
    for (const char* other : {"RozpocznijSkanowanie", "RadioButton7", "Button8", "Button30"})
        EXPECT_TRUE(hintShown(state, other)) << other;

    state.settings.setChecked(OptionBox::CheckBox99, true);
    EXPECT_TRUE(state.hintsOff.empty());
}

// Sizes 4 and 7 give the non-bold face, and 8, 9 and 28 give the bold one. The threshold therefore
// lies at 8 points, and both list fonts follow the size.
TEST_F(WindowCommandsTest, FontFaceAndWeightFollowTheSize)
{
    struct Case {
        int points;
        const char* face;
        bool bold;
    };
    const Case cases[] = {{7, "MS Serif", false},
                          {8, "Microsoft Sans Serif", true},
                          {4, "MS Serif", false},
                          {28, "Microsoft Sans Serif", true},
                          {9, "Microsoft Sans Serif", true}};
    for (const Case& c : cases) {
        state.settings.setTrackBar_Czcionka(c.points);
        for (const auto* font : {&state.ListBox_ListaWynikow_Font, &state.ListBox_Czcionka_Font}) {
            EXPECT_EQ(font->face, c.face) << c.points;
            EXPECT_EQ(font->bold, c.bold) << c.points;
            EXPECT_EQ(font->size, c.points);
        }
    }

    // The default-size label resets the track bar to 8, which also brings back the bold face.
    commands.Label_RozmiarDomyslnyClick();
    EXPECT_EQ(state.settings.TrackBar_Czcionka(), 8);
    EXPECT_EQ(state.ListBox_ListaWynikow_Font.size, 8);
    EXPECT_TRUE(state.ListBox_ListaWynikow_Font.bold);
}

// Going to the background hides the window and its taskbar button and shows a tray icon with the
// program's hint text.
TEST_F(WindowCommandsTest, WorkInTheBackgroundAndRestoreRunTheShowSequenceAgain)
{
    commands.Praca_W_TleClick();
    EXPECT_TRUE(state.windowHidden);
    EXPECT_FALSE(state.taskbarButtonVisible);
    EXPECT_TRUE(state.trayIconVisible);
    EXPECT_EQ(state.trayHint, "Zamiatek 9");

    // The database is old enough for the prompt on every restore.
    std::tm june = makeLocalTm(2026, 6, 1, 12, 0, 0);
    // From the signature date of 2026-03-01 to this clock time of 1 June is three months. The
    // sequence is expected to prompt on each restore, so dialogs.shown and the recorded view calls
    // each grow by one per restore.
    now = std::chrono::system_clock::from_time_t(std::mktime(&june));
    for (int restore = 1; restore <= 2; ++restore) {
        // Cleared each time, so the non-empty check below proves this restore filled the date
        // difference again.
        state.RoznicaDat.text.clear();
        // The first pass restores by double-clicking the tray icon and the second through the menu
        // item, so both paths are covered.
        if (restore == 1)
            commands.TrayIconDblClick();
        else
            commands.Przywrokno1Click();
        EXPECT_FALSE(state.windowHidden);
        EXPECT_TRUE(state.taskbarButtonVisible);
        EXPECT_FALSE(state.trayIconVisible);
        EXPECT_FALSE(state.RoznicaDat.text.empty());
        EXPECT_EQ(dialogs.shown.size(), static_cast<std::size_t>(restore));
        EXPECT_EQ(calls.size(), static_cast<std::size_t>(restore));
        // From "W tle" on, minimising goes to the tray too.
        commands.FormMinimize();
        EXPECT_TRUE(state.windowHidden);
        EXPECT_TRUE(state.trayIconVisible);
    }
}

// A desktop without a notification area has nothing to bring a hidden window
// back: "W tle", and minimising after it, minimise with the taskbar button kept.
TEST_F(WindowCommandsTest, WithoutANotificationAreaWorkInTheBackgroundMinimises)
{
    // The fake view reports no notification area.
    view.trayAvailable = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 0)
            commands.Praca_W_TleClick();
        else
            commands.FormMinimize();
        // Both the background command and a later minimise fall back to a plain minimise, keeping
        // the taskbar button and showing no tray icon.
        EXPECT_TRUE(state.windowMinimised);
        EXPECT_FALSE(state.windowHidden);
        EXPECT_TRUE(state.taskbarButtonVisible);
        EXPECT_FALSE(state.trayIconVisible);
        // Reset so the second pass proves FormMinimize minimises again on its own.
        state.windowMinimised = false;  // the user brings it back from the taskbar
    }
    // Once the desktop has one, minimising goes to the tray as "W tle" asked.
    view.trayAvailable = true;
    commands.FormMinimize();
    EXPECT_TRUE(state.windowHidden);
    EXPECT_TRUE(state.trayIconVisible);
}

// Before the background command is used, minimising is an ordinary minimise with no tray icon.
TEST_F(WindowCommandsTest, MinimisingBeforeWorkInTheBackgroundKeepsTheTaskbarButton)
{
    commands.FormMinimize();
    EXPECT_TRUE(state.windowMinimised);
    EXPECT_FALSE(state.windowHidden);
    EXPECT_FALSE(state.trayIconVisible);
}

// Each case pairs a button, via a member-function pointer, with its program and error text. The
// title is "Błąd" padded with spaces to titleLength characters, counting "Błąd" as four.
TEST_F(WindowCommandsTest, AddOnProgramsStartWhenPresentAndAreReportedWhenMissing)
{
    struct Case {
        void (WindowCommands::*click)();
        std::string_view baseName;
        std::string missingText;
        std::size_t titleLength;
    };
    const Case cases[] = {
        {&WindowCommands::Button35Click, kWizardProgram,
         "Nie można uruchomić Kreatora Ustawień, ponieważ brakuje pliku \"" + programFileName("zmk_wiz") +
             "\"",
         48},
        {&WindowCommands::Button6Click, kInstallMonitorProgram,
         "Nie można uruchomić Monitora Instalacji Oprogramowania, ponieważ brakuje pliku \"" +
             programFileName("zmk_inst") + "\"",
         93},
    };
#ifdef _WIN32
    // On Windows the file name gets the ".exe" suffix: the last 13 characters are the quoted
    // "zmk_wiz.exe".
    EXPECT_EQ(cases[0].missingText.substr(cases[0].missingText.size() - 13), "\"zmk_wiz.exe\"");
#endif
    for (const Case& c : cases) {
        // Per-case reset, so the counts below hold for each program on its own.
        dialogs.shown.clear();
        platform.shellCalls.calls.clear();
        state.windowMinimised = false;

        (commands.*c.click)();
        // With the program file absent, the click shows one error, calls no shell and leaves the
        // window as it was.
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.missingText);
        EXPECT_EQ(dialogs.shown[0].title, "Błąd" + std::string(c.titleLength - 4, ' '));
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        EXPECT_TRUE(platform.shellCalls.calls.empty());
        EXPECT_FALSE(state.windowMinimised);

        // Once the file exists, the same click starts it with no arguments and minimises the
        // window. The dialog count stays at one.
        platform.files.addFile(program(c.baseName));
        (commands.*c.click)();
        EXPECT_EQ(dialogs.shown.size(), 1u);
        const FakeShell::Call& call = onlyShellCall();
        EXPECT_EQ(call.what, "start");
        EXPECT_EQ(call.target, program(c.baseName));
        EXPECT_TRUE(call.arguments.empty());
        EXPECT_TRUE(state.windowMinimised);
    }
}

TEST_F(WindowCommandsTest, TheAntivirusGetsTheSelectedPathAsOneArgument)
{
    // A path with spaces checks that the selected entry reaches the antivirus whole, not split
    // into several arguments.
    const std::string file = "/home/user/Moje dokumenty/plik z odstępami.tmp";
    state.settings.EditAntywirus = "/opt/antywirus/skaner";
    state.ListBox_ListaWynikow.add("/home/user/a.tmp");
    state.ListBox_ListaWynikow.add(file);
    // Index 1 selects the second entry, so the current entry is used rather than the first.
    state.ListBox_ListaWynikow.ItemIndex = 1;

    commands.SprawdzAntywirusemClick();

    const FakeShell::Call& call = onlyShellCall();
    EXPECT_EQ(call.what, "start");
    EXPECT_EQ(call.target, "/opt/antywirus/skaner");
    EXPECT_EQ(call.arguments, std::vector<std::string>{file});
    // The status says so 1 s later, on a timer: the handler returns at once.
    EXPECT_EQ(state.Label12.text, "Otwieranie antywirusa...");
    EXPECT_TRUE(state.statusDoneTimer.enabled);
    EXPECT_EQ(state.statusDoneTimer.intervalMs, 1000);
    // Calls the timer handler directly, standing in for the one-second tick.
    statusDoneTimerTimer(state);
    EXPECT_EQ(state.Label12.text, "Gotowe...");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowCommandsTest, TheAntivirusNeedsFilesAProgramAndACurrentEntry)
{
    struct Case {
        bool files;
        const char* program;
        int itemIndex;
        const char* message;  // nullptr: nothing shown
        std::size_t titleLength;
    };
    // The missing-files check comes first: with no files it is reported whatever the program
    // setting. A missing program is reported only when files exist. With files and a program but
    // no current entry (-1), nothing is shown or started.
    const Case cases[] = {
        {false, "/opt/antywirus/skaner", -1, "Brak plików na liście !", 35},
        {false, "", -1, "Brak plików na liście !", 35},
        {true, "", 0, "Nie ustawiono, który program antywirusowy ma przeskanować ten plik !", 52},
        {true, "/opt/antywirus/skaner", -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        dialogs.shown.clear();
        state.ListBox_ListaWynikow.clear();
        if (c.files)
            state.ListBox_ListaWynikow.add("/home/user/a.tmp");
        state.ListBox_ListaWynikow.ItemIndex = c.itemIndex;
        state.settings.EditAntywirus = c.program;

        commands.SprawdzAntywirusemClick();

        EXPECT_TRUE(platform.shellCalls.calls.empty());
        // The status keeps its ready text in every case, because the status change happens only
        // after a start.
        EXPECT_EQ(state.Label12.text, "Gotowy do skanowania....");
        if (c.message == nullptr) {
            EXPECT_TRUE(dialogs.shown.empty());
            continue;
        }
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].title, "Błąd" + std::string(c.titleLength - 4, ' '));
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    }
}

TEST_F(WindowCommandsTest, ChoosersFillTheirFieldsAndACancelChangesNothing)
{
    // Answers are used in order, one per dialog opened: a path, then a cancel, for each chooser.
    fileDialogs.answers = {"/opt/antywirus/skaner", std::nullopt, "/opt/zamiatek/Skiny/zielona.skn",
                           std::nullopt};

    commands.Button8Click();
    // The second click gets the cancel answer and must leave the field unchanged.
    commands.Button8Click();
    EXPECT_EQ(state.settings.EditAntywirus, "/opt/antywirus/skaner");

    commands.Button30Click();
    commands.Button30Click();
    EXPECT_EQ(state.settings.EditSkin, "/opt/zamiatek/Skiny/zielona.skn");
    // Choosing a skin also applies it at once.
    EXPECT_EQ(state.work.appliedSkin, "/opt/zamiatek/Skiny/zielona.skn");

    ASSERT_EQ(fileDialogs.requests.size(), 4u);
    // The program chooser starts in the default scan root.
    EXPECT_EQ(fileDialogs.requests[0].initialFolder, platform.folders.defaultScanRoot());
#ifdef _WIN32
    EXPECT_EQ(fileDialogs.requests[0].filter, "Pliki wykonalne (EXE)|*.exe;*.bat");
#endif
    // The skin chooser starts in the Skiny folder, ending with the platform's own separator.
    EXPECT_EQ(fileDialogs.requests[2].initialFolder,
              "/opt/zamiatek/Skiny" + std::string(1, nativeSeparator()));
    EXPECT_EQ(fileDialogs.requests[2].filter, "Plik Skórki   (SKN)|*.skn");
}

TEST_F(WindowCommandsTest, LinksOpenTheirTargets)
{
    struct Case {
        const char* control;
        std::string target;
        WindowShow show = WindowShow::Normal;
    };
    // Every link opens through the shell with the "open" verb. Only the forum credit asks for a
    // maximised window; the rest use the default Normal show mode.
    const Case cases[] = {
        {"Label7", std::string(kProductWebPage)},
        {"Label17", std::string(kWebHost) + "/zamiatek"},
        {"Label60", std::string(kWebHost) + "/zamiatek/faq.htm"},
        {"Label40", std::string(kWebHost) + "/zamiatek/skins.htm"},
        {"Label41", "mailto:kontakt@zamiatek.example?Subject=Pytanie_do_Zamiatka_%5BZMK9.1%5D"},
        {"Label37",
         "mailto:podaj_adres_znajomego?Subject=Polecam_Programik&Body=Polecam_Tobie_fajny_programik_%"
         "22Zamiatek_9_"
         "Pro%22___Mo%C5%BCesz_go_pobra%C4%87_z_tej_strony:%22http:%2F%2Fwww.zamiatek.example%2F%22"},
        {"Label93", "http://support.microsoft.com/kb/309531/pl"},
        {"LabelCredit3", std::string(kCreditForumPage), WindowShow::Maximised},  // the forum's page maximised
    };
    for (const Case& c : cases) {
        platform.shellCalls.calls.clear();
        commands.LinkClick(c.control);
        const FakeShell::Call& call = onlyShellCall();
        EXPECT_EQ(call.what, "open") << c.control;
        EXPECT_EQ(call.target, c.target) << c.control;
        EXPECT_EQ(call.show, c.show) << c.control;
    }
    // The mail link's caption shows the address, not the full mailto target.
    EXPECT_EQ(findLinkLabel("Label41")->caption, "email: kontakt@zamiatek.example");

    platform.shellCalls.calls.clear();
    // This label opens the update panel in the view and calls no shell.
    commands.LinkClick("Label80");
    EXPECT_EQ(calls, std::vector<std::string>{"update panel"});
    EXPECT_TRUE(platform.shellCalls.calls.empty());
}

TEST_F(WindowCommandsTest, TheHelpLinkNeedsTheHelpFile)
{
    // Without the help file in the program folder, the link shows an error and opens nothing. The
    // title is "Błąd" plus 44 spaces.
    commands.LinkClick("Label76");
    EXPECT_TRUE(platform.shellCalls.calls.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie można otworzyć Pomocy, ponieważ brakuje pliku \"pomoc.htm\"");
    EXPECT_EQ(dialogs.shown[0].title, "Błąd" + std::string(44, ' '));

    const std::string help = platform.folders.program + "pomoc.htm";
    platform.files.addFile(help);
    commands.LinkClick("Label76");
    EXPECT_EQ(onlyShellCall().target, help);
    // No new dialog once the file exists.
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// Whatever the shell cannot open or start is told to the user, and what
// would follow an opening does not happen.
TEST_F(WindowCommandsTest, WhatTheShellCannotOpenOrStartIsReported)
{
    // Every precondition is met, so each command gets as far as the shell; setting succeed to
    // false then makes every shell call fail.
    platform.files.addFile(platform.folders.program + "pomoc.htm");
    platform.files.addFile(program(kWizardProgram));
    state.settings.EditAntywirus = "/opt/antywirus/skaner";
    state.ListBox_ListaWynikow.add("/home/user/a.tmp");
    state.ListBox_ListaWynikow.ItemIndex = 0;
    platform.shellCalls.succeed = false;
    struct Case {
        std::function<void()> command;
        std::string message;
    };
    const Case cases[] = {
        {[&] { commands.LinkClick("Label7"); }, "Nie można otworzyć: " + std::string(kProductWebPage)},
        {[&] { commands.LinkClick("Label41"); }, "Nie można otworzyć nowej wiadomości w programie pocztowym !"},
        {[&] { commands.LinkClick("Label76"); }, "Nie można otworzyć: " + platform.folders.program + "pomoc.htm"},
        {[&] { commands.Button35Click(); }, "Nie można uruchomić: " + program(kWizardProgram)},
        {[&] { commands.SprawdzAntywirusemClick(); }, "Nie można uruchomić: /opt/antywirus/skaner"},
    };
    for (const Case& c : cases) {
        dialogs.shown.clear();
        c.command();
        ASSERT_EQ(dialogs.shown.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        // Shell failures use a bare "Błąd" title, unlike the padded titles of missing-file errors.
        EXPECT_EQ(dialogs.shown[0].title, "Błąd");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    }
    // The wizard did not start: the window stays; the antivirus did not: no "Gotowe...".
    EXPECT_FALSE(state.windowMinimised);
    EXPECT_FALSE(state.statusDoneTimer.enabled);
    EXPECT_EQ(state.Label12.text, "Gotowy do skanowania....");
}

TEST_F(WindowCommandsTest, HoverFlipsALinkAndTheBackgroundsTurnTheirLinksBlue)
{
    // Eleven link labels sit on the info tab.
    const auto& links = linkLabels();
    EXPECT_EQ(std::count_if(links.begin(), links.end(),
                            [](const LinkLabel& link) { return link.place == LinkPlace::InfoTab; }),
              11);

    // Each hover toggles the link's colour, blue to white and back to blue.
    commands.LinkMouseMove("Label7");
    EXPECT_EQ(linkColour(state, "Label7"), TextColour::White);
    commands.LinkMouseMove("Label7");
    EXPECT_EQ(linkColour(state, "Label7"), TextColour::Blue);

    // Turned off so the check below proves the info tab's mouse-move starts the fader again.
    state.infoFaderRunning = false;
    for (const char* control : {"Label7", "Label80", "LabelCredit3", "Label40"})
        commands.LinkMouseMove(control);
    // The info tab's mouse-move sets its own links back to blue but not Label40; the skin group's
    // mouse-move resets that one.
    commands.InfoTabMouseMove();
    EXPECT_TRUE(state.infoFaderRunning);
    for (const char* control : {"Label7", "Label80", "LabelCredit3"})
        EXPECT_EQ(linkColour(state, control), TextColour::Blue) << control;
    EXPECT_EQ(linkColour(state, "Label40"), TextColour::White);
    commands.SkinGroupMouseMove();
    EXPECT_EQ(linkColour(state, "Label40"), TextColour::Blue);

    // The scan-error panel's link flips as well; no background sets it back.
    commands.LinkMouseMove("Label93");
    EXPECT_EQ(linkColour(state, "Label93"), TextColour::White);
    commands.InfoTabMouseMove();
    commands.SkinGroupMouseMove();
    EXPECT_EQ(linkColour(state, "Label93"), TextColour::White);
    commands.LinkMouseMove("Label93");
    EXPECT_EQ(linkColour(state, "Label93"), TextColour::Blue);
}

}  // namespace
}  // namespace zmk
