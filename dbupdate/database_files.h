#pragma once

#include <array>
#include <string_view>

namespace zmk::dbupdate {

// The files of the filter database that an update brings. The start-up check
// of the cleaner wants all fourteen database files; these are the eleven that
// belong to the database and not to the user.
inline constexpr std::array<std::string_view, 11> kUpdatedFiles{
    "sygn.dll",          "filtr_a1.dat",     "filtr_a2.dat",       "filtr_a3.dat",
    "filtr_exp-a1.dat",  "filtr_exp-a2.dat", "filtr_exp-a3.dat",   "filtr_pornware.dat",
    "filtr_spyware.dat", "filtr_opisy.dat",  "filtr_descript.dat",
};

// The user's own lists (own masks, ignored files, ignored types): an update
// never replaces them, even when it carries them.
inline constexpr std::array<std::string_view, 3> kUserFiles{
    "filtr_user.dat",
    "filtr_ignoralplik.dat",
    "filtr_ignoraltyp.dat",
};

// The version file: every update carries it, and it is put in place last, so
// that an installation cut short by a crash still shows the old version.
inline constexpr std::string_view kSignatureFile = "sygn.dll";

// What the installer writes into the filter folder about its run.
inline constexpr std::string_view kLogFile = "zmk_update.log";

// Database names compare without case: a Windows file system would take
// "FILTR_USER.DAT" for the user's list.
bool isUserFile(std::string_view name);
bool sameDatabaseName(std::string_view a, std::string_view b);

// A name that stands for a file directly inside the filter folder on every
// system: not empty, no separator, no drive, no "..", no character that Windows
// refuses in a name, and no trailing dot or blank (which Windows drops).
bool isPlainFileName(std::string_view name);

}  // namespace zmk::dbupdate
