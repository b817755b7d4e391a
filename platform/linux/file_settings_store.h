#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/store_document.h"
#include "platform/settings_store.h"

namespace zmk {

// The settings store as one per-user text file: a section per key, one
// "name=value" line per string value. Keys of the current user below the base
// path are sections named by their path below it ("[Ustawienia]"); any other key
// is named by its root and full path ("[HKLM\SOFTWARE\...]").
//
// Every change takes an exclusive lock, re-reads the file, applies itself and
// atomically replaces the file, so that several programs writing at once never
// lose each other's values. Reads see the file as it is at that moment. A file
// that exists but cannot be read is never written over.
class FileSettingsStore : public SettingsStore {
  public:
    static constexpr const char* kBasePath = "SOFTWARE\\Tarvisoft\\Zamiatek";

    explicit FileSettingsStore(std::string filePath, std::string basePath = kBasePath);

    std::unique_ptr<SettingsKey> openKey(StoreRoot root, const std::string& path, bool create) override;
    bool deleteKey(StoreRoot root, const std::string& path) override;
    // All of them in one locked change of the file.
    bool writeValues(std::span<const StoreWrite> writes) override;

    const std::string& filePath() const { return m_filePath; }
    // The settings file and the lock file beside it.
    std::vector<std::string> ownFiles() const override;

  private:
    friend class FileSettingsKey;
    std::string sectionNameFor(StoreRoot root, const std::string& path) const;
    StoreDocument readDocument() const;
    // The document to change: the file as it is, or an empty one when there
    // is no file yet; nothing when the file exists but cannot be read, since
    // writing then would replace every setting with the few being written.
    std::optional<StoreDocument> readForChange() const;
    // The file that is replaced: the settings file, or the file it links to
    // (the link stays a link).
    std::string fileToReplace() const;
    // Runs change on the current document under the lock and writes the result
    // when change returns true. False when the file could not be locked, read
    // or written.
    template <typename Change>
    bool modify(Change&& change);

    std::string m_filePath;
    std::string m_basePath;
};

}  // namespace zmk
