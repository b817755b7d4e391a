/*
 * Tests the result list's commands: opening entries, going to their folder, selecting, sorting,
 * removing marked entries, clearing, setting the normal attribute, and stepping through the list
 * in the details and full-list windows. The fixture wires ResultListCommands, a
 * ResultListNavigator over it, and a TForm8 details window that takes the navigator, all sharing
 * one SearchFormState. Shell calls go to the fake platform, where they are recorded. The view's
 * onModal hook calls the details window's FormShow, so a modal show fills the window the way the
 * window layer would.
 */
#include <gtest/gtest.h>

#include <functional>

#include "main/forms/file_details/file_details_form.h"
#include "main/forms/full_list/full_list_form.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/forms/search_form/status_line.h"
#include "forms/file_details/details_window_stubs.h"
#include "forms/search_form/recording_view.h"
#include "main/forms/search_form/result_list_navigator.h"
#include "platform/fake/fake_platform.h"

namespace zmk {
namespace {

using test::NoNavigation;
using test::NoTypeIgnoreList;

// The result list's commands over the in-memory platform; the window layer's
// modal shows are recorded.
class ResultListCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Only the details window is shown this way; other modal windows are just recorded.
        view.onModal = [this](ModalWindow shown) {
            if (shown == ModalWindow::FileDetails)
                window.FormShow();
        };
    }

    // Files on the in-memory disk and on the result list.
    void fillList(const std::vector<std::string>& paths)
    {
        // Each file gets three bytes and is added to the result list in the order given.
        for (const std::string& path : paths) {
            platform.files.addFile(path, "abc");
            state.ListBox_ListaWynikow.add(path);
        }
    }

    // Each shell call as "<what> <target>", for example "open /d/b.tmp".
    std::vector<std::string> shellTargets() const
    {
        std::vector<std::string> targets;
        for (const FakeShell::Call& call : platform.shellCalls.calls)
            targets.push_back(call.what + " " + call.target);
        return targets;
    }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    test::RecordingView view;
    std::vector<ModalWindow>& modals = view.modals;
    SearchFormState state{"/"};
    // Members are built in declaration order, so window, which needs navigator, comes after
    // commands, which is given window.
    ResultListCommands commands{state, platform, dialogs, view, window};
    ResultListNavigator navigator{state, commands};
    NoTypeIgnoreList typeIgnoreList;
    std::string version = "PRO";
    std::string date = "2005-04-05";
    TForm8 window{platform, dialogs, navigator, typeIgnoreList, {version, date}};
};

TEST_F(ResultListCommandsTest, CommandsThatNeedEntriesRefuseAnEmptyResultList)
{
    // Each case runs its command on an empty result list. It must show one error and leave the
    // status labels untouched.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"open", [&] { commands.UruchomZaznaczonyPlikClick(); }},
        {"open from the ignore tab",
         [&] {
             // The test looks at the result list even when the ignore list has entries.
             state.ListaIgnorowania.add("/ignorowany.tmp");
             state.ListaIgnorowania.ItemIndex = 0;
             state.activeTab = ResultListCommands::kIgnoreTab;
             commands.UruchomZaznaczonyPlikClick();
         }},
        {"remove marked", [&] { commands.WyrzucPlikiZListyClick(); }},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(name);
        dialogs.shown.clear();
        state.Label12.text = "przed";
        state.Label50.text = "7 plików";
        command();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Brak plików na liście !");
        EXPECT_EQ(dialogs.shown[0].title, "Błąd");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(state.Label12.text, "przed");
        EXPECT_EQ(state.Label50.text, "7 plików");
    }
    // No case reached the shell or started the status timer.
    EXPECT_TRUE(platform.shellCalls.calls.empty());
    EXPECT_FALSE(state.statusDoneTimer.enabled);
}

