#pragma once

#include <string>
#include <string_view>

namespace zmk {

class SystemFolders;

// The programs shipped together in the program folder, by base name.
inline constexpr std::string_view kMainProgram = "zamiatek";
inline constexpr std::string_view kMonitorProgram = "zmk_mon";
inline constexpr std::string_view kWizardProgram = "zmk_wiz";

// The program's file name on this system: "zmk_mon.exe" on Windows, "zmk_mon" elsewhere.
std::string programFileName(std::string_view baseName);
// The full path of a program in the program folder.
std::string programPath(SystemFolders& folders, std::string_view baseName);

}  // namespace zmk
