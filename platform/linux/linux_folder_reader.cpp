#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/paths.h"
#include "platform/folder_reader.h"
#include "platform/linux/entry_stat.h"

namespace zmk {
namespace {

// Kernel interfaces rather than files: never walked.
bool isPseudoFileSystemType(const std::string& type)
{
    static const std::set<std::string> kTypes{
        "proc",        "sysfs",      "devtmpfs", "devpts",    "cgroup",     "cgroup2", "debugfs",
        "tracefs",     "securityfs", "pstore",   "bpf",       "configfs",   "fusectl", "mqueue",
        "binfmt_misc", "autofs",     "efivarfs", "hugetlbfs", "rpc_pipefs", "nsfs",    "selinuxfs"};
    return kTypes.count(type) != 0;
}

bool isPseudoFileSystemMagic(long type)
{
    switch (static_cast<unsigned long>(type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case BPF_FS_MAGIC: return true;
        default: return false;
    }
}

// The devices of the pseudo file systems mounted now, from /proc/self/mountinfo
// ("id parent major:minor root mountpoint options ... - type source ...").
std::unordered_set<dev_t> pseudoFileSystemDevices()
{
    std::unordered_set<dev_t> devices;
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, field;
        fields >> id >> parent >> device;
        while (fields >> field && field != "-") {
        }
        std::string type;
        fields >> type;
        unsigned major = 0, minor = 0;
        if (isPseudoFileSystemType(type) && std::sscanf(device.c_str(), "%u:%u", &major, &minor) == 2)
            devices.insert(makedev(major, minor));
    }
    return devices;
}

// Which devices hold pseudo file systems: those mounted at the start of the
// walk, and for any other device the file system's type, asked once.
class PseudoFileSystems {
  public:
    PseudoFileSystems() : m_mounted(pseudoFileSystemDevices()) {}

    // fd: an open folder on the device. May be called from several threads.
    bool holds(dev_t device, int fd)
    {
        if (m_mounted.count(device) != 0)
            return true;
        {
            std::lock_guard lock(m_mutex);
            const auto known = m_checked.find(device);
            if (known != m_checked.end())
                return known->second;
        }
        struct statfs info {};
        if (::fstatfs(fd, &info) != 0)
            return false;
        const bool pseudo = isPseudoFileSystemMagic(info.f_type);
        std::lock_guard lock(m_mutex);
        m_checked.emplace(device, pseudo);
        return pseudo;
    }

  private:
    const std::unordered_set<dev_t> m_mounted;
    std::mutex m_mutex;
    std::unordered_map<dev_t, bool> m_checked;
};

struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity&) const = default;
};
struct FolderIdentityHash {
    std::size_t operator()(const FolderIdentity& id) const
    {
        return std::hash<ino_t>()(id.inode) * 31 + id.device;
    }
};

// The fixed part of a getdents64 record; the name follows the type byte.
struct LinuxDirent64Header {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr std::size_t kDirentNameOffset = offsetof(LinuxDirent64Header, d_type) + 1;
constexpr std::size_t kListingBufferSize = 256 * 1024;

class LinuxFolderListing : public FolderListing {
  public:
    ~LinuxFolderListing() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Opens and reads the whole folder with getdents64 into a large buffer;
    // only the walk's root may be reached through a link.
    void read(const std::string& folder, bool isRoot, PseudoFileSystems& pseudoFileSystems)
    {
        // A separator at the end would make the system follow a link there
        // whatever O_NOFOLLOW says.
        std::string path = folder;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0 && (errno == ELOOP || errno == ENOTDIR) && isRoot)  // a link says ENOTDIR here
            m_fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info {};
        if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
            m_status = Status::Failed;
            return;
        }
        if (pseudoFileSystems.holds(info.st_dev, m_fd)) {
            m_status = Status::Skipped;
            return;
        }
        m_identity = {info.st_dev, info.st_ino};
        m_status = Status::Listed;
        thread_local std::vector<char> buffer(kListingBufferSize);
        for (;;) {
            const long got = ::syscall(SYS_getdents64, m_fd, buffer.data(), buffer.size());
            if (got <= 0) {
                m_brokeOff = got < 0;
                return;
            }
            for (std::size_t position = 0; position < static_cast<std::size_t>(got);) {
                const char* record = buffer.data() + position;
                LinuxDirent64Header header;
                std::memcpy(&header, record, sizeof header);
                position += header.d_reclen;
                const char* name = record + kDirentNameOffset;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                    continue;
                classifyAndAdd(header.d_type, name);
            }
        }
    }

    std::optional<FolderEntry> describe(const Entry& entry) override
    {
        const std::string entryName(name(entry));
        return describeAt(m_fd, entryName.c_str(), entryName);
    }

    const FolderIdentity& identity() const { return m_identity; }

  private:
    // The kind from the listing's type byte; a stat only for links and for file
    // systems that do not fill it in.
    void classifyAndAdd(unsigned char type, const char* name)
    {
        switch (type) {
            case DT_DIR: addEntry(name, EntryKind::Folder, false); return;
            case DT_REG: addEntry(name, EntryKind::File, false); return;
            case DT_LNK:
            case DT_UNKNOWN: {
                struct stat info {};
                if (::fstatat(m_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                    return;  // vanished in the meantime
                const bool isLink = S_ISLNK(info.st_mode);
                if (isLink && ::fstatat(m_fd, name, &info, 0) != 0) {
                    addEntry(name, EntryKind::Other, true);  // a dangling link
                    return;
                }
                const EntryKind kind = S_ISDIR(info.st_mode)   ? EntryKind::Folder
                                       : S_ISREG(info.st_mode) ? EntryKind::File
                                                               : EntryKind::Other;
                addEntry(name, kind, isLink);
                return;
            }
            default: addEntry(name, EntryKind::Other, false); return;
        }
    }

    int m_fd = -1;
    FolderIdentity m_identity{};
};

class LinuxFolderLister : public FolderLister {
  public:
    explicit LinuxFolderLister(const std::string& root) : m_root(withTrailingSeparator(root)) {}

    std::unique_ptr<FolderListing> list(const std::string& folder) override
    {
        auto listing = std::make_unique<LinuxFolderListing>();
        listing->read(folder, withTrailingSeparator(folder) == m_root, m_pseudoFileSystems);
        return listing;
    }

    void takeForWalk(FolderListing& listing) override
    {
        if (listing.status() != FolderListing::Status::Listed)
            return;
        if (!m_walked.insert(static_cast<LinuxFolderListing&>(listing).identity()).second)
            listing.skipAsWalked();
    }

  private:
    const std::string m_root;
    PseudoFileSystems m_pseudoFileSystems;
    std::unordered_set<FolderIdentity, FolderIdentityHash> m_walked;  // only the walk's thread
};

}  // namespace

std::unique_ptr<FolderLister> createFolderLister(const std::string& root)
{
    return std::make_unique<LinuxFolderLister>(root);
}

}  // namespace zmk
