#include "main/forms/search_form/closing_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/date_time.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "forms/search_form/recording_view.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class ClosingCommandTest : public ::testing::Test {
  protected:
    ClosingCommandTest()
    {
        state.settings.Edit5 = withTrailingSeparator(folder.path().string());
        state.ListBoxLiczbaZnalez.Items = {"3", "9"};
    }

    std::vector<std::string> logFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempFolder folder;
    FakePlatform platform;
    ScriptedDialogs dialogs;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    test::ClockAt clock{now};
    test::RecordingView view;
    SearchFormState state{"/"};
    ClosingCommand closing{state, platform, dialogs, clock, view};
};

TEST_F(ClosingCommandTest, DuringAScanItAsksAndNoKeepsTheScanGoing)
{
    state.btnStop.enabled = true;
    state.Timer1.enabled = true;
    dialogs.answers = {MessageResult::No, MessageResult::Yes};
    closing.Zamknij_ZmkClick();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(state.Timer1.enabled);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Ostrzeżenie o niestabilności");
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Trwa skanowanie dysku !\nZamknięcie teraz"));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);

    state.settings.setChecked(OptionBox::CheckBox100, true);
    closing.Zamknij_ZmkClick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"end"});
    EXPECT_TRUE(logFiles().empty());  // no log on this way out
}

TEST_F(ClosingCommandTest, TheLogIsWrittenOnlyWithAutoLogAndNamedByItsStamp)
{
    const std::string stamp = dateTimeStamp(*localTimeOf(now), platform.locale().localeFormats());
    state.DataSystemowa.text = "2001-02-03 04-05-06";  // a backup's, made earlier
    state.settings.setChecked(OptionBox::CheckBox100, false);
    closing.Zamknij_ZmkClick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"end"});
    EXPECT_TRUE(logFiles().empty());
    EXPECT_EQ(state.LabelIloscZnalez.text, "12");
    EXPECT_EQ(state.DataSystemowa.text, stamp);  // closing stamps the hidden field, log or not

    state.DataSystemowa.text = "2001-02-03 04-05-06";
    state.settings.setChecked(OptionBox::CheckBox100, true);
    closing.Zamknij_ZmkClick();
    EXPECT_EQ(state.DataSystemowa.text, stamp);
    ASSERT_EQ(logFiles(), std::vector<std::string>{"zamiatek-log " + stamp + ".zmk"});
    const auto lines = readListFile(joinPath(folder.path().string(), "zamiatek-log " + stamp + ".zmk"));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 27u);
    EXPECT_EQ((*lines)[5], "Plik LOG wygenerowany dnia: " + stamp);
    EXPECT_EQ((*lines)[7], "Znaleziono na dysku: 12 plików");
    EXPECT_EQ((*lines)[11], "Skasowano teraz:     0 plików,  0 KB");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"end", "end"}));
}

TEST_F(ClosingCommandTest, ALogThatCannotBeWrittenIsReportedAndTheProgramStaysOpen)
{
    state.settings.Edit5 = withTrailingSeparator(joinPath(folder.path().string(), "brak"));
    state.settings.setChecked(OptionBox::CheckBox100, true);
    closing.Zamknij_ZmkClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Nie można zapisać pliku: " + state.settings.Edit5));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace
}  // namespace zmk
