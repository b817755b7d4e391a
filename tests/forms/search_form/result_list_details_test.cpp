/*
 * Checks what selecting a result-list entry shows. Each case makes real or sparse files in a
 * temporary folder, puts the path in the result list, sets the current index and fires the list's
 * click command. It then reads back the details record, the alert label and icon, the status line,
 * the details window's labels and the sounds played. The risk table's edges, byte and KB texts,
 * the local date formats, the sticky blue description, the alert sound, missing files, folders and
 * attribute names are each tested in turn.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "common/date_time.h"
#include "common/file_io.h"
#include "common/paths.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/results/attribute_names.h"
#include "main/forms/search_form/result_list_commands.h"
#include "forms/file_details/details_window_stubs.h"
#include "forms/search_form/recording_view.h"
#include "main/results/risk_level.h"
#include "main/forms/search_form/selection_handler.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

using test::NoNavigation;
using test::NoTypeIgnoreList;

constexpr const char* kEmptyDescription =
    "Plik jest pusty (0 bajtów). Utworzony po zamknięciu programu i nie został skasowany.";
constexpr const char* kMediumDescription =
    "Plik jest z przedziału 650KB - 4,5MB i klasyfikuje się do zwrócenia uwagi ze względu na swój rozmiar";
constexpr const char* kHighDescription =
    "Plik jest z przedziału 4,5 MB - 10 MB i jest podejrzanie duży. Przeczytaj dostępny opis.";
constexpr const char* kTopDescription =
    "Podejrzany, duży rozmiar pliku - ponad 10 MB. Zaleca się utworzenie kopii zapasowej tego pliku.";

std::string alertSound(FakePlatform& platform)
{
    return joinPath(platform.folders.program, "alert.wav");
}

// Real files in a temporary folder, selected in the result list as a click does.
class ResultListDetailsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Sounds start on, so each selection at medium risk or above plays the alert once; the
        // sound test turns this off to check the other side.
        state.settings.setChecked(OptionBox::CheckBoxDzwieki, true);
    }

    // A sparse file of the size; empty text when the file system refuses it.
    std::string fileOfSize(const std::string& name, std::uintmax_t size)
    {
        // The file starts empty and is then grown to the requested size, so no data is written
        // even for gigabyte sizes.
        const std::string path = folder.write(name, "");
        std::error_code error;
        std::filesystem::resize_file(filesystemPath(path), size, error);
        // Callers treat the empty result as a refusal: most assert on it, and the 3 GiB test skips
        // instead.
        return error ? std::string() : path;
    }

    void select(const std::string& path)
    {
        PathList& list = state.ListBox_ListaWynikow;
        // Adding only when absent keeps repeated selections of one path from growing the list.
        if (!list.contains(path))
            list.add(path);
        // The loop does not stop at the first match, so if a path were listed twice the last copy
        // would become current.
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (list.path(index) == path)
                list.ItemIndex = static_cast<int>(index);
        }
        // The click reads the current index and fills both the search form's state and the details
        // window.
        commands.ListBox_ListaWynikowClick();
    }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    test::RecordingView view;
    // Every fixture state has "/" as its scan root.
    SearchFormState state{"/"};
    ResultListCommands commands{state, platform, dialogs, view, window};
    NoNavigation navigation;
    NoTypeIgnoreList typeIgnoreList;
    std::string version = "PRO";
    std::string date = "2005-04-05";
    TForm8 window{platform, dialogs, navigation, typeIgnoreList, {version, date}};
};

TEST_F(ResultListDetailsTest, RiskLevelFollowsTheSizeAtEveryEdgeOfTheTable)
{
    struct Case {
        std::uintmax_t size;
        const char* level;
        const char* alert;
        TextColour colour;
        RiskIcon icon;
        const char* description;
        bool sound;
    };
    // Each edge appears on both sides. 669999 is low and 670000 is medium. 4749999 is medium and
    // 4750000 is high. 10199999 is high, but 10200000 is the top row: its level is still "Wysoki",
    // while the alert label gains " !" and the description changes. Size 0 has its own empty-file
    // text, while 1 byte gets "-".
    const Case cases[] = {
        {0, "Niski", "Niski", TextColour::Green, RiskIcon::Alert_Niski, kEmptyDescription, false},
        {1, "Niski", "Niski", TextColour::Green, RiskIcon::Alert_Niski, "-", false},
        {669999, "Niski", "Niski", TextColour::Green, RiskIcon::Alert_Niski, "-", false},
        {670000, "Średni", "Średni", TextColour::Ochre, RiskIcon::Alert_Sredni, kMediumDescription, true},
        {4749999, "Średni", "Średni", TextColour::Ochre, RiskIcon::Alert_Sredni, kMediumDescription, true},
        {4750000, "Wysoki", "Wysoki", TextColour::Red, RiskIcon::Alert_Wysoki, kHighDescription, true},
        {10199999, "Wysoki", "Wysoki", TextColour::Red, RiskIcon::Alert_Wysoki, kHighDescription, true},
        {10200000, "Wysoki", "Wysoki !", TextColour::Red, RiskIcon::Alert_Wysoki, kTopDescription, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The size is in each name, so every case is a new file rather than a resize of the last
        // one.
        const std::string path = fileOfSize("plik-" + std::to_string(c.size) + ".tmp", c.size);
        ASSERT_FALSE(path.empty());
        // Only this case's own selection is counted, because sounds build up across the loop.
        const std::size_t soundsBefore = platform.sounds.played.size();
        select(path);

        EXPECT_EQ(state.work.details.riskLevel, c.level);
        EXPECT_EQ(state.work.details.riskColour, c.colour);
        EXPECT_EQ(state.work.details.comment, c.description);
        EXPECT_EQ(state.LabelAlerty.text, c.alert);
        EXPECT_EQ(state.LabelAlerty.colour, c.colour);
        EXPECT_EQ(state.alertIcon, c.icon);
        EXPECT_EQ(window.state().Label14.text, c.level);
        EXPECT_EQ(window.state().Label14.colour, c.colour);
        // Exactly one of the window's three risk icons is on, matching the form's alert icon.
        EXPECT_EQ(window.state().riskIcons,
                  (std::array<bool, 3>{c.icon == RiskIcon::Alert_Niski, c.icon == RiskIcon::Alert_Sredni,
                                       c.icon == RiskIcon::Alert_Wysoki}));
        // The details line names the level as the details do, also for the top level.
        EXPECT_TRUE(state.StatusGotowe.text.ends_with(std::string(",  Alert: ") + c.level));
        EXPECT_EQ(platform.sounds.played.size(), soundsBefore + (c.sound ? 1 : 0));
    }
    // A negative size falls in the lowest level, the same as an empty file.
    EXPECT_EQ(riskLevelOf(-1).levelName, std::string("Niski"));
}

TEST_F(ResultListDetailsTest, FileOfThreeGibibytesKeepsItsTrueSizeAndGetsTheTopLevel)
{
    // 3 << 30 is 3221225472 bytes, more than 32 bits hold; dividing by 1024 gives the 3145728 KB
    // expected below.
    const std::uintmax_t size = 3ull << 30;
    const std::string path = fileOfSize("duzy.iso", size);
    if (path.empty())
        GTEST_SKIP() << "no sparse file of 3 GiB here";
    select(path);
    // Both texts must come from the full 64-bit size, and the alert must reach the top level as
    // the size is far above 10200000.
    EXPECT_EQ(state.work.details.size, "3221225472 bajtów, 3145728 KB");
    EXPECT_NE(state.StatusGotowe.text.find("    Rozmiar: 3145728 KB (3221225472 b)    "), std::string::npos);
    EXPECT_EQ(state.LabelAlerty.text, "Wysoki !");
    EXPECT_EQ(state.work.details.comment, kTopDescription);
}

TEST_F(ResultListDetailsTest, DetailsOfA2048ByteFileWithTheirExactSpacing)
{
    const std::string path = folder.write("raport.tmp", std::string(2048, 'x'));
    // An odd second: the packed date-time keeps even seconds only.
    std::tm modified = makeLocalTm(2005, 4, 5, 14, 7, 9);
    ASSERT_TRUE(platform.fileSystem().setLastWriteTime(
        path, std::chrono::system_clock::from_time_t(std::mktime(&modified))));
    select(path);

    // The status line uses four spaces between fields and two after each comma. The 2048 bytes
    // show as "2 KB".
    EXPECT_EQ(state.StatusGotowe.text,
              "Plik: raport.tmp    Rozmiar: 2 KB (2048 b)    Dane modyfikacji: 2005-04-05,  14:07:08,  "
              "Alert: Niski");
    EXPECT_EQ(state.Edit3.text, path);
    EXPECT_EQ(state.work.details.name, "raport.tmp");
    EXPECT_EQ(state.work.details.type, ".tmp");
    EXPECT_EQ(state.work.details.size, "2048 bajtów, 2 KB");
    EXPECT_EQ(state.work.details.location, path);
    EXPECT_EQ(state.work.details.modified, "2005-04-05,  14:07:08");
    EXPECT_EQ(state.work.details.comment, "-");
    EXPECT_FALSE(state.work.details.commentBlue);
    // The details window shows the same texts.
    EXPECT_EQ(window.state().Label9.text, "raport.tmp");
    EXPECT_EQ(window.state().Label10.text, ".tmp");
    EXPECT_EQ(window.state().Label11.text, "2048 bajtów, 2 KB");
    EXPECT_EQ(window.state().Label12.text, path);
    EXPECT_EQ(window.state().Label13.text, "-");
    EXPECT_EQ(window.state().Label15.text, "2005-04-05,  14:07:08");
    // The attribute text is compared with the details record rather than a literal, because it
    // depends on the real file's attributes.
    EXPECT_EQ(window.state().Label16.text, state.work.details.attributes);

    // The user's own formats; a name without a dot has no type.
    platform.localeSource.formats.shortDateFormat = "%d.%m.%Y";
    // A 12-hour time format turns 14:07:08 into "02:07:08 PM", and the day-first date format
    // reorders the same date.
    platform.localeSource.formats.longTimeFormat = "%I:%M:%S %p";
    const std::string bare = folder.write("README", "");
    ASSERT_TRUE(platform.fileSystem().setLastWriteTime(
        bare, std::chrono::system_clock::from_time_t(std::mktime(&modified))));
    select(bare);
    EXPECT_EQ(state.work.details.modified, "05.04.2005,  02:07:08 PM");
    EXPECT_EQ(state.work.details.type, "");
    // An empty file with no dot still reports its size in both units, both zero.
    EXPECT_EQ(state.work.details.size, "0 bajtów, 0 KB");
}

TEST_F(ResultListDetailsTest, DescriptionTurnsBlueAtTheTopLevelAndStaysBlue)
{
    const std::string small = folder.write("maly.log", "abc");
    // 10200000 bytes is the first size at the top level, which sets the blue flag.
    const std::string big = fileOfSize("wielki.log", 10200000);
    ASSERT_FALSE(big.empty());
    select(small);
    EXPECT_FALSE(state.work.details.commentBlue);
    EXPECT_EQ(window.state().Label13.colour, TextColour::Default);
    select(big);
    EXPECT_TRUE(state.work.details.commentBlue);
    EXPECT_EQ(window.state().Label13.colour, TextColour::Blue);
    // Going back to a small file resets the comment and the green colour but not the blue flag,
    // which stays on once the top level has been seen.
    select(small);
    EXPECT_TRUE(state.work.details.commentBlue);
    EXPECT_EQ(state.work.details.comment, "-");
    EXPECT_EQ(state.work.details.riskColour, TextColour::Green);
    // The details window shows it so.
    EXPECT_EQ(window.state().Label13.text, "-");
    EXPECT_EQ(window.state().Label13.colour, TextColour::Blue);
    // The risk label follows the current file while the description label keeps the blue it was
    // given.
    EXPECT_EQ(window.state().Label14.colour, TextColour::Green);
}

TEST_F(ResultListDetailsTest, AlertSoundAtEverySelectionFromMediumUpOnlyWithSoundsOn)
{
    const std::string small = folder.write("maly.log", "abc");
    const std::string medium = fileOfSize("sredni.log", 700000);
    ASSERT_FALSE(medium.empty());
    select(medium);
    select(small);
    select(medium);
    // The small file in between plays nothing; each medium selection plays the alert file from the
    // program folder again, even when the same file is selected twice.
    EXPECT_EQ(platform.sounds.played, (std::vector<std::string>{alertSound(platform), alertSound(platform)}));

    state.settings.setChecked(OptionBox::CheckBoxDzwieki, false);
    select(medium);
    // With the box unchecked, a medium selection adds no sound.
    EXPECT_EQ(platform.sounds.played.size(), 2u);
}

TEST_F(ResultListDetailsTest, AnEntryWhoseFileIsGoneChangesNothing)
{
    const std::string shown = fileOfSize("pokazany.tmp", 700000);
    ASSERT_FALSE(shown.empty());
    select(shown);
    // A full copy of the state lets every field after the failed selection be compared with what
    // was shown before.
    const SearchFormState before = state;
    const std::string label11 = window.state().Label11.text;
    const std::size_t sounds = platform.sounds.played.size();

    const std::string gone = folder.write("zniknal.tmp", "x");
    // The entry stays in the list while its file is gone, so the click finds a current entry whose
    // details cannot be read.
    std::filesystem::remove(filesystemPath(gone));
    for (const std::string& path : {gone}) {
        select(path);
        EXPECT_EQ(state.StatusGotowe.text, before.StatusGotowe.text);
        EXPECT_EQ(state.Edit3.text, shown);
        EXPECT_EQ(state.work.details.name, before.work.details.name);
        EXPECT_EQ(state.work.details.comment, before.work.details.comment);
        EXPECT_EQ(state.LabelAlerty.text, before.LabelAlerty.text);
        EXPECT_EQ(state.alertIcon, before.alertIcon);
        EXPECT_EQ(window.state().Label11.text, label11);
    }
    EXPECT_EQ(platform.sounds.played.size(), sounds);

    // An empty list has no current entry: nothing happens either.
    state.ListBox_ListaWynikow.clear();
    // The list was cleared directly, so its index no longer points at any entry.
    commands.ListBox_ListaWynikowClick();
    EXPECT_EQ(state.Edit3.text, shown);
}

TEST_F(ResultListDetailsTest, AFolderShowsItsOwnDetailsNotThoseOfTheFileBefore)
{
    const std::string shown = fileOfSize("pokazany.tmp", 700000);
    ASSERT_FALSE(shown.empty());
    select(shown);
    // The medium description is confirmed first, so the folder's texts below clearly replace it
    // rather than matching by chance.
    ASSERT_EQ(state.work.details.comment, kMediumDescription);

    const std::string folderPath = folder / "folder.tmp";
    std::filesystem::create_directory(filesystemPath(folderPath));
    select(folderPath);
    EXPECT_EQ(state.Edit3.text, folderPath);
    EXPECT_EQ(state.work.details.name, "folder.tmp");
    // A folder counts as zero bytes. It gets the empty-file description, the lowest level and the
    // normal attribute name.
    EXPECT_EQ(state.work.details.size, "0 bajtów, 0 KB");
    EXPECT_EQ(state.work.details.comment, kEmptyDescription);
    EXPECT_EQ(state.work.details.riskLevel, riskLevelOf(0).levelName);
    EXPECT_EQ(state.work.details.attributes, kNormalAttributeName);
    EXPECT_EQ(window.state().Label11.text, "0 bajtów, 0 KB");
}

TEST(AttributeNames, SingleAttributesByTheTableAndCombinationsJoined)
{
    struct Case {
        std::uint32_t attributes;
        // An empty optional means the value has no named attribute at all, which is different from
        // an empty text.
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {faReadOnly, "Tylko do odczytu"},
        {faHidden, "Ukryty"},
        {faSysFile, "Systemowy"},
        {faArchive, "Archiwalny"},
        {faNormal, "Normalny (ustawiony automatycznie)"},
        {kTemporaryAttribute, "Tymczasowy"},
        {kCompressedAttribute, "Skompresowany"},
        {faArchive | faReadOnly, "Tylko do odczytu, Archiwalny"},
        {faHidden | faSysFile | faArchive | kCompressedAttribute,
         "Ukryty, Systemowy, Archiwalny, Skompresowany"},
        {faArchive | 0x2000, "Archiwalny"},  // "not content indexed" has no name
        {0x2000, std::nullopt},
        {0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Named attributes are joined with ", " in a fixed order: read-only, hidden, system,
        // archive, then compressed, whatever order the bits were combined in.
        EXPECT_EQ(attributeNames(c.attributes), c.text);
    }
}

// The exact attribute values of Windows, through the in-memory file system.
TEST(SelectionHandler, AttributesOfACombinationAreNamedAndAValueWithoutNamesKeepsTheText)
{
    // The in-memory file system stores the attribute value exactly as given to each file.
    FakePlatform platform;
    SearchFormState state{"/"};
    platform.files.addFile("/d/normalny.tmp", "a", faNormal);
    platform.files.addFile("/d/oba.tmp", "a", faArchive | faReadOnly);
    platform.files.addFile("/d/bez.tmp", "a", 0x2000);

    // The last file's value has no named attribute, so the expected text is the one left by the
    // file before it.
    const std::pair<const char*, const char*> steps[] = {
        {"/d/normalny.tmp", "Normalny (ustawiony automatycznie)"},
        {"/d/oba.tmp", "Tylko do odczytu, Archiwalny"},
        {"/d/bez.tmp", "Tylko do odczytu, Archiwalny"},
    };
    for (const auto& [path, text] : steps) {
        // The final argument is null here, so only the form's state is checked.
        ASSERT_TRUE(showFileDetails(path, AttributeSource::FromFile, state, platform, nullptr));
        EXPECT_EQ(state.work.details.attributes, text) << path;
    }
    // The path ignore list's details call every file normal.
    ASSERT_TRUE(showFileDetails("/d/oba.tmp", AttributeSource::AlwaysNormal, state, platform, nullptr));
    EXPECT_EQ(state.work.details.attributes, "Normalny (ustawiony automatycznie)");
}

#ifndef _WIN32
// On Linux the platform reads read-only from the owner's write bit and hidden from the name.
TEST_F(ResultListDetailsTest, LinuxAttributesOfRealFiles)
{
    const std::string plain = folder.write("zwykly.tmp", "a");
    const std::string hidden = folder.write(".ukryty.tmp", "a");
    // Removing the owner's write permission is what makes this file read-only in the attributes.
    std::filesystem::permissions(filesystemPath(hidden), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    select(plain);
    EXPECT_EQ(state.work.details.attributes, "Normalny (ustawiony automatycznie)");
    select(hidden);
    // "Tylko do odczytu" comes from the missing write bit and "Ukryty" from the leading dot of the
    // name.
    EXPECT_EQ(state.work.details.attributes, "Tylko do odczytu, Ukryty");
    // The leading dot does not spoil the type: it is taken from the last dot.
    EXPECT_EQ(state.work.details.type, ".tmp");
}
#endif

}  // namespace
}  // namespace zmk
