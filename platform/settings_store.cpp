/*
 * Gives SettingsStore a default batch write built only on openKey() and SettingsKey::write().
 */
#include "platform/settings_store.h"

namespace zmk {

bool SettingsStore::writeValues(std::span<const StoreWrite> writes)
{
    std::unique_ptr<SettingsKey> key;
    const StoreWrite* keyOf = nullptr;  // the write whose key is open
    for (const StoreWrite& write : writes) {
        // A key is reopened only when the root or path differs from the previous write: writes to
        // A, A, B open two keys. Paths are compared with case.
        if (keyOf == nullptr || keyOf->root != write.root || keyOf->path != write.path) {
            key = openKey(write.root, write.path, true);
            keyOf = &write;
        }
        if (!key || !key->write(write.name, write.value))
            return false;
    }
    return true;
}

}  // namespace zmk
