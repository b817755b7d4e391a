/*
 * Matches case-folded names against a set of masks using a deterministic automaton that is built
 * lazily. Construction splits code points into classes that every mask treats alike, and lays out
 * each mask's tokens as consecutive places, followed by an end place. A state is a sorted set of
 * places. transition works a state out on first use and caches it in m_next at row
 * state*m_classCount plus the class. Masks that begin with "*" keep their start place live
 * forever, so these persistent places are kept out of states and their steps are precomputed per
 * class. When m_maxStates is reached, the cache is dropped and rebuilt from the start state.
 */
#include "main/scan/mask_automaton.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace zmk {

std::size_t MaskAutomaton::PlaceSetHash::operator()(const PlaceSet& places) const
{
    // An xor-then-multiply hash per place. Sets are sorted and unique, so equal sets hash alike.
    std::size_t hash = 14695981039346656037ull;
    for (const Place place : places)
        hash = (hash ^ place) * 1099511628211ull;
    return hash;
}

MaskAutomaton::MaskAutomaton(const std::vector<MaskPattern>& masks, std::size_t maxStates)
    : m_maskCount(masks.size()), m_maxStates(std::max<std::size_t>(maxStates, 2))
{
    addCharacterClasses(masks);
    PlaceSet starts;
    for (const MaskPattern& mask : masks) {
        const auto start = static_cast<Place>(m_places.size());
        addPlaces(mask, starts);
        // A leading "*" keeps its place alive at every step, since step keeps an AnyRun place
        // where it is, so the mask could restart at any character.
        if (!mask.tokens().empty() && mask.tokens().front().kind == Kind::AnyRun)
            m_persistent.push_back(start);
    }
    // Closing reaches the places after a leading "*" before any character is read.
    close(starts);
    close(m_persistent);
    // A persistent place whose closure reaches an end belongs to a mask made only of "*", such as
    // "*", so every name matches.
    m_matchesEverything = std::any_of(m_persistent.begin(), m_persistent.end(),
                                      [this](Place place) { return m_places[place].end; });
    // Persistent places are left out of states because transition adds their steps at every
    // character.
    m_startPlaces = withoutPersistent(std::move(starts));
    for (std::uint32_t characterClass = 0; characterClass < m_classCount; ++characterClass)
        m_persistentSteps.push_back(withoutPersistent(step(m_persistent, characterClass)));
    // This makes the start set state 0, which matchesFolded takes as its first row.
    forgetStates();
}

MaskAutomaton::MaskAutomaton(const MaskAutomaton& other)
    : m_maskCount(other.m_maskCount),
      m_maxStates(other.m_maxStates),
      m_matchesEverything(other.m_matchesEverything),
      m_classStarts(other.m_classStarts),
      m_asciiClass(other.m_asciiClass),
      m_classCount(other.m_classCount),
      m_setTakesClass(other.m_setTakesClass),
      m_places(other.m_places),
      m_startPlaces(other.m_startPlaces),
      m_persistent(other.m_persistent),
      m_persistentSteps(other.m_persistentSteps)
{
    // m_states points into the keys of the source's m_stateIds, so the cache is not copied and the
    // copy starts again from the start state.
    if (!other.m_states.empty())
        forgetStates();
}

MaskAutomaton& MaskAutomaton::operator=(const MaskAutomaton& other)
{
    if (this != &other)
        *this = MaskAutomaton(other);
    return *this;
}

