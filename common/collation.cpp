#include "common/collation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/case_fold.h"
#include "common/text_encoding.h"

namespace zmk {
namespace {

// Base letters of the folded Latin-1 and Latin Extended-A letters that sort
// right after a base letter; 0 for any other code point.
char32_t baseLetterOf(char32_t c)
{
    struct Group {
        char32_t base;
        std::u32string_view letters;
    };
    static constexpr Group kGroups[] = {
        {U'a', U"àáâãäåāăą"},  {U'c', U"çćĉċč"},     {U'd', U"ďđ"},  {U'e', U"èéêëēĕėęě"}, {U'g', U"ĝğġģ"},
        {U'h', U"ĥħ"},         {U'i', U"ìíîïĩīĭįı"}, {U'j', U"ĵ"},   {U'k', U"ķ"},         {U'l', U"ĺļľŀł"},
        {U'n', U"ñńņňŉ"},      {U'o', U"òóôõöøōŏő"}, {U'r', U"ŕŗř"}, {U's', U"śŝşšß"},     {U't', U"ţťŧ"},
        {U'u', U"ùúûüũūŭůűų"}, {U'w', U"ŵ"},         {U'y', U"ýÿŷ"}, {U'z', U"źżž"},
    };
    for (const Group& group : kGroups)
        if (group.letters.find(c) != std::u32string_view::npos)
            return group.base;
    return 0;
}

// Primary weight: base letters spaced apart, accented letters between their base
// and the next letter, everything else by code point.
std::uint64_t weightOf(char32_t c)
{
    if (const char32_t base = baseLetterOf(c))
        return std::uint64_t{base} * 1024 + 1 + static_cast<std::uint64_t>(c % 1000);
    if (c < 0x80)
        return std::uint64_t{c} * 1024;
    return 0x10000000ULL + c;
}

std::vector<std::uint64_t> weights(std::string_view text)
{
    const std::string folded = foldCase(text);
    std::vector<std::uint64_t> result;
    result.reserve(folded.size());
    for (std::size_t pos = 0; pos < folded.size();) {
        const Utf8Char c = decodeUtf8At(folded, pos);
        result.push_back(weightOf(c.valid ? c.codePoint : static_cast<unsigned char>(folded[pos])));
        pos += std::max<std::size_t>(c.length, 1);
    }
    return result;
}

}  // namespace

bool collatesBefore(std::string_view a, std::string_view b)
{
    const auto wa = weights(a);
    const auto wb = weights(b);
    if (wa != wb)
        return std::lexicographical_compare(wa.begin(), wa.end(), wb.begin(), wb.end());
    return a < b;
}

}  // namespace zmk
