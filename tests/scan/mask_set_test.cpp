/*
 * Checks that MaskSet, which matches a name against many masks at once, answers exactly as the
 * MaskPatterns tried one by one. Fixed cases cover case folding, literal brackets, empty input and
 * the holdsStarDotStar query. Two randomized tests with fixed seeds compare the compiled set with
 * the plain matchers, first on short lists from small alphabets, then on lists of hundreds of
 * masks made by MixedLists, which builds names from the masks so that many match. A last test
 * bounds MaskAutomaton's states and checks that rebuilding states and copying change no answer.
 */
#include "main/scan/mask_set.h"

#include <random>

#include "common/case_fold.h"
#include "main/scan/mask_automaton.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

TEST(MaskSet, AnswersLikeTheMasksOneByOne)
{
    const std::vector<std::string> masks{
        "*.tmp", "*.bak",       "*@*].txt",        "*.~*",     "~*.*",   "thumbs.db",
        "*~",    "core.[0-9]*", "hs_err_pid*.log", "*.tar.gz", "Zażółć*"};
    MaskSet set(masks);
    const std::pair<const char*, bool> names[] = {
        {"a.TMP", true},    {"a.tmp.txt", false}, {"x@y].txt", true},         {"plik.~01", true},
        {"~WRL.tmp", true}, {"~plik", false},     {"Thumbs.DB", true},        {"notes.txt~", true},
        {"core.123", true}, {"core", false},      {"hs_err_pid77.log", true}, {"a.tar.gz", true},
        {"a.gz", false},    {"ZAŻÓŁĆ.txt", true}, {"README", false},          {"", false},
    };
    for (const auto& [name, expected] : names)
        EXPECT_EQ(set.matches(name), expected) << name;
    // None of these masks is exactly *.*, so the set does not report holding it, while any list
    // that contains it does.
    EXPECT_FALSE(set.holdsStarDotStar());
    EXPECT_TRUE(MaskSet({"x", "*.*"}).holdsStarDotStar());
    EXPECT_TRUE(MaskSet({"*.*"}).holdsStarDotStar());
    // An empty set matches nothing, and an empty mask matches only the empty name.
    EXPECT_FALSE(MaskSet(std::vector<std::string>{}).matches("a"));
    EXPECT_TRUE(MaskSet({"*"}).matches(""));
    EXPECT_TRUE(MaskSet({""}).matches(""));
    EXPECT_FALSE(MaskSet({""}).matches("a"));
}

// The compiled set must give exactly the answer of the plain matcher, for any
// mask shape. Names and masks come from a small alphabet so that they collide.
TEST(MaskSet, RandomMasksAndNamesAgreeWithThePlainMatcher)
{
    // A fixed seed makes every run draw the same masks and names, so a failure repeats.
    std::mt19937 random(20261213);
    // Small alphabets with case pairs, a two-byte letter and bracket characters make collisions
    // and edge cases frequent.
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
        MaskSet compiled(masks);
        for (int n = 0; n < 60; ++n) {
            const std::string name = pick(nameAlphabet, 7);
            const bool expected = std::any_of(plain.begin(), plain.end(),
                                              [&](const MaskPattern& p) { return p.matches(name); });
            // Only the first nine disagreements are printed; the total is checked after the loop.
            if (compiled.matches(name) != expected && ++disagreements < 10)
                ADD_FAILURE() << "name '" << name << "' masks " << ::testing::PrintToString(masks);
        }
    }
    EXPECT_EQ(disagreements, 0);
}

// Long lists of every shape, and names made from the masks themselves so that
// many of them match: the compiled set answers exactly as the plain matcher.
class MixedLists {
  public:
    explicit MixedLists(unsigned seed) : m_random(seed) {}

    std::string mask()
    {
        static const std::vector<std::string> pieces{"a",     "b", "ą", "Ż", ".",    "~",    "x",
                                                     "1",     "*", "*", "?", "[ab]", "[!a]", "[a-c]",
                                                     "[ą-ż]", "[", "]", "-", "tmp",  "kopia"};
        // pick(6) gives 0 to 5, so both 4 and 5 fall to the default branch and about a third of
        // the masks are random strings of pieces.
        switch (pick(6)) {
            case 0: return "*." + word(3);                                  // a hashed extension
            case 1: return word(6);                                         // an exact name
            case 2: return word(4) + "*";                                   // a prefix
            case 3: return "*" + word(3) + "*." + word(1) + "?" + word(1);  // inner literal, "?" suffix
            default: {
                std::string text;
                for (int i = 0, n = 1 + pick(7); i < n; ++i)
                    text += pieces[static_cast<std::size_t>(pick(static_cast<int>(pieces.size())))];
                return text;
            }
        }
    }

