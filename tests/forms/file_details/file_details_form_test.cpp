/*
 * Tests the file details window, TForm8, against a fake result list, a fake type-ignore list, a
 * fake platform and scripted dialogs. Each test writes a Windows-1250 description file into a
 * temporary program folder. Showing an entry runs the list's selection handler, which fills the
 * window's file labels, and then FormShow, which reads the description file and fills the
 * description, signature, position bar, category icon and unknown-file link. Further tests cover
 * the step and command buttons, adding a name to the type-ignore list and writing its file, and
 * the mail report link with its timer.
 */
#include "main/forms/file_details/file_details_form.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/text_encoding.h"
#include "main/filters/unknown_file_report.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// Size and path have defaults, so most tests give only a name and an extension.
struct ResultEntry {
    std::string name;
    std::string extension;
    std::string size = "1 bajtów, 0 KB";
    std::string path = "/dom/plik";
};

// The result list as the details window sees it; its selection handler fills
// the window's file fields.
class FakeResultList : public FileDetailsNavigator {
  public:
    std::optional<std::size_t> currentIndex() override { return current; }
    std::size_t count() override { return entries.size(); }
    // The window reads Label9 to Label12 on FormShow, so this must run before it, with form
    // already set; entries.at throws for an index past the end.
    void makeCurrent(std::size_t index) override
    {
        current = index;
        calls.push_back("select " + std::to_string(index));
        const ResultEntry& entry = entries.at(index);
        form->state().Label9.text = entry.name;
        form->state().Label10.text = entry.extension;
        form->state().Label11.text = entry.size;
        form->state().Label12.text = entry.path;
    }
    void goToFileLocation() override { calls.push_back("location"); }
    void openSelectedFile() override { calls.push_back("open"); }
    void showDescriptionsTab() override { calls.push_back("tab"); }

    TForm8* form = nullptr;
    std::vector<ResultEntry> entries;
    std::optional<std::size_t> current;
    // Each navigation request in order, so a test compares exactly what a button asked for.
    std::vector<std::string> calls;
};

class FakeTypeIgnoreList : public TypeIgnoreList {
  public:
    const std::vector<std::string>& entries() override { return list; }
    void append(std::string mask) override { list.push_back(std::move(mask)); }
    void setLabel_IgnorowanTypy(std::string text) override { label = std::move(text); }

    std::vector<std::string> list;
    // Starts as "-" so a test can tell whether the window set the label at all.
    std::string label = "-";
};

// Sections keyed by a file name, by extensions in other cases, and "Brak danych" for files with no
// section. The ".iks" section has a non-numeric typ and ".zly" a non-numeric pos. The tests expect
// typ 7, 3, 5 and 8 to show Typ_Info, Typ_Raport, Typ_Rejestr and Typ_Recent.
constexpr const char* kDescriptions =
    "[README.txt]\n"
    "ReadMe.Txt=Opis programu\n"
    "sygnatura=README\n"
    "pos=40\n"
    "typ=7\n"
    "[.TXT]\n"
    ".txt=Plik tekstowy\n"
    "sygnatura=TXT\n"
    "pos=60\n"
    "typ=3\n"
    "[.rej]\n"
    ".rej=Kopia rejestru\n"
    "pos=50\n"
    "typ=5\n"
    "[.iks]\n"
    ".iks=Zła kategoria\n"
    "pos=20\n"
    "typ=x\n"
    "[.zly]\n"
    ".zly=Zła pozycja\n"
    "pos=abc\n"
    "typ=1\n"
    "[Brak danych]\n"
    "Brak danych=Nieznany plik\n"
    "sygnatura=Brak sygnatury\n"
    "pos=0\n";

class FileDetailsFormTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // With a trailing separator, so the window finds Filtry below this folder.
        platform.folders.program = withTrailingSeparator(utf8Path(folder.path()));
        writeDescriptions(kDescriptions);
        // The selection handler writes through this pointer.
        results.form = &form;
    }

    // The shipped file is in the ANSI code page.
    void writeDescriptions(const std::string& text)
    {
        // The Polish letters reach the file as single Windows-1250 bytes, so the window must
        // convert them back on reading.
        folder.write("Filtry/filtr_descript.dat", utf8ToWindows1250(text));
    }
    // Where Button7Click writes the type-ignore list.
    std::string typeIgnoreFile() const { return joinPath(folder / "Filtry", "filtr_ignoraltyp.dat"); }

    // The list's selection, then the window showing as the window layer shows it.
    void show(std::size_t index)
    {
        // Selection first: FormShow looks up the labels the handler has just written.
        results.makeCurrent(index);
        form.FormShow();
    }

    test::TempFolder folder;
    FakePlatform platform;
    ScriptedDialogs dialogs;
    FakeResultList results;
    FakeTypeIgnoreList ignoreList;
    std::string version = "PRO";
    std::string date = "2005-04-05";
    // Declared last, so every member it takes a reference to is built before it.
    TForm8 form{platform, dialogs, results, ignoreList, {version, date}};
};

TEST_F(FileDetailsFormTest, LooksUpNameThenExtensionWithoutCaseAndShowsThePosition)
{
    results.entries = {{"Readme.TXT", ".TXT"}, {"Inny.Txt", ".Txt"}, {"Makefile", ""}};
    // This mode shows the position label and enables stepping.
    form.openFromResultList();

    show(0);
    // The name "Readme.TXT" is shown lowercased and still finds the "[README.txt]" section.
    EXPECT_EQ(form.state().Nazwa.text, "readme.txt");
    EXPECT_EQ(form.state().Rozszerzenie.text, ".txt");
    // The current index plus one over the count, with two spaces on each side of the slash.
    EXPECT_EQ(form.state().Label18.text, "Plik 1  /  3");
    EXPECT_EQ(form.state().Label17.text, "Opis programu");
    EXPECT_EQ(form.state().Label21.text, "README");
    EXPECT_EQ(form.state().spotykalnoscText(), "40  %");
    EXPECT_EQ(form.state().categoryIcon, CategoryIcon::Typ_Info);
    EXPECT_FALSE(form.state().Alert_Nieznany.visible);
    EXPECT_FALSE(form.state().LabelWyslijRaport.visible);

    show(1);
    EXPECT_EQ(form.state().Label18.text, "Plik 2  /  3");
    EXPECT_EQ(form.state().Label17.text, "Plik tekstowy");
    EXPECT_EQ(form.state().categoryIcon, CategoryIcon::Typ_Raport);

    show(2);
    EXPECT_EQ(form.state().Rozszerzenie.text, "");
    EXPECT_EQ(form.state().Label17.text, "Nieznany plik");
    EXPECT_EQ(form.state().Label21.text, "Brak sygnatury");
    // The fallback section has no typ line, which shows as "0" with no icon and an empty bar.
    EXPECT_EQ(form.state().Label_Typ.text, "0");
    EXPECT_EQ(form.state().categoryIcon, CategoryIcon::None);
    EXPECT_EQ(form.state().Spotykalnosc.position, 0);
    EXPECT_TRUE(form.state().Alert_Nieznany.visible);
    EXPECT_TRUE(form.state().LabelWyslijRaport.visible);
    EXPECT_EQ(form.state().LabelWyslijRaport.text, texts::kUnknownFileLink);
}

