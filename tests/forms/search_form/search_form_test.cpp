#include "main/forms/search_form/search_form.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "settings/settings_schema.h"
#include "forms/search_form/recording_view.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

// The window as the window layer will be: the walk's notification from its
// worker thread becomes a queued call, which the window thread (the test's
// own) delivers to TSearchForm.
class QueuingView : public test::RecordingView {
  public:
    void walkBatchWaiting() override
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_queued;
        }
        m_queuedChanged.notify_one();
    }

    // The window thread's event loop until the scan button is usable again;
    // false when nothing arrived for a long while.
    bool runUntilScanEnds(TSearchForm& form)
    {
        while (!form.state().RozpocznijSkanowanie.enabled) {
            std::unique_lock lock(m_mutex);
            if (!m_queuedChanged.wait_for(lock, std::chrono::seconds(30), [this] { return m_queued > 0; }))
                return false;
            --m_queued;
            lock.unlock();
            form.deliverWalkBatch();
            ++delivered;
        }
        return true;
    }

    int delivered = 0;

  private:
    std::mutex m_mutex;
    std::condition_variable m_queuedChanged;
    int m_queued = 0;
};

// The whole window logic over the shipped database: start-up, a scan of a
// small tree, a click on a found file, and the statistics at exit.
class SearchFormTest : public ::testing::Test {
  protected:
    SearchFormTest()
    {
        fs::create_directories(folder.path() / "program");
        fs::copy(fs::path(ZMK_TEST_DATA_DIR) / "Filtry", folder.path() / "program" / "Filtry",
                 fs::copy_options::recursive);
        platform.folders.program = withTrailingSeparator(folder / "program");
        platform.folders.userData = withTrailingSeparator(folder / "data");
        platform.folders.scanRoot = withTrailingSeparator(folder / "tree");
        folder.write("tree/raport.tmp", std::string(2048, 'x'));
        folder.write("tree/list.docx", "keep");
        folder.write("tree/głęboki/~$umowa.doc", "");
        folder.write("tree/głęboki/zdjęcie.jpg", "keep");
    }

    std::vector<std::string> foundNames(TSearchForm& form)
    {
        std::vector<std::string> found = form.state().ListBox_ListaWynikow.paths();
        for (std::string& path : found)
            path = fileNameOf(path);
        std::sort(found.begin(), found.end());
        return found;
    }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    QueuingView view;
    SearchFormClock clock;
};

TEST_F(SearchFormTest, StartsScansShowsDetailsAndKeepsStatistics)
{
    TSearchForm form(platform, dialogs, fileDialogs, view, clock, {});
    ASSERT_EQ(form.FormCreate().outcome, StartupOutcome::Ready);
    SearchFormState& state = form.state();
    EXPECT_TRUE(state.database.statusOk);
    EXPECT_TRUE(state.RozpocznijSkanowanie.visible);
    EXPECT_GT(state.maskList.ListBoxFiltry.size(), 80u);  // the seeded "Bezpieczny" list
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    form.FormShow();

    form.DhCheckFolder1Change(folder / "tree");
    form.RozpocznijSkanowanieClick();
    ASSERT_TRUE(view.runUntilScanEnds(form));
    EXPECT_EQ(state.Label12.text, "Wyszukiwanie gotowe !");
    EXPECT_EQ(state.Label50.text, "2 plików");
    std::vector<std::string> found = state.ListBox_ListaWynikow.paths();
    std::sort(found.begin(), found.end());
    const std::string tree = folder / "tree";
    EXPECT_EQ(found, (std::vector<std::string>{joinPath(joinPath(tree, "głęboki"), "~$umowa.doc"),
                                               joinPath(tree, "raport.tmp")}));

    state.ListBox_ListaWynikow.ItemIndex =
        fileNameOf(state.ListBox_ListaWynikow.path(0)) == "raport.tmp" ? 0 : 1;
    form.ListBox_ListaWynikowClick();
    EXPECT_TRUE(state.StatusGotowe.text.starts_with("Plik: raport.tmp    Rozmiar: 2 KB (2048 b)"))
        << state.StatusGotowe.text;
    EXPECT_TRUE(state.StatusGotowe.text.ends_with(",  Alert: Niski"));
    EXPECT_EQ(state.LabelAlerty.text, "Niski");

    // The full list is the scan's copy: taking entries off the result list
    // later, or opening the window after the scan, does not change it.
    const ListBox& fullList = form.Form1().state().ListBox2;
    EXPECT_EQ(fullList.Items.size(), 2u);
    state.ListBox_ListaWynikow.setIgnored(0, true);
    form.results().WyrzucPlikiZListyClick();
    EXPECT_EQ(state.ListBox_ListaWynikow.size(), 1u);
    form.Button4Click();
    EXPECT_EQ(view.modals, std::vector<ModalWindow>{ModalWindow::FullList});
    EXPECT_EQ(fullList.Items.size(), 2u);

    form.FormDestroy();
    EXPECT_EQ(platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), "Liczba"), "1");
}

