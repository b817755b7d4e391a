#include "main/scan/mask_set.h"

#include <algorithm>

#include "common/case_fold.h"

namespace zmk {
namespace {

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?[") != std::string_view::npos;
}

void addLength(std::vector<std::size_t>& lengths, std::size_t length)
{
    if (std::find(lengths.begin(), lengths.end(), length) == lengths.end())
        lengths.push_back(length);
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
            m_suffixes.insert(std::string(afterStar));
            addLength(m_suffixLengths, afterStar.size());
        }
        return;
    }
    const std::string_view beforeStar = text.substr(0, text.size() - 1);
    if (text.back() == '*' && !hasWildcard(beforeStar)) {
        m_prefixes.insert(std::string(beforeStar));
        addLength(m_prefixLengths, beforeStar.size());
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
    for (std::size_t length : m_suffixLengths)
        if (length <= name.size() && lookUp(m_suffixes, name.substr(name.size() - length)))
            return true;
    for (std::size_t length : m_prefixLengths)
        if (length <= name.size() && lookUp(m_prefixes, name.substr(0, length)))
            return true;
    for (const GatedPattern& general : m_general)
        if (name.find(general.requiredLiteral) != std::string_view::npos &&
            general.pattern.matchesFolded(name))
            return true;
    return false;
}

}  // namespace zmk
