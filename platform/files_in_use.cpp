/*
 * Holds the (device, file index) pairs of open files sorted and without duplicates, so that
 * holds() can answer by binary search.
 */
#include <algorithm>

#include "platform/file_system.h"

namespace zmk {

FilesInUse::FilesInUse(std::vector<std::pair<std::uint64_t, std::uint64_t>> identities)
    : m_identities(std::move(identities))
{
    std::sort(m_identities.begin(), m_identities.end());
    m_identities.erase(std::unique(m_identities.begin(), m_identities.end()), m_identities.end());
}

bool FilesInUse::holds(const SeenFile& file) const
{
    // A file with no identity never counts as in use.
    return file.identified() && std::binary_search(m_identities.begin(), m_identities.end(),
                                                   std::pair(file.device, file.fileIndex));
}

}  // namespace zmk
