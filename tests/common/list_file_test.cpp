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
    test::TempFolder m_folder;
    const Entries m_polish = {"zażółć.tmp", "", "ĄĆĘ*.log"};
};

TEST_F(ListFileTest, WritesWindows1250WhenEverythingFits)
{
    const std::string path = m_folder / "lista.dat";
    ASSERT_TRUE(writeListFile(path, m_polish, TextPolicy::Utf8Preferred));
    EXPECT_EQ(readWholeFile(path).value_or(""), "za\xBF\xF3\xB3\xE6.tmp\r\n\r\n\xA5\xC6\xCA*.log\r\n");
    EXPECT_EQ(readListFile(path, TextPolicy::Utf8Preferred), m_polish);
    EXPECT_EQ(readListFile(path, TextPolicy::Windows1250Only), m_polish);
}

TEST_F(ListFileTest, KeepsUtf8WhenSomethingDoesNotFit)
{
    const std::string path = m_folder / "lista.dat";
    const Entries entries = {"zażółć", "日本.txt"};
    ASSERT_TRUE(writeListFile(path, entries, TextPolicy::Utf8Preferred));
    EXPECT_EQ(readWholeFile(path).value_or(""), "zażółć\r\n日本.txt\r\n");
    EXPECT_EQ(readListFile(path, TextPolicy::Utf8Preferred), entries);
}

TEST_F(ListFileTest, ReadsFilesMadeElsewhere)
{
    // A UTF-8 file with a byte-order mark and LF endings, as Linux editors write it.
    const std::string utf8 = m_folder.write("utf8.dat", "\xEF\xBB\xBFzażółć.tmp\n\nĄĆĘ*.log\n");
    EXPECT_EQ(readListFile(utf8, TextPolicy::Utf8Preferred), m_polish);
    // An old file with lone CR endings in Windows-1250.
    const std::string old = m_folder.write("old.dat", "za\xBF\xF3\xB3\xE6.tmp\r\r\xA5\xC6\xCA*.log");
    EXPECT_EQ(readListFile(old, TextPolicy::Utf8Preferred), m_polish);
}

TEST_F(ListFileTest, MissingFileIsNotAnEmptyList)
{
    EXPECT_FALSE(readListFile(m_folder / "brak.dat").has_value());
    EXPECT_FALSE(writeListFile(m_folder / "brak/lista.dat", m_polish));
}

}  // namespace
}  // namespace zmk
