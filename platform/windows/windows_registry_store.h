#pragma once

#include <memory>
#include <string>

#include "platform/settings_store.h"

namespace zmk {

// The settings store in the Windows registry. Values are written as REG_SZ;
// values of any other type read as empty text. Keys are opened for reading and
// writing, or for reading only when writing is refused (writes then fail).
class WindowsRegistryStore : public SettingsStore {
  public:
    std::unique_ptr<SettingsKey> openKey(StoreRoot root, const std::string& path, bool create) override;
    bool deleteKey(StoreRoot root, const std::string& path) override;
};

}  // namespace zmk
