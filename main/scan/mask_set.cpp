#include "main/scan/mask_set.h"

#include <algorithm>

#include "common/case_fold.h"

namespace zmk {
namespace {

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?[") != std::string_view::npos;
}

std::size_t byteOf(char c)
{
    return static_cast<unsigned char>(c);
}

// The longest run of plain characters, which every matching name contains.
std::string longestLiteral(std::string_view mask)
{
    std::string_view best;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= mask.size(); ++i) {
        if (i == mask.size() || mask[i] == '*' || mask[i] == '?' || mask[i] == '[') {
            if (i - start > best.size())
                best = mask.substr(start, i - start);
            if (i < mask.size() && mask[i] == '[') {
                // Skip a set; an unclosed bracket ends the scan for literals.
                const std::size_t close = mask.find(']', i + 1);
                if (close == std::string_view::npos)
                    break;
                i = close;
            }
            start = i + 1;
        }
    }
    return std::string(best);
}

}  // namespace

MaskSet::MaskSet(const std::vector<std::string>& masks)
{
    for (const std::string& mask : masks)
        add(foldCase(mask));
}

void MaskSet::add(const std::string& mask)
{
    ++m_count;
    if (mask == "*.*")
        m_holdsStarDotStar = true;
    const std::string_view text = mask;
    if (text == "*" || text.find_first_not_of('*') == std::string_view::npos) {
        m_matchesEverything = m_matchesEverything || !text.empty();
        if (text.empty())
            m_exact.insert(mask);  // the empty mask matches only an empty name
        return;
    }
    if (!hasWildcard(text)) {
        m_exact.insert(mask);
        return;
    }
    const std::string_view afterStar = text.substr(1);
    if (text.front() == '*' && !hasWildcard(afterStar)) {
        if (afterStar.front() == '.' && afterStar.find('.', 1) == std::string_view::npos) {
            m_dotSuffixes.insert(std::string(afterStar));
        } else {
            m_suffixesByLastByte[byteOf(afterStar.back())].emplace_back(afterStar);
        }
        return;
    }
    const std::string_view beforeStar = text.substr(0, text.size() - 1);
    if (text.back() == '*' && !hasWildcard(beforeStar)) {
        m_prefixesByFirstByte[byteOf(beforeStar.front())].emplace_back(beforeStar);
        return;
    }
    if (text.size() > 2 && text.front() == '*' && text.back() == '*' &&
        !hasWildcard(text.substr(1, text.size() - 2))) {
        m_contained.emplace_back(text.substr(1, text.size() - 2));
        return;
    }
    const std::size_t star = text.find('*');
    if (star != std::string_view::npos && star > 0 && star + 1 < text.size() &&
        !hasWildcard(text.substr(0, star)) && !hasWildcard(text.substr(star + 1))) {
        m_enclosedByFirstByte[byteOf(text.front())].push_back(
            {std::string(text.substr(0, star)), std::string(text.substr(star + 1))});
        return;
    }
    m_general.push_back({MaskPattern(mask), longestLiteral(text)});
}

bool MaskSet::matches(std::string_view name) const
{
    return matchesFolded(foldCase(name));
}

bool MaskSet::matchesFolded(std::string_view name) const
{
    if (m_matchesEverything || lookUp(m_exact, name))
        return true;
    if (!m_dotSuffixes.empty()) {
        // "*.ext" holds one dot: only the part from the name's last dot can match it.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos && lookUp(m_dotSuffixes, name.substr(dot)))
            return true;
    }
    if (name.empty())
        return false;
    for (const std::string& suffix : m_suffixesByLastByte[byteOf(name.back())])
        if (name.ends_with(suffix))
            return true;
    for (const std::string& prefix : m_prefixesByFirstByte[byteOf(name.front())])
        if (name.starts_with(prefix))
            return true;
    // The suffix must not overlap the prefix: "ab*ba" does not match "aba".
    for (const Enclosed& mask : m_enclosedByFirstByte[byteOf(name.front())])
        if (mask.prefix.size() + mask.suffix.size() <= name.size() && name.starts_with(mask.prefix) &&
            name.ends_with(mask.suffix))
            return true;
    for (const std::string& literal : m_contained)
        if (name.find(literal) != std::string_view::npos)
            return true;
    for (const GatedPattern& general : m_general)
        if (name.find(general.requiredLiteral) != std::string_view::npos &&
            general.pattern.matchesFolded(name))
            return true;
    return false;
}

}  // namespace zmk
