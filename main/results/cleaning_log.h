#pragma once

#include <string>
#include <vector>

namespace zmk {

// What the file-details display showed of a deleted file, for its log block.
struct DeletedFileFacts {
    std::string name;       // without its folder
    std::string type;       // the extension with its dot
    std::string size;       // "<bytes> bajtów, <KB> KB"
    std::string path;
    std::string riskLevel;  // "Niski", "Średni" or "Wysoki"
    std::string modified;   // date, comma and two blanks, time
};

// The eight lines a deleted file adds to the log, the first of them empty. A
// name stays on its line: it is escaped as the command line's output escapes
// it (common/line_escaping.h).
std::vector<std::string> deletedFileLogBlock(const DeletedFileFacts& file);
// The line a deleted file adds to the paths that the error log lists, the
// path escaped as above.
std::string deletedPathLine(const std::string& path);

// The figures a log quotes, as the main window shows them.
struct CleaningLogFigures {
    std::string applicationTitle;
    std::string stamp;             // DataSystemowa: when the log was made
    std::string foundInThisRun;    // LabelIloscZnalez
    std::string sizeFound;         // Label57
    std::string ignored;           // Label48
    std::string suspicious;        // Label53
    std::string deletedNow;        // Label24
    std::string deletedNowSize;    // Label18
    std::string deletedAllTime;    // Label15
    std::string scans;             // Label16
    std::string bytesAllTime;      // Label20
    std::string sizeAllTime;       // Label26
    std::string lastScan;          // Label22
    std::string scanDuration;      // Label27
};

// The cleaning log: a header, the figures, then the blocks of the deleted files.
// The blocks are taken, not copied: a long cleaning's blocks are most of the log.
std::vector<std::string> cleaningLog(const CleaningLogFigures& figures, std::vector<std::string> blocks);
// The lines of that log before the blocks and after them, for a log whose
// blocks are too many to hold in memory.
std::vector<std::string> cleaningLogHead(const CleaningLogFigures& figures);
std::vector<std::string> cleaningLogTail();
// The log written when the full one could not be: the figures and the deleted
// paths only. Its texts blame a lack of memory, as they always have.
std::vector<std::string> cleaningErrorLog(const CleaningLogFigures& figures,
                                          const std::vector<std::string>& deletedPaths);

// "<log folder><separator>zamiatek-log <stamp>.zmk", with one separator
// whether or not the folder as stored ends with one ("C:\\Logi\\" from the
// registry): a doubled one shows in every message and is refused in a long
// path.
std::string cleaningLogPath(const std::string& logFolder, const std::string& stamp);

}  // namespace zmk
