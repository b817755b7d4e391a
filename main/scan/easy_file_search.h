#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "main/scan/file_search.h"
#include "platform/system_owned_files.h"

namespace zmk {

using TOnFileFound = std::function<void(TFileInformations FileFound)>;
using TOnAcceptFile = std::function<bool(TFileInformations FileFound)>;
using TOnChangeFolder = std::function<void(std::string NewPath)>;
using TOnStatistics = std::function<void(TStatistics Stats)>;

// The walker component: the settings of a walk and its four events. Execute
// copies the settings into a fresh engine and runs the walk.
class TEasyFileSearch {
  public:
    TEasyFileSearch();

    // Read-only; writing it has no effect.
    std::string Version() const { return "TEasyFileSearch v1.03"; }
    void setVersion(const std::string&) {}

    TOptions SearchOptions = kAllOptions;
    TFilter FilterKind;
    TDateFilterAccessKind DateFilterFileAccess = dfakAnyFiles;
    TDateFilterKind DateFilterKind = dfkSame;
    std::chrono::system_clock::time_point DateFilterFirstDate;   // today
    std::chrono::system_clock::time_point DateFilterSecondDate;  // today
    TSizeFilterKind SizeFilterKind = sfkSmallerOrEqualTo;
    std::int64_t SizeFilterSize = 0;
    std::vector<std::string> ExcludedFiles;
    std::vector<std::string> FileNames{"*.*"};
    std::string RootPath;  // the current folder: "." and a separator
    // What the operating system owns is never reported (none: no such test).
    std::shared_ptr<SystemOwnedFiles> OwnedFiles;

    TOnFileFound OnFileFound;
    TOnAcceptFile OnAcceptFile;
    TOnChangeFolder OnChangeFolder;
    TOnStatistics OnStatistics;

    // True when every folder the walk tried to list could be listed.
    bool Execute(std::stop_token stop = {});

    // The folders the last walk could not list, in walk order.
    const std::vector<std::string>& FailedFolders() const { return m_failedFolders; }

  private:
    std::vector<std::string> m_failedFolders;
};

}  // namespace zmk
