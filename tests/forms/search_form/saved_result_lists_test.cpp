/*
 * Saves the result list to a file and loads it back through scripted file dialogs, using real
 * files in a temporary folder. Saving writes one path per line with CR LF in the system's text
 * encoding and always adds the ".zff" extension. Loading replaces the list, counts its entries and
 * copies them to a backup list. The menu commands differ from the buttons only in updating the
 * status line and clearing the alert. A file that cannot be written or read is reported in an
 * error box, and the list is left as it was.
 */
#include "main/forms/search_form/saved_result_lists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// Result lists saved to real files in a temporary folder and loaded back.
class SavedResultListsTest : public ::testing::Test {
  protected:
    std::string fileText(const std::string& name) { return readWholeFile(folder / name).value_or("<none>"); }

    test::TempFolder folder;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    SearchFormState state{"/"};
    ListBox backupList;  // TForm9's
    SavedResultLists lists{state, dialogs, fileDialogs, backupList};
};

TEST_F(SavedResultListsTest, SavingWritesOnePathALineAndAlwaysAppendsTheExtension)
{
    for (const char* path : {"/d/a.tmp", "/d/b b.log", "/d/zażółć.bak"})
        state.ListBox_ListaWynikow.add(path);
    state.ListBox_ListaWynikow.setIgnored(1, true);  // marks are not stored

    // The first answer has no extension and becomes "lista.zff". The second already ends in ".zff"
    // and still gains another, so the second file is "lista.zff.zff".
    fileDialogs.answers = {folder / "lista", folder / "lista.zff"};
    lists.SpeedButton2Click();
    lists.SpeedButton2Click();
    // In the system's text form, as every list file of the program: Windows-1250
    // on Windows, UTF-8 on Linux.
    const std::string expected =
        encodeAnsiText("/d/a.tmp\r\n/d/b b.log\r\n/d/zażółć.bak\r\n", nativeTextPolicy());
#ifdef _WIN32
    // Once encoded in Windows-1250, the UTF-8 bytes of "ż" no longer appear in the expected text.
    EXPECT_EQ(expected.find("ż"), std::string::npos);
#else
    EXPECT_EQ(expected, "/d/a.tmp\r\n/d/b b.log\r\n/d/zażółć.bak\r\n");
#endif
    EXPECT_EQ(fileText("lista.zff"), expected);
    EXPECT_EQ(fileText("lista.zff.zff"), expected);
    ASSERT_EQ(fileDialogs.saveRequests.size(), 2u);
    EXPECT_EQ(fileDialogs.saveRequests[0].title, "Zapisz listę");
    EXPECT_EQ(fileDialogs.saveRequests[0].filter, "Zamiatek Find Files - *.ZFF|*.zff");
    // The button says nothing on the status line.
    EXPECT_EQ(state.Label12.text, "Gotowy do skanowania....");
    EXPECT_TRUE(dialogs.shown.empty());

    // An empty list is a file of 0 bytes.
    state.ListBox_ListaWynikow.clear();
    // Clearing the list and saving it still creates a file, which the check below finds empty.
    fileDialogs.answers = {folder / "pusta"};
    lists.SpeedButton2Click();
    EXPECT_EQ(fileText("pusta.zff"), "");
}

TEST_F(SavedResultListsTest, LoadingReplacesTheListInTheFilesOrderAndCountsIt)
{
    // The endings are mixed on purpose. The LF in "\n\r" ends the second line, and the CR after it
    // ends an empty third line.
    folder.write("trzy.zff", "/d/c.tmp\r\n/d/a.tmp\n\r/d/b.tmp");
    state.ListBox_ListaWynikow.add("/stary/wpis.tmp");

    fileDialogs.answers = {folder / "trzy.zff"};
    lists.SpeedButton3Click();
    // A line ends at CR LF, LF or CR; the empty line is an entry.
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), (std::vector<std::string>{"/d/c.tmp", "/d/a.tmp", "", "/d/b.tmp"}));
    EXPECT_EQ(state.Label11.text, "Wczytanych: ");
    EXPECT_EQ(state.Label50.text, "4 plików");
    // The backup list receives the same loaded entries, in the same order.
    EXPECT_EQ(backupList.Items, state.ListBox_ListaWynikow.paths());
    ASSERT_EQ(fileDialogs.requests.size(), 1u);
    EXPECT_EQ(fileDialogs.requests[0].title, "Wczytaj listę wyszukanych plików");
    EXPECT_EQ(fileDialogs.requests[0].filter, "Zamiatek Find Files - *.ZFF|*.zff");

    // A saved empty list empties the result list.
    folder.write("pusta.zff", "");
    fileDialogs.answers = {folder / "pusta.zff"};
    // Loading an empty file still replaces the list, leaving it empty with a count of zero.
    lists.SpeedButton3Click();
    EXPECT_TRUE(state.ListBox_ListaWynikow.empty());
    EXPECT_EQ(state.Label50.text, "0 plików");
}

