#include <windows.h>

#include "common/wide_text.h"
#include "platform/folder_reader.h"
#include "platform/windows/find_data.h"
#include "platform/windows/long_path.h"
#include "platform/windows/unique_handles.h"

namespace zmk {
namespace {

// One FindFirstFileEx listing at a time, with the large-fetch flag. The find
// data already holds everything an entry needs, so describing costs nothing.
// Reparse points that lead elsewhere are reported but never entered, which is
// also what keeps the walk from looping.
class WindowsFolderReader : public FolderReader {
  public:
    OpenResult open(const std::string& folder) override
    {
        close();
        std::wstring pattern = win::extendedPath(folder);
        if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
            pattern += L'\\';
        pattern += L'*';
        HANDLE handle = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &m_data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (handle == INVALID_HANDLE_VALUE)
            return OpenResult::Failed;
        m_handle.reset(handle);
        m_pending = true;
        m_failed = false;
        return OpenResult::Opened;
    }

    bool next(Entry& entry) override
    {
        while (m_handle) {
            if (!m_pending) {
                if (!FindNextFileW(m_handle.get(), &m_data)) {
                    m_failed = GetLastError() != ERROR_NO_MORE_FILES;
                    return false;
                }
            }
            m_pending = false;
            const wchar_t* name = m_data.cFileName;
            if (name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')))
                continue;
            m_current = win::entryFromFindData(m_data);
            entry.name = m_current.name;
            entry.kind = m_current.kind;
            entry.isLink = m_current.isSymbolicLink;
            return true;
        }
        return false;
    }

    std::optional<FolderEntry> describe(const Entry&) override { return m_current; }

    bool failed() const override { return m_failed; }

    void close() override { m_handle.reset(); }

  private:
    win::UniqueFindHandle m_handle;
    WIN32_FIND_DATAW m_data{};
    bool m_pending = false;
    bool m_failed = false;
    FolderEntry m_current;
};

}  // namespace

std::unique_ptr<FolderReader> createFolderReader()
{
    return std::make_unique<WindowsFolderReader>();
}

}  // namespace zmk
