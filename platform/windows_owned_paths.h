#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zmk {

// The files Windows keeps for itself, known by the classes their paths fall
// in, whatever masks a scan uses:
// - everything below its own folders: the component store (WinSxS), the
//   registry's folder (System32\config), the settings store (System32\SMI\Store),
//   print jobs waiting in the spooler (System32\spool\PRINTERS), the buffers of
//   running trace sessions (System32\LogFiles\WMI\RtBackup), and the folders of
//   its services' databases (MsDtc, dhcp, wins, sru, LogFiles\Sum, catroot2,
//   NTDS, SoftwareDistribution\DataStore, security\Database);
// - registry hives wherever they lie (NTUSER.DAT, NTUSER.MAN, UsrClass.dat,
//   *.hve, a boot folder's BCD, an app's Settings\settings.dat) with their
//   logs (.LOG, .LOG1, .LOG2, ...) and transaction files ("{guid}..."), and
//   every dual log of a hive (*.LOG1, *.LOG2), which only the registry writes;
// - the databases, logs and checkpoints of an ESE database's folder (one that
//   holds an *.edb): *.edb, *.log, *.chk, *.jrs, edb*, j50*.
//
// Platform-neutral: paths are Windows path texts ('\' or '/', "\\?\" or not,
// "." and ".." resolved by the text), compared without regard to case.
class WindowsOwnedPaths {
  public:
    // Whether an *.edb file lies in the folder (a path as the caller gave it,
    // without a trailing separator).
    using DatabaseQuery = std::function<bool(const std::string& folder)>;

    // windowsFolder: %WINDIR% as the system gives it; empty when unknown, and
    // then only the classes that lie anywhere apply.
    WindowsOwnedPaths(std::string_view windowsFolder, DatabaseQuery folderHoldsDatabase);

    // path: a file's full path. The folder's database question is asked only
    // for a name of the ESE classes outside the folders above, once a folder.
    bool owns(std::string_view path);

  private:
    bool inDatabaseFolder(std::string_view path, const std::string& folderKey);

    std::vector<std::string> m_ownedFolders;  // keys, each with a trailing '\'
    DatabaseQuery m_folderHoldsDatabase;
    std::unordered_map<std::string, bool> m_databaseFolders;  // by folder key
};

// A Windows path as a key under which equal paths are equal texts: folded
// case, '\' separators, no "\\?\" prefix, no empty, "." or ".." parts.
std::string windowsPathKey(std::string_view path);

}  // namespace zmk
