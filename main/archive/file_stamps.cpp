/*
 * Keys every path by pathComparisonKey, so paths the system treats as one share an entry, and a
 * later add replaces the earlier stamp.
 */
#include "main/archive/file_stamps.h"

#include "common/paths.h"

namespace zmk {

void FileStamps::add(const std::string& path, const SeenFile& stamp)
{
    m_stamps.insert_or_assign(pathComparisonKey(path), stamp);
}

const SeenFile* FileStamps::find(const std::string& path) const
{
    const auto found = m_stamps.find(pathComparisonKey(path));
    return found == m_stamps.end() ? nullptr : &found->second;
}

}  // namespace zmk
