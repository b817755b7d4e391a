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
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "platform/folder_reader.h"
#include "platform/linux/entry_stat.h"

namespace zmk {
namespace {

// Kernel interfaces rather than files: never walked.
bool isPseudoFileSystemType(const std::string& type)
{
    static const std::set<std::string> kTypes{
        "proc",       "sysfs",   "devtmpfs",    "devpts",   "cgroup",   "cgroup2",
        "debugfs",    "tracefs", "securityfs",  "pstore",   "bpf",      "configfs",
        "fusectl",    "mqueue",  "binfmt_misc", "autofs",   "efivarfs", "hugetlbfs",
        "rpc_pipefs", "nsfs",    "selinuxfs",   "ramfs_sys"};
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

class LinuxFolderReader : public FolderReader {
  public:
    LinuxFolderReader() : m_buffer(kBufferSize), m_pseudoDevices(pseudoFileSystemDevices()) {}
    ~LinuxFolderReader() override { close(); }

    OpenResult open(const std::string& folder) override
    {
        close();
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0 && errno == ELOOP)  // the root itself may be given as a link
            m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return OpenResult::Failed;
        struct stat info {};
        struct statfs fsInfo {};
        if (::fstat(m_fd, &info) != 0) {
            close();
            return OpenResult::Failed;
        }
        const bool pseudo = m_pseudoDevices.count(info.st_dev) != 0 ||
                            (::fstatfs(m_fd, &fsInfo) == 0 && isPseudoFileSystemMagic(fsInfo.f_type));
        if (pseudo || !m_visited.insert({info.st_dev, info.st_ino}).second) {
            close();
            return OpenResult::Skipped;
        }
        m_failed = false;
        m_filled = m_position = 0;
        return OpenResult::Opened;
    }

    bool next(Entry& entry) override
    {
        while (m_fd >= 0) {
            if (m_position >= m_filled && !refill())
                return false;
            const char* record = m_buffer.data() + m_position;
            LinuxDirent64Header item;
            std::memcpy(&item, record, sizeof item);
            m_position += item.d_reclen;
            const char* name = record + kDirentNameOffset;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            entry.name = std::string_view(name);
            if (!classify(item.d_type, name, entry))
                continue;  // vanished in the meantime
            return true;
        }
        return false;
    }

    std::optional<FolderEntry> describe(const Entry& entry) override
    {
        const std::string name(entry.name);
        return describeAt(m_fd, name.c_str(), name);
    }

    bool failed() const override { return m_failed; }

    void close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

  private:
    static constexpr std::size_t kBufferSize = 256 * 1024;

    bool refill()
    {
        const long got = ::syscall(SYS_getdents64, m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0)
            m_failed = true;
        m_filled = got > 0 ? static_cast<std::size_t>(got) : 0;
        m_position = 0;
        return got > 0;
    }

    // The kind from the listing's type byte; a stat only for links and for file
    // systems that do not fill it in.
    bool classify(unsigned char type, const char* name, Entry& entry)
    {
        entry.isLink = type == DT_LNK;
        switch (type) {
            case DT_DIR: entry.kind = EntryKind::Folder; return true;
            case DT_REG: entry.kind = EntryKind::File; return true;
            case DT_LNK:
            case DT_UNKNOWN: {
                struct stat info {};
                if (::fstatat(m_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                    return false;
                entry.isLink = S_ISLNK(info.st_mode);
                if (entry.isLink && ::fstatat(m_fd, name, &info, 0) != 0) {
                    entry.kind = EntryKind::Other;  // a dangling link
                    return true;
                }
                entry.kind = S_ISDIR(info.st_mode)   ? EntryKind::Folder
                             : S_ISREG(info.st_mode) ? EntryKind::File
                                                     : EntryKind::Other;
                return true;
            }
            default: entry.kind = EntryKind::Other; return true;
        }
    }

    int m_fd = -1;
    bool m_failed = false;
    std::vector<char> m_buffer;
    std::size_t m_filled = 0;
    std::size_t m_position = 0;
    std::unordered_set<dev_t> m_pseudoDevices;
    std::unordered_set<FolderIdentity, FolderIdentityHash> m_visited;
};

}  // namespace

std::unique_ptr<FolderReader> createFolderReader()
{
    return std::make_unique<LinuxFolderReader>();
}

}  // namespace zmk
