#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "main/scan/mask_automaton.h"

namespace zmk {

// A whole mask list compiled once, answering "does any mask match this name"
// at a cost that does not grow with the list: exact names and "*.ext" through
// hash lookups, every other mask through one automaton over the name's
// characters.
//
// It answers on one thread at a time (the automaton grows as names arrive);
// a walk on another thread compiles its own.
class MaskSet {
  public:
    MaskSet() = default;
    explicit MaskSet(const std::vector<std::string>& masks);

    bool matches(std::string_view name);
    // name already folded with foldCase.
    bool matchesFolded(std::string_view foldedName);

    bool empty() const { return m_count == 0; }
    // Whether the list holds the mask "*.*" itself (without regard to case).
    bool holdsStarDotStar() const { return m_holdsStarDotStar; }

  private:
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using TextSet = std::unordered_set<std::string, TransparentHash, std::equal_to<>>;

    static bool lookUp(const TextSet& set, std::string_view key) { return set.find(key) != set.end(); }

    std::size_t m_count = 0;
    bool m_holdsStarDotStar = false;
    TextSet m_exact;        // no wildcard
    TextSet m_dotSuffixes;  // "*.ext": the part from a dot on
    MaskAutomaton m_others;
};

}  // namespace zmk
