#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/file_system.h"

namespace zmk {

// Files by path, each with what was seen of it: what a scan saw of the files
// a cleaning will delete, or what a backup stored of each file it stored.
// Paths are compared as the system compares them.
class FileStamps {
  public:
    void add(const std::string& path, const SeenFile& stamp);
    // nullptr when the path is not here.
    const SeenFile* find(const std::string& path) const;
    bool empty() const { return m_stamps.empty(); }
    std::size_t size() const { return m_stamps.size(); }
    void clear() { m_stamps.clear(); }

  private:
    std::unordered_map<std::string, SeenFile> m_stamps;  // by path comparison key
};

}  // namespace zmk
