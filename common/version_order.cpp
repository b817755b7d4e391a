#include "common/version_order.h"

#include <vector>

#include "common/text_encoding.h"

namespace zmk {
namespace {

// Each character's code in code page 1250; one it lacks, after them by its code point.
std::vector<char32_t> codePageCodes(std::string_view utf8)
{
    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Char character = decodeUtf8At(utf8, at);
        at += character.length;
        const std::optional<unsigned char> byte = windows1250ByteOf(character.codePoint);
        codes.push_back(byte ? *byte : 0x100 + character.codePoint);
    }
    return codes;
}

}  // namespace

VersionOrder compareVersions(std::string_view version, std::string_view other)
{
    const std::vector<char32_t> a = codePageCodes(version);
    const std::vector<char32_t> b = codePageCodes(other);
    return a < b ? VersionOrder::Older : a == b ? VersionOrder::Same : VersionOrder::Newer;
}

}  // namespace zmk
