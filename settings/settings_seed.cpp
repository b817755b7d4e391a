/*
 * Writes the default for each store value that does not exist yet, and leaves existing values
 * alone. The defaults are built first, with the backup and log folders derived from the user's
 * data folder. A StoreReader opens each of the four keys once and checks every default against it.
 * The writes for the absent values are collected, and "Bezpieczny" is added only when it is absent
 * and no mode flag reads "1". Before a single batched write, the folders of the seeded BAKKatalog
 * and LOGKatalog values are created on disk.
 */
#include "settings/settings_seed.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/settings_schema.h"

namespace zmk {
namespace {

// A sub-folder of the user's data folder, ending with the same separator.
std::string dataSubFolder(const std::string& userData, const char* name)
{
#ifdef _WIN32
    char separator = '\\';
#else
    char separator = '/';
#endif
    // A trailing separator on the user's data folder is reused, so the result ends the same way:
    // for example "C:\Dane\" with "Kopie" gives "C:\Dane\Kopie\".
    if (!userData.empty() && (userData.back() == '\\' || userData.back() == '/'))
        separator = userData.back();
    return userData + name + separator;
}

// The text is owned, so seedMissingSettings can move it into the StoreWrite it builds.
struct SeedValue {
    StoreKey key;
    const char* name;
    std::string text;
};

// Dysk and Temporary come from the platform's folders on each call; every other default is a fixed
// text or one of the two folder paths passed in.
std::vector<SeedValue> seedValues(SystemFolders& folders, const std::string& backups, const std::string& logs)
{
    return {
        {StoreKey::Skanowan, "Liczba", "0"},
        {StoreKey::Skanowan, "Skasowano", "0"},
        {StoreKey::Skanowan, "Data", "0"},
        {StoreKey::Skanowan, "SkasowanoMB", "0"},
        {StoreKey::Skanowan, "RozmiarIgnoral", "2570000"},
        {StoreKey::Skanowan, "BAKKatalog", backups},
        {StoreKey::Skanowan, "LOGKatalog", logs},
        {StoreKey::Usunieto, "ListBox", "0"},
        {StoreKey::Ustawienia, "Kompresja", "0"},
        {StoreKey::Ustawienia, "Font_Rozmiar", "8"},
        {StoreKey::Ustawienia, "WiekBazy", "30"},
        {StoreKey::Ustawienia, "Skin", ""},
        {StoreKey::Ustawienia, "Antywirus", ""},
        {StoreKey::Monitor, "Dysk", folders.defaultScanRoot()},
        {StoreKey::Monitor, "Temporary", folders.browserCacheFolder()},
        {StoreKey::Monitor, "Interval", "22000"},
        {StoreKey::Monitor, "Load", "0"},
    };
}

// Caches one opened key per StoreKey, indexed by the enum's value. The four slots match the four
// StoreKey enumerators.
class StoreReader {
  public:
    explicit StoreReader(SettingsStore& store) : m_store(store) {}

    // A key that cannot be opened counts as not having the value, so that value gets seeded. The
    // second open() returns the cached key.
    bool exists(StoreKey key, const std::string& name) { return open(key) && open(key)->exists(name); }
    // Gives "" when the key cannot be opened.
    std::string read(StoreKey key, const std::string& name) { return open(key) ? open(key)->read(name) : ""; }

  private:
    SettingsKey* open(StoreKey key)
    {
        std::unique_ptr<SettingsKey>& opened = m_keys[static_cast<int>(key)];
        // A failed open leaves the slot null, so the next call tries to open the key again.
        if (!opened)
            opened = m_store.openKey(StoreRoot::CurrentUser, keyPath(key), false);
        return opened.get();
    }

    SettingsStore& m_store;
    std::unique_ptr<SettingsKey> m_keys[4];
};

// Without any mode flag reading "1" the cleaner would start with no mask list.
bool noModeChosen(StoreReader& reader)
{
    // Walks the whole schema and stops at the first ModeFlag whose stored text is exactly "1". Any
    // other text, or a missing key, does not count as chosen.
    for (const ValueSpec& spec : settingsSchema()) {
        if (spec.kind == ValueKind::ModeFlag && reader.read(spec.key, std::string(spec.name)) == "1")
            return false;
    }
    return true;
}

}  // namespace

bool seedMissingSettings(Platform& platform)
{
    SettingsStore& store = platform.settingsStore();
    SystemFolders& folders = platform.systemFolders();
    const std::string userData = folders.userDataFolder();
    const std::string backups = dataSubFolder(userData, "Kopie");
    const std::string logs = dataSubFolder(userData, "Raporty");

    StoreReader reader(store);
    std::vector<StoreWrite> writes;
    // The range-for keeps the returned vector alive for the whole loop, so moving each text out of
    // it is fine.
    for (SeedValue& value : seedValues(folders, backups, logs)) {
        if (!reader.exists(value.key, value.name))
            writes.push_back({StoreRoot::CurrentUser, keyPath(value.key), value.name, std::move(value.text)});
    }
    // The mode flags are read from the store as it stands, because none of the collected writes
    // has been made yet.
    if (!reader.exists(StoreKey::Ustawienia, "Bezpieczny") && noModeChosen(reader))
        writes.push_back({StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Bezpieczny", "1"});
    // With nothing missing, no folder is created and no write is made.
    if (writes.empty())
        return true;

    // A folder that cannot be made is reported by the cleaner's folder check.
    for (const StoreWrite& write : writes) {
        // Only the folder values being seeded here are created. The result of createFolders is
        // ignored, and the writes go ahead either way.
        if (write.name == "BAKKatalog" || write.name == "LOGKatalog")
            platform.fileSystem().createFolders(write.value);
    }
    // All missing values go in one writeValues call, and its result is what this function returns.
    return store.writeValues(writes);
}

}  // namespace zmk
