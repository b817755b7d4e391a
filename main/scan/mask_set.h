#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "main/scan/mask_pattern.h"

namespace zmk {

// A whole mask list compiled once, answering "does any mask match this name"
// in near-constant time: exact names, "*.ext" and other suffixes, and prefixes
// through hash lookups; the remaining masks through the one-mask matcher,
// each gated by a literal the name must contain.
class MaskSet {
  public:
    MaskSet() = default;
    explicit MaskSet(const std::vector<std::string>& masks);

    bool matches(std::string_view name) const;
    // name already folded with foldCase.
    bool matchesFolded(std::string_view foldedName) const;

    bool empty() const { return m_count == 0; }
    // Whether the list holds the mask "*.*" itself (without regard to case).
    bool holdsStarDotStar() const { return m_holdsStarDotStar; }

  private:
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using TextSet = std::unordered_set<std::string, TransparentHash, std::equal_to<>>;
    struct GatedPattern {
        MaskPattern pattern;
        std::string requiredLiteral;
    };

    void add(const std::string& foldedMask);
    static bool lookUp(const TextSet& set, std::string_view key) { return set.find(key) != set.end(); }

    std::size_t m_count = 0;
    bool m_holdsStarDotStar = false;
    bool m_matchesEverything = false;  // "*"
    TextSet m_exact;                   // no wildcard
    TextSet m_dotSuffixes;             // "*.ext": the part from a dot on
    // The rest is bucketed by the first or last byte of the name, so a name
    // meets only the few masks that can match it.
    struct Enclosed {
        std::string prefix;
        std::string suffix;
    };
    std::array<std::vector<std::string>, 256> m_suffixesByLastByte;   // "*abc"
    std::array<std::vector<std::string>, 256> m_prefixesByFirstByte;  // "abc*"
    std::array<std::vector<Enclosed>, 256> m_enclosedByFirstByte;     // "abc*xyz"
    std::vector<std::string> m_contained;                             // "*abc*"
    std::vector<GatedPattern> m_general;
};

}  // namespace zmk