// Every character a mask names, and every end of a set's range, starts a class
// of its own, so that each mask treats all characters of one class alike.
void MaskAutomaton::addCharacterClasses(const std::vector<MaskPattern>& masks)
{
    // Code point 0 always starts a class, so upper_bound minus one never falls below class 0. For
    // the single mask "a*", the starts are {0, 'a', 'b'}: everything below 'a', then 'a' itself,
    // then everything from 'b' up.
    std::vector<char32_t> starts{0};
    auto addInterval = [&starts](char32_t first, char32_t last) {
        starts.push_back(first);
        // No class starts past the largest value, which avoids wrapping to 0.
        if (last != std::numeric_limits<char32_t>::max())
            starts.push_back(last + 1);
    };
    for (const MaskPattern& mask : masks)
        for (const MaskPattern::Token& token : mask.tokens()) {
            if (token.kind == Kind::Literal)
                addInterval(token.literal, token.literal);
            for (const MaskPattern::Range& range : token.ranges)
                addInterval(range.first, range.last);
        }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    m_classStarts = std::move(starts);
    m_classCount = static_cast<std::uint32_t>(m_classStarts.size());
    // A table for the low code points spares matchesFolded a binary search on each ASCII byte.
    for (char32_t c = 0; c < m_asciiClass.size(); ++c)
        m_asciiClass[c] = static_cast<std::uint32_t>(
            std::upper_bound(m_classStarts.begin(), m_classStarts.end(), c) - m_classStarts.begin() - 1);
}

std::uint32_t MaskAutomaton::classOf(char32_t c) const
{
    if (c < m_asciiClass.size())
        return m_asciiClass[c];
    return static_cast<std::uint32_t>(std::upper_bound(m_classStarts.begin(), m_classStarts.end(), c) -
                                      m_classStarts.begin() - 1);
}

// One place before each token of the mask and one after the last, where the
// whole mask has matched.
void MaskAutomaton::addPlaces(const MaskPattern& mask, PlaceSet& starts)
{
    starts.push_back(static_cast<Place>(m_places.size()));
    const std::vector<MaskPattern::Token>& tokens = mask.tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const MaskPattern::Token& token = tokens[i];
        PlaceInfo place;
        place.kind = token.kind;
        // A trailing "*" accepts whatever follows, which lets matchesFolded stop early.
        place.settled = token.kind == Kind::AnyRun && i + 1 == tokens.size();
        if (token.kind == Kind::Literal)
            place.literalClass = classOf(token.literal);
        if (token.kind == Kind::Set) {
            place.set = static_cast<std::uint32_t>(m_setTakesClass.size());
            // Each class is tested through its first code point. This holds because every range
            // end starts a class, so a set takes or rejects a whole class.
            std::vector<bool> takes(m_classCount);
            for (std::uint32_t characterClass = 0; characterClass < m_classCount; ++characterClass)
                takes[characterClass] = MaskPattern::tokenMatches(token, m_classStarts[characterClass]);
            m_setTakesClass.push_back(std::move(takes));
        }
        // A mask's places are consecutive, so place + 1 is always the next token or the end.
        m_places.push_back(place);
    }
    PlaceInfo end;
    end.end = true;
    m_places.push_back(end);
}

// A "*" may also match nothing: the place after it is reached at once. Runs
// of "*" are one token, so one pass reaches every such place.
void MaskAutomaton::close(PlaceSet& places) const
{
    // Only the original places are examined. A place added here never needs closing itself,
    // because the token after a "*" is never another "*".
    const std::size_t count = places.size();
    for (std::size_t i = 0; i < count; ++i)
        if (!m_places[places[i]].end && m_places[places[i]].kind == Kind::AnyRun)
            places.push_back(places[i] + 1);
    // Sorting and removing duplicates give each set one form for hashing, for comparison and for
    // set_union and set_difference.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
}

MaskAutomaton::PlaceSet MaskAutomaton::step(const PlaceSet& places, std::uint32_t characterClass) const
{
    PlaceSet next;
    for (const Place place : places) {
        const PlaceInfo& info = m_places[place];
        // An end place has no successor, so a name that goes on past it drops that match.
        if (info.end)
            continue;
        switch (info.kind) {
            case Kind::Literal:
                if (info.literalClass == characterClass)
                    next.push_back(place + 1);
                break;
            case Kind::AnyOne: next.push_back(place + 1); break;
            case Kind::Set:
                if (m_setTakesClass[info.set][characterClass])
                    next.push_back(place + 1);
                break;
            // "*" consumes the character and stays; the place after it is added by close.
            case Kind::AnyRun: next.push_back(place); break;
        }
    }
    close(next);
    return next;
}

