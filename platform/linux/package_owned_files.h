#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system_owned_files.h"

namespace zmk {

// The files Linux's package managers installed: every path in dpkg's lists
// (<info folder>/*.list) and, where rpm is installed, every path it lists.
// The records are read once: beside the walk, on a thread of their own, when a
// scan starts outside the home folder, so that the walk does not wait for
// them; a scan of the home folder never reads them.
//
// A system whose /bin, /lib, ... are links into /usr ("merged /usr") lists
// files under the link's name; they are owned under the target's name too.
class PackageOwnedFiles : public SystemOwnedFiles {
  public:
    struct Sources {
        std::string dpkgInfoFolder = "/var/lib/dpkg/info/";
        bool askRpm = true;
        std::string rootFolder = "/";  // where the top-level links of a merged /usr are
    };

    PackageOwnedFiles(std::string homeFolder, Sources sources);

    bool owns(const std::string& path) override;
    void scanStarts(const std::string& root) override;
    // Whether the records have been read (for tests and benchmarks).
    bool loaded() const { return m_loaded; }
    std::size_t size() const { return m_owned.size(); }

  private:
    void load();
    void readDpkgLists();
    void readRpmList();
    void add(std::string_view path);
    static std::uint64_t key(std::string_view path);

    std::string m_home;  // with a trailing separator
    Sources m_sources;
    std::atomic<bool> m_loaded{false};
    // The owned paths by a 64-bit hash, sorted: no string kept, nothing
    // allocated per path. Two paths sharing a hash would only make one more
    // file passed over, never one reported.
    std::vector<std::uint64_t> m_owned;
    // Top-level links of a merged /usr: "/lib" -> "/usr/lib".
    std::vector<std::pair<std::string, std::string>> m_aliases;
    // Reading the records while the walk begins. Declared last, so that it is
    // joined before anything it writes is destroyed.
    std::jthread m_loader;
};

}  // namespace zmk