TEST_F(FileDetailsFormTest, BadCategoryOrPositionKeepsWhatThePreviousFileShowed)
{
    results.entries = {
        {"a.rej", ".rej"}, {"b.iks", ".iks"}, {"c.zly", ".zly"}, {"d.nic", ".nic"}, {"e.rej", ".rej"}};
    struct Step {
        const char* description;
        CategoryIcon icon;
        int bar;
        bool unknown;
    };
    // Each step keeps from the previous file what it fails to parse: on step 3, the bar keeps
    // .iks's 20 and the icon keeps .rej's.
    const Step steps[] = {
        {"Kopia rejestru", CategoryIcon::Typ_Rejestr, 50, false},
        {"Zła kategoria", CategoryIcon::Typ_Rejestr, 20, false},  // "x" changes no icon
        {"Zła pozycja", CategoryIcon::Typ_Rejestr, 20, false},    // "abc": neither bar nor icon change
        {"Nieznany plik", CategoryIcon::None, 0, true},
        {"Kopia rejestru", CategoryIcon::Typ_Rejestr, 50, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        show(i);
        EXPECT_EQ(form.state().Label17.text, steps[i].description) << i;
        EXPECT_EQ(form.state().categoryIcon, steps[i].icon) << i;
        EXPECT_EQ(form.state().Spotykalnosc.position, steps[i].bar) << i;
        EXPECT_EQ(form.state().Alert_Nieznany.visible, steps[i].unknown) << i;
        EXPECT_EQ(form.state().LabelWyslijRaport.visible, steps[i].unknown) << i;
    }
    // After the last step, pos 50 from .rej.
    EXPECT_EQ(form.state().Label_Pos.text, "50");
}

TEST_F(FileDetailsFormTest, DescriptionFileIsReadAtEveryOpening)
{
    results.entries = {{"a.rej", ".rej"}};
    show(0);
    EXPECT_EQ(form.state().Label17.text, "Kopia rejestru");
    writeDescriptions("[.rej]\n.rej=Nowy opis\npos=10\ntyp=8\n");
    // A second FormShow without a new selection picks up the rewritten file, with typ 8 now
    // showing.
    form.FormShow();
    EXPECT_EQ(form.state().Label17.text, "Nowy opis");
    EXPECT_EQ(form.state().categoryIcon, CategoryIcon::Typ_Recent);
}

TEST_F(FileDetailsFormTest, StepButtonsMoveThroughTheResultListAndReopen)
{
    results.entries = {{"a.rej", ".rej"}, {"b.txt", ".txt"}, {"c.iks", ".iks"}};
    // The window is open from the result list at entry 0, and the calls made so far are dropped.
    show(0);
    form.openFromResultList();
    results.calls.clear();

    struct Step {
        void (TForm8::*button)();
        std::size_t current;
        const char* selection;  // the selection handler's run, or none
        bool closes;  // to be shown again with the new entry
        bool button4Enabled;
        const char* label18;  // after the reopen
    };
    // Button4 on the first entry selects nothing, disables itself and keeps the window open.
    // Button5 on the last entry still selects it again and closes. Every other step selects the
    // neighbouring entry, enables Button4 and closes.
    const Step steps[] = {
        {&TForm8::Button4Click, 0, nullptr, false, false,
         nullptr},  // first: only disables
        {&TForm8::Button5Click, 1, "select 1", true, true, "Plik 2  /  3"},
        {&TForm8::Button5Click, 2, "select 2", true, true, "Plik 3  /  3"},
        {&TForm8::Button5Click, 2, "select 2", true, true, "Plik 3  /  3"},
        {&TForm8::Button4Click, 1, "select 1", true, true, "Plik 2  /  3"},
        {&TForm8::Button4Click, 0, "select 0", true, true, "Plik 1  /  3"},
        {&TForm8::Button4Click, 0, nullptr, false, false, nullptr},
        {&TForm8::Button5Click, 1, "select 1", true, true, "Plik 2  /  3"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        results.calls.clear();
        (form.*step.button)();
        EXPECT_EQ(results.current, step.current) << i;
        EXPECT_EQ(results.calls,
                  step.selection ? std::vector<std::string>{step.selection} : std::vector<std::string>{})
            << i;
        EXPECT_EQ(form.state().Button4.enabled, step.button4Enabled) << i;
        // A step that selects closes the window; FormShow then reopens it with the new entry.
        EXPECT_EQ(form.state().Visible, !step.closes) << i;
        if (step.closes) {
            form.FormShow();
            EXPECT_EQ(form.state().Label18.text, step.label18) << i;
            EXPECT_EQ(form.state().Nazwa.text, results.entries[step.current].name) << i;
        }
    }
}

TEST_F(FileDetailsFormTest, OpeningFromThePathIgnoreListHidesThePositionAndStepping)
{
    form.openFromPathIgnoreList();
    // From the path ignore list, the position label is hidden and both step buttons are disabled.
    EXPECT_FALSE(form.state().Label18.visible);
    EXPECT_FALSE(form.state().Button4.enabled);
    EXPECT_FALSE(form.state().Button5.enabled);
    // No result list runs here, so the file labels are set directly.
    form.state().Label9.text = "Readme.txt";
    form.state().Label10.text = ".txt";
    form.FormShow();
    EXPECT_EQ(form.state().Label17.text, "Opis programu");
    // With no current index and a count of 0, the position reads 0 over 0.
    EXPECT_EQ(form.state().Label18.text, "Plik 0  /  0");  // no current result entry

    form.openFromResultList();
    EXPECT_TRUE(form.state().Label18.visible);
    EXPECT_TRUE(form.state().Button4.enabled);
    EXPECT_TRUE(form.state().Button5.enabled);
}

TEST_F(FileDetailsFormTest, CommandButtonsRunTheirCommandAndClose)
{
    const std::pair<void (TForm8::*)(), const char*> buttons[] = {
        {&TForm8::Button1Click, nullptr},
        {&TForm8::Button2Click, "location"},
        {&TForm8::Button3Click, "tab"},
        {&TForm8::Button6Click, "open"},
    };
    for (const auto& [button, command] : buttons) {
        results.calls.clear();
        // Shown again each time, so Visible going false proves this button closed it.
        form.FormShow();
        (form.*button)();
        EXPECT_EQ(results.calls, command ? std::vector<std::string>{command} : std::vector<std::string>{});
        EXPECT_FALSE(form.state().Visible);
    }
}

TEST_F(FileDetailsFormTest, AddingTheNameToTheTypeIgnoreListAlwaysRewritesTheFile)
{
    ignoreList.list = {"*.bak", "readme.txt"};
    struct AddCase {
        const char* nazwa;
        bool refused;
        std::vector<std::string> list;
        const char* label;  // "-": not touched
    };
    // Empty and "-" are refused with a message. "README.TXT" matches "readme.txt" and is not
    // added. "*.ŁÓD" is lowercased, Polish letters included, and appended, so the label shows the
    // count 3.
    const AddCase cases[] = {
        {"", true, {"*.bak", "readme.txt"}, "-"},
        {"-", true, {"*.bak", "readme.txt"}, "-"},
        {"README.TXT", false, {"*.bak", "readme.txt"}, "-"},  // on the list in other case
        {"*.ŁÓD", false, {"*.bak", "readme.txt", "*.łód"}, "3"},
        {"*.łód", false, {"*.bak", "readme.txt", "*.łód"}, "-"},
    };
    for (const auto& c : cases) {
        // The file is reset to other content each case, so matching the list afterwards proves it
        // was rewritten, refusals included.
        folder.write("Filtry/filtr_ignoraltyp.dat", "stare\r\n");
        dialogs.shown.clear();
        ignoreList.label = "-";
        form.NazwaChange(c.nazwa);
        form.Button7Click();

        EXPECT_EQ(ignoreList.list, c.list) << c.nazwa;
        EXPECT_EQ(readListFile(typeIgnoreFile()), c.list) << c.nazwa;
        EXPECT_EQ(ignoreList.label, c.label) << c.nazwa;
        ASSERT_EQ(dialogs.shown.size(), c.refused ? 1u : 0u) << c.nazwa;
        if (c.refused) {
            EXPECT_EQ(dialogs.shown[0].text, "Nie podano żadnego typu filtra !");
            EXPECT_EQ(dialogs.shown[0].title, "Zamiatek 9.1 Pro");
            EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::None);
            EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
        }
    }
}

TEST_F(FileDetailsFormTest, TypeIgnoreListThatCannotBeWrittenIsReportedAndKept)
{
    // A file inside "filtr_ignoraltyp.dat" makes that name a folder, so the list file cannot be
    // written.
    folder.write("Filtry/filtr_ignoraltyp.dat/blokada", "");  // a folder where the file belongs
    form.NazwaChange("nowy.tmp");
    form.Button7Click();
    // The list in memory and its label still change, and the error dialog names the path.
    EXPECT_EQ(ignoreList.list, std::vector<std::string>{"nowy.tmp"});
    EXPECT_EQ(ignoreList.label, "1");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie można zapisać pliku: " + typeIgnoreFile());
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

TEST_F(FileDetailsFormTest, MailLinkOpensTheReportAndStaysReadyAcrossOpenings)
{
    // A path with characters the link must escape and non-ASCII letters.
    const std::string path = "/dom/Łódź & co/#1 100%+?/my file.tmp";
    results.entries = {
        {"my file.tmp", ".tmp", "12 bajtów, 0 KB", path}, {"inny.nic", ".nic"}, {"a.rej", ".rej"}};
    // Signature from the fallback section, version and date as given to the window.
    const UnknownFileFacts facts{"my file.tmp", "12 bajtów, 0 KB", path, "Brak sygnatury", version, date};

    show(0);
    ASSERT_TRUE(form.state().LabelWyslijRaport.visible);
    // The click shows the waiting text, asks the shell to open the mailto link and starts the
    // timer; the tick stops it and shows the ready text.
    form.LabelWyslijRaportClick();
    EXPECT_EQ(form.state().LabelWyslijRaport.text, "Czekaj... trwa przygotowanie raportu");
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls[0].what, "open");
    EXPECT_EQ(platform.shellCalls.calls[0].target, unknownFileMailto(facts));
    EXPECT_TRUE(form.state().reportReadyTimer.enabled);
    form.reportReadyTimerTimer();
    EXPECT_FALSE(form.state().reportReadyTimer.enabled);
    EXPECT_EQ(form.state().LabelWyslijRaport.text, "Gotowe... wyślij klientem poczty ten raport.");

    show(1);
    EXPECT_TRUE(form.state().LabelWyslijRaport.visible);
    // Another unknown file keeps the ready text; showing the window does not reset the link.
    EXPECT_EQ(form.state().LabelWyslijRaport.text, "Gotowe... wyślij klientem poczty ten raport.");
    form.LabelWyslijRaportClick();
    EXPECT_EQ(platform.shellCalls.calls.size(), 2u);
    EXPECT_EQ(form.state().LabelWyslijRaport.text, "Czekaj... trwa przygotowanie raportu");
    form.reportReadyTimerTimer();
    EXPECT_EQ(form.state().LabelWyslijRaport.text, "Gotowe... wyślij klientem poczty ten raport.");

    show(2);
    // A file with a description hides the link.
    EXPECT_FALSE(form.state().LabelWyslijRaport.visible);
}

TEST_F(FileDetailsFormTest, MailClientThatCannotBeStartedIsReported)
{
    results.entries = {{"inny.nic", ".nic"}};
    show(0);
    platform.shellCalls.succeed = false;
    form.LabelWyslijRaportClick();
    // When the mail client cannot start, the link text goes back, the timer stays off and an error
    // dialog is shown.
    EXPECT_EQ(form.state().LabelWyslijRaport.text, texts::kUnknownFileLink);
    EXPECT_FALSE(form.state().reportReadyTimer.enabled);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace zmk
