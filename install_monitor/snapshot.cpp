/*
 * Turns a Snapshot into line-based text and back, and reads or replaces the store file that holds
 * it. serializeSnapshot writes a header, the keyed fields, one "size writeTime path" line per file
 * and an end line with the count. parseSnapshot reads the same lines in the same order through
 * LineReader, field and numberField. It rejects text that is out of order, unsorted, cut off or
 * followed by anything. Paths pass through escapePath and unescapePath so that each fits on one
 * line.
 */
#include "install_monitor/snapshot.h"

#include <algorithm>
#include <charconv>

#include "common/file_io.h"
#include "platform/file_system.h"

namespace zmk::install_monitor {
namespace {

constexpr std::string_view kHeader = "ZMK-INST-STAN 1";
constexpr char kHex[] = "0123456789ABCDEF";

// Accepts both upper and lower case hex digits, though escapePath writes only upper case; -1 marks
// a byte that is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Only a whole decimal text with an optional leading '-' passes: "12" gives 12, while "12x", "",
// "+5", " 5" or a value past int64 give nullopt.
std::optional<std::int64_t> parseNumber(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Reads the text line by line (LF only: every other control byte of a path is escaped).
class LineReader {
  public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    std::optional<std::string_view> next()
    {
        // At the end of the text next gives nullopt, which field and numberField treat like a line
        // with the wrong key.
        if (m_pos >= m_text.size())
            return std::nullopt;
        const std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            return std::nullopt;  // every line ends with LF: the rest was cut
        const std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        return line;
    }
    // True only when the last LF read was the text's last byte; parseSnapshot uses it to refuse
    // anything after the end line.
    bool atEnd() const { return m_pos == m_text.size(); }

  private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// "key value": the value after the key and one blank; nullopt when the line has another key.
std::optional<std::string_view> field(std::optional<std::string_view> line, std::string_view key)
{
    // "folder x" gives "x" and "folder " gives an empty value, while "folder" alone and "folderx
    // y" give nullopt.
    if (!line || line->size() <= key.size() || !line->starts_with(key) || (*line)[key.size()] != ' ')
        return std::nullopt;
    return line->substr(key.size() + 1);
}

std::optional<std::int64_t> numberField(std::optional<std::string_view> line, std::string_view key)
{
    const auto value = field(line, key);
    return value ? parseNumber(*value) : std::nullopt;
}

}  // namespace

// Backslash, LF, CR and TAB get two-character escapes. Every other byte below 0x20, and 0x7F,
// becomes \x with two upper-case hex digits, so 0x01 becomes \x01. All other bytes are copied as
// they are, UTF-8 included.
std::string escapePath(std::string_view path)
{
    std::string escaped;
    escaped.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\': escaped += "\\\\"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            case '\t': escaped += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    escaped += "\\x";
                    escaped += kHex[byte >> 4];
                    escaped += kHex[byte & 0x0F];
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

// Reverses escapePath and refuses what it never writes: a raw control byte, a lone backslash at
// the end, an unknown escape, a \x without two hex digits, or \x00.
std::optional<std::string> unescapePath(std::string_view text)
{
    std::string path;
    path.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;  // never written raw
        if (c != '\\') {
            path += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
            case '\\': path += '\\'; break;
            case 'n': path += '\n'; break;
            case 'r': path += '\r'; break;
            case 't': path += '\t'; break;
            case 'x': {
                // i is at the 'x', so its digits are at i+1 and i+2. For the text \x4 (size 3, i =
                // 1), i+2 is 3 and the escape is refused.
                if (i + 2 >= text.size())
                    return std::nullopt;
                const int high = hexValue(text[i + 1]);
                const int low = hexValue(text[i + 2]);
                if (high < 0 || low < 0 || (high == 0 && low == 0))
                    return std::nullopt;
                path += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's ++i then steps past the second one.
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return path;
}

// Writes the fields in the fixed order parseSnapshot expects. The file count is written before the
// file lines and again on the end line, so a text cut between them no longer parses. The reserve
// is only an estimate.
std::string serializeSnapshot(const Snapshot& snapshot)
{
    std::string text;
    text.reserve(64 + snapshot.files.size() * 96);
    text += kHeader;
    text += '\n';
    text += "czas " + std::to_string(snapshot.takenAt) + '\n';
    for (const std::string& root : snapshot.roots)
        text += "folder " + escapePath(root) + '\n';
    for (const std::string& failed : snapshot.failedFolders)
        text += "nieczytelny " + escapePath(failed) + '\n';
    text += "folderow " + std::to_string(snapshot.folderCount) + '\n';
    text += "plikow " + std::to_string(snapshot.files.size()) + '\n';
    // Files are written in vector order, and parseSnapshot takes them back only when that order
    // strictly increases by snapshotPathLess.
    for (const SnapshotEntry& file : snapshot.files) {
        text += std::to_string(file.size);
        text += ' ';
        text += std::to_string(file.writeTime);
        text += ' ';
        text += escapePath(file.path);
        text += '\n';
    }
    text += "koniec " + std::to_string(snapshot.files.size()) + '\n';
    return text;
}

// Any deviation gives nullopt, never a partial snapshot. There may be zero or more folder lines,
// and they must all come before the nieczytelny lines, which must come before folderow.
std::optional<Snapshot> parseSnapshot(std::string_view text)
{
    LineReader lines(text);
    // A missing first line compares unequal to the header as well.
    if (lines.next() != kHeader)
        return std::nullopt;
    Snapshot snapshot;
    const auto takenAt = numberField(lines.next(), "czas");
    if (!takenAt)
        return std::nullopt;
    snapshot.takenAt = *takenAt;

    std::optional<std::string_view> line = lines.next();
    // line keeps the first line that is not a folder line and carries it into the next loop, so no
    // line is skipped or read twice.
    for (; field(line, "folder"); line = lines.next()) {
        auto root = unescapePath(*field(line, "folder"));
        if (!root)
            return std::nullopt;
        snapshot.roots.push_back(std::move(*root));
    }
    for (; field(line, "nieczytelny"); line = lines.next()) {
        auto failed = unescapePath(*field(line, "nieczytelny"));
        if (!failed)
            return std::nullopt;
        snapshot.failedFolders.push_back(std::move(*failed));
    }
    // folderow is taken from the line the loops left over, and plikow from the line after it.
    const auto folders = numberField(line, "folderow");
    const auto count = numberField(lines.next(), "plikow");
    if (!folders || !count || *count < 0)
        return std::nullopt;
    snapshot.folderCount = *folders;
    // The count comes from the file: reserve no more than its text can hold.
    snapshot.files.reserve(
        static_cast<std::size_t>(std::min<std::int64_t>(*count, static_cast<std::int64_t>(text.size() / 6))));
    for (std::int64_t i = 0; i < *count; ++i) {
        const auto fileLine = lines.next();
        if (!fileLine)
            return std::nullopt;
        const std::size_t first = fileLine->find(' ');
        // With no first blank, second stays npos, so any line with fewer than two blanks is
        // refused. Only the first two blanks split, so the path may contain blanks.
        const std::size_t second = first == std::string_view::npos ? first : fileLine->find(' ', first + 1);
        if (second == std::string_view::npos)
            return std::nullopt;
        const auto size = parseNumber(fileLine->substr(0, first));
        const auto writeTime = parseNumber(fileLine->substr(first + 1, second - first - 1));
        auto path = unescapePath(fileLine->substr(second + 1));
        if (!size || !writeTime || !path || path->empty())
            return std::nullopt;
        SnapshotEntry entry{std::move(*path), *size, *writeTime};
        // Sorted with no path twice, as written; anything else was not written by us.
        if (!snapshot.files.empty() && !snapshotPathLess(snapshot.files.back(), entry))
            return std::nullopt;
        snapshot.files.push_back(std::move(entry));
    }
    // The end line must repeat the count and be the last line; a missing end line gives nullopt,
    // which never equals the count.
    if (numberField(lines.next(), "koniec") != *count || !lines.atEnd())
        return std::nullopt;
    return snapshot;
}

// Only a path that is neither a file nor a folder is Missing, with an empty snapshot; a folder at
// the path is read like a file.
StoredSnapshot loadSnapshot(FileSystem& files, const std::string& path)
{
    if (!files.fileExists(path) && !files.folderExists(path))
        return {};
    const std::optional<std::string> text = readWholeFile(path);
    if (!text)
        return {StoreState::Damaged, {}};
    std::optional<Snapshot> snapshot = parseSnapshot(*text);
    if (!snapshot)
        return {StoreState::Damaged, {}};
    return {StoreState::Loaded, std::move(*snapshot)};
}

bool storeSnapshot(const std::string& path, const Snapshot& snapshot)
{
    return writeFileAtomically(path, serializeSnapshot(snapshot));
}

}  // namespace zmk::install_monitor
