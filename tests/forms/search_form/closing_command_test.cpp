/*
 * Tests the closing command against a fake platform, scripted dialogs and a fixed clock. The tests
 * check what it asks during a scan, when it writes the cleaning log, and how that log is named,
 * encoded and protected. They also check what it reports when the log folder cannot be written.
 * Each test calls Zamknij_ZmkClick on a shared SearchFormState, then inspects the dialogs shown,
 * the calls the view recorded and the files left in the temporary folder.
 */
#include "main/forms/search_form/closing_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "forms/search_form/recording_view.h"
#include "main/results/cleaning_log.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class ClosingCommandTest : public ::testing::Test {
  protected:
    ClosingCommandTest()
    {
        // The log folder is the temporary folder itself, so logFiles lists exactly what the
        // command wrote.
        state.settings.Edit5 = withTrailingSeparator(folder.path().string());
        state.ListBoxLiczbaZnalez.Items = {"3", "9"};
    }

    // Names come in directory order, unsorted; the tests only expect zero files or a single one.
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
    // Declared last, so it is constructed after every member it holds a reference to.
    ClosingCommand closing{state, platform, dialogs, clock, view};
};

// A running scan is marked by btnStop and Timer1 being enabled; answering No to the warning leaves
// the timer running and sends nothing to the view.
TEST_F(ClosingCommandTest, DuringAScanItAsksAndNoKeepsTheScanGoing)
{
    state.btnStop.enabled = true;
    state.Timer1.enabled = true;
    // Answers are consumed in order: No for this first click, Yes for the second.
    dialogs.answers = {MessageResult::No, MessageResult::Yes};
    closing.Zamknij_ZmkClick();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(state.Timer1.enabled);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Ostrzeżenie o niestabilności");
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Trwa skanowanie dysku !\nZamknięcie teraz"));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);

    // The second click takes the queued Yes and ends the program even with auto-log on, and no log
    // is written.
    state.settings.setChecked(OptionBox::CheckBox100, true);
    closing.Zamknij_ZmkClick();
    EXPECT_EQ(view.calls, std::vector<std::string>{"end"});
    EXPECT_TRUE(logFiles().empty());  // no log on this way out
}

// Without CheckBox100, closing still ends, sums the counts and stamps DataSystemowa, but writes
// nothing; with it, a 27-line log named by that stamp appears.
TEST_F(ClosingCommandTest, TheLogIsWrittenOnlyWithAutoLogAndNamedByItsStamp)
{
    // Built from the fixed clock moment and the fake platform's locale formats, so the expected
    // name follows the locale rather than a fixed pattern.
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
    // Each successful closing records its own end call, so two clicks give two.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"end", "end"}));
}

#ifndef _WIN32
// The log names the files deleted: only its user may read it, whatever the
// umask lets through (the mode is read directly, so root changes nothing).
TEST_F(ClosingCommandTest, TheLogIsItsUsersAlone)
{
    state.settings.setChecked(OptionBox::CheckBox100, true);
    // A zero umask hides nothing, so the mode checked below is only what the command itself asks
    // for; the old mask is restored right after.
    const mode_t umaskBefore = ::umask(0);
    closing.Zamknij_ZmkClick();
    ::umask(umaskBefore);
    ASSERT_EQ(logFiles().size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / logFiles()[0]).c_str(), &info), 0);
    // Only the permission bits are compared: owner read and write, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(view.calls, std::vector<std::string>{"end"});
}
#endif

// Every line of the log stays one line, and the log is in the system's text:
// UTF-8 on Linux (where a name may also hold a line break), Windows-1250 on
// Windows where every letter fits.
TEST_F(ClosingCommandTest, TheLogKeepsEveryNameOnItsLineInTheSystemsText)
{
#ifdef _WIN32
    // On Windows the expected bytes are the same name converted to Windows-1250.
    const std::string name = "zażółć.tmp";
    const std::string shown = "za\xBF\xF3\xB3\xE6.tmp";
#else
    // Here the name holds a real line break, which the log must write as a backslash and an n so
    // the entry stays on one line.
    const std::string name = "zażółć\nraport.tmp";
    const std::string shown = "zażółć\\nraport.tmp";
#endif
    // One deleted-file block is put straight into the work state, as a cleaning would leave it.
    state.work.logDetailLines =
        deletedFileLogBlock({name, ".tmp", "1 bajtów, 0 KB", "/d/" + name, "Niski", "2026-12-01,  10:00:00"});
    state.settings.setChecked(OptionBox::CheckBox100, true);
    closing.Zamknij_ZmkClick();
    const std::string stamp = dateTimeStamp(*localTimeOf(now), platform.locale().localeFormats());
    const std::string log = joinPath(folder.path().string(), "zamiatek-log " + stamp + ".zmk");
    const std::string bytes = readWholeFile(log).value_or("");
    // Lines end with CR LF on every platform; the CR LF on both sides proves the name sits whole
    // on its own line.
    EXPECT_NE(bytes.find("\r\nNazwa pliku: " + shown + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nLokalizacja: /d/" + shown + "\r\n"), std::string::npos);
    // The block adds exactly 8 lines to the 27 of an empty log, which would fail if the break had
    // split the name.
    EXPECT_EQ(readListFile(log).value_or(std::vector<std::string>{}).size(), 27u + 8u);
#ifndef _WIN32
    EXPECT_TRUE(isValidUtf8(bytes));
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF"));
#endif
}

TEST_F(ClosingCommandTest, ALogThatCannotBeWrittenIsReportedAndTheProgramStaysOpen)
{
    // A folder that does not exist makes the write fail; the message starts with that folder, and
    // no end call keeps the program open.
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