MaskAutomaton::PlaceSet MaskAutomaton::withoutPersistent(PlaceSet places) const
{
    PlaceSet rest;
    // Both inputs must be sorted; m_persistent is sorted by close.
    std::set_difference(places.begin(), places.end(), m_persistent.begin(), m_persistent.end(),
                        std::back_inserter(rest));
    return rest;
}

void MaskAutomaton::forgetStates()
{
    m_stateIds.clear();
    m_states.clear();
    m_flags.clear();
    m_next.clear();
    stateFor(m_startPlaces);
}

std::int32_t MaskAutomaton::stateFor(PlaceSet places)
{
    // m_states keeps the address of the key stored in m_stateIds, and a set already known returns
    // its existing id.
    const auto [entry, added] =
        m_stateIds.try_emplace(std::move(places), static_cast<std::int32_t>(m_states.size()));
    if (!added)
        return entry->second;
    const PlaceSet& stored = entry->first;
    std::uint8_t flags = 0;
    for (const Place place : stored) {
        if (m_places[place].end)
            flags |= kAccepting;
        if (m_places[place].settled)
            flags |= kSettled;
    }
    // With persistent places, a later character may still start a match, so an empty set is dead
    // only when there are none.
    if (stored.empty() && m_persistent.empty())
        flags |= kDead;
    m_states.push_back(&stored);
    m_flags.push_back(flags);
    // The new row holds one unknown step, -1, per class.
    m_next.resize(m_next.size() + m_classCount, -1);
    return entry->second;
}

std::int32_t MaskAutomaton::transition(std::int32_t state, std::uint32_t characterClass)
{
    const PlaceSet own = step(*m_states[static_cast<std::size_t>(state)], characterClass);
    const PlaceSet& fromPersistent = m_persistentSteps[characterClass];
    PlaceSet next;
    next.reserve(own.size() + fromPersistent.size());
    std::set_union(own.begin(), own.end(), fromPersistent.begin(), fromPersistent.end(),
                   std::back_inserter(next));
    next = withoutPersistent(std::move(next));
    // On overflow the cache is rebuilt. The old state's row no longer exists, so the step is not
    // stored, but the returned id is valid in the new table.
    if (m_states.size() >= m_maxStates) {
        forgetStates();
        return stateFor(std::move(next));
    }
    const std::int32_t target = stateFor(std::move(next));
    m_next[static_cast<std::size_t>(state) * m_classCount + characterClass] = target;
    return target;
}

// The hot loop of every scan: one table step per character, the tables'
// addresses reloaded only when a step had to be worked out.
bool MaskAutomaton::matchesFolded(std::string_view foldedName)
{
    if (m_matchesEverything)
        return true;
    if (m_maskCount == 0)
        return false;
    const std::int32_t* next = m_next.data();
    const std::uint8_t* flags = m_flags.data();
    std::size_t row = 0;  // the current state's first step
    std::uint8_t stateFlags = flags[0];
    for (std::size_t pos = 0; pos < foldedName.size();) {
        // A settled state accepts whatever is left and a dead one rejects it, so the rest of the
        // name is not read.
        if (stateFlags & (kSettled | kDead))
            return (stateFlags & kSettled) != 0;
        const auto byte = static_cast<unsigned char>(foldedName[pos]);
        std::uint32_t characterClass;
        if (byte < 0x80) {
            characterClass = m_asciiClass[byte];
            ++pos;
        } else {
            std::size_t length = 1;
            // nameCharacterAt sets length to the bytes the character took.
            characterClass = classOf(nameCharacterAt(foldedName, pos, length));
            pos += length;
        }
        std::int32_t target = next[row + characterClass];
        if (target < 0) {
            // Dividing the row by the class count gives back the state id.
            target = transition(static_cast<std::int32_t>(row / m_classCount), characterClass);
            // transition may grow or reset the tables, so their addresses are loaded again.
            next = m_next.data();
            flags = m_flags.data();
        }
        row = static_cast<std::size_t>(target) * m_classCount;
        stateFlags = flags[target];
    }
    // For the mask "a*": "a" moves from {0} to {1, 2}, which is accepting, so the name matches.
    // "b" leads to the empty set, which is dead, so it does not.
    return (stateFlags & (kAccepting | kSettled)) != 0;
}

}  // namespace zmk
