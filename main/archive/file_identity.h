#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zmk::archive {

// What makes a file the same file whatever path reaches it: device and inode
// on Linux, volume serial number and file index on Windows. Paths compared as
// text miss links, bind mounts and other names of one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& id) const noexcept
    {
        return static_cast<std::size_t>(id.index * 0x9e3779b97f4a7c15ULL ^ id.device);
    }
};

// The identity of the file a path names, following links; nullopt when there
// is no such file.
std::optional<FileIdentity> fileIdentityOf(const std::string& path);

}  // namespace zmk::archive
