/*
 * Builds the HTML report of a cleaning as a vector of lines. The parts are a fixed head with
 * styles, a table of the figures, then either the caller's rows for deleted files or a notice that
 * reports are off, and a footer. Every value put in here goes through htmlEscaped, directly or
 * through e, style5 or style6. Row lines from deletedFileReportRows or deletedFileReportLine
 * escape their own values and are added as given. htmlReportPath names the file.
 */
#include "main/results/html_report.h"

#include "settings/settings_schema.h"

namespace zmk {
namespace {

std::string e(std::string_view text)
{
    return htmlEscaped(text);
}

std::string style5(const std::string& value)
{
    // The value is escaped before it is wrapped, so a figure holding "<" shows as text, not
    // markup. style5 marks the figures; style6 marks the facts of a deleted file.
    return "<span class=\"style5\">" + e(value) + "</span>";
}

std::string style6(const std::string& value)
{
    return "<span class=\"style6\">" + e(value) + "</span>";
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace

std::string htmlEscaped(std::string_view text)
{
    std::string escaped;
    // The escaped text is never shorter than the input, so the input's length is a lower bound for
    // the reserve.
    escaped.reserve(text.size());
    // This works byte by byte. The five replaced characters are ASCII, and every byte of a UTF-8
    // multibyte sequence is 0x80 or above, so non-ASCII text passes through unchanged. Example:
    // a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            // The single quote is replaced too, so the result also fits an attribute quoted with
            // '.
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::vector<std::string> deletedFileReportRows(const DeletedFileFacts& file)
{
    // Each fact sits in the last cell of its row, wrapped by style6 and so escaped. Size and
    // modification date are the texts deletedFileFactsOf built.
    return {
        "<TABLE>",
        "  <TR>",
        "    <TD WIDTH=10>",
        "    <TD WIDTH=10>",
        "    <TD WIDTH=166>",
        "    <TD WIDTH=559>",
        "  <TR>",
        "    <TD>",
        "    <TD>",
        "    <TD>Nazwa pliku :",
        "    <TD>" + style6(file.name),
        "  <TR>",
        "      <TD>",
        "      <TD>",
        "      <TD>Lokalizacja:&nbsp;&nbsp;",
        "      <TD>" + style6(file.path),
        "  <TR>",
        "    <TD>",
        "    <TD>",
        "    <TD> Rozszerzenie pliku:",
        "    <TD>" + style6(file.type),
        "          <TR>",
        "            <TD>",
        "            <TD>",
        "            <TD> Rozmiar:&nbsp;&nbsp;",
        "            <TD>" + style6(file.size),
        "          <TR>",
        "            <TD>",
        "            <TD>",
        "            <TD> Alert niestabilności:",
        "            <TD>" + style6(file.riskLevel) + "<TR>",
        "            <TD>",
        "            <TD>",
        "            <TD> Data modyfikacji:",
        "            <TD>" + style6(file.modified) + "<TR>",
        "            <TD>",
        "<p>&nbsp; </p>",
        "  </TABLE>",
    };
}

std::string deletedFileReportLine(const std::string& path)
{
    // The path is escaped; the rest of the line is fixed markup.
    return "<p align=\"left\"><font color=\"#FFCC33\">" + e(path) + "</font></p>";
}

std::vector<std::string> htmlReport(const HtmlReportFigures& f, const std::vector<std::string>& rows)
{
    // The maker's address and page are constants from settings_schema, yet are escaped at each use
    // like any other value.
    const std::string mail(kMakerEmail);
    const std::string page(kProductWebPage);
    // The title is escaped once and reused in the page title, the heading, the version row and the
    // footer.
    const std::string title = e(f.applicationTitle);
    std::vector<std::string> lines{
        "<HTML>",
        "<HEAD>",
        "<META NAME=\"GENERATOR\" CONTENT=\"Zamiatek\">",
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">",
        "</HEAD>",
        "<STYLE>",
        "A { text-decoration: none }",
        "A:hover { text-decoration: underline }",
        "TD { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: left }",
        "TD.cr { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: right }",
        "TD.cc { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: center }",
        "TD.pt { font: bold 140% verdana, arial; color: #000080; vertical-align: text-center }",
        "TD.dt { font: bold 110% verdana, arial; color: #000080; vertical-align: text-center }",
        ".style2 {",
        "\tfont-size: x-small;",
        "\tcolor: #9900FF;",
        "}",
        ".style5 {color: #990066}",
        ".style6 {color: #0000FF}",
        "</STYLE>",
        "<TITLE>Raport usuniętych plików: " + title + "</TITLE>",
        "<BODY BGCOLOR=\"#FFFFFF\">",
        "",
        "<TABLE WIDTH=100%>",
        "  <TD CLASS=pt><div align=\"left\"></div>",
        "    <div align=\"center\">" + title + " - Raport usuniętych plików </div>",
        "  <TR>",
        "    <TD><HR>",
        "</TABLE>",
        "<p>&nbsp;</p>",
        "<TABLE WIDTH=100%>",
        "  <TD CLASS=pt><div align=\"left\">Informacje o raporcie:</div>",
        "<TR><TD><HR></TABLE><TABLE><TR><TD width=\"9\"><TD width=\"9\">",
        "  <TD width=\"211\">Wersja aplikacji:",
        "  <TD width=\"724\">" + title,
        "<TR><TD><TD>",
        "  <TD width=\"211\">Data sygnatur:",
        "  <TD width=\"724\">" + e(f.databaseDate) + ",   " + e(f.databaseVersion),
        "<TR><TD><TD>",
        "  <TD>Kontakt z autorem programu:&nbsp;&nbsp;",
        "  <TD><A HREF=\"mailto:" + e(mail) + "\">E-mail: " + e(mail) + " - " + e(std::string(kMakerName)) + "</A>",
        "  <TR><TD><TD>",
        "  <TD>Oficjalna Strona programu:",
        "  <TD><A HREF=\"" + e(page) + "\">" + e(page) + "  (lub)  " + e(page) + "index.htm</A>",
        "  <TR><TD><TD>",
        "  <TD>Raport wygenerowano:",
        "  <TD><span class=\"style5\">" + e(f.generatedDate) + ",    " + e(f.generatedTime) + "</span>",
        "<TR><TD><TD>",
        "<TR>",
        "  <TD>",
        "  <TD>",
        "  <TD>",
        "    <p>&nbsp;</p>",
        "  <TR><TD><TD>",
        "  <TD> Znaleziono teraz plików:",
        "  <TD>" + style5(f.foundInThisRun),
        "<TR><TD><TD>",
        "  <TD> Rozmiar plików:&nbsp;&nbsp;",
        "  <TD>" + style5(f.sizeFound),
        "<TR><TD><TD>",
        "  <TD> Zignorowano:&nbsp;&nbsp;",
        "  <TD>" + style5(f.ignored),
        "<TR><TD><TD>",
        "  <TD> Podejrzanych:&nbsp;&nbsp;",
        "  <TD>" + style5(f.suspicious),
        "<TR><TD><TD>",
        "  <TD> Usunięto teraz KB:&nbsp;&nbsp;",
        "  <TD>" + style5(f.deletedNowSize),
        "<TR><TD><TD>",
        "  <TD> Usunięto teraz plików:&nbsp;",
        "  <TD>" + style5(f.deletedNowCount),
        "  <TR><TD><TD>",
        "  <TD> Usunięto wszystkich plików:",
        "   <TD>" + style5(f.deletedAllTime),
        "  <TR><TD><TD>",
        "  <TD> Przeprowadzonych skanowań:",
        "  <TD>" + style5(f.scans),
        "  <TR>",
        "    <TD>",
        "   <TD>",
        "    <TD> <p>Suma rozmiaru wszystkich skasowanych plików: </p>",
        "    <TD><span class=\"style5\">" + e(f.bytesAllTime) + " bajtów</span>",
        "  <TR>",
        "    <TD>",
        "    <TD>",
        "    <TD> Zaokrąglona suma wszystkich skasowanych plików:",
        "    <TD>" + style5(f.sizeAllTime),
        "  <TR>",
        "    <TD>",
        "    <TD>",
        "    <TD> Czas skanowania:",
        "    <TD>" + style5(f.scanDuration),
        "  <TR><TD><TD>",
        "    <TD> Ostatnio skanowano dnia:",
        "    <TD>" + style5(f.lastScan),
        "  </TABLE>",
        "<BR><BR>",
        "",
        "<TABLE WIDTH=100%>",
        "  <TD CLASS=pt> Lista usuniętych plików:",
        "<TR><TD><HR></TABLE>",
    };
    // reportsOn chooses between the rows and the notice; rows passed while reports are off are
    // left out of the page.
    if (f.reportsOn) {
        append(lines, rows);
        // This leaves one empty line between the last row and the footer's rule.
        lines.push_back("");
    } else {
        append(lines, {"Opcja \"Włącz możliwość tworzenia raportów HTML\" jest wyłączona !",
                       "Przejdź do Ustawień w Zamiatku i zaznacz powyższą opcję."});
    }
    // The footer follows either branch, so the page is always closed.
    append(lines, {
                      "<HR>",
                      "<div align=\"right\"><span class=\"style2\">" + title + " - " +
                          e(std::string(kMakerName)) + "</span><BR>",
                      "</div>",
                      "</BODY>",
                      "</HTML>",
                  });
    return lines;
}

std::string htmlReportPath(const std::string& chosenName, const std::string& stamp)
{
    // Nothing is stripped or escaped. Example: chosen name "raport.htm" and stamp "S" give
    // "raport.htm_S.htm".
    return chosenName + "_" + stamp + ".htm";
}

}  // namespace zmk
