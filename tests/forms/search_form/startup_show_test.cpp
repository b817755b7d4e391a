/*
 * Tests the start-up of the search window: how the signature database's age in days is worked out
 * from its date and the local clock, how that age becomes the label text, and what FormShow does
 * when the window opens. ShowRig wires a ShowSequence to a fake platform, scripted dialogs, a
 * fixed clock and a recording view. Each test sets the database date, the clock and the options,
 * calls show once, then reads the state, the shown dialogs and the recorded view calls.
 */
#include "main/forms/search_form/show_sequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "main/forms/search_form/search_form_state.h"
#include "forms/search_form/recording_view.h"
#include "platform/fake/fake_platform.h"

namespace zmk {
namespace {

using TimePoint = std::chrono::system_clock::time_point;

// Builds the time point of a wall-clock moment in the local zone through mktime, so the result
// follows whatever TZ is in force when it is called; milliseconds are added after the conversion
// because time_t holds whole seconds.
TimePoint localMoment(int year, int month, int day, int hour, int minute, int second, int milliseconds = 0)
{
    std::tm local = makeLocalTm(year, month, day, hour, minute, second);
    return std::chrono::system_clock::from_time_t(std::mktime(&local)) +
           std::chrono::milliseconds(milliseconds);
}

TEST(DatabaseAge, CountsCalendarDaysBackAndTheAbsoluteDifferenceForward)
{
    struct Case {
        const char* date;
        TimePoint now;
        std::optional<long long> age;
    };
    // Past dates count calendar days, so a day-old date is 1 both one second after midnight and
    // one second before the next midnight. Future dates count whole elapsed days, cut down: a date
    // three days ahead seen at noon is 2.5 days off and gives 2, and one day ahead at midnight is
    // exactly 1 but half a second later drops to 0. Spaces around the date are ignored; text that
    // is not a date, an impossible day of the month or empty text gives no age.
    const Case cases[] = {
        {"2026-03-15", localMoment(2026, 3, 15, 0, 0, 1), 0},
        {"2026-03-15", localMoment(2026, 3, 15, 23, 59, 59), 0},
        {"2026-03-14", localMoment(2026, 3, 15, 0, 0, 1), 1},
        {"2026-03-14", localMoment(2026, 3, 15, 23, 59, 59), 1},
        {"2026-03-13", localMoment(2026, 3, 15, 12, 0, 0), 2},
        {"2026-02-13", localMoment(2026, 3, 15, 0, 0, 1), 30},
        {"2026-02-12", localMoment(2026, 3, 15, 23, 59, 0), 31},
        {"2025-03-15", localMoment(2026, 3, 15, 8, 0, 0), 365},
        // Ahead: three days less the part of today already gone.
        {"2026-03-18", localMoment(2026, 3, 15, 12, 0, 0), 2},
        {"2026-03-16", localMoment(2026, 3, 15, 12, 0, 0), 0},
        {"2026-03-16", localMoment(2026, 3, 15, 0, 0, 0), 1},
        {"2026-03-16", localMoment(2026, 3, 15, 0, 0, 0, 500), 0},
        {" 2026-03-14 ", localMoment(2026, 3, 15, 9, 0, 0), 1},
        {"( ! )", localMoment(2026, 3, 15, 9, 0, 0), std::nullopt},
        {"2026-02-30", localMoment(2026, 3, 15, 9, 0, 0), std::nullopt},
        {"", localMoment(2026, 3, 15, 9, 0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        // Used only in the failure message, to tell apart cases with the same date by the day and
        // hour of now.
        const auto local = localTimeOf(c.now);
        EXPECT_EQ(databaseAgeDays(c.date, c.now, LocaleFormats::polish()), c.age)
            << c.date << " at " << local->tm_mday << " " << local->tm_hour << ":" << local->tm_min;
    }
}

#ifndef _WIN32
// Across a change of daylight-saving time a calendar day is 23 or 25 hours long.
TEST(DatabaseAge, DaylightSavingChangesDoNotMoveTheAge)
{
    // The two checks need this zone's daylight-saving nights, so without the system zone data the
    // test is skipped rather than run in whatever zone is set.
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Warsaw"))
        GTEST_SKIP() << "no time zone data";
    // TZ is saved, even when unset, so it can be put back at the end; the other tests build local
    // moments with mktime and would otherwise run in this zone.
    const char* previous = std::getenv("TZ");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("TZ", "Europe/Warsaw", 1);
    // tzset makes the C library reread TZ; without it mktime and the age code could keep using the
    // old zone.
    tzset();

    // 47.5 hours after the date's midnight, two calendar days.
    EXPECT_EQ(databaseAgeDays("2026-03-28", localMoment(2026, 3, 30, 0, 30, 0), LocaleFormats::polish()), 2);
    // 48.5 hours after, one calendar day.
    EXPECT_EQ(databaseAgeDays("2026-10-24", localMoment(2026, 10, 25, 23, 30, 0), LocaleFormats::polish()),
              1);

    // The previous TZ is restored, or removed if there was none, and tzset runs again so later
    // tests see the original zone.
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
#endif

TEST(DatabaseAge, LabelTexts)
{
    // The heading changes from one wording to the other between 30 and 31 days, and ages 0 and 1
    // get their own words instead of a count.
    const std::pair<long long, const char*> cases[] = {
        {0, ">> Aktualna:             opublikowana dzisiaj"},
        {1, ">> Aktualna:             opublikowana wczoraj"},
        {2, ">> Aktualna:             opublikowana 2 dni temu"},
        {30, ">> Aktualna:             opublikowana 30 dni temu"},
        {31, ">> Nieaktualna !:       opublikowana 31 dni temu"},
        {400, ">> Nieaktualna !:       opublikowana 400 dni temu"},
    };
    for (const auto& [age, text] : cases)
        EXPECT_EQ(ageLabelText(age), text) << age;
}

// A main window about to be shown, with a view that records what it was asked.
struct ShowRig {
    // Each rig starts with the database dated at the base day and a monitor clip path. Its view's
    // panel call reports how many dialogs were shown before it, so a test can tell that the panel
    // opened after a prompt and not before.
    explicit ShowRig(std::string databaseDate = "2026-03-01")
    {
        state.database.Sygnatura_Data = std::move(databaseDate);
        state.work.monitorClipFile = "/opt/zamiatek/monitor.avi";
        view.onUpdatePanel = [this] { return "update panel after " + std::to_string(dialogs.shown.size()); };
    }
    // Now is the given number of days after 2026-03-01, in the afternoon.
    void daysLater(int days) { now = localMoment(2026, 3, 1, 15, 0, 0) + std::chrono::hours(24 * days); }
    // Builds a fresh ShowSequence over the rig's parts and runs FormShow once; the arguments are
    // the command line.
    void show(std::vector<std::string> arguments = {})
    {
        ShowSequence(state, platform, dialogs, clock, view, std::move(arguments)).FormShow();
    }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    SearchFormState state{"/home/user/"};
    // Declared before clock, so clock is built from an initialised value; daysLater changes it
    // later and the tests expect the new day's age. The afternoon hour keeps a one-hour
    // daylight-saving shift within the same calendar day.
    TimePoint now = localMoment(2026, 3, 1, 15, 0, 0);
    test::ClockAt clock{now};
    test::RecordingView view;
    // A reference into view, bound after view is built, because members are initialised in
    // declaration order.
    std::vector<std::string>& calls = view.calls;
};

// With the default settings, a 30-day-old database is still labelled current yet reaches the
// prompt threshold. One plain OK message appears and the panel opens after it, which is the 1 in
// the recorded call. FormShow also takes the animation file from the monitor clip and sets a 6000
// ms hint pause.
TEST(ShowSequence, AnOldDatabasePromptsForAnUpdateThenOpensThePanel)
{
    ShowRig rig;
    rig.daysLater(30);
    rig.show();

    EXPECT_EQ(rig.state.RoznicaDat.text, ">> Aktualna:             opublikowana 30 dni temu");
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "Wykorzystywane sygnatury opublikowano 30 dni temu !\nWymagana jest nowsza wersja bazy !");
    EXPECT_EQ(rig.dialogs.shown[0].title, "Zamiatek 9.1 Pro");
    EXPECT_EQ(rig.dialogs.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(rig.dialogs.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"update panel after 1"}));
    EXPECT_EQ(rig.state.animationFile, "/opt/zamiatek/monitor.avi");
    EXPECT_EQ(rig.state.hintHidePauseMs, 6000);
}

TEST(ShowSequence, ThePromptNeedsTheOptionAndANumericThresholdReached)
{
    struct Case {
        int age;
        const char* threshold;
        bool option;
        bool prompt;
    };
    // The prompt appears only with the option checked and the age at or over the threshold, and
    // the threshold must be digits only. 29 against 30 gives none, 30 and 31 give one, and 0
    // against 0 gives one. A threshold with a leading space, with letters or with no text disables
    // the prompt. The label shows the age whatever the prompt does.
    const Case cases[] = {
        {29, "30", true, false},  {30, "30", true, true},  {31, "30", true, true},
        {0, "0", true, true},     {45, "60", true, false}, {45, "30", false, false},
        {45, "abc", true, false}, {45, "", true, false},   {45, " 30", true, false},
    };
    for (const Case& c : cases) {
        ShowRig rig;
        rig.daysLater(c.age);
        rig.state.settings.EditWiekBazy = c.threshold;
        rig.state.settings.setChecked(OptionBox::CheckBoxUpdate, c.option);
        rig.show();
        EXPECT_EQ(rig.state.RoznicaDat.text, ageLabelText(c.age)) << c.age;
        EXPECT_EQ(rig.dialogs.shown.size(), c.prompt ? 1u : 0u)
            << c.age << " " << c.threshold << " " << c.option;
        // The panel call is recorded exactly when a prompt was shown.
        EXPECT_EQ(rig.calls.empty(), !c.prompt);
    }
}

TEST(ShowSequence, AnUnreadableDateKeepsTheLabelAndNeverPrompts)
{
    // An unreadable date leaves the age unknown: the label keeps the outdated heading with a
    // question mark, and even a zero threshold does not prompt.
    ShowRig rig("( ! )");
    rig.state.settings.EditWiekBazy = "0";
    rig.show();
    EXPECT_EQ(rig.state.RoznicaDat.text, ">> Nieaktualna !:       opublikowana ? dni temu");
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_TRUE(rig.calls.empty());
}

// Whether the folder is scanned or the program ends is decided when the
// window has rendered and runs commandLineTimer (TSearchForm's tests).
TEST(ShowSequence, ACommandLineFolderBecomesTheScanRootForAScanOnceTheWindowHasRendered)
{
    struct Case {
        std::vector<std::string> arguments;
        bool scanningEnabled;
        const char* date;
    };
    // The first argument becomes the scan folder as given, whether it holds spaces, is a drive
    // root or is followed by further arguments, which are ignored. Neither the scanning button's
    // visibility nor an unreadable date changes anything at show time.
    const Case cases[] = {
        {{"/home/user/Pobrane/"}, true, "2026-03-01"},
        {{"C:\\"}, true, "2026-03-01"},
        {{"/mnt/dysk z odstępem/", "drugi"}, true, "2026-03-01"},
        {{"/home/user/Pobrane/"}, false, "2026-03-01"},
        // An unreadable date does not stop the command line.
        {{"/home/user/Pobrane/"}, true, "( ! )"},
        {{"/home/user/Pobrane/"}, false, "( ! )"},
    };
    for (const Case& c : cases) {
        ShowRig rig(c.date);
        // The update option is off, so no age prompt adds a dialog or a panel call.
        rig.state.settings.setChecked(OptionBox::CheckBoxUpdate, false);
        rig.state.RozpocznijSkanowanie.visible = c.scanningEnabled;
        rig.show(c.arguments);
        EXPECT_TRUE(rig.calls.empty()) << c.arguments[0];
        // With a command line the timer is armed, the tray icon is turned off and Praca_W_Tle is
        // hidden.
        EXPECT_TRUE(rig.state.commandLineTimer.enabled);
        EXPECT_EQ(rig.state.SkanujDysk.text, c.arguments[0]);
        EXPECT_FALSE(rig.state.trayIconEnabled);
        EXPECT_FALSE(rig.state.Praca_W_Tle.visible);
    }

    // Without arguments the timer stays off, the scan folder keeps the home folder the state was
    // built with, and the tray icon and Praca_W_Tle stay on.
    ShowRig plain;
    plain.show();
    EXPECT_TRUE(plain.calls.empty());
    EXPECT_FALSE(plain.state.commandLineTimer.enabled);
    EXPECT_EQ(plain.state.SkanujDysk.text, "/home/user/");
    EXPECT_TRUE(plain.state.trayIconEnabled);
    EXPECT_TRUE(plain.state.Praca_W_Tle.visible);
}

}  // namespace
}  // namespace zmk
