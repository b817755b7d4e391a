#include "main/scan/mask_set.h"

#include "common/case_fold.h"

namespace zmk {
namespace {

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?[") != std::string_view::npos;
}

// "*.ext" with one dot and no other wildcard: the part from the dot on is all
// a name's last dot may be followed by.
bool isDotSuffix(std::string_view mask)
{
    return mask.size() > 2 && mask[0] == '*' && mask[1] == '.' && !hasWildcard(mask.substr(1)) &&
           mask.find('.', 2) == std::string_view::npos;
}

}  // namespace

MaskSet::MaskSet(const std::vector<std::string>& masks) : m_count(masks.size())
{
    std::vector<MaskPattern> others;
    for (const std::string& mask : masks) {
        const std::string folded = foldCase(mask);
        if (folded == "*.*")
            m_holdsStarDotStar = true;
        if (!hasWildcard(folded))
            m_exact.insert(folded);  // the empty mask matches only an empty name
        else if (isDotSuffix(folded))
            m_dotSuffixes.insert(folded.substr(1));
        else
            others.emplace_back(folded);
    }
    m_others = MaskAutomaton(others);
}

bool MaskSet::matches(std::string_view name)
{
    return matchesFolded(foldCase(name));
}

bool MaskSet::matchesFolded(std::string_view name)
{
    if (!m_exact.empty() && lookUp(m_exact, name))
        return true;
    if (!m_dotSuffixes.empty()) {
        const std::size_t dot = name.rfind('.');
        if (dot != std::string_view::npos && lookUp(m_dotSuffixes, name.substr(dot)))
            return true;
    }
    return !m_others.empty() && m_others.matchesFolded(name);
}

}  // namespace zmk
