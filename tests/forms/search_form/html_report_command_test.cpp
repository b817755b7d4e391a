/*
 * Tests the HTML report command with a fake platform, scripted dialogs and a fixed clock.
 * Cancelling the save dialog writes nothing, and the stamp and status stay as they were. A chosen
 * name gets "_", the stamp and ".htm" appended. The page is written in UTF-8 with the summed found
 * count. A page that cannot be written gives an error, and the status stays unchanged.
 */
#include "main/forms/search_form/html_report_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "forms/search_form/recording_view.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "main/results/html_report.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class HtmlReportCommandTest : public ::testing::Test {
  protected:
    // Built from the fixed clock moment and the fake locale, so the expected file name follows the
    // locale.
    std::string stamp() { return dateTimeStamp(*localTimeOf(now), platform.locale().localeFormats()); }

    test::TempFolder folder;
    FakePlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    test::ClockAt clock{now};
    SearchFormState state{"/"};
    HtmlReportCommand command{state, platform, dialogs, fileDialogs, clock};
};

TEST_F(HtmlReportCommandTest, TheReportIsSavedUnderTheChosenNameWithItsStampInUtf8)
{
    state.ListBoxLiczbaZnalez.Items = {"3", "9"};
    state.settings.setChecked(OptionBox::CheckBox102, true);
    state.work.reportRows = deletedFileReportRows({"zażółć.tmp", ".tmp", "1 bajtów, 0 KB", "/d/zażółć.tmp", "Niski", "-"});
    state.work.reportedFileLines = {deletedFileReportLine("/d/zażółć.tmp")};

    // The first click is cancelled; the second one saves as "Raport" in the temporary folder.
    fileDialogs.answers = {std::nullopt, folder / "Raport"};
    state.DataSystemowa.text = "2001-02-03 04-05-06";  // a backup's, made earlier
    command.RaportHTMLClick();  // cancelled: nothing written
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_EQ(state.Label12.text, "Gotowy do skanowania....");
    EXPECT_EQ(state.DataSystemowa.text, "2001-02-03 04-05-06");

    command.RaportHTMLClick();
    EXPECT_EQ(state.DataSystemowa.text, stamp());  // the stamp the file is named by
    // Both clicks open the save dialog, so there are two requests; the second is checked.
    ASSERT_EQ(fileDialogs.saveRequests.size(), 2u);
    EXPECT_EQ(fileDialogs.saveRequests[1].title, "Zapisz raport");
    EXPECT_EQ(fileDialogs.saveRequests[1].filter, "Strona HTML|*.htm");
    EXPECT_EQ(fileDialogs.saveRequests[1].initialName, "Raport");
    // The saved name is the chosen name, then "_", the stamp and ".htm".
    const auto page = readWholeFile(folder / ("Raport_" + stamp() + ".htm"));
    ASSERT_TRUE(page);
    EXPECT_NE(page->find("charset=utf-8"), std::string::npos);
    EXPECT_NE(page->find("<span class=\"style6\">/d/zażółć.tmp</span>\r\n"), std::string::npos);  // UTF-8 bytes
    // 3 + 9 from the two count items, summed the same way as in LabelIloscZnalez.
    EXPECT_NE(page->find("<span class=\"style5\">12</span>"), std::string::npos);                  // found this run
    EXPECT_TRUE(page->ends_with("</HTML>\r\n"));
    EXPECT_EQ(state.LabelIloscZnalez.text, "12");
    EXPECT_EQ(state.Label12.text, "Wyeksportowano raport");
}

TEST_F(HtmlReportCommandTest, APageThatCannotBeSavedIsReportedAndTheStatusStays)
{
    // A name inside a folder that does not exist; the error quotes the full page path, stamp and
    // extension included.
    fileDialogs.answers = {joinPath(folder / "brak", "Raport")};
    command.RaportHTMLClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie można zapisać pliku: " + joinPath(folder / "brak", "Raport_" + stamp() + ".htm"));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(state.Label12.text, "Gotowy do skanowania....");
}

}  // namespace
}  // namespace zmk
