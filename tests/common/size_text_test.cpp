/*
 * Tests the size texts. listSum adds the decimal entries of a list, and kilobyteText and
 * kilobyteMegabyteText turn byte counts into Polish kB and MB figures. countText pairs a count
 * with "plików", and padTitle pads a title to a width counted in letters.
 */
#include "common/size_text.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

// Entries that are not numbers add nothing. A value that does not fit in 64 bits counts as 0. The
// sum stops at INT64_MAX instead of wrapping around.
TEST(SizeText, ListSumReadsDecimalEntries)
{
    const struct {
        std::vector<std::string> entries;
        const char* sum;
    } cases[] = {
        {{}, "0"},
        {{"1", "2", "3"}, "6"},
        {{"10", "abc", "", " 5 ", "+2", "-3", "12abc", "1.5"}, "14"},
        {{"4000000000", "4000000000"}, "8000000000"},  // beyond 32 bits
        {{"99999999999999999999"}, "0"},               // not a 64-bit number
        {{"9223372036854775807", "1"}, "9223372036854775807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listSum(c.entries), c.sum) << testing::PrintToString(c.entries);
    }
}

// kilobyteText divides by 1024 and rounds to two decimals. kilobyteMegabyteText truncates the kB
// figure toward zero and then divides that whole figure by 1000 for MB. For example, 5120 bytes
// gives 5 kB, then 0.005, which rounds to "0,01 MB". With 5119 bytes the truncated 4 kB gives
// "0,00". At INT64_MAX the kB text shows the precision limit of a double.
TEST(SizeText, KilobytesWithTwoDecimals)
{
    const struct {
        std::int64_t bytes;
        const char* kilobytes;
        const char* kilobytesAndMegabytes;
    } cases[] = {
        {0, "0,00 kB", "0 kB, 0,00 MB"},
        {1536, "1,50 kB", "1 kB, 0,00 MB"},
        {128, "0,13 kB", "0 kB, 0,00 MB"},  // 0.125 rounds up
        {1023, "1,00 kB", "0 kB, 0,00 MB"},
        {5120, "5,00 kB", "5 kB, 0,01 MB"},  // 0.005 MB rounds up
        {5119, "5,00 kB", "4 kB, 0,00 MB"},
        {2048000, "2000,00 kB", "2000 kB, 2,00 MB"},
        {10000000000, "9765625,00 kB", "9765625 kB, 9765,63 MB"},
        {-1536, "-1,50 kB", "-1 kB, 0,00 MB"},
        {INT64_MAX, "9007199254740992,00 kB", "9007199254740991 kB, 9007199254740,99 MB"},
    };
    const LocaleFormats polish = LocaleFormats::polish();
    for (const auto& c : cases) {
        EXPECT_EQ(kilobyteText(c.bytes, polish), c.kilobytes) << c.bytes;
        EXPECT_EQ(kilobyteMegabyteText(c.bytes, polish), c.kilobytesAndMegabytes) << c.bytes;
    }
    LocaleFormats english;
    english.decimalSeparator = ".";
    EXPECT_EQ(kilobyteText(1536, english), "1.50 kB");
}

// countText uses the same word for every count, and padTitle never cuts a title short.
TEST(SizeText, CountsAndTitles)
{
    EXPECT_EQ(countText(0), "0 plików");
    EXPECT_EQ(countText(1), "1 plików");
    EXPECT_EQ(countText(5000000000), "5000000000 plików");
    EXPECT_EQ(padTitle("Błąd", 8), "Błąd    ");  // four letters, six bytes
    EXPECT_EQ(padTitle("Informacja", 5), "Informacja");
    EXPECT_EQ(padTitle("", 3), "   ");
}

}  // namespace
}  // namespace zmk