// "STÓŁ" in Windows-1250 passes for UTF-8; a Linux name need not be UTF-8 at
// all, and must not turn the other names into Windows-1250.
TEST_F(SavedResultListsTest, ASavedListLoadsBackAsTheSameNames)
{
    const std::vector<std::string> names = {
        "/d/STÓŁ/keep.tmp", "/d/zażółć.bak", "/d/Рабочий стол/отчёт.tmp", "/d/文档/报告.log",
#ifndef _WIN32
        "/d/za\xBF\xF3\xB3\xE6.tmp",
#endif
    };
    // The names include Cyrillic and Chinese text and, outside Windows, bytes that are not valid
    // UTF-8. All must come back unchanged after being saved and loaded.
    state.ListBox_ListaWynikow.replace(names);
    fileDialogs.answers = {folder / "lista"};
    lists.SpeedButton2Click();
    state.ListBox_ListaWynikow.clear();
    fileDialogs.answers = {folder / "lista.zff"};
    lists.SpeedButton3Click();
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), names);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(SavedResultListsTest, TheMenuCommandsReportOnTheStatusLineEvenWhenCancelled)
{
    struct Case {
        void (SavedResultLists::*command)();
        const char* status;
    };
    for (const Case& c : {Case{&SavedResultLists::Zapiszlist1Click, "Zapisano listę plików"},
                          Case{&SavedResultLists::Wczytajlist1Click, "Wczytano listę plików"}}) {
        SCOPED_TRACE(c.status);
        state.alertIcon = RiskIcon::Alert_Wysoki;
        state.LabelAlerty.text = "Wysoki";
        state.ListBox_ListaWynikow.replace({"/d/a.tmp"});
        // A null answer stands for a cancelled dialog, so no file is read or written and the list
        // stays as it was.
        fileDialogs.answers = {std::nullopt};
        (lists.*c.command)();
        EXPECT_EQ(state.Label12.text, c.status);
        EXPECT_EQ(state.alertIcon, RiskIcon::None);
        EXPECT_EQ(state.LabelAlerty.text, "-");
        EXPECT_EQ(state.ListBox_ListaWynikow.paths(), std::vector<std::string>{"/d/a.tmp"});
    }
}

TEST_F(SavedResultListsTest, AFileThatCannotBeWrittenOrReadIsReportedAndTheListStays)
{
    state.ListBox_ListaWynikow.replace({"/d/a.tmp"});
    // Neither path can be used because the "brak" folder does not exist, so the save fails and
    // then the load fails.
    fileDialogs.answers = {joinPath(folder / "brak", "lista"), folder / "brak.zff"};
    lists.SpeedButton2Click();
    lists.SpeedButton3Click();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    // The reported path already has the extension added, which shows that it is added before the
    // write is tried.
    EXPECT_EQ(dialogs.shown[0].text, "Nie można zapisać pliku: " + joinPath(folder / "brak", "lista.zff"));
    EXPECT_EQ(dialogs.shown[1].text, "Nie można odczytać pliku: " + (folder / "brak.zff"));
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.title, "Błąd");
        EXPECT_EQ(shown.icon, MessageIcon::Error);
    }
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), std::vector<std::string>{"/d/a.tmp"});
    // After the failed load, the label still holds "Znalazłem:" and not the "Wczytanych: " a
    // successful load writes.
    EXPECT_EQ(state.Label11.text, "Znalazłem:");
}

}  // namespace
}  // namespace zmk
