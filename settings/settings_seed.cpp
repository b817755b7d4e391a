#include "settings/settings_seed.h"

#include <string>
#include <vector>

#include "settings/settings_access.h"
#include "settings/settings_schema.h"
#include "platform/platform.h"

namespace zmk {
namespace {

bool storeExists(SettingsStore& store)
{
    for (StoreKey key : {StoreKey::Ustawienia, StoreKey::Skanowan, StoreKey::Usunieto, StoreKey::Monitor}) {
        if (store.openKey(StoreRoot::CurrentUser, keyPath(key), false))
            return true;
    }
    return false;
}

// A sub-folder of the user's data folder, ending with the same separator.
std::string dataSubFolder(const std::string& userData, const char* name)
{
#ifdef _WIN32
    char separator = '\\';
#else
    char separator = '/';
#endif
    if (!userData.empty() && (userData.back() == '\\' || userData.back() == '/'))
        separator = userData.back();
    return userData + name + separator;
}

}  // namespace

bool seedStoreIfAbsent(Platform& platform)
{
    SettingsStore& store = platform.settingsStore();
    if (storeExists(store))
        return false;

    SystemFolders& folders = platform.systemFolders();
    const std::string userData = folders.userDataFolder();
    const std::string backups = dataSubFolder(userData, "Kopie");
    const std::string logs = dataSubFolder(userData, "Raporty");
    // A folder that cannot be made is reported by the start-up's folder check.
    platform.fileSystem().createFolders(backups);
    platform.fileSystem().createFolders(logs);

    const std::vector<StoreValue> scans{
        {"Liczba", "0"},
        {"Skasowano", "0"},
        {"Data", "0"},
        {"SkasowanoMB", "0"},
        {"RozmiarIgnoral", "2570000"},
        {"BAKKatalog", backups},
        {"LOGKatalog", logs},
    };
    const std::vector<StoreValue> deleted{{"ListBox", "0"}};
    // Without a stored mode no mask list would be loaded at start.
    const std::vector<StoreValue> options{
        {"Kompresja", "0"}, {"Font_Rozmiar", "8"}, {"WiekBazy", "30"},
        {"Skin", ""},       {"Antywirus", ""},     {"Bezpieczny", "1"},
    };
    const std::vector<StoreValue> monitor{
        {"Dysk", folders.defaultScanRoot()},
        {"Temporary", folders.browserCacheFolder()},
        {"Interval", "22000"},
        {"Load", "0"},
    };
    return writeStoreValues(store, StoreKey::Skanowan, scans) &&
           writeStoreValues(store, StoreKey::Usunieto, deleted) &&
           writeStoreValues(store, StoreKey::Ustawienia, options) &&
           writeStoreValues(store, StoreKey::Monitor, monitor);
}

}  // namespace zmk