TEST_F(ResultListCommandsTest, SelectAllAndSortResetTheAlertDisplay)
{
    fillList({"/d/zeta.tmp", "/d/Beta.tmp", "/d/alfa.tmp"});
    state.ListBox_ListaWynikow.ItemIndex = 1;
    // Clicking "/d/Beta.tmp" sets a low alert, which the select-all command must reset.
    commands.ListBox_ListaWynikowClick();
    ASSERT_EQ(state.alertIcon, RiskIcon::Alert_Niski);

    commands.ZaznaczWszystkiePlikiClick();
    for (const PathList::Entry& entry : state.ListBox_ListaWynikow.entries())
        EXPECT_TRUE(entry.selected) << entry.path;
    EXPECT_EQ(state.Label12.text, "Zaznaczono wszystkie pliki");
    EXPECT_EQ(state.alertIcon, RiskIcon::None);
    EXPECT_EQ(state.LabelAlerty.text, "-");

    // The click sets the alert again, so the sort is seen to reset it as well.
    commands.ListBox_ListaWynikowClick();
    commands.SortujAlfabetycznieClick();
    // Sorting ignores case: alfa, Beta, zeta.
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(),
              (std::vector<std::string>{"/d/alfa.tmp", "/d/Beta.tmp", "/d/zeta.tmp"}));
    EXPECT_EQ(state.alertIcon, RiskIcon::None);
    EXPECT_EQ(state.LabelAlerty.text, "-");
    // Sorted from then on: what a later scan adds goes to its place.
    state.ListBox_ListaWynikow.add("/d/gamma.tmp");
    // "/d/gamma.tmp" lands at index 2, between Beta and zeta, not at the end.
    EXPECT_EQ(state.ListBox_ListaWynikow.path(2), "/d/gamma.tmp");
}

