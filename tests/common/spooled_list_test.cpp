/*
 * Tests SpooledList, which collects entries with add(), keeps most of them on disk when there are
 * many, and then writes them between a head and a tail with writeFile. The bytes it writes are
 * compared with those writeListFile gives for the whole list at once, under both text policies,
 * for small lists and for lists of over two megabytes. Further tests cover the leading
 * byte-order-mark case and check that no spool file is left beside the list. A missing folder
 * makes writeFile fail.
 */
#include "common/spooled_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/list_file.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

using Entries = std::vector<std::string>;

// Both policies, so every comparison covers the Windows-1250 choice and the UTF-8 choice.
constexpr TextPolicy kPolicies[] = {TextPolicy::Utf8Preferred, TextPolicy::Windows1250Preferred};

class SpooledListTest : public testing::Test {
  protected:
    // The bytes that writeListFile writes for the head, the entries and the tail.
    std::string bytesInOneGo(const Entries& head, const Entries& entries, const Entries& tail, TextPolicy policy)
    {
        // Joins head, entries and tail into one vector in that order, matching the order writeFile
        // takes them.
        Entries all = head;
        all.insert(all.end(), entries.begin(), entries.end());
        all.insert(all.end(), tail.begin(), tail.end());
        const std::string path = m_folder / "w jednym.zmk";
        EXPECT_TRUE(writeListFile(path, all, policy));
        return readWholeFile(path).value_or("<none>");
    }

    std::string bytesSpooled(const Entries& head, const Entries& entries, const Entries& tail, TextPolicy policy)
    {
        const std::string path = m_folder / "spool.zmk";
        // Entries go through add() one by one, while head and tail are given only at writeFile.
        SpooledList list(path, policy);
        for (const std::string& entry : entries) {
            list.add(entry);
        }
        EXPECT_TRUE(list.writeFile(head, tail));
        return readWholeFile(path).value_or("<none>");
    }

    // Enough blocks of a cleaning log that most of them wait on disk, not in memory.
    static Entries manyEntries(const std::string& oneOfThem)
    {
        Entries entries;
        // 40000 entries with non-ASCII text pass two megabytes. The deciding name sits both in the
        // middle and at the end, so the encoding chosen depends on entries far from the start.
        for (int i = 0; i < 40000; ++i) {
            entries.push_back("Lokalizacja: /home/ola/Pobrane/zażółć/plik" + std::to_string(i) + ".tmp");
        }
        entries[entries.size() / 2] = oneOfThem;
        entries.push_back(oneOfThem);
        return entries;
    }

    test::TempFolder m_folder;
    const Entries m_head = {"==== Dane raportu ====", "Zignorowano: 0", ""};
    const Entries m_tail = {"", "", "===="};
};

// However many entries wait on disk, and wherever among them a name decides
// the text form, the file holds what writeListFile would have written.
TEST_F(SpooledListTest, WritesTheBytesOfAListWrittenInOneGo)
{
    // The lists include one whose entries carry a line break or a NUL, which writeListFile leaves
    // out, and an empty list.
    const Entries fewLists[] = {
        {"zażółć.tmp", "", "ĄĆĘ*.log"},
        {"/home/ola/Рабочий стол/отчёт.tmp", "/home/ola/文档/报告.log"},
        {"/home/ola/zażółć.tmp", "/home/ola/\xFF\xFE.tmp"},
        {"/d/a\nb.tmp", "/d/c.tmp", std::string("/d/n\0ul", 6)},
        {},
    };
    for (const TextPolicy policy : kPolicies) {
        for (const Entries& entries : fewLists) {
            SCOPED_TRACE(testing::PrintToString(entries));
            EXPECT_EQ(bytesSpooled(m_head, entries, m_tail, policy), bytesInOneGo(m_head, entries, m_tail, policy));
            // The head and tail lines are held to one line each too.
            EXPECT_EQ(bytesSpooled(entries, {}, entries, policy), bytesInOneGo(entries, {}, entries, policy));
        }
        // The three names change the outcome: a Polish one fits Windows-1250, a Chinese one does
        // not, and the lone FF byte is not valid UTF-8.
        for (const std::string& name : {std::string("/home/ola/zwykły.tmp"), std::string("/home/ola/报告.log"),
                                        std::string("/home/ola/\xFF.tmp")}) {
            SCOPED_TRACE(name);
            const Entries entries = manyEntries(name);
            const std::string spooled = bytesSpooled(m_head, entries, m_tail, policy);
            EXPECT_GT(spooled.size(), std::size_t{2} << 20);
            // EXPECT_TRUE on the comparison, so a failure does not print both strings of several
            // megabytes.
            EXPECT_TRUE(spooled == bytesInOneGo(m_head, entries, m_tail, policy));
        }
    }
}

// A file that would begin like the mark gets it, as encodeAnsiText gives it.
TEST_F(SpooledListTest, ABeginningLikeTheMarkIsMarked)
{
    // The byte-order-mark-like entry is tried as the first entry and as the first tail line, and
    // the file must get the mark both ways. Nothing at all written gives an empty file.
    for (const TextPolicy policy : kPolicies) {
        const Entries entries = {"\xEF\xBB\xBFpierwszy.tmp", "drugi.tmp"};
        EXPECT_EQ(bytesSpooled({}, entries, {}, policy), bytesInOneGo({}, entries, {}, policy));
        EXPECT_EQ(bytesSpooled({}, {}, entries, policy), bytesInOneGo({}, {}, entries, policy));
        EXPECT_EQ(bytesSpooled({}, {}, {}, policy), "");
    }
}

TEST_F(SpooledListTest, LeavesNothingBesideTheListAndFailsWhereNothingCanBeWritten)
{
    {
        // This list is destroyed without writeFile, and whatever it spooled must not stay in the
        // folder.
        SpooledList dropped(m_folder / "porzucony.zmk");
        for (const std::string& entry : manyEntries("x")) {
            dropped.add(entry);
        }
    }
    const std::string path = m_folder / "log.zmk";
    SpooledList list(path);
    for (const std::string& entry : manyEntries("x")) {
        list.add(entry);
    }
    ASSERT_TRUE(list.writeFile(m_head, m_tail));
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
        names.push_back(entry.path().filename());
    }
    // Only the written list remains in the folder: neither the dropped list nor the written one
    // leaves a spool file behind.
    EXPECT_EQ(names, std::vector<std::filesystem::path>{"log.zmk"});

    // The parent folder does not exist, so adding entries still works but writeFile reports
    // failure.
    SpooledList nowhere(m_folder / "brak/log.zmk");
    for (const std::string& entry : manyEntries("x")) {
        nowhere.add(entry);
    }
    EXPECT_FALSE(nowhere.writeFile(m_head, m_tail));
}

}  // namespace
}  // namespace zmk
