/*
 * Checks on database file names: the user's lists are found by a case-blind search of kUserFiles,
 * and a plain name is judged byte by byte.
 */
#include "dbupdate/database_files.h"

#include "common/case_fold.h"

namespace zmk::dbupdate {

bool sameDatabaseName(std::string_view a, std::string_view b)
{
    return equalsIgnoreCase(a, b);
}

bool isUserFile(std::string_view name)
{
    for (const std::string_view userFile : kUserFiles) {
        if (sameDatabaseName(name, userFile))
            return true;
    }
    return false;
}

bool isPlainFileName(std::string_view name)
{
    // Counts bytes, not characters; every byte of 0x80 or above passes, so UTF-8 names are
    // allowed.
    constexpr std::size_t kLongestName = 255;
    if (name.empty() || name.size() > kLongestName || name.find("..") != std::string_view::npos)
        return false;
    if (name.back() == '.' || name.back() == ' ')
        return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace zmk::dbupdate