TEST_F(ResultListCommandsTest, OpenActsOnTheListOfTheActiveTab)
{
    fillList({"/d/a.tmp", "/d/b.tmp"});
    state.ListaIgnorowania.add("/i/c.tmp");
    struct Case {
        const char* name;
        int tab;
        int resultIndex;
        int ignoreIndex;
        std::vector<std::string> opened;
    };
    // Tab 5 is neither kScanTab nor kIgnoreTab, so nothing opens. An index of -1 means there is no
    // current entry.
    const Case cases[] = {
        {"scan tab", ResultListCommands::kScanTab, 1, 0, {"open /d/b.tmp"}},
        {"ignore tab", ResultListCommands::kIgnoreTab, 1, 0, {"open /i/c.tmp"}},
        {"other tab", 5, 1, 0, {}},
        {"no current entry", ResultListCommands::kScanTab, -1, 0, {}},
        {"no current ignore entry", ResultListCommands::kIgnoreTab, 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.shellCalls.calls.clear();
        state.statusDoneTimer.enabled = false;
        state.activeTab = c.tab;
        state.ListBox_ListaWynikow.ItemIndex = c.resultIndex;
        state.ListaIgnorowania.ItemIndex = c.ignoreIndex;
        commands.UruchomZaznaczonyPlikClick();
        EXPECT_EQ(shellTargets(), c.opened);
        // The status waits 2 s for the opened program to appear, on a timer:
        // the handler itself returns at once.
        if (!c.opened.empty()) {
            EXPECT_EQ(state.Label12.text, "Otwieranie pliku...");
            EXPECT_TRUE(state.statusDoneTimer.enabled);
            EXPECT_EQ(state.statusDoneTimer.intervalMs, 2000);
            // Firing the timer by hand ends the wait; it then disables itself and sets
            // "Gotowe...".
            statusDoneTimerTimer(state);
        }
        EXPECT_FALSE(state.statusDoneTimer.enabled);
        EXPECT_EQ(state.Label12.text, "Gotowe...");
    }
    EXPECT_TRUE(dialogs.shown.empty());

    // A document the shell cannot open is reported, and there is nothing to wait for.
    platform.shellCalls.succeed = false;
    state.statusDoneTimer.enabled = false;
    state.activeTab = ResultListCommands::kScanTab;
    commands.UruchomZaznaczonyPlikClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie można otworzyć: /d/b.tmp");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(state.statusDoneTimer.enabled);
    EXPECT_EQ(state.Label12.text, "Gotowe...");
}

TEST_F(ResultListCommandsTest, GoToFolderFillsThePanelAndItsButtonsOpenOrCancel)
{
    fillList({"/d/sub/a.tmp"});
    state.ListaIgnorowania.add("/i/c.tmp");
    state.ListBox_ListaWynikow.ItemIndex = 0;
    state.ListaIgnorowania.ItemIndex = 0;

    commands.IdzDoLokalizacjiPlikuClick();
    EXPECT_EQ(state.Label12.text, "Przejście do lokalizacji");
    // The folder is the path up to and including its last separator, so "/d/sub/a.tmp" gives
    // "/d/sub/".
    EXPECT_EQ(state.EditLokalizacja.text, "/d/sub/");
    EXPECT_TRUE(state.PanelLokalizacja.visible);
    // Button32 opens the folder in the shell and hides the panel.
    commands.Button32Click();
    EXPECT_EQ(shellTargets(), std::vector<std::string>{"open /d/sub/"});
    EXPECT_FALSE(state.PanelLokalizacja.visible);

    state.activeTab = ResultListCommands::kIgnoreTab;
    commands.IdzDoLokalizacjiPlikuClick();
    EXPECT_EQ(state.EditLokalizacja.text, "/i/");
    // Button33 hides the panel without opening anything; the shell still has only its one call.
    commands.Button33Click();
    EXPECT_FALSE(state.PanelLokalizacja.visible);

    // Another tab, or no current entry: the field keeps what the user may edit.
    state.activeTab = 1;
    state.EditLokalizacja.text = "/wpisany/";
    commands.IdzDoLokalizacjiPlikuClick();
    EXPECT_EQ(state.EditLokalizacja.text, "/wpisany/");
    EXPECT_TRUE(state.PanelLokalizacja.visible);

    state.EditLokalizacja.text.clear();
    // An empty field is refused with a warning, yet the panel still closes and the shell is not
    // called.
    commands.Button32Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie podano żadnej lokalizacji !");
    EXPECT_EQ(dialogs.shown[0].title, "Błąd");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(state.PanelLokalizacja.visible);
    EXPECT_EQ(platform.shellCalls.calls.size(), 1u);
}

TEST_F(ResultListCommandsTest, RemoveMarkedKeepsTheRestWithTheirSelectionAndWritesTheCounts)
{
    fillList({"/a", "/b", "/c", "/d", "/e"});
    PathList& list = state.ListBox_ListaWynikow;
    list.setIgnored(1, true);
    list.setIgnored(3, true);
    list.setSelected(2, true);
    list.ItemIndex = 3;  // marked: the next entry left becomes current

    commands.WyrzucPlikiZListyClick();
    // Entries 1 and 3 were marked, so /b and /d go.
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/a", "/c", "/e"}));
    // Selection moves with the entries: /c keeps its selection at its new index 1.
    EXPECT_TRUE(list.entries()[1].selected);
    EXPECT_FALSE(list.entries()[0].selected);
    // The current entry /d was removed, so the next one left, /e, becomes current.
    EXPECT_EQ(*list.currentPath(), "/e");
    EXPECT_TRUE(list.contains("/c"));
    EXPECT_FALSE(list.contains("/b"));
    EXPECT_EQ(state.Label11.text, "Zostało: ");
    EXPECT_EQ(state.Label50.text, "3 plików");
    EXPECT_EQ(state.Label12.text, "Wyrzucono pliki z listy");
    EXPECT_TRUE(platform.files.fileExists("/b"));  // off the list, not off the disk

    // The last entries marked with the current among them: the last one left is current.
    list.setIgnored(1, true);
    // This marks /c and /e; /e is both current and last, so no entry follows it.
    list.setIgnored(2, true);
    commands.WyrzucPlikiZListyClick();
    EXPECT_EQ(list.paths(), std::vector<std::string>{"/a"});
    EXPECT_EQ(*list.currentPath(), "/a");

    // Nothing marked: nothing goes, the counts are still written.
    state.Label11.text = "Znalazłem:";
    state.Label50.text = "9 plików";
    commands.WyrzucPlikiZListyClick();
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(state.Label11.text, "Zostało: ");
    EXPECT_EQ(state.Label50.text, "1 plików");
}

TEST_F(ResultListCommandsTest, ClearEmptiesTheListAndResetsCountersAndAlert)
{
    fillList({"/a", "/b"});
    state.ListBox_ListaWynikow.ItemIndex = 0;
    commands.ListBox_ListaWynikowClick();
    // A non-zero counter and filled labels let the test see each of them reset.
    state.ListBoxDodajPodejrzane = 2;
    state.Label48.text = "4 plików";
    state.Label50.text = "2 plików";
    state.Label53.text = "2 plików";
    state.Label57.text = "12,00 kB";

    commands.CzyscListeZnalezionychClick();
    EXPECT_TRUE(state.ListBox_ListaWynikow.empty());
    EXPECT_EQ(state.ListBoxDodajPodejrzane, 0u);
    EXPECT_EQ(state.Label12.text, "Wyczyszczono listę");
    EXPECT_EQ(state.alertIcon, RiskIcon::None);
    EXPECT_EQ(state.LabelAlerty.text, "-");
    EXPECT_EQ(state.Label48.text, "0 plików");
    EXPECT_EQ(state.Label50.text, "0 plików");
    EXPECT_EQ(state.Label53.text, "0 plików");
    EXPECT_EQ(state.Label57.text, "0 KB");
}

TEST_F(ResultListCommandsTest, DetailsWindowStepsThroughTheListAndReopensByTimer4)
{
    fillList({"/d/pierwszy.tmp", "/d/drugi.log", "/d/trzeci.dat"});
    state.ListBox_ListaWynikow.ItemIndex = 0;
    commands.ListBox_ListaWynikowClick();
    window.state().Label18.visible = false;  // as the path ignore list leaves it
    window.state().Button5.enabled = false;

    // Opening from the result list shows the position label again and re-enables stepping.
    commands.ListBox_ListaWynikowDblClick();
    EXPECT_EQ(modals, std::vector<ModalWindow>{ModalWindow::FileDetails});
    EXPECT_TRUE(window.state().Label18.visible);
    EXPECT_TRUE(window.state().Button5.enabled);
    EXPECT_EQ(window.state().Label18.text, "Plik 1  /  3");
    EXPECT_EQ(window.state().Label9.text, "pierwszy.tmp");

    // "/\" on the first entry only disables itself.
    window.Button4Click();
    EXPECT_FALSE(window.state().Button4.enabled);
    EXPECT_TRUE(window.state().Visible);
    EXPECT_FALSE(state.Timer4.enabled);

    // The third Button5 click is on the last entry and stays on "trzeci.dat", yet it still closes
    // the window and starts Timer4.
    for (const char* expected : {"drugi.log", "trzeci.dat", "trzeci.dat"}) {
        SCOPED_TRACE(expected);
        window.Button5Click();
        EXPECT_EQ(window.state().Label9.text, expected);  // the selection handler filled the window
        EXPECT_EQ(state.work.details.name, expected);
        EXPECT_FALSE(window.state().Visible);  // closed, for Timer4 to show it again
        EXPECT_TRUE(state.Timer4.enabled);
        // Timer4 reopens the window and switches itself off; each firing adds one modal show.
        commands.Timer4Timer();
        EXPECT_FALSE(state.Timer4.enabled);
    }
    EXPECT_EQ(window.state().Label18.text, "Plik 3  /  3");
    EXPECT_TRUE(window.state().Button4.enabled);

    window.Button4Click();
    EXPECT_EQ(window.state().Label9.text, "drugi.log");
    commands.Timer4Timer();
    EXPECT_EQ(window.state().Label18.text, "Plik 2  /  3");
    // One show from the double click and one per Timer4 firing: 1 + 3 + 1 = 5.
    EXPECT_EQ(modals.size(), 5u);

    // The window's other buttons run the list's commands.
    window.Button3Click();
    // Button3 switches to the descriptions tab. The tab is then set back so Button2 works on the
    // scan list.
    EXPECT_EQ(state.activeTab, ResultListNavigator::kDescriptionsTab);
    state.activeTab = ResultListCommands::kScanTab;
    window.Button2Click();
    EXPECT_TRUE(state.PanelLokalizacja.visible);
    EXPECT_EQ(state.EditLokalizacja.text, "/d/");
    window.Button6Click();
    // Button6 opens the current entry, "/d/drugi.log".
    EXPECT_EQ(shellTargets(), std::vector<std::string>{"open /d/drugi.log"});

    // The commands' own Button4 asks for the full-list window.
    commands.Button4Click();
    EXPECT_EQ(modals.back(), ModalWindow::FullList);
}

TEST_F(ResultListCommandsTest, FullListWindowOpensSortsAndKeepsLaterCopiesSorted)
{
    // TForm1 works on the result list but keeps its own copy in ListBox2.
    TForm1 fullList{state.ListBox_ListaWynikow, platform, dialogs};
    ListBox& ListBox2 = fullList.state().ListBox2;
    // Empty, then without a current entry: nothing happens.
    fullList.UruchomZaznaczonyPlikClick();
    fullList.IdzDoLokalizacjiPlikuClick();
    fillList({"/d/zeta.tmp", "/d/Alfa.tmp"});
    fullList.copyResultList();
    EXPECT_EQ(ListBox2.Items, (std::vector<std::string>{"/d/zeta.tmp", "/d/Alfa.tmp"}));
    // The list is copied, but there is no current entry yet, so there is still no shell call.
    fullList.UruchomZaznaczonyPlikClick();
    EXPECT_TRUE(platform.shellCalls.calls.empty());

    ListBox2.ItemIndex = 0;
    fullList.UruchomZaznaczonyPlikClick();
    fullList.IdzDoLokalizacjiPlikuClick();
    // In this window, going to the folder opens it in the shell at once.
    EXPECT_EQ(shellTargets(), (std::vector<std::string>{"open /d/zeta.tmp", "open /d/"}));
    EXPECT_FALSE(state.PanelLokalizacja.visible);  // no panel in this window

    fullList.SortujAlfabetycznieClick();
    EXPECT_EQ(ListBox2.Items, (std::vector<std::string>{"/d/Alfa.tmp", "/d/zeta.tmp"}));
    // Sorting leaves the window with no current entry.
    EXPECT_EQ(ListBox2.ItemIndex, -1);
    // The result list itself is not sorted by this window; the next copy still comes in order.
    fillList({"/d/beta.tmp"});
    fullList.copyResultList();
    // The new copy is sorted into place, with beta between Alfa and zeta.
    EXPECT_EQ(ListBox2.Items, (std::vector<std::string>{"/d/Alfa.tmp", "/d/beta.tmp", "/d/zeta.tmp"}));
    EXPECT_EQ(state.ListBox_ListaWynikow.path(0), "/d/zeta.tmp");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ResultListCommandsTest, TheNormalAttributeGoesToTheFileWhoseDetailsWereShownLast)
{
    // With an empty result list the command refuses.
    commands.UstawNormalnyAtrybutClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Brak plików na liście !");

    platform.files.addFile("/d/a.tmp", "a", faReadOnly | faHidden);
    platform.files.addFile("/d/b.tmp", "b", faReadOnly);
    state.ListBox_ListaWynikow.replace({"/d/a.tmp", "/d/b.tmp"});
    // The target is the path in Edit3, the file whose details were shown last, not the list's
    // current entry.
    state.Edit3.text = "/d/b.tmp";
    commands.UstawNormalnyAtrybutClick();
    // "/d/b.tmp" loses its read-only flag and ends with the normal attribute only.
    EXPECT_EQ(platform.files.attributes("/d/b.tmp"), std::optional<std::uint32_t>(faNormal));
    // "/d/a.tmp" is not the target and keeps both of its flags.
    EXPECT_EQ(platform.files.attributes("/d/a.tmp"), std::optional<std::uint32_t>(faReadOnly | faHidden));
    EXPECT_EQ(state.Label12.text, "Ustawiono normalny atrybut...");
}

}  // namespace
}  // namespace zmk
