#include "common/list_file.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

using Entries = std::vector<std::string>;

TEST(ListText, SplitsOnEveryKindOfLineBreak)
{
    const struct {
        std::string text;
        Entries entries;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\n", {"a", ""}},
        {"a\r\r\n", {"a", ""}},      // a lone CR, then CR LF
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {std::string("a\r\nb\0c\r\nd", 10), {"a", "b"}},
        {std::string("\0a", 2), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitListText(c.text), c.entries) << testing::PrintToString(c.text);
    }
}

TEST(ListText, JoinEndsEveryEntryWithCrLf)
{
    EXPECT_EQ(joinListText({}), "");
    EXPECT_EQ(joinListText({"a", "", "b"}), "a\r\n\r\nb\r\n");
    const Entries entries = {"*.tmp", "", "C:\\Windows\\Temp\\*"};
    EXPECT_EQ(splitListText(joinListText(entries)), entries);
}

class ListFileTest : public testing::Test {
  protected:
    std::string bytesOf(const Entries& entries, TextPolicy policy)
    {
        const std::string path = m_folder / "lista.dat";
        EXPECT_TRUE(writeListFile(path, entries, policy));
        return readWholeFile(path).value_or("<none>");
    }

    test::TempFolder m_folder;
    const Entries m_polish = {"zażółć.tmp", "", "ĄĆĘ*.log"};
};

// Whatever names a list holds, it reads back as written on the system that
// wrote it: "STÓŁ" in Windows-1250 passes for UTF-8, one Linux name that is not
// UTF-8 must not turn the others into Windows-1250, a name may start with what
// looks like a byte-order mark.
TEST_F(ListFileTest, EveryNameReadsBackByteForByte)
{
    const Entries lists[] = {
        {"/home/ola/STÓŁ/keep.tmp"},
        {"C:\\Dane\\STÓŁ\\keep.tmp", "", "ĄĆĘ*.log"},
        {"/home/ola/Рабочий стол/отчёт.tmp", "/home/ola/文档/报告.log", "/home/ola/😀.bak"},
        {"/home/ola/zażółć.tmp", "/home/ola/za\xBF\xF3\xB3\xE6.tmp", "/home/ola/\xFF\xFE.tmp"},
        {"\xEF\xBB\xBFpierwszy.tmp", "drugi.tmp"},
        {"c:\\a\xED\xA0\x80.tmp"},  // a lone surrogate of a Windows name
    };
    const std::string path = m_folder / "lista.dat";
    for (const Entries& entries : lists) {
        for (const TextPolicy policy : {TextPolicy::Utf8Preferred, TextPolicy::Windows1250Preferred}) {
            SCOPED_TRACE(testing::PrintToString(entries));
            ASSERT_TRUE(writeListFile(path, entries, policy));
            EXPECT_EQ(readListFile(path), entries);
        }
    }
}

TEST_F(ListFileTest, WindowsWritesWindows1250WhereEverythingFitsAndMarkedUtf8Otherwise)
{
    constexpr TextPolicy kWindows = TextPolicy::Windows1250Preferred;
    EXPECT_EQ(bytesOf(m_polish, kWindows), "za\xBF\xF3\xB3\xE6.tmp\r\n\r\n\xA5\xC6\xCA*.log\r\n");
    EXPECT_EQ(bytesOf({"zażółć", "日本.txt"}, kWindows), "\xEF\xBB\xBFzażółć\r\n日本.txt\r\n");
    EXPECT_EQ(bytesOf({}, kWindows), "");
}

TEST_F(ListFileTest, LinuxWritesUtf8MarkedOnlyWhereANameIsNotUtf8)
{
    constexpr TextPolicy kLinux = TextPolicy::Utf8Preferred;
    EXPECT_EQ(bytesOf(m_polish, kLinux), "zażółć.tmp\r\n\r\nĄĆĘ*.log\r\n");
    EXPECT_EQ(bytesOf({"zażółć", "\xFF.tmp"}, kLinux), "\xEF\xBB\xBFzażółć\r\n\xFF.tmp\r\n");
    EXPECT_EQ(bytesOf({}, kLinux), "");  // a saved empty list is a file of 0 bytes
}

TEST_F(ListFileTest, ReadsFilesMadeElsewhere)
{
    // A UTF-8 file with a byte-order mark and LF endings, as editors write it.
    const std::string utf8 = m_folder.write("utf8.dat", "\xEF\xBB\xBFzażółć.tmp\n\nĄĆĘ*.log\n");
    EXPECT_EQ(readListFile(utf8), m_polish);
    // An old file with lone CR endings in Windows-1250, as the shipped database and older lists.
    const std::string old = m_folder.write("old.dat", "za\xBF\xF3\xB3\xE6.tmp\r\r\xA5\xC6\xCA*.log");
    EXPECT_EQ(readListFile(old), m_polish);
    // An unmarked UTF-8 file (Notepad's default, Linux lists, hand-made ones).
    const std::string plain = m_folder.write("plain.dat", "zażółć.tmp\n\nĄĆĘ*.log\n");
    EXPECT_EQ(readListFile(plain), m_polish);
}

// A line break would make two entries of a name, each naming something else
// ("/d/a" protected instead of "/d/a\nb.tmp"); a NUL would end the list.
TEST_F(ListFileTest, AnEntryThatDoesNotFitOnOneLineIsLeftOut)
{
    const Entries entries = {"/d/a\nb.tmp", "/d/c.tmp", "/d/x\r", std::string("/d/n\0ul", 6), "/d/e.tmp"};
    const std::string path = m_folder / "lista.dat";
    ASSERT_TRUE(writeListFile(path, entries));
    EXPECT_EQ(readListFile(path), (Entries{"/d/c.tmp", "/d/e.tmp"}));
}

TEST_F(ListFileTest, MissingFileIsNotAnEmptyList)
{
    EXPECT_FALSE(readListFile(m_folder / "brak.dat").has_value());
    EXPECT_FALSE(writeListFile(m_folder / "brak/lista.dat", m_polish));
}

}  // namespace
}  // namespace zmk
