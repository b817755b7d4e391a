// The least a checked deletion can cost on Linux, as a peer for clean-compare:
// what zamiatek-cli clean must ask the system for each file and nothing else.
// The walk lists every folder and looks at each *.tmp file once (identity,
// size, modification and change time); the deletion looks at each again in
// its folder, opened once, and deletes it only when nothing of that changed.
// No masks, no log, no backup record, no check for open files.
//
// usage: checked_delete_floor ROOT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::string name;
    std::uint64_t device, inode, size;
    statx_timestamp modified, changed;
};

struct Folder {
    std::string path;
    std::vector<Seen> files;
};

constexpr unsigned kWanted = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;

bool same(const statx_timestamp& a, const statx_timestamp& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool endsWithTmp(const char* name)
{
    const std::size_t length = std::strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".tmp") == 0;
}

void walk(const std::string& path, std::vector<Folder>& folders)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    DIR* folder = ::fdopendir(descriptor);
    Folder found{path, {}};
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct statx info {};
        if (::statx(descriptor, entry->d_name, AT_SYMLINK_NOFOLLOW, kWanted, &info) != 0)
            continue;
        if (S_ISDIR(info.stx_mode))
            subfolders.push_back(path + "/" + entry->d_name);
        else if (S_ISREG(info.stx_mode) && endsWithTmp(entry->d_name))
            found.files.push_back({entry->d_name, info.stx_dev_major * 4096ULL + info.stx_dev_minor, info.stx_ino,
                                   info.stx_size, info.stx_mtime, info.stx_ctime});
    }
    ::closedir(folder);
    if (!found.files.empty())
        folders.push_back(std::move(found));
    for (const std::string& subfolder : subfolders)
        walk(subfolder, folders);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: checked_delete_floor ROOT\n");
        return 2;
    }
    std::vector<Folder> folders;
    walk(argv[1], folders);
    std::size_t deleted = 0;
    for (const Folder& folder : folders) {
        const int descriptor = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        for (const Seen& file : folder.files) {
            struct statx info {};
            if (::statx(descriptor, file.name.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &info) != 0)
                continue;
            const bool unchanged = S_ISREG(info.stx_mode) && info.stx_ino == file.inode &&
                                   info.stx_dev_major * 4096ULL + info.stx_dev_minor == file.device &&
                                   info.stx_size == file.size && same(info.stx_mtime, file.modified) &&
                                   same(info.stx_ctime, file.changed);
            if (unchanged && ::unlinkat(descriptor, file.name.c_str(), 0) == 0)
                ++deleted;
        }
        ::close(descriptor);
    }
    std::printf("deleted %zu files\n", deleted);
    return 0;
}
