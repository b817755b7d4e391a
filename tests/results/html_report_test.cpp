/*
 * Checks the HTML report of a cleaning run. htmlReport builds a fixed page of 107 lines from the
 * figures. When reports are on, the rows from deletedFileReportRows go in at index 101; when they
 * are off, a two-line notice does. One test fills every text field with markup and expects all of
 * it escaped. The last checks how htmlReportPath names the file.
 */
#include "main/results/html_report.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace zmk {
namespace {

// reportsOn decides whether the page carries the deleted files' rows or the notice.
HtmlReportFigures figures(bool reportsOn)
{
    HtmlReportFigures f;
    f.applicationTitle = "Zamiatek 9.1 Pro";
    f.databaseDate = "2026-03-01";
    f.databaseVersion = "9.1PRO";
    f.generatedDate = "13 grudnia 2026";
    f.generatedTime = "21:07:09";
    f.foundInThisRun = "12";
    f.sizeFound = "2,21 kB";
    f.ignored = "1 plików";
    f.suspicious = "0 plików";
    f.deletedNowSize = "2,00 kB";
    f.deletedNowCount = "1";
    f.deletedAllTime = "41";
    f.scans = "7";
    f.bytesAllTime = "123456";
    f.sizeAllTime = "120 kB, 0,12 MB";
    f.scanDuration = "00:03";
    f.lastScan = "2026-12-13, 21:05:00";
    f.reportsOn = reportsOn;
    return f;
}

TEST(HtmlReport, ThePageHasItsHundredAndSevenLinesWithTheFiguresInPlace)
{
    // With no rows, index 101 holds a single empty line where rows would go.
    const auto page = htmlReport(figures(true), {});
    ASSERT_EQ(page.size(), 107u);
    EXPECT_EQ(page[0], "<HTML>");
    EXPECT_EQ(page[3], "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">");
    EXPECT_EQ(page[14], "\tfont-size: x-small;");
    EXPECT_EQ(page[20], "<TITLE>Raport usuniętych plików: Zamiatek 9.1 Pro</TITLE>");
    // Database date and version share one cell, separated by a comma and three spaces.
    EXPECT_EQ(page[37], "  <TD width=\"724\">2026-03-01,   9.1PRO");
    EXPECT_EQ(page[46], "  <TD><span class=\"style5\">13 grudnia 2026,    21:07:09</span>");
    EXPECT_EQ(page[70], "  <TD><span class=\"style5\">1</span>");
    EXPECT_EQ(page[73], "   <TD><span class=\"style5\">41</span>");
    // The page appends a unit word after bytesAllTime.
    EXPECT_EQ(page[81], "    <TD><span class=\"style5\">123456 bajtów</span>");
    EXPECT_EQ(page[94], "    <TD><span class=\"style5\">2026-12-13, 21:05:00</span>");
    EXPECT_EQ(page[100], "<TR><TD><HR></TABLE>");
    EXPECT_EQ(page[101], "");  // no file deleted: only the empty line
    EXPECT_EQ(page[102], "<HR>");
    EXPECT_EQ(page[106], "</HTML>");
}

TEST(HtmlReport, TheDeletedFilesTablesOrTheNoticeFollowTheOptionAtExport)
{
    const DeletedFileFacts file{"raport.tmp", ".tmp", "2048 bajtów, 2 KB", "/d/raport.tmp", "Niski",
                                "2026-12-01,  10:00:00"};
    const auto rows = deletedFileReportRows(file);
    // Each file gives 38 rows, its own table ending in "</TABLE>".
    ASSERT_EQ(rows.size(), 38u);
    EXPECT_EQ(rows[10], "    <TD><span class=\"style6\">raport.tmp</span>");
    EXPECT_EQ(rows[15], "      <TD><span class=\"style6\">/d/raport.tmp</span>");
    EXPECT_EQ(rows[30], "            <TD><span class=\"style6\">Niski</span><TR>");
    EXPECT_EQ(rows[37], "  </TABLE>");

    const auto on = htmlReport(figures(true), rows);
    // The rows fill indexes 101 to 138. The empty line still follows them at 139, so the length is
    // 107 + 38 = 145.
    ASSERT_EQ(on.size(), 107u + 38u);
    EXPECT_EQ(std::vector<std::string>(on.begin() + 101, on.begin() + 139), rows);
    EXPECT_EQ(on[139], "");

    const auto off = htmlReport(figures(false), rows);
    // The rows are dropped. The two notice lines sit at 101 and 102, for 108 lines in all.
    ASSERT_EQ(off.size(), 108u);
    EXPECT_EQ(off[101], "Opcja \"Włącz możliwość tworzenia raportów HTML\" jest wyłączona !");
    EXPECT_EQ(off[102], "Przejdź do Ustawień w Zamiatku i zaznacz powyższą opcję.");
    EXPECT_EQ(off[70], "  <TD><span class=\"style5\">1</span>");  // the recorded files still count
}

// Names and paths are the user's files' own: they never become markup.
TEST(HtmlReport, EveryInsertedTextIsEscaped)
{
    // A name and path holding every character that escaping must change.
    const DeletedFileFacts file{"a<b>&c\".tmp", ".tmp", "1 bajtów, 0 KB", "/d/R&D/<x>/'q'.tmp", "Niski", "-"};
    const auto rows = deletedFileReportRows(file);
    EXPECT_EQ(rows[10], "    <TD><span class=\"style6\">a&lt;b&gt;&amp;c&quot;.tmp</span>");
    EXPECT_EQ(rows[15], "      <TD><span class=\"style6\">/d/R&amp;D/&lt;x&gt;/&#39;q&#39;.tmp</span>");
    // deletedFileReportLine puts a path in a one-line paragraph, escaped the same way.
    EXPECT_EQ(deletedFileReportLine("/d/R&D/<x>.tmp"),
              "<p align=\"left\"><font color=\"#FFCC33\">/d/R&amp;D/&lt;x&gt;.tmp</font></p>");

    HtmlReportFigures f = figures(true);
    f.applicationTitle = "Z<&>";
    const auto page = htmlReport(f, {});
    // The title goes into the head, and it too is escaped.
    EXPECT_EQ(page[20], "<TITLE>Raport usuniętych plików: Z&lt;&amp;&gt;</TITLE>");

    // Every field, whatever fills it (a file's name and type, the database's
    // signature, the locale's month names): each shows as text, none as markup.
    HtmlReportFigures all = figures(true);
    DeletedFileFacts facts;
    // Pointers to all 23 text fields, 17 of the figures and 6 of the file's facts.
    std::string* const fields[] = {
        &all.applicationTitle, &all.databaseDate,    &all.databaseVersion, &all.generatedDate,
        &all.generatedTime,    &all.foundInThisRun,  &all.sizeFound,       &all.ignored,
        &all.suspicious,       &all.deletedNowSize,  &all.deletedNowCount, &all.deletedAllTime,
        &all.scans,            &all.bytesAllTime,    &all.sizeAllTime,     &all.scanDuration,
        &all.lastScan,         &facts.name,          &facts.type,          &facts.size,
        &facts.path,           &facts.riskLevel,     &facts.modified,
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = "<b id='" + std::to_string(i) + "'>&\"";
    std::string text;
    for (const std::string& line : htmlReport(all, deletedFileReportRows(facts)))
        text += line + "\n";
    // No raw tag anywhere proves no field became markup. Each field's escaped form must then
    // appear, with ' as &#39;.
    EXPECT_EQ(text.find("<b id"), std::string::npos);
    for (std::size_t i = 0; i < std::size(fields); ++i)
        EXPECT_NE(text.find("&lt;b id=&#39;" + std::to_string(i) + "&#39;&gt;&amp;&quot;"), std::string::npos)
            << "field " << i;
}

TEST(HtmlReport, TheFileNameKeepsTheChosenNameAndAddsTheStampAndExtension)
{
    // The chosen name keeps any extension of its own; an underscore, the stamp and ".htm" are
    // appended.
    EXPECT_EQ(htmlReportPath("/home/ola/Raport", "2026-12-13 21-07-09"), "/home/ola/Raport_2026-12-13 21-07-09.htm");
    EXPECT_EQ(htmlReportPath("/home/ola/r.htm", "2026-12-13 21-07-09"), "/home/ola/r.htm_2026-12-13 21-07-09.htm");
}

}  // namespace
}  // namespace zmk
