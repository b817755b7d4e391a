/*
 * Splits and joins path texts by scanning for separators from the end, with the platform fixed at
 * compile time through kWindowsPaths so that one body of code serves both systems. nameStart and
 * rootLength are the two measures the public functions share: parentFolder trims back from the
 * name start but never into the root, while fileNameOf and extensionOf take the text from the name
 * start on.
 */
#include "common/paths.h"

#ifdef _WIN32
#include "common/case_fold.h"
#endif

namespace zmk {

namespace {

constexpr bool kWindowsPaths =
#ifdef _WIN32
    true;
#else
    false;
#endif

// Where the file name starts: after the last separator or, on Windows, after
// the colon of a drive ("C:name").
std::size_t nameStart(std::string_view path)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        // A colon counts only at index 1 (i == 2), so "C:name" gives 2, while a colon further on,
        // as in "ab:c", stays part of the name.
        if (isPathSeparator(c) || (kWindowsPaths && c == ':' && i == 2)) {
            return i;
        }
    }
    // No separator at all: the whole path is the name.
    return 0;
}

// The length of the root at the start of path: "/" on Linux; "C:\" (or "C:")
// and "\" on Windows.
std::size_t rootLength(std::string_view path)
{
    if (kWindowsPaths && path.size() >= 2 && path[1] == ':') {
        // "C:\x" gives 3 and "C:x" gives 2; on Linux a colon is never looked at.
        return path.size() >= 3 && isPathSeparator(path[2]) ? 3 : 2;
    }
    return !path.empty() && isPathSeparator(path[0]) ? 1 : 0;
}

}  // namespace

char nativeSeparator()
{
    return kWindowsPaths ? '\\' : '/';
}

bool isPathSeparator(char c)
{
    return c == '/' || (kWindowsPaths && c == '\\');
}

std::string withTrailingSeparator(std::string path)
{
    if (!path.empty() && !isPathSeparator(path.back())) {
        path += nativeSeparator();
    }
    return path;
}

std::string joinPath(std::string_view a, std::string_view b)
{
    // An empty a returns b untouched, leading separators included, so a rooted b stays rooted.
    if (a.empty()) {
        return std::string(b);
    }
    // Leading separators of b are dropped so that "a/" and "/b" join as "a/b" with a single
    // separator.
    while (!b.empty() && isPathSeparator(b.front())) {
        b.remove_prefix(1);
    }
    if (b.empty()) {
        return std::string(a);
    }
    std::string joined = withTrailingSeparator(std::string(a));
    joined += b;
    return joined;
}

std::string parentFolder(std::string_view path)
{
    std::size_t end = nameStart(path);
    const std::size_t root = rootLength(path);
    // Separators before the name are dropped, but never the root's: "a//b" gives "a", "/b" gives
    // "/", "C:\b" gives "C:\".
    while (end > root && isPathSeparator(path[end - 1])) {
        --end;
    }
    return std::string(path.substr(0, end));
}

std::string fileNameOf(std::string_view path)
{
    return std::string(path.substr(nameStart(path)));
}

std::string extensionOf(std::string_view name)
{
    // Only the file name is searched, so a dot in a folder part does not count: "a.b/c" gives "",
    // "x.tar.gz" gives "gz".
    const std::string_view fileName = name.substr(nameStart(name));
    const auto dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

std::string pathComparisonKey(std::string_view path)
{
#ifdef _WIN32
    std::string key = foldCase(path);
    // After folding, every '/' becomes '\', so two spellings that differ only in separators give
    // the same key.
    for (char& c : key) {
        if (c == '/') {
            c = '\\';
        }
    }
    return key;
#else
    return std::string(path);
#endif
}

bool pathsEqual(std::string_view a, std::string_view b)
{
#ifdef _WIN32
    return pathComparisonKey(a) == pathComparisonKey(b);
#else
    return a == b;
#endif
}

}  // namespace zmk
