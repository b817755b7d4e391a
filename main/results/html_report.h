#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "main/results/cleaning_log.h"

namespace zmk {

// The figures an HTML report shows, as the main window shows them.
struct HtmlReportFigures {
    std::string applicationTitle;
    std::string databaseDate;     // Sygnatura_Data
    std::string databaseVersion;  // Sygnatura_WersjaCODE and Sygnatura_WersjaMODE
    std::string generatedDate;    // "dd <month name> yyyy"
    std::string generatedTime;    // the long time format
    std::string foundInThisRun;   // LabelIloscZnalez
    std::string sizeFound;        // Label57
    std::string ignored;          // Label48
    std::string suspicious;       // Label53
    std::string deletedNowSize;   // Label18
    std::string deletedNowCount;  // how many files were recorded for the report
    std::string deletedAllTime;   // Label15
    std::string scans;            // Label16
    std::string bytesAllTime;     // Label20
    std::string sizeAllTime;      // Label26
    std::string scanDuration;     // Label27
    std::string lastScan;         // Label22
    bool reportsOn = false;       // AutoHTML when the page is made
};

// Text made safe to stand in HTML text and in a quoted attribute.
std::string htmlEscaped(std::string_view text);

// The 38 rows of a deleted file's table in the report.
std::vector<std::string> deletedFileReportRows(const DeletedFileFacts& file);
// The line a deleted file adds to the report's list of deleted files.
std::string deletedFileReportLine(const std::string& path);

// The report page, line by line. It is written in UTF-8 and says so, so that
// every path shows as it is; every inserted text is escaped.
std::vector<std::string> htmlReport(const HtmlReportFigures& figures, const std::vector<std::string>& rows);

// "<chosen name>_<stamp>.htm": the chosen name keeps any extension it has.
std::string htmlReportPath(const std::string& chosenName, const std::string& stamp);

}  // namespace zmk
