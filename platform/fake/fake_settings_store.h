#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_store.h"

namespace zmk {

// An in-memory registry for tests. Key paths and value names match without
// case; keys below a refused prefix cannot be created or written.
class FakeSettingsStore : public SettingsStore {
  public:
    std::unique_ptr<SettingsKey> openKey(StoreRoot root, const std::string& path, bool create) override;
    bool deleteKey(StoreRoot root, const std::string& path) override;
    bool writeValues(std::span<const StoreWrite> writes) override
    {
        ++m_batches;
        return SettingsStore::writeValues(writes);
    }

    std::vector<std::string> ownFiles() const override { return storeFiles; }

    // Test controls.
    std::vector<std::string> storeFiles;  // what ownFiles() names
    void refuseWritesUnder(StoreRoot root, const std::string& pathPrefix);
    bool keyExists(StoreRoot root, const std::string& path) const;
    std::string value(StoreRoot root, const std::string& path, const std::string& name) const;
    void setValue(StoreRoot root, const std::string& path, const std::string& name, const std::string& value);
    // Every write and deletion in order, as "write <path>\<name>=<value>" or "delete <path>".
    const std::vector<std::string>& journal() const { return m_journal; }
    // How many times values were written as one batch.
    int writeBatches() const { return m_batches; }

  private:
    friend class FakeSettingsKey;
    struct Key {
        std::map<std::string, std::pair<std::string, std::string>> values;  // folded name -> (name, value)
    };
    using KeyId = std::pair<StoreRoot, std::string>;  // folded path

    void createWithParents(StoreRoot root, const std::string& cleanPath);
    bool isRefused(StoreRoot root, const std::string& foldedPath) const;
    Key* find(StoreRoot root, const std::string& path);
    const Key* find(StoreRoot root, const std::string& path) const;

    std::map<KeyId, Key> m_keys;
    std::set<KeyId> m_refused;
    std::vector<std::string> m_journal;
    int m_batches = 0;
};

}  // namespace zmk
