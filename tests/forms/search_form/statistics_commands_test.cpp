/*
 * Tests StatisticsCommands over a fake platform with an in-memory store and scripted dialogs: the
 * statistics reset and the opening of run logs in a text editor. StatisticsRig seeds the
 * statistics labels, Edit1, ListBox2 and the run's deleted byte counts. labels gathers the five
 * statistics labels and Edit1 in a fixed order for comparison.
 */
#include "main/forms/search_form/statistics_commands.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "settings/settings_schema.h"

namespace zmk {
namespace {

// The statistics as a run shows them, over the in-memory store.
struct StatisticsRig {
    StatisticsRig()
    {
        state.settings.Label15 = "41";
        state.settings.Label16 = "7";
        state.settings.Label20 = "123456";
        state.settings.Label22 = "2026-12-13, 21:05:00";
        state.settings.Label26 = "120 kB, 0,12 MB";
        state.Edit1.text = "123456";
        state.ListBox2.Items = {"123456", "2048"};
        state.work.runDeletedBytes = {"2048"};
    }
    std::vector<std::string> labels() const
    {
        const SettingsModel& s = state.settings;
        return {s.Label15, s.Label16, s.Label20, s.Label22, s.Label26, state.Edit1.text};
    }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    SearchFormState state{"/"};
    StatisticsCommands commands{state, platform, dialogs};
};

TEST(StatisticsCommands, TheResetAsksThenZeroesTheStoreAndTheLabelsEvenWhenTheStoreRefuses)
{
    StatisticsRig rig;
    // The structured binding takes the rig's members in declaration order, so reordering them in
    // StatisticsRig would change what each name refers to.
    auto& [platform, dialogs, state, commands] = rig;
    // The first click gets the scripted No and must change nothing; the second click gets no
    // scripted answer, and the test expects the reset to go ahead.
    dialogs.answers = {MessageResult::No};
    commands.SpeedButton1Click();
    EXPECT_EQ(rig.labels()[0], "41");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Ostrzeżenie");
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Wszystkie statystyki programu"));
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);

    commands.SpeedButton1Click();
    EXPECT_EQ(rig.labels(), std::vector<std::string>(6, "0"));
    EXPECT_TRUE(state.ListBox2.Items.empty());
    EXPECT_TRUE(state.work.runDeletedBytes.empty());
    // Each statistics value under Skanowan is written as "0", and so is the count under Usunieto.
    for (const char* name : {"Liczba", "Data", "Skasowano", "SkasowanoMB"})
        EXPECT_EQ(platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), name), "0") << name;
    EXPECT_EQ(platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Usunieto), "ListBox"), "0");

    StatisticsRig refused;
    // Even with writes under Skanowan refused, the labels are zeroed, so the window's reset does
    // not hang on the store.
    refused.platform.store.refuseWritesUnder(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan));
    refused.commands.SpeedButton1Click();
    EXPECT_EQ(refused.labels(), std::vector<std::string>(6, "0"));
}

TEST(StatisticsCommands, TheSelectedLogOpensInTheTextEditor)
{
    StatisticsRig rig;
    auto& [platform, dialogs, state, commands] = rig;
    // With no log listed, Button17Click starts the editor with an empty target. Once FileListBox2
    // holds a log at index 0, a double click opens that log's full file name.
    commands.Button17Click();
    state.FileListBox2 = {"/home/ola/Raporty/", "*.zmk", {"zamiatek-log 2026-12-13 21-07-09.zmk"}, {false}, 0};
    commands.FileListBox2DblClick();
    ASSERT_EQ(platform.shellCalls.calls.size(), 2u);
    EXPECT_EQ(platform.shellCalls.calls[0].what, "edit");
    EXPECT_EQ(platform.shellCalls.calls[0].target, "");
    EXPECT_EQ(platform.shellCalls.calls[1].target, state.FileListBox2.FileName());
}

// No text editor (or none that starts): the user is told, naming the log.
TEST(StatisticsCommands, ALogThatNoEditorOpensIsReported)
{
    StatisticsRig rig;
    auto& [platform, dialogs, state, commands] = rig;
    // Every shell call fails, so each click reports an error. Without a listed log, the message
    // says the editor cannot start; with one, it names the folder joined with the file name.
    platform.shellCalls.succeed = false;
    commands.Button17Click();
    state.FileListBox2 = {"/home/ola/Raporty/", "*.zmk", {"zamiatek-log 2026-12-13 21-07-09.zmk"}, {false}, 0};
    commands.Button17Click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie można uruchomić edytora tekstu !");
    EXPECT_EQ(dialogs.shown[1].text,
              "Nie można otworzyć w edytorze tekstu: /home/ola/Raporty/zamiatek-log 2026-12-13 21-07-09.zmk");
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.title, "Błąd");
        EXPECT_EQ(shown.icon, MessageIcon::Error);
    }
}

}  // namespace
}  // namespace zmk
