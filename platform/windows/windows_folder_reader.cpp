#include <windows.h>

#include "common/wide_text.h"
#include "platform/folder_reader.h"
#include "platform/windows/find_data.h"
#include "platform/windows/long_path.h"
#include "platform/windows/unique_handles.h"

namespace zmk {
namespace {

// One FindFirstFileEx listing with the large-fetch flag. The find data already
// holds everything an entry needs, so describing costs nothing. Reparse points
// that lead elsewhere are reported but never entered, which is also what keeps
// the walk from looping.
class WindowsFolderListing : public FolderListing {
  public:
    void read(const std::string& folder)
    {
        std::wstring pattern = win::extendedPath(folder);
        if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
            pattern += L'\\';
        pattern += L'*';
        WIN32_FIND_DATAW data{};
        HANDLE handle = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (handle == INVALID_HANDLE_VALUE) {
            m_status = Status::Failed;
            return;
        }
        win::UniqueFindHandle find(handle);
        m_status = Status::Listed;
        do {
            const wchar_t* name = data.cFileName;
            if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')))
                continue;
            FolderEntry entry = win::entryFromFindData(data);
            addEntry(entry.name, entry.kind, entry.isSymbolicLink);
            m_described.push_back(std::move(entry));
        } while (FindNextFileW(find.get(), &data));
        m_brokeOff = GetLastError() != ERROR_NO_MORE_FILES;
    }

    std::optional<FolderEntry> describe(const Entry& entry) override
    {
        return m_described[static_cast<std::size_t>(&entry - entries().data())];
    }

  private:
    std::vector<FolderEntry> m_described;
};

class WindowsFolderLister : public FolderLister {
  public:
    std::unique_ptr<FolderListing> list(const std::string& folder) override
    {
        auto listing = std::make_unique<WindowsFolderListing>();
        listing->read(folder);
        return listing;
    }

    // A walk never enters a reparse point (link or junction), so no folder is reached twice.
    void takeForWalk(FolderListing&) override {}
};

}  // namespace

std::unique_ptr<FolderLister> createFolderLister(const std::string&)
{
    return std::make_unique<WindowsFolderLister>();
}

}  // namespace zmk
