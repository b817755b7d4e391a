#include "main/scan/mask_set.h"

#include <random>

#include <gtest/gtest.h>

namespace zmk {
namespace {

TEST(MaskSet, AnswersLikeTheMasksOneByOne)
{
    const std::vector<std::string> masks{
        "*.tmp", "*.bak",       "*@*].txt",        "*.~*",     "~*.*",   "thumbs.db",
        "*~",    "core.[0-9]*", "hs_err_pid*.log", "*.tar.gz", "Zażółć*"};
    const MaskSet set(masks);
    const std::pair<const char*, bool> names[] = {
        {"a.TMP", true},    {"a.tmp.txt", false}, {"x@y].txt", true},         {"plik.~01", true},
        {"~WRL.tmp", true}, {"~plik", false},     {"Thumbs.DB", true},        {"notes.txt~", true},
        {"core.123", true}, {"core", false},      {"hs_err_pid77.log", true}, {"a.tar.gz", true},
        {"a.gz", false},    {"ZAŻÓŁĆ.txt", true}, {"README", false},          {"", false},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(set.matches(name), expected) << name;
    EXPECT_FALSE(set.holdsStarDotStar());
    EXPECT_TRUE(MaskSet({"x", "*.*"}).holdsStarDotStar());
    EXPECT_TRUE(MaskSet({"*.*"}).holdsStarDotStar());
    EXPECT_FALSE(MaskSet(std::vector<std::string>{}).matches("a"));
    EXPECT_TRUE(MaskSet({"*"}).matches(""));
    EXPECT_TRUE(MaskSet({""}).matches(""));
    EXPECT_FALSE(MaskSet({""}).matches("a"));
}

// The compiled set must give exactly the answer of the plain matcher, for any
// mask shape. Names and masks come from a small alphabet so that they collide.
TEST(MaskSet, RandomMasksAndNamesAgreeWithThePlainMatcher)
{
    std::mt19937 random(20261213);
    const std::vector<std::string> nameAlphabet{"a", "b", "A", ".", "~", "ą", "Ą", "x", "[", "]", "-", "1"};
    const std::vector<std::string> maskAlphabet{"a", "b",    "B",    ".",     "~", "ą", "x", "*", "*",
                                                "?", "[ab]", "[!a]", "[a-c]", "[", "]", "1", "*."};
    auto pick = [&](const std::vector<std::string>& alphabet, int maxLength) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, maxLength)(random);
        for (int i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };

    int disagreements = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> masks;
        const int maskCount = std::uniform_int_distribution<int>(1, 6)(random);
        for (int m = 0; m < maskCount; ++m)
            masks.push_back(pick(maskAlphabet, 5));
        std::vector<MaskPattern> plain;
        for (const auto& mask : masks)
            plain.emplace_back(mask);
        const MaskSet compiled(masks);
        for (int n = 0; n < 60; ++n) {
            const std::string name = pick(nameAlphabet, 7);
            const bool expected = std::any_of(plain.begin(), plain.end(),
                                              [&](const MaskPattern& p) { return p.matches(name); });
            if (compiled.matches(name) != expected && ++disagreements < 10)
                ADD_FAILURE() << "name '" << name << "' masks " << ::testing::PrintToString(masks);
        }
    }
    EXPECT_EQ(disagreements, 0);
}

}  // namespace
}  // namespace zmk
