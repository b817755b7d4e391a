/*
 * Builds the cleaning log and its fallback error log as vectors of text lines, one entry per line.
 * cleaningLog is exactly cleaningLogHead, then the caller's block lines, then cleaningLogTail. A
 * caller that writes the head, streams the blocks and then writes the tail therefore gets the same
 * file. Both logs quote the same twelve figure lines from figureLines. The error log lists path
 * lines in a section of its own instead of blocks.
 */
#include "main/results/cleaning_log.h"

#include <iterator>
#include <utility>

#include "common/line_escaping.h"
#include "common/paths.h"

namespace zmk {
namespace {

const std::string kRule57(57, '=');
const std::string kRule41(41, '=');
const std::string kBlockEnd(23, '=');

void append(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// Lines 8 to 19 of the log: what was found and deleted, now and all time.
// The all-time figures come from the stored settings as text: whatever they
// hold, each stays on its line.
std::vector<std::string> figureLines(const CleaningLogFigures& f)
{
    std::vector<std::string> lines{
        "Znaleziono na dysku: " + f.foundInThisRun + " plików",
        "Rozmiar plików:      " + f.sizeFound,
        "Zignorowano:         " + f.ignored,
        "Podejrzanych:        " + f.suspicious,
        "Skasowano teraz:     " + f.deletedNow + ",  " + f.deletedNowSize,
        kRule41,
        "Usunięto wszystkich plików: " + f.deletedAllTime,
        "Wszystkich skanowań:        " + f.scans,
        "Usunięto wszystkich bajtów: " + f.bytesAllTime,
        "Rozmiar wszystkich plików:  " + f.sizeAllTime,
        "Ostatnio skanowano:         " + f.lastScan,
        "Czas skanowania:            " + f.scanDuration,
    };
    // The labels are included. Every one of the twelve entries goes through
    // withLineBreaksAsBlanks, so a figure holding a line break still takes one line and the lines
    // after it keep their places.
    for (std::string& line : lines) {
        line = withLineBreaksAsBlanks(line);
    }
    return lines;
}

// A titled list: the rules, the title, the lines with one empty line after
// them, another empty line and the closing rule.
std::vector<std::string> sectionStart(const std::string& title)
{
    return {kRule57, title, kRule57, ""};
}

std::vector<std::string> sectionEnd()
{
    return {"", "", kRule57};
}

void appendSection(std::vector<std::string>& log, const std::string& title, std::vector<std::string> lines)
{
    append(log, sectionStart(title));
    // Three more entries for sectionEnd's two empty lines and its closing rule.
    log.reserve(log.size() + lines.size() + 3);
    // The lines are moved, not copied; the vector was taken by value for this.
    std::move(lines.begin(), lines.end(), std::back_inserter(log));
    append(log, sectionEnd());
}

}  // namespace

std::vector<std::string> deletedFileLogBlock(const DeletedFileFacts& file)
{
    // This always returns eight entries: an empty separator, six facts and the closing rule. The
    // name, type and path go through escapedForLine; size, alert level and date are put in as
    // given.
    return {
        "",
        "Nazwa pliku: " + escapedForLine(file.name),
        "Typ pliku:   " + escapedForLine(file.type),
        "Rozmiar:     " + file.size,
        deletedPathLine(file.path),
        "Alert:       " + file.riskLevel,
        "Data modyf.: " + file.modified,
        kBlockEnd,
    };
}

std::string deletedPathLine(const std::string& path)
{
    return "Lokalizacja: " + escapedForLine(path);
}

std::vector<std::string> cleaningLogHead(const CleaningLogFigures& figures)
{
    std::vector<std::string> log{kRule57, "===================== Dane raportu ======================", kRule57, "",
                                 "Wersja: " + figures.applicationTitle,
                                 "Plik LOG wygenerowany dnia: " + figures.stamp, ""};
    append(log, figureLines(figures));
    log.push_back("");
    // The head ends inside an open section, so whatever follows is the blocks, and
    // cleaningLogTail's sectionEnd closes it.
    append(log, sectionStart("===================== Usunięte pliki ===================="));
    return log;
}

std::vector<std::string> cleaningLogTail()
{
    return sectionEnd();
}

std::vector<std::string> cleaningLog(const CleaningLogFigures& figures, std::vector<std::string> blocks)
{
    std::vector<std::string> log = cleaningLogHead(figures);
    log.reserve(log.size() + blocks.size() + 3);
    std::move(blocks.begin(), blocks.end(), std::back_inserter(log));
    append(log, cleaningLogTail());
    return log;
}

std::vector<std::string> cleaningErrorLog(const CleaningLogFigures& figures,
                                          const std::vector<std::string>& deletedPaths)
{
    // Unlike the normal head, this one has a notice and a rule before the version and stamp, so
    // its figures start further down than in cleaningLog.
    std::vector<std::string> log{kRule57,
                                 "=================== ERROR - Dane raportu ================",
                                 kRule57,
                                 "",
                                 "Nie można było zapisać logu z informacjami o wszystkich usuniętych",
                                 "teraz plikach z powodu ZBYT MAŁEJ PAMIĘCI PODRĘCZNEJ RAM",
                                 "",
                                 kRule57,
                                 "",
                                 "Wersja: " + figures.applicationTitle,
                                 "Plik ERROR LOG wygenerowany dnia: " + figures.stamp,
                                 ""};
    append(log, figureLines(figures));
    log.push_back("");
    // deletedPaths is copied here, since appendSection takes its lines by value and moves them.
    appendSection(log, "============ Usunięte pliki (tylko ścieżki) =============", deletedPaths);
    return log;
}

std::string cleaningLogPath(const std::string& logFolder, const std::string& stamp)
{
    // The stamp is neither checked nor escaped; only the separator between folder and name is
    // normalised.
    return withTrailingSeparator(logFolder) + "zamiatek-log " + stamp + ".zmk";
}

}  // namespace zmk
