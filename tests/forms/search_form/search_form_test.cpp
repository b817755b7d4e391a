#include "main/forms/search_form/search_form.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/paths.h"
#include "settings/settings_schema.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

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

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
};

TEST_F(SearchFormTest, StartsScansShowsDetailsAndKeepsStatistics)
{
    TSearchForm form(platform, dialogs, fileDialogs, SearchFormClock{}, {});
    ASSERT_EQ(form.FormCreate().outcome, StartupOutcome::Ready);
    SearchFormState& state = form.state();
    EXPECT_TRUE(state.database.statusOk);
    EXPECT_TRUE(state.RozpocznijSkanowanie_visible);
    EXPECT_GT(state.maskList.ListBoxFiltry.size(), 80u);  // the seeded "Bezpieczny" list
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    form.FormShow();

    form.DhCheckFolder1Change(folder / "tree");
    form.RozpocznijSkanowanieClick();
    form.scan().runToEnd();
    EXPECT_EQ(state.Label12.text, "Wyszukiwanie gotowe !");
    EXPECT_EQ(state.Label50, "2 plików");
    std::vector<std::string> found = state.ListBox_ListaWynikow.paths();
    std::sort(found.begin(), found.end());
    const std::string tree = folder / "tree";
    EXPECT_EQ(found, (std::vector<std::string>{joinPath(joinPath(tree, "głęboki"), "~$umowa.doc"),
                                               joinPath(tree, "raport.tmp")}));
    EXPECT_EQ(state.ListBox2.size(), 2u);

    state.ListBox_ListaWynikow.ItemIndex =
        fileNameOf(state.ListBox_ListaWynikow.path(0)) == "raport.tmp" ? 0 : 1;
    form.ListBox_ListaWynikowClick();
    EXPECT_TRUE(state.StatusGotowe.text.starts_with("Plik: raport.tmp    Rozmiar: 2 KB (2048 b)"))
        << state.StatusGotowe.text;
    EXPECT_TRUE(state.StatusGotowe.text.ends_with(",  Alert: Niski"));
    EXPECT_EQ(state.LabelAlerty.text, "Niski");

    form.FormDestroy();
    EXPECT_EQ(platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), "Liczba"), "1");
}

TEST_F(SearchFormTest, ADamagedDatabaseDisablesScanningAndTheCommandLineScanEndsTheProgram)
{
    fs::remove(folder.path() / "program" / "Filtry" / "filtr_a2.dat");
    bool ended = false;
    TSearchForm form(platform, dialogs, fileDialogs, SearchFormClock{}, {folder / "tree"});
    form.hooks().endProgram = [&] { ended = true; };
    EXPECT_EQ(form.FormCreate().outcome, StartupOutcome::MissingDatabaseFile);
    EXPECT_FALSE(form.state().RozpocznijSkanowanie_visible);
    form.FormShow();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(form.state().ListBox_ListaWynikow.empty());
}

}  // namespace
}  // namespace zmk
