#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.h"
#include "common/text_encoding.h"

namespace zmk {

// The entries of a list file too many to keep in memory, such as the file
// blocks of the log of a cleaning of a hundred thousand files. The first
// megabyte waits in memory, the rest in a scratch file beside the list's path,
// so that memory stays flat however long the list grows. The file it writes
// is the one writeListFile writes for the same entries, text form included.
class SpooledList {
  public:
    explicit SpooledList(std::string listPath, TextPolicy policy = nativeTextPolicy());

    // An entry that does not fit on one line is left out, as writeListFile
    // leaves it out.
    void add(std::string_view entry);
    std::size_t size() const { return m_count; }

    // Replaces the list file atomically with the head, the entries added and
    // the tail. Once only: the entries are gone afterwards. False when the
    // file cannot be written, or the entries could not be kept.
    bool writeFile(const std::vector<std::string>& head, const std::vector<std::string>& tail);

  private:
    void spill();
    bool copySpilled(AtomicFileWriter& file, bool unmarked);
    std::string formOf(std::string_view text, bool unmarked) const;

    std::string m_path;
    TextPolicy m_policy;
    std::string m_pending;  // entries not yet spilled, each followed by CR LF
    std::unique_ptr<ScratchFile> m_spilled;
    bool m_kept = true;      // no spill failed
    UnmarkedFormCheck m_form;  // of the entries
    std::string m_first;     // the first entry, which decides how the file begins
    std::size_t m_count = 0;
};

}  // namespace zmk
