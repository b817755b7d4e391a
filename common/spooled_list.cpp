/*
 * Gathers list entries as CR LF lines in memory and, once a megabyte has built up, appends them to
 * a scratch file; writeFile then writes head, entries and tail through one atomic writer. add
 * feeds each entry both to the buffer and to an UnmarkedFormCheck, so that by writeFile time it is
 * known whether the whole file can go out in the policy's own bytes or needs the mark and UTF-8.
 * writeFile resets every member, so entries added after it begin a new list.
 */
#include "common/spooled_list.h"

#include <memory>
#include <utility>

#include "common/list_file.h"

namespace zmk {
namespace {

// The size at which m_pending is spilled; kCopyChunk below is the read buffer for copying the
// scratch file back.
constexpr std::size_t kHeldInMemory = std::size_t{1} << 20;
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

std::string joinFitting(const std::vector<std::string>& entries)
{
    std::string text;
    for (const auto& entry : entries) {
        // The same filter add applies, so head and tail lines are dropped exactly as entries are.
        if (fitsOnOneListLine(entry)) {
            text += entry;
            text += "\r\n";
        }
    }
    return text;
}

}  // namespace

SpooledList::SpooledList(std::string listPath, TextPolicy policy)
    : m_path(std::move(listPath)), m_policy(policy), m_form(policy)
{
}

void SpooledList::add(std::string_view entry)
{
    if (!fitsOnOneListLine(entry)) {
        return;
    }
    m_form.add(entry);
    // Only the first accepted entry is kept in m_first.
    if (m_count++ == 0) {
        m_first = entry;
    }
    m_pending += entry;
    m_pending += "\r\n";
    // Spilling at the threshold keeps m_pending at about a megabyte plus one entry at most.
    if (m_pending.size() >= kHeldInMemory) {
        spill();
    }
}

void SpooledList::spill()
{
    if (!m_spilled) {
        m_spilled = std::make_unique<ScratchFile>(m_path);
    }
    // Once a write fails, m_kept stays false and later spills skip writing; the buffer is still
    // cleared so memory stays flat, and writeFile then reports failure.
    m_kept = m_kept && m_spilled->write(m_pending);
    m_pending.clear();
}

std::string SpooledList::formOf(std::string_view text, bool unmarked) const
{
    return unmarked ? unmarkedForm(text, m_policy) : std::string(text);
}

// Lines never break a character, so the spilled text is converted line by line.
bool SpooledList::copySpilled(AtomicFileWriter& file, bool unmarked)
{
    if (!m_spilled) {
        return true;
    }
    if (!m_kept || !m_spilled->rewind()) {
        return false;
    }
    const auto chunk = std::make_unique<char[]>(kCopyChunk);
    std::string carried;
    for (;;) {
        const auto read = m_spilled->read(chunk.get(), kCopyChunk);
        if (!read) {
            return false;
        }
        if (*read == 0) {
            // End of the scratch file: the remainder is written, empty when the last line ended
            // with its line break.
            return file.write(formOf(carried, unmarked));
        }
        // Bytes after the last '\n' wait in carried until a later chunk completes their line, so
        // formOf never converts a character split between two reads.
        carried.append(chunk.get(), *read);
        const std::size_t lineEnd = carried.rfind('\n');
        if (lineEnd != std::string::npos) {
            if (!file.write(formOf(std::string_view(carried).substr(0, lineEnd + 1), unmarked))) {
                return false;
            }
            carried.erase(0, lineEnd + 1);
        }
    }
}

bool SpooledList::writeFile(const std::vector<std::string>& head, const std::vector<std::string>& tail)
{
    const std::string headText = joinFitting(head);
    const std::string tailText = joinFitting(tail);
    // As encodeAnsiText: the policy's own bytes unless some text has none, or
    // unless they would begin like the mark.
    const std::string beginning = headText + (m_count > 0 ? m_first + "\r\n" : tailText);
    // A copy of the entries' check, so head and tail are judged together with the entries.
    UnmarkedFormCheck whole = m_form;
    whole.add(headText);
    whole.add(tailText);
    const bool unmarked = whole.holds() && !startsWithByteOrderMark(unmarkedForm(beginning, m_policy));
    AtomicFileWriter file(m_path);
    // Mark first when needed, then head, spilled entries (added before the pending ones), pending
    // entries and tail; the chain stops at the first failed write.
    const bool written = (unmarked || file.write(kByteOrderMark)) && file.write(formOf(headText, unmarked)) &&
                         copySpilled(file, unmarked) && file.write(formOf(m_pending, unmarked)) &&
                         file.write(formOf(tailText, unmarked));
    // The state is reset whatever the outcome, so a failed write still loses the entries.
    m_spilled.reset();
    m_pending.clear();
    m_first.clear();
    m_count = 0;
    m_kept = true;
    m_form = UnmarkedFormCheck(m_policy);
    // The file is committed only when every write succeeded.
    return written && file.commit();
}

}  // namespace zmk
