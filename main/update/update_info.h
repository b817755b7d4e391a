#pragma once

#include <cstdint>
#include <string>

#include "common/version_order.h"

namespace zmk {

// The update server and what it serves.
namespace update_server {
// The store value (key Ustawienia) that names another update server; the
// default is the maker's web host.
inline constexpr const char* kSetting = "SerwerAktualizacji";
inline constexpr const char* kInformationPath = "/zamiatek/download/update.dll";
// The installer is a program of the system it runs on.
#ifdef _WIN32
inline constexpr const char* kInstallerName = "zmk_update.exe";
#else
inline constexpr const char* kInstallerName = "zmk_update";
#endif
inline constexpr const char* kInstallerFolder = "/zamiatek/";
inline constexpr const char* kInformationFile = "update.dll";  // in the filter folder
// The signed description of the release (SignedRelease), beside update.dll on
// the server and in the filter folder.
inline constexpr const char* kReleasePath = "/zamiatek/download/update.sig";
inline constexpr const char* kReleaseFile = "update.sig";
// The most a download may bring: a longer answer is cut off and refused.
inline constexpr std::int64_t kInformationLimit = 64 * 1024;
inline constexpr std::int64_t kInstallerLimit = 64 * 1024 * 1024;
inline constexpr std::int64_t kReleaseLimit = 4096;
}  // namespace update_server

// The update information file update.dll, as the server describes its database.
struct UpdateInformation {
    std::string mode;  // the server's database version: what is compared
    std::string code;
    std::string size;  // of the download, in kB
    std::string data;  // the publication date; empty: the check failed
    std::string news;
    std::string zmk_i;
    std::string lv_i;
};

// An unreadable file reads as one without any value.
UpdateInformation readUpdateInformation(const std::string& path);

// The news lines under each other, an empty line for each missing value.
std::string newsText(const UpdateInformation& information);
// The database line: date, version and size on three lines, or the server
// error text when the file gave no date.
std::string databaseText(const UpdateInformation& information);


}  // namespace zmk
