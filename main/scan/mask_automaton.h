#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "main/scan/mask_pattern.h"

namespace zmk {

// Any number of masks as one deterministic automaton over the characters of
// a folded name: a name costs one table step per character, however many
// masks there are and whatever their shape.
//
// The automaton is built as names need it: a state is the set of places the
// masks can have reached; a step not taken before is worked out from the
// masks once and remembered. The places of masks that begin with "*" are in
// every state and are kept out of the stored sets. When the remembered states
// grow past a bound they are forgotten and built again, so memory stays
// bounded whatever the names.
//
// It answers on one thread at a time: answering may add states.
class MaskAutomaton {
  public:
    // The bound on remembered states, unless a test asks for another.
    static constexpr std::size_t kMaxStates = 8192;

    MaskAutomaton() = default;
    explicit MaskAutomaton(const std::vector<MaskPattern>& masks, std::size_t maxStates = kMaxStates);
    // A copy starts without the states built so far.
    MaskAutomaton(const MaskAutomaton& other);
    MaskAutomaton& operator=(const MaskAutomaton& other);
    MaskAutomaton(MaskAutomaton&&) noexcept = default;
    MaskAutomaton& operator=(MaskAutomaton&&) noexcept = default;

    bool empty() const { return m_maskCount == 0; }
    // name already folded with foldCase.
    bool matchesFolded(std::string_view foldedName);

    // How many states are remembered now.
    std::size_t stateCount() const { return m_states.size(); }

  private:
    using Place = std::uint32_t;
    using PlaceSet = std::vector<Place>;  // sorted, each once
    using Kind = MaskPattern::Kind;

    struct PlaceInfo {
        Kind kind = Kind::Literal;
        bool end = false;      // the whole mask has matched
        bool settled = false;  // a "*" followed only by "*": whatever follows matches
        std::uint32_t literalClass = 0;
        std::uint32_t set = 0;  // index into m_setTakesClass
    };
    struct PlaceSetHash {
        std::size_t operator()(const PlaceSet& places) const;
    };
    enum StateFlag : std::uint8_t { kAccepting = 1, kSettled = 2, kDead = 4 };

    void addCharacterClasses(const std::vector<MaskPattern>& masks);
    std::uint32_t classOf(char32_t c) const;
    void addPlaces(const MaskPattern& mask, PlaceSet& starts);
    void close(PlaceSet& places) const;
    PlaceSet step(const PlaceSet& places, std::uint32_t characterClass) const;
    PlaceSet withoutPersistent(PlaceSet places) const;
    void forgetStates();
    std::int32_t stateFor(PlaceSet places);
    std::int32_t transition(std::int32_t state, std::uint32_t characterClass);

    std::size_t m_maskCount = 0;
    std::size_t m_maxStates = kMaxStates;
    bool m_matchesEverything = false;

    // Characters in classes that every mask treats alike.
    std::vector<char32_t> m_classStarts;  // sorted; class i holds [m_classStarts[i-1], m_classStarts[i])
    std::array<std::uint32_t, 128> m_asciiClass{};
    std::uint32_t m_classCount = 1;
    std::vector<std::vector<bool>> m_setTakesClass;

    std::vector<PlaceInfo> m_places;
    PlaceSet m_startPlaces;  // where every mask starts, closed, without the persistent places
    PlaceSet m_persistent;   // in every state: the start of each mask that begins with "*"
    std::vector<PlaceSet> m_persistentSteps;  // per class: where the persistent places lead, without them

    // The states built so far: their place sets (m_states points at the map's
    // keys), flags and steps (-1: not worked out).
    std::unordered_map<PlaceSet, std::int32_t, PlaceSetHash> m_stateIds;
    std::vector<const PlaceSet*> m_states;
    std::vector<std::uint8_t> m_flags;
    std::vector<std::int32_t> m_next;
};

}  // namespace zmk
