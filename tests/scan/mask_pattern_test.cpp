/*
 * Checks matchesMask against a table of mask, name and expected answer. The table covers
 * case-insensitive matching including non-ASCII letters, the dot as an ordinary character, empty
 * masks and names, bracket sets with negation and ranges, unclosed brackets taken literally, and
 * runs of stars.
 */
#include "main/scan/mask_pattern.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

TEST(MaskPattern, MatchesBareNamesByTheMaskLanguage)
{
    // In the last row the name has no b, so every placement of the many stars must be tried and
    // rejected before the answer is false.
    const MaskCase cases[] = {
        {"*.tmp", "a.tmp", true},
        {"*.tmp", "A.TMP", true},
        {"*.tmp", ".tmp", true},
        {"*.tmp", "a.tmp.txt", false},
        {"*.tmp", "atmp", false},
        {"*.*", "README", false},  // the dot is an ordinary character
        {"*.*", "a.", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"?", "", false},
        {"~*.*", "~WRL0001.tmp", true},
        {"*.~*", "plik.~01", true},
        {"*@*].txt", "jan@strona[1].txt", true},
        {"*@*].txt", "jan@strona.txt", false},
        {"zam??tek*.jp?", "Zamiatek01.jpg", true},
        {"zam??tek*.jp?", "Zamitek01.jpg", false},
        {"r?port.*", "raport.log", true},
        {"[a-c]*.log", "b.log", true},
        {"[a-c]*.log", "B.LOG", true},
        {"[a-c]*.log", "d.log", false},
        {"[!a-c]*.log", "d.log", true},
        {"[!a-c]*.log", "a.log", false},
        {"[xyz].dat", "y.dat", true},
        {"[xyz].dat", "xy.dat", false},
        {"[c-a].x", "b.x", true},            // a reversed range still means a-c
        {"[].x", "a.x", false},              // an empty set matches no character
        {"plik[1.txt", "plik[1.txt", true},  // an unclosed bracket is literal
        {"plik[1.txt", "plik1.txt", false},
        {"ZAŻÓŁĆ*", "zażółć gęślą.txt", true},
        {"*ą", "ĄĄĄ", true},
        {"[ą-ć]*", "Ć.txt", true},
        {"**a**b**", "xaxb", true},
        {"*a*b", "ab ab abc", false},
        {"*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

}  // namespace
}  // namespace zmk
