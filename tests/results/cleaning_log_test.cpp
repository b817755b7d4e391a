/*
 * Checks the plain-text cleaning log line by line. The full log is a header, the figure lines,
 * then the blocks deletedFileLogBlock makes. The error log carries a notice and only the path
 * lines from deletedPathLine. Other tests check that names and stored figures with line breaks or
 * NULs cannot add lines. The last checks that cleaningLogPath joins folder and stamp whether or
 * not the folder ends in a separator. Expected logs are assembled from fixed pieces with joined.
 */
#include "main/results/cleaning_log.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/paths.h"

namespace zmk {
namespace {

// The rule that frames every section heading; the headings in the expected logs have the same
// width.
const std::string kRule57(57, '=');

CleaningLogFigures figures()
{
    // Every figure arrives already formatted as text; the log only places it.
    CleaningLogFigures f;
    f.applicationTitle = "Zamiatek 9.1 Pro";
    f.stamp = "2026-12-13 21-07-09";
    f.foundInThisRun = "12";
    f.sizeFound = "2,21 kB";
    f.ignored = "1 plików";
    f.suspicious = "0 plików";
    f.deletedNow = "1 plików";
    f.deletedNowSize = "2,00 kB";
    f.deletedAllTime = "41";
    f.scans = "7";
    f.bytesAllTime = "123456";
    f.sizeAllTime = "120 kB, 0,12 MB";
    f.lastScan = "2026-12-13, 21:05:00";
    f.scanDuration = "00:03";
    return f;
}

// The figure lines expected from figures(). Labels are padded so values line up in a column, and
// the two deleted-now figures share one line, joined by a comma and two spaces. A 41-character
// rule separates this run's figures from the all-time ones.
const std::vector<std::string> kFigureLines{
    "Znaleziono na dysku: 12 plików",
    "Rozmiar plików:      2,21 kB",
    "Zignorowano:         1 plików",
    "Podejrzanych:        0 plików",
    "Skasowano teraz:     1 plików,  2,00 kB",
    std::string(41, '='),
    "Usunięto wszystkich plików: 41",
    "Wszystkich skanowań:        7",
    "Usunięto wszystkich bajtów: 123456",
    "Rozmiar wszystkich plików:  120 kB, 0,12 MB",
    "Ostatnio skanowano:         2026-12-13, 21:05:00",
    "Czas skanowania:            00:03",
};

// Concatenates the pieces in order, so an expected log reads in the same order as the real one.
std::vector<std::string> joined(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(CleaningLog, ALogWithOneDeletedFileHasItsHeaderFiguresAndBlock)
{
    // Each block is an empty line, six labelled lines and a closing rule.
    const std::vector<std::string> block = deletedFileLogBlock(
        {"raport.tmp", ".tmp", "2048 bajtów, 2 KB", "/d/raport.tmp", "Niski", "2026-12-01,  10:00:00"});
    EXPECT_EQ(block, (std::vector<std::string>{"", "Nazwa pliku: raport.tmp", "Typ pliku:   .tmp",
                                                "Rozmiar:     2048 bajtów, 2 KB", "Lokalizacja: /d/raport.tmp",
                                                "Alert:       Niski", "Data modyf.: 2026-12-01,  10:00:00",
                                                "======================="}));

    const auto expected = joined({
        {kRule57, "===================== Dane raportu ======================", kRule57, "",
         "Wersja: Zamiatek 9.1 Pro", "Plik LOG wygenerowany dnia: 2026-12-13 21-07-09", ""},
        kFigureLines,
        {"", kRule57, "===================== Usunięte pliki ====================", kRule57, ""},
        block,
        {"", "", kRule57},
    });
    EXPECT_EQ(cleaningLog(figures(), block), expected);

    // Without deletions, line 24 is followed by two empty lines and the rule.
    const auto empty = cleaningLog(figures(), {});
    ASSERT_EQ(empty.size(), 27u);
    EXPECT_EQ(std::vector<std::string>(empty.begin() + 23, empty.end()),
              (std::vector<std::string>{"", "", "", kRule57}));
}

TEST(CleaningLog, TheErrorLogListsTheFiguresAndTheDeletedPathsOnly)
{
    // Path lines use the same label as a block's location line.
    const std::vector<std::string> paths{deletedPathLine("/d/a.tmp"), deletedPathLine("/d/b.tmp")};
    const auto expected = joined({
        {kRule57, "=================== ERROR - Dane raportu ================", kRule57, "",
         "Nie można było zapisać logu z informacjami o wszystkich usuniętych",
         "teraz plikach z powodu ZBYT MAŁEJ PAMIĘCI PODRĘCZNEJ RAM", "", kRule57, "", "Wersja: Zamiatek 9.1 Pro",
         "Plik ERROR LOG wygenerowany dnia: 2026-12-13 21-07-09", ""},
        kFigureLines,
        {"", kRule57, "============ Usunięte pliki (tylko ścieżki) =============", kRule57, "",
         "Lokalizacja: /d/a.tmp", "Lokalizacja: /d/b.tmp", "", "", kRule57},
    });
    // The error log repeats the same figure lines and ends with the same two empty lines and rule.
    EXPECT_EQ(cleaningErrorLog(figures(), paths), expected);
}

// A Linux name may hold a line break, which would split its line of the log
// and could forge another: names are escaped as the command line prints them.
// Windows names hold none, and their backslashes are separators.
TEST(CleaningLog, ANameStaysOnItsLine)
{
    // Each case pairs a file's facts with the name, type and path as the log must print them.
    const struct {
        DeletedFileFacts file;
        std::string name;  // as the log shows them
        std::string type;
        std::string path;
    } cases[] = {
#ifdef _WIN32
        {{"zażółć.tmp", ".tmp", "", "C:\\Dane\\zażółć.tmp", "", ""},
         "zażółć.tmp", ".tmp", "C:\\Dane\\zażółć.tmp"},
#else
        {{"zażółć.tmp", ".tmp", "", "/d/zażółć.tmp", "", ""},
         "zażółć.tmp", ".tmp", "/d/zażółć.tmp"},
        {{"a\nLokalizacja: b.tmp", ".tmp", "", "/d/a\nLokalizacja: b.tmp", "", ""},
         "a\\nLokalizacja: b.tmp", ".tmp", "/d/a\\nLokalizacja: b.tmp"},
        {{"r\r\n.t\tmp", ".t\tmp", "", "/d\\x/r\r\n.t\tmp", "", ""},
         "r\\r\\n.t\\tmp", ".t\\tmp", "/d\\\\x/r\\r\\n.t\\tmp"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<std::string> block = deletedFileLogBlock(c.file);
        EXPECT_EQ(block[1], "Nazwa pliku: " + c.name);
        EXPECT_EQ(block[2], "Typ pliku:   " + c.type);
        EXPECT_EQ(block[4], "Lokalizacja: " + c.path);
        // Path lines escape the same way, so the error log also keeps one line per path.
        EXPECT_EQ(deletedPathLine(c.file.path), "Lokalizacja: " + c.path);
    }
}

// The all-time figures are stored text (the registry on Windows): one holding
// a line break must not add lines to the log, nor to the short one.
TEST(CleaningLog, AStoredFigureWithALineBreakStaysOnItsLine)
{
    CleaningLogFigures garbled = figures();
    // A line break that would forge a second figure line.
    garbled.scans = "7\r\nWszystkich skanowań: 9000";
    // Built with an explicit length of 12, because a plain literal would stop at the embedded NUL.
    garbled.lastScan = std::string("2026-12-13\n\0", 12);
    for (const auto& log : {cleaningLog(garbled, {}), cleaningErrorLog(garbled, {})}) {
        for (const std::string& line : log) {
            // The search set also needs its length, 3, to include the NUL.
            EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos) << line;
        }
    }
    const auto log = cleaningLog(garbled, {});
    // The \r\n pair turns into two spaces after the padded label, and the forged text stays on the
    // same line.
    EXPECT_NE(std::find(log.begin(), log.end(), "Wszystkich skanowań:        7  Wszystkich skanowań: 9000"), log.end());
}

TEST(CleaningLog, TheFileIsNamedByItsStampInTheLogFolder)
{
    // withTrailingSeparator adds the native separator. The loop passes the folder with and without
    // it and expects the same path.
    const std::string folder = withTrailingSeparator("/home/ola/Raporty");
    for (const std::string& stored : {folder, folder.substr(0, folder.size() - 1)}) {
        EXPECT_EQ(cleaningLogPath(stored, "2026-12-13 21-07-09"), folder + "zamiatek-log 2026-12-13 21-07-09.zmk");
    }
    // A bare drive still gets a separator, so the name is not glued onto the drive letter.
    EXPECT_EQ(cleaningLogPath("C:", "2026-12-13 21-07-09"),
              "C:" + std::string(1, nativeSeparator()) + "zamiatek-log 2026-12-13 21-07-09.zmk");
}

}  // namespace
}  // namespace zmk
