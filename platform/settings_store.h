#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zmk {

enum class StoreRoot { CurrentUser, LocalMachine, ClassesRoot };

// An open key of the settings store. Names are matched without case; the empty
// name is the key's default value. Values are strings.
class SettingsKey {
  public:
    virtual ~SettingsKey() = default;

    // The value's text, or empty text when it does not exist.
    virtual std::string read(const std::string& name) = 0;
    virtual bool exists(const std::string& name) = 0;
    // False when the write is refused; the caller reports it.
    virtual bool write(const std::string& name, const std::string& value) = 0;
    virtual bool deleteValue(const std::string& name) = 0;
};

// One value to write, with the key that holds it.
struct StoreWrite {
    StoreRoot root = StoreRoot::CurrentUser;
    std::string path;
    std::string name;
    std::string value;
};

// A hierarchical store with the semantics of the Windows registry: keys are
// paths separated by "\", matched without case.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Writes the values in order, creating their keys; false at the first
    // refusal, and nothing after it is written. A store kept in one file
    // writes them all in one change of the file.
    virtual bool writeValues(std::span<const StoreWrite> writes);

    // Without create: nullptr unless the key exists. With create: the key and
    // every missing parent are created; nullptr when that is refused.
    virtual std::unique_ptr<SettingsKey> openKey(StoreRoot root, const std::string& path, bool create) = 0;
    // Deletes the key with all its sub-keys; false when it did not exist or was refused.
    virtual bool deleteKey(StoreRoot root, const std::string& path) = 0;

    // The files that hold the store, which walks of the user's folders leave
    // out as the programs' own; none for a store that lives in no file.
    virtual std::vector<std::string> ownFiles() const { return {}; }
};

}  // namespace zmk
