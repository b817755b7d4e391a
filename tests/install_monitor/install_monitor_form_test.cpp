/*
 * Drives the install monitor window end to end on real files in a temporary folder: folders are
 * watched, a snapshot is taken, files are changed as an installer would, and a comparison lists
 * what was added, changed and removed. Snapshot and compare run on a worker. WaitingView counts
 * the worker's news under a mutex, and finishWork waits for that news and delivers it on the test
 * thread until the form is no longer busy. The fixture's home holds a few files plus the program's
 * own data folder, which the walk leaves out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/paths.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "install_monitor/install_monitor_form.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::install_monitor {
namespace {

std::string native(std::string path)
{
    std::replace(path.begin(), path.end(), '/', nativeSeparator());
    return path;
}

// Hands the worker's news over as a window's queued call would, on the test's thread.
class WaitingView : public InstallMonitorView {
  public:
    // Called from the worker. The count is raised under the lock so a waiter cannot miss it, and
    // the notify comes after the lock is released.
    void workNewsWaiting() override
    {
        {
            const std::lock_guard lock(m_mutex);
            ++m_waiting;
        }
        m_changed.notify_all();
    }
    void endProgram() override { ++ends; }
    std::vector<std::string> toolkitFiles() const override { return toolkit; }
    // Blocks until at least one piece of news has arrived, then clears the count. Several notices
    // can therefore be handled by one round of finishWork, which checks busy again afterwards.
    void waitForNews()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting > 0; });
        m_waiting = 0;
    }
    int ends = 0;
    std::vector<std::string> toolkit;

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
};

// A home with watched folders in a temporary folder; Zamiatek's data folder lies inside one of them, as
// ~/.local/share/Zamiatek does.
class InstallMonitorFormTest : public ::testing::Test {
  protected:
    // scanRoot stands for the home folder and userData for the data folder inside .local/share,
    // both with a trailing separator. The existing files give a known starting state: one file
    // under .local/share, two under .config, and a log inside the data folder.
    InstallMonitorFormTest()
    {
        platform.folders.scanRoot = withTrailingSeparator(native(temp / "home"));
        platform.folders.userData = withTrailingSeparator(native(temp / "home/.local/share/Zamiatek"));
        temp.write("home/.local/share/stara/aplikacja.txt", "było");
        temp.write("home/.config/istniejący.conf", "a=1");
        temp.write("home/.config/usuwany.conf", "b=2");
        temp.write("home/.local/share/Zamiatek/Logi/log.txt", "zamiatek");
    }
    std::string at(const std::string& relative) { return native(temp / relative); }

    // Watches exactly these folders, chosen as a user would.
    void watch(const std::vector<std::string>& folders)
    {
        // FormCreate fills in the default folders first, so they are removed one by one through
        // the first entry before the chosen folders are added. Each add consumes one scripted
        // folder answer.
        form.FormCreate();
        while (!form.watchedFolders().empty()) {
            form.state().ListBoxFoldery.ItemIndex = 0;
            form.ButtonUsunFolderClick();
        }
        for (const std::string& folder : folders) {
            fileDialogs.answers.push_back(folder);
            form.ButtonDodajFolderClick();
        }
    }
    void finishWork()
    {
        // busy is checked before each wait, so a form that finished without sending news does not
        // block the test.
        while (form.busy()) {
            view.waitForNews();
            form.deliverWorkNews();
        }
    }
    void takeSnapshot()
    {
        form.ButtonZapiszStanClick();
        finishWork();
    }
    void compare()
    {
        form.ButtonPorownajClick();
        finishWork();
    }
    // The fixture installation: new files in new nested folders, one changed, one removed.
    void install()
    {
        // baza.db is 2048 bytes, shown later as 2,00 kB, and istniejący.conf grows from 3 to 14
        // bytes.
        temp.write("home/.local/share/NowyProgram/dane/baza.db", std::string(2048, 'd'));
        temp.write("home/.local/share/NowyProgram/Żółw gęś.ini", "x");
        temp.write("home/.config/NowyProgram/ustawienia.conf", "y");
        temp.write("home/.config/istniejący.conf", "a=1, zmienione");
        std::filesystem::remove(filesystemPath(at("home/.config/usuwany.conf")));
    }
    std::vector<std::string> addedPaths() const
    {
        std::vector<std::string> paths;
        for (const SnapshotEntry& entry : form.difference().added)
            paths.push_back(entry.path);
        return paths;
    }

    test::TempFolder temp;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    WaitingView view;
    InstallMonitorForm form{platform, dialogs, fileDialogs, view};
};

// The programs' own settings, their lock and the toolkit's dialog state are
// written while zmk_inst itself runs: they are never an installation's files.
TEST_F(InstallMonitorFormTest, TheProgramsOwnSettingsAreNoInstallationsFiles)
{
    // Files named as the settings store's own files and as the view's toolkit files are written
    // after the snapshot, yet only the new program's file is reported added.
    platform.store.storeFiles = {at("home/.config/Tarvisoft/Zamiatek.ini"),
                                 at("home/.config/Tarvisoft/Zamiatek.ini.lock")};
    view.toolkit = {at("home/.config/QtProject.conf")};
    watch({at("home/.config")});
    takeSnapshot();
    temp.write("home/.config/Tarvisoft/Zamiatek.ini", "[Ustawienia]");
    temp.write("home/.config/Tarvisoft/Zamiatek.ini.lock", "");
    temp.write("home/.config/QtProject.conf", "[FileDialog]");
    temp.write("home/.config/NowyProgram/ustawienia.conf", "y");
    compare();
    EXPECT_EQ(addedPaths(), std::vector<std::string>{at("home/.config/NowyProgram/ustawienia.conf")});
}

TEST_F(InstallMonitorFormTest, AnInstallationShowsItsFilesAddedChangedAndRemoved)
{
    // Both .local and the nested .local/share are chosen, and home/brak does not exist yet; the
    // missing folder is listed with a note and skipped without a dialog.
    watch({at("home/.local"), at("home/.config"), at("home/.local/share"), at("home/brak")});
    EXPECT_EQ(form.state().ListBoxFoldery.Items[3],
              at("home/brak") + "   (nie istnieje - zostanie pominięty)");
    takeSnapshot();
    EXPECT_TRUE(dialogs.shown.empty());
    // The three files are stara/aplikacja.txt and the two .conf files. .local/share is walked once
    // though it was chosen twice over, and the log in the data folder is left out.
    EXPECT_NE(form.state().LabelUwagi.text.find("Pominięte (nie istnieją): " + at("home/brak")),
              std::string::npos);
    // Nested folders count once; Zamiatek's own data is not there.
    EXPECT_NE(form.state().LabelStan.text.find(": 3 plików w "), std::string::npos)
        << form.state().LabelStan.text;
    EXPECT_TRUE(platform.fileSystem().fileExists(form.snapshotFile()));

    // Nothing happened yet: nothing differs, not even the stored snapshot itself.
    compare();
    // With nothing added, the button that writes the added-files list stays disabled.
    EXPECT_EQ(form.state().LabelDodane.text, "Dodane (0)");
    EXPECT_FALSE(form.state().ButtonZapiszListe.enabled);

    install();
    // A new log in the data folder must stay out of the result, while a file in a watched folder
    // that did not exist at snapshot time counts as added.
    temp.write("home/.local/share/Zamiatek/Logi/log2.txt", "nowy log zamiatka");
    temp.write("home/brak/pojawił się.txt", "z");  // a watched folder that the installation made
    compare();
    const InstallMonitorState& s = form.state();
    // Four files are added (three from the install plus the one in brak), istniejący.conf is
    // changed and usuwany.conf is removed.
    EXPECT_EQ(s.LabelDodane.text, "Dodane (4)");
    EXPECT_EQ(s.LabelZmienione.text, "Zmienione (1)");
    EXPECT_EQ(s.LabelUsuniete.text, "Usunięte (1)");
    // Added paths come in byte order: ".config" sorts before ".local", and both sort before
    // "brak".
    EXPECT_EQ(addedPaths(), (std::vector<std::string>{
                                at("home/.config/NowyProgram/ustawienia.conf"),
                                at("home/.local/share/NowyProgram/dane/baza.db"),
                                at("home/.local/share/NowyProgram/Żółw gęś.ini"),
                                at("home/brak/pojawił się.txt"),
                            }));
    // Sizes show in kB with a decimal comma and two places, so 2048 bytes is 2,00 kB. A change
    // lists the old and new size (3 bytes as 0,00 kB, 14 bytes as 0,01 kB), and a removed file
    // shows its last size.
    EXPECT_EQ(s.ListBoxDodane.Items[1], at("home/.local/share/NowyProgram/dane/baza.db") + "   (2,00 kB)");
    EXPECT_EQ(s.ListBoxZmienione.Items,
              (std::vector<std::string>{at("home/.config/istniejący.conf") + "   (0,00 kB → 0,01 kB)"}));
    EXPECT_EQ(s.ListBoxUsuniete.Items,
              (std::vector<std::string>{at("home/.config/usuwany.conf") + "   (0,00 kB)"}));
    EXPECT_TRUE(s.ButtonZapiszListe.enabled);
    EXPECT_TRUE(dialogs.shown.empty());

    // The folder of a chosen entry opens; a removed file's folder while it is there.
    form.state().ListBoxUsuniete.ItemIndex = 0;
    // Choosing a removed entry enables the open-folder button. The file is gone but its folder
    // still exists, so the open goes to .config.
    form.ResultListClick(ResultList::Removed);
    EXPECT_TRUE(form.state().ButtonOtworzFolder.enabled);
    form.ButtonOtworzFolderClick();
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls[0].what, "open");
    EXPECT_EQ(platform.shellCalls.calls[0].target, at("home/.config"));
}

TEST_F(InstallMonitorFormTest, OnlyTheWriteTimeChangedIsAChange)
{
    watch({at("home/.config")});
    takeSnapshot();
    // Only the write time moves back a day and the size stays at 3 bytes, so the change shows one
    // size instead of an old and a new one.
    const auto file = filesystemPath(at("home/.config/istniejący.conf"));
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(24));
    compare();
    EXPECT_EQ(form.state().ListBoxZmienione.Items,
              (std::vector<std::string>{at("home/.config/istniejący.conf") + "   (0,00 kB)"}));
}

TEST_F(InstallMonitorFormTest, TheStoredSnapshotComesBackWithItsFoldersAtTheNextStart)
{
    // brak is watched though it is missing, and both folders must come back from the stored
    // snapshot in this order.
    watch({at("home/.config"), at("home/brak")});
    takeSnapshot();
    install();

    WaitingView nextView;
    // A second form with its own view stands for the next start. It shares the platform, so it
    // reads the same snapshot file.
    InstallMonitorForm next{platform, dialogs, fileDialogs, nextView};
    next.FormCreate();
    EXPECT_EQ(next.watchedFolders(), (std::vector<std::string>{at("home/.config"), at("home/brak")}));
    // Two files in one folder: the two .conf files in .config, with the missing folder not
    // counted.
    EXPECT_NE(next.state().LabelStan.text.find(": 2 plików w 1 folderach."), std::string::npos)
        << next.state().LabelStan.text;
    next.ButtonPorownajClick();
    while (next.busy()) {
        nextView.waitForNews();
        next.deliverWorkNews();
    }
    // One file is added (the new .conf under .config) and one removed (usuwany.conf); the files
    // under .local lie outside these folders.
    EXPECT_EQ(next.state().LabelDodane.text, "Dodane (1)");
    EXPECT_EQ(next.state().LabelUsuniete.text, "Usunięte (1)");
}

TEST_F(InstallMonitorFormTest, ComparingWithoutASnapshotSaysToTakeOneFirst)
{
    watch({at("home/.config")});
    // Without a snapshot, the compare shows one message pointing to the first step and starts no
    // work, so finishWork returns at once.
    compare();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Najpierw"), std::string::npos);
    EXPECT_NE(dialogs.shown[0].text.find("1. Zapisz stan przed instalacją"), std::string::npos);
    EXPECT_FALSE(form.busy());
}

TEST_F(InstallMonitorFormTest, ADamagedSnapshotIsKeptUntilTheUserAgreesToReplaceIt)
{
    const std::string file = form.snapshotFile();
    ASSERT_TRUE(platform.fileSystem().createFolders(parentFolder(file)));
    // Text in the snapshot format whose contents do not load, written before the form starts.
    const std::string damaged = "ZMK-INST-STAN 1\nczas 5\nfolder /x\nfolderow 1\nplikow 3\n0 0 /x/a\n";
    ASSERT_TRUE(writeFileAtomically(file, damaged));

    // FormCreate reports the damaged file with a Yes/No question; the No leaves the file as it is,
    // and LabelStan says so.
    dialogs.answers = {MessageResult::No};
    form.FormCreate();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_NE(dialogs.shown[0].text.find("uszkodzony"), std::string::npos);
    EXPECT_NE(form.state().LabelStan.text.find("uszkodzony"), std::string::npos);

    // Compare refuses with the damage message. Taking a snapshot asks again, and the No keeps the
    // file byte for byte without starting work, which makes three dialogs so far.
    compare();
    EXPECT_NE(dialogs.shown.back().text.find("uszkodzony"), std::string::npos);
    dialogs.answers = {MessageResult::No};
    form.ButtonZapiszStanClick();
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(readWholeFile(file), damaged);
    EXPECT_EQ(dialogs.shown.size(), 3u);

    // Only a Yes lets the snapshot be replaced; the new file then loads, and LabelStan's colour
    // returns to the default.
    dialogs.answers = {MessageResult::Yes};
    takeSnapshot();
    EXPECT_EQ(loadSnapshot(platform.fileSystem(), file).state, StoreState::Loaded);
    EXPECT_EQ(form.state().LabelStan.colour, TextColour::Default);

    // A good snapshot too is replaced only on a yes.
    dialogs.answers = {MessageResult::No};
    // The stored text is read first so the test can show that the No leaves it unchanged.
    const std::string stored = *readWholeFile(file);
    form.ButtonZapiszStanClick();
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(dialogs.shown.back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(readWholeFile(file), stored);
}

TEST_F(InstallMonitorFormTest, ASnapshotThatCannotBeWrittenSaysSoAndKeepsTheOldState)
{
    // userData points at a plain file, so the folder for the snapshot cannot be created. An error
    // dialog appears, LabelStan still says there is no stored state, and the file keeps its text.
    temp.write("plik", "nie folder");
    platform.folders.userData = withTrailingSeparator(at("plik"));
    watch({at("home/.config")});
    takeSnapshot();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.shown[0].text.find("Nie można utworzyć folderu"), std::string::npos);
    EXPECT_NE(form.state().LabelStan.text.find("Brak zapisanego stanu"), std::string::npos);
    EXPECT_EQ(readWholeFile(at("plik")), "nie folder");
}

TEST_F(InstallMonitorFormTest, TheAddedFilesBecomeAListTheCleanerReads)
{
    watch({at("home/.local/share")});
    takeSnapshot();
    install();
#ifndef _WIN32
    // These names hold a newline and a tab, which Windows does not allow. The one with a newline
    // is skipped, as the message's count of one shows, while the tab name is written.
    temp.write("home/.local/share/NowyProgram/z\nnową linią", "n");
    temp.write("home/.local/share/NowyProgram/z\ttabulatorem", "t");
#endif
    compare();
    const std::string db = at("home/.local/share/NowyProgram/dane/baza.db");
    // The cleaner's lists are in the system's text form: Windows-1250 where every
    // letter fits on Windows, UTF-8 on Linux.
#ifdef _WIN32
    const std::string polishName =
        native(temp / "home/.local/share/NowyProgram/") + "\xAF\xF3\xB3w g\xEA\x9C.ini";
    // Every line, the last one included, ends in CR LF.
    const std::string expected = db + "\r\n" + polishName + "\r\n";
#else
    const std::string polishName = at("home/.local/share/NowyProgram/Żółw gęś.ini");
    // Sorted by the bytes of the names: "z" before "Ż".
    const std::string expected = db + "\r\n" + native(temp / "home/.local/share/NowyProgram/z\ttabulatorem") +
                                 "\r\n" + polishName + "\r\n";
#endif
    // .zff is added unless the name already ends in it, in any case: lista gets the extension,
    // Lista.ZFF keeps its name, and lista.txt becomes lista.txt.zff.
    const struct {
        std::string chosen;
        std::string written;
    } cases[] = {
        {at("lista"), at("lista.zff")},
        {at("Lista.ZFF"), at("Lista.ZFF")},
        {at("lista.txt"), at("lista.txt.zff")},
    };
    for (const auto& c : cases) {
        // The dialogs are cleared each round, so each save must show exactly one message, the one
        // telling where the list is loaded.
        dialogs.shown.clear();
        fileDialogs.answers = {c.chosen};
        form.ButtonZapiszListeClick();
        EXPECT_EQ(fileDialogs.saveRequests.back().filter, "Zamiatek Find Files - *.ZFF|*.zff");
        EXPECT_EQ(readWholeFile(c.written), expected) << c.written;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.shown[0].text.find("\"Wczytaj listę plików\" na zakładce \"Ustawienia\""),
                  std::string::npos);
#ifndef _WIN32
        EXPECT_NE(dialogs.shown[0].text.find("Pominięto 1 plików"), std::string::npos);
#endif
    }
    // A cancelled dialog writes nothing.
    fileDialogs.answers = {std::nullopt};
    dialogs.shown.clear();
    form.ButtonZapiszListeClick();
    // No message is shown either, not even an error.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(InstallMonitorFormTest, TheDefaultFoldersAreWhereInstallersWrite)
{
    // The environment lookup is injected. It knows only the five Windows folder variables and
    // returns empty text for any other name. Trailing separators are trimmed, as the first value
    // shows.
    InstallMonitorForm defaults{platform, dialogs, fileDialogs, view, [](const char* name) -> std::string {
                                    const std::string n = name;
                                    if (n == "ProgramFiles")
                                        return "C:\\Program Files\\";
                                    if (n == "ProgramFiles(x86)")
                                        return "C:\\Program Files (x86)";
                                    if (n == "APPDATA")
                                        return "C:\\Users\\Ania\\AppData\\Roaming";
                                    if (n == "LOCALAPPDATA")
                                        return "C:\\Users\\Ania\\AppData\\Local";
                                    if (n == "ProgramData")
                                        return "C:\\ProgramData";
                                    return {};
                                }};
    defaults.FormCreate();
#ifdef _WIN32
    const std::vector<std::string> expected = {"C:\\Program Files", "C:\\Program Files (x86)",
                                               "C:\\Users\\Ania\\AppData\\Roaming",
                                               "C:\\Users\\Ania\\AppData\\Local", "C:\\ProgramData"};
#else
    // The lookup returns nothing for the names used here, so the home folders must come from the
    // platform's scan root, followed by /opt and /usr/local.
    const std::vector<std::string> expected = {at("home/.local"), at("home/.config"), at("home/.cache"),
                                               "/opt", "/usr/local"};
#endif
    EXPECT_EQ(defaults.watchedFolders(), expected);
    // One default is selected and removed; ButtonDomyslneClick then brings back the whole default
    // list in its original order.
    defaults.state().ListBoxFoldery.ItemIndex = 0;
    defaults.ListBoxFolderyClick();
    defaults.ButtonUsunFolderClick();
    EXPECT_EQ(defaults.watchedFolders().size(), expected.size() - 1);
    defaults.ButtonDomyslneClick();
    EXPECT_EQ(defaults.watchedFolders(), expected);
}

}  // namespace
}  // namespace zmk::install_monitor
