/*
 * Holds the settings and events of a walk. Execute copies the settings into a new TFileSearch,
 * wraps only the events that are assigned, and keeps the failed folders after the engine is gone.
 */
#include "main/scan/easy_file_search.h"

#include "common/paths.h"

namespace zmk {

TEasyFileSearch::TEasyFileSearch()
    : DateFilterFirstDate(std::chrono::system_clock::now()),
      DateFilterSecondDate(DateFilterFirstDate),
      RootPath(std::string(".") + nativeSeparator())
{
}

bool TEasyFileSearch::Execute(std::stop_token stop)
{
    TFileSearch::Settings settings{SearchOptions,
                                   FilterKind,
                                   DateFilterFileAccess,
                                   DateFilterKind,
                                   DateFilterFirstDate,
                                   DateFilterSecondDate,
                                   SizeFilterKind,
                                   SizeFilterSize,
                                   FileNames,
                                   ExcludedFiles,
                                   RootPath,
                                   OwnedFiles};
    TFileSearch::Callbacks callbacks;
    // An unassigned event leaves the engine's callback empty, and an empty acceptFile accepts
    // every entry.
    if (OnFileFound)
        callbacks.fileFound = [this](const TFileInformations& found) { OnFileFound(found); };
    if (OnAcceptFile)
        callbacks.acceptFile = [this](const TFileInformations& found) { return OnAcceptFile(found); };
    if (OnChangeFolder)
        callbacks.changeFolder = [this](const std::string& path) { OnChangeFolder(path); };
    if (OnStatistics)
        callbacks.statistics = [this](const TStatistics& stats) { OnStatistics(stats); };

    TFileSearch engine(std::move(settings), std::move(callbacks));
    const bool complete = engine.Run(stop);
    // The list is copied before the engine goes out of scope, and FailedFolders returns it until
    // the next Execute.
    m_failedFolders = engine.failedFolders();
    return complete;
}

}  // namespace zmk