    // A name the mask probably matches, or a random one.
    std::string nameFor(const std::string& mask)
    {
        // One name in three is random; the rest are built from the mask.
        if (pick(3) == 0)
            return word(8);
        std::string name;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            const char c = mask[i];
            // Each star becomes 0 to 3 random letters, each ? one letter, and a closed bracket set
            // one random letter that may lie outside the set; other characters are copied,
            // upper-cased one time in five.
            if (c == '*')
                name += word(pick(4));
            else if (c == '?')
                name += word(1);
            else if (c == '[' && mask.find(']', i) != std::string::npos)
                name += word(1), i = mask.find(']', i);
            else
                name += pick(5) == 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        }
        return name;
    }

    // Uniform integer from 0 to bound-1; bound must be positive.
    int pick(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

  private:
    // Joins length pieces from the table; some pieces take more than one byte, so the byte length
    // can exceed length.
    std::string word(int length)
    {
        static const std::vector<std::string> letters{"a", "b", "c", "A", ".", "~", "ą",   "Ą",
                                                      "ż", "x", "1", "[", "]", "-", "\xff"};
        std::string text;
        for (int i = 0; i < length; ++i)
            text += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
        return text;
    }

    std::mt19937 m_random;
};

TEST(MaskSet, ListsOfHundredsOfMasksAgreeWithThePlainMatcher)
{
    MixedLists lists(20261214);
    int disagreements = 0;
    for (int round = 0; round < 12; ++round) {
        std::vector<std::string> masks;
        // Between 100 and 499 masks each round, with 3000 names each, every name built from one of
        // that round's masks.
        for (int m = 0, n = 100 + lists.pick(400); m < n; ++m)
            masks.push_back(lists.mask());
        // Each string converts to a MaskPattern for the reference answer.
        std::vector<MaskPattern> plain(masks.begin(), masks.end());
        MaskSet compiled(masks);
        for (int n = 0; n < 3000; ++n) {
            const std::string name =
                lists.nameFor(masks[static_cast<std::size_t>(lists.pick(static_cast<int>(masks.size())))]);
            const bool expected = std::any_of(plain.begin(), plain.end(),
                                              [&](const MaskPattern& p) { return p.matches(name); });
            if (compiled.matches(name) != expected && ++disagreements < 10)
                ADD_FAILURE() << "name '" << name << "' round " << round;
        }
    }
    EXPECT_EQ(disagreements, 0);
}

// Past its bound the automaton forgets its states and builds them again; a
// copy starts afresh. Neither changes an answer.
TEST(MaskAutomaton, ForgettingStatesAndCopyingChangeNoAnswer)
{
    MixedLists lists(7);
    std::vector<MaskPattern> masks;
    while (masks.size() < 300) {
        const std::string mask = lists.mask();
        // Masks made only of stars are skipped, and the loop runs until 300 others are kept.
        if (mask.find_first_not_of('*') != std::string::npos)  // "*" alone would answer every name at once
            masks.emplace_back(mask);
    }
    // A bound of 3 states makes the small automaton drop its states many times over 4000 names;
    // the other keeps its default bound.
    MaskAutomaton small(masks, 3);
    MaskAutomaton roomy(masks);
    for (int n = 0; n < 4000; ++n) {
        // Names are case-folded first because matchesFolded, on both the automaton and the
        // patterns, takes folded input.
        const std::string name =
            foldCase(lists.nameFor(masks[static_cast<std::size_t>(lists.pick(300))].text()));
        const bool expected = std::any_of(masks.begin(), masks.end(),
                                          [&](const MaskPattern& p) { return p.matchesFolded(name); });
        ASSERT_EQ(small.matchesFolded(name), expected) << name;
        ASSERT_EQ(roomy.matchesFolded(name), expected) << name;
        // The bound holds after every single query.
        EXPECT_LE(small.stateCount(), 3u);
    }
    EXPECT_GT(roomy.stateCount(), 3u);
    // The copy starts with one state yet answers as the original.
    MaskAutomaton copy = roomy;
    EXPECT_EQ(copy.stateCount(), 1u);
    for (const char* name : {"kopia.tmp", "a", "", "~ą.x1"})
        EXPECT_EQ(copy.matchesFolded(name), roomy.matchesFolded(name)) << name;
}

}  // namespace
}  // namespace zmk