TEST_F(SearchFormTest, ADamagedDatabaseDisablesScanningAndTheCommandLineScanEndsTheProgram)
{
    fs::remove(folder.path() / "program" / "Filtry" / "filtr_a2.dat");
    TSearchForm form(platform, dialogs, fileDialogs, view, clock, {folder / "tree"});
    EXPECT_EQ(form.FormCreate().outcome, StartupOutcome::MissingDatabaseFile);
    EXPECT_FALSE(form.state().RozpocznijSkanowanie.visible);
    form.FormShow();
    // The window renders first, then runs the follow-up step.
    EXPECT_TRUE(view.calls.empty());
    ASSERT_TRUE(form.state().commandLineTimer.enabled);
    form.commandLineTimerTimer();
    EXPECT_EQ(view.calls, std::vector<std::string>{"end"});
    EXPECT_FALSE(form.state().commandLineTimer.enabled);
    EXPECT_TRUE(form.state().ListBox_ListaWynikow.empty());
}

TEST_F(SearchFormTest, ACommandLineFolderIsScannedThroughTheWindowOnceItHasRendered)
{
    TSearchForm form(platform, dialogs, fileDialogs, view, clock, {joinPath(folder / "tree", "głęboki")});
    ASSERT_EQ(form.FormCreate().outcome, StartupOutcome::Ready);
    form.FormShow();
    EXPECT_FALSE(form.scan().scanning());
    ASSERT_TRUE(form.state().commandLineTimer.enabled);
    form.commandLineTimerTimer();
    EXPECT_TRUE(form.scan().scanning());
    ASSERT_TRUE(view.runUntilScanEnds(form));
    EXPECT_GE(view.delivered, 1);
    EXPECT_EQ(foundNames(form), std::vector<std::string>{"~$umowa.doc"});
    EXPECT_EQ(form.state().Label12.text, "Wyszukiwanie gotowe !");
    EXPECT_TRUE(view.calls.empty());
}

// The end of a scan reaches the other windows: the details window's alert
// icons go, and a window working in the background comes back.
TEST_F(SearchFormTest, TheEndOfAScanInTheBackgroundBringsTheWindowBack)
{
    TSearchForm form(platform, dialogs, fileDialogs, view, clock, {});
    ASSERT_EQ(form.FormCreate().outcome, StartupOutcome::Ready);
    form.FormShow();
    form.DhCheckFolder1Change(folder / "tree");
    form.Form8().state().riskIcons = {true, false, false};
    form.commands().Praca_W_TleClick();
    ASSERT_TRUE(form.state().windowHidden);

    form.RozpocznijSkanowanieClick();
    ASSERT_TRUE(view.runUntilScanEnds(form));
    EXPECT_EQ(foundNames(form), (std::vector<std::string>{"raport.tmp", "~$umowa.doc"}));
    EXPECT_FALSE(form.state().windowHidden);
    EXPECT_FALSE(form.state().trayIconVisible);
    EXPECT_EQ(form.Form8().state().riskIcons, (std::array<bool, 3>{false, false, false}));
}

// A path put on the path ignore list stays ignored after a restart, whatever
// its name: "STÓŁ" in Windows-1250 passes for UTF-8, and a Linux name need not
// be UTF-8 at all. A list that an older version wrote in Windows-1250 still
// ignores what it names.
TEST_F(SearchFormTest, IgnoredPathsStayIgnoredAfterARestart)
{
    const std::string tree = folder / "tree";
    const struct {
        const char* folder;
        const char* file;
    } named[] = {
        {"STÓŁ", "keep.tmp"},
        {"Рабочий стол", "отчёт.tmp"},
        {"文档", "报告.tmp"},
#ifndef _WIN32
        {"za\xBF\xF3\xB3\xE6", "\xFF.tmp"},
#endif
    };
    const std::string olderEntry = joinPath(joinPath(tree, "głęboki"), "~$umowa.doc");
    folder.write("program/Filtry/filtr_ignoralplik.dat", utf8ToWindows1250(olderEntry) + "\r\n");
    std::vector<std::string> ignored{olderEntry};
    {
        TSearchForm form(platform, dialogs, fileDialogs, view, clock, {});
        ASSERT_EQ(form.FormCreate().outcome, StartupOutcome::Ready);
        form.FormShow();
        for (const auto& n : named) {
            folder.write(std::string("tree/") + n.folder + "/" + n.file, "keep");
            ignored.push_back(joinPath(joinPath(tree, n.folder), n.file));
            form.state().Edit6.text = ignored.back();
            form.ignoreLists().Button5Click();
        }
        EXPECT_EQ(form.state().ListaIgnorowania.paths(), ignored);
    }

    TSearchForm restarted(platform, dialogs, fileDialogs, view, clock, {});
    ASSERT_EQ(restarted.FormCreate().outcome, StartupOutcome::Ready);
    restarted.FormShow();
    EXPECT_EQ(restarted.state().ListaIgnorowania.paths(), ignored);
    restarted.DhCheckFolder1Change(tree);
    restarted.RozpocznijSkanowanieClick();
    ASSERT_TRUE(view.runUntilScanEnds(restarted));
    EXPECT_EQ(foundNames(restarted), std::vector<std::string>{"raport.tmp"});
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
}

}  // namespace
}  // namespace zmk
