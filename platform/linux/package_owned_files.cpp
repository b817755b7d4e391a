/*
 * Answers whether a path belongs to an installed package. load collects every path from the dpkg
 * .list files and, when asked, from rpm, stores each as a 64-bit hash and sorts the hashes for
 * binary search. Top-level links such as /bin to usr/bin are recorded as aliases, so a listed path
 * is also stored under the name it has through the link. scanStarts may run load on a background
 * thread; owns waits for that thread or loads itself, and answers false for paths under the home
 * folder without loading.
 */
#include "platform/linux/package_owned_files.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "common/file_io.h"
#include "common/paths.h"

namespace zmk {
namespace {

bool startsWithFolder(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

// The absolute, lexically normal form of a path the walk reports ("./a", "/usr//b").
std::string normalPath(const std::string& path)
{
    // Paths already absolute with no "//" or "/." are returned as they are; otherwise "/usr//b"
    // becomes "/usr/b", and "./a" run from /tmp becomes "/tmp/a". If the absolute form fails, the
    // path stays unchanged.
    if (!path.empty() && path[0] == '/' && path.find("//") == std::string::npos &&
        path.find("/.") == std::string::npos)
        return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

}  // namespace

// An empty home leaves m_home empty, and startsWithFolder never matches an empty folder, so then
// no path counts as home.
PackageOwnedFiles::PackageOwnedFiles(std::string homeFolder, Sources sources)
    : m_home(homeFolder.empty() ? std::string{} : withTrailingSeparator(normalPath(homeFolder))),
      m_sources(std::move(sources))
{
}

void PackageOwnedFiles::scanStarts(const std::string& root)
{
    // The background load starts at most once, and only for a root outside home, where owns can be
    // asked about packaged files.
    if (m_loaded || m_loader.joinable() || startsWithFolder(withTrailingSeparator(normalPath(root)), m_home))
        return;
    m_loader = std::jthread([this] { load(); });
}

bool PackageOwnedFiles::owns(const std::string& path)
{
    const std::string normal = normalPath(path);
    if (startsWithFolder(normal, m_home))
        return false;  // packages install nothing into a home folder
    // Joining first makes the loader thread's m_loaded and m_owned visible here.
    if (m_loader.joinable())
        m_loader.join();
    if (!m_loaded)
        load();
    // The search depends on load having sorted m_owned; equal paths give equal hashes.
    return std::binary_search(m_owned.begin(), m_owned.end(), key(normal));
}

void PackageOwnedFiles::load()
{
    m_loaded = true;
    const std::string root = withTrailingSeparator(m_sources.rootFolder);
    // A relative target is taken from the root: "/bin" pointing to "usr/bin" gives the alias
    // "/bin" to "/usr/bin".
    for (const char* name : {"bin", "sbin", "lib", "lib32", "lib64", "libx32"}) {
        std::error_code error;
        const std::filesystem::path link = root + name;
        if (!std::filesystem::is_symlink(link, error))
            continue;
        const std::filesystem::path target = std::filesystem::read_symlink(link, error);
        if (error)
            continue;
        const std::filesystem::path resolved = target.is_absolute() ? target : "/" / target;
        m_aliases.emplace_back(std::string("/") + name, resolved.lexically_normal().string());
    }
    readDpkgLists();
    if (m_sources.askRpm)
        readRpmList();
    std::sort(m_owned.begin(), m_owned.end());
    // Sorting and deduplicating make binary_search in owns valid.
    m_owned.erase(std::unique(m_owned.begin(), m_owned.end()), m_owned.end());
}

void PackageOwnedFiles::readDpkgLists()
{
    const std::string folder = withTrailingSeparator(m_sources.dpkgInfoFolder);
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return;
    m_owned.reserve(1 << 18);
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        // A name needs more than the ".list" suffix itself to count.
        if (name.size() <= 5 || !name.ends_with(".list"))
            continue;
        const auto list = readWholeFile(folder + std::string(name));
        if (!list)
            continue;
        std::string_view rest = *list;
        while (!rest.empty()) {
            // end is the next newline, or the text's end for a last line without one.
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            if (rest[0] == '/')
                add(rest.substr(0, end));
            // min keeps remove_prefix inside the text when the last line has no newline.
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
}

// rpm lists every installed file of every package, one a line; the command is
// fixed, nothing of the scan goes into it.
void PackageOwnedFiles::readRpmList()
{
    // rpm is asked only when both its program and its database exist.
    if (::access("/usr/bin/rpm", X_OK) != 0 || ::access("/var/lib/rpm", F_OK) != 0)
        return;
    std::unique_ptr<FILE, int (*)(FILE*)> output(::popen("/usr/bin/rpm -qal 2>/dev/null", "r"), ::pclose);
    if (!output)
        return;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, output.get()) != nullptr) {
        line += buffer;
        // fgets returns a long line in pieces; they are joined until a newline ends the line.
        if (line.empty() || line.back() != '\n')
            continue;
        line.pop_back();
        if (!line.empty() && line[0] == '/')
            add(line);
        line.clear();
    }
}

std::uint64_t PackageOwnedFiles::key(std::string_view path)
{
    return std::hash<std::string_view>()(path);
}

void PackageOwnedFiles::add(std::string_view path)
{
    // The character after the link has to be '/', so "/binx" does not match "/bin". With /bin to
    // /usr/bin, "/bin/ls" also stores "/usr/bin/ls".
    for (const auto& [link, target] : m_aliases)
        if (path.size() > link.size() && path.starts_with(link) && path[link.size()] == '/')
            m_owned.push_back(key(target + std::string(path.substr(link.size()))));
    m_owned.push_back(key(path));
}

}  // namespace zmk
