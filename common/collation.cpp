#include "common/collation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "common/case_fold.h"
#include "common/text_encoding.h"

namespace zmk {
namespace {

// Key layout. Every character of the case-folded text gives one token, and the
// tokens' byte order is the order of the characters:
//   ASCII c                          c + 1                           (0x01..0x80)
//   letter with a diacritic on b     b + 1, 0xFF, c - 0xC0           (after b followed by anything)
//   any other code point c           0x81 + (c >> 16), c >> 8, c     (after all ASCII, by code point)
// No token starts with 0x00 or 0xFF. The tokens end with 0x00. Texts with the
// same tokens differ only in which of the characters folding alike each one
// has (A or a, I, i or İ), so the tie is settled by one variant number per
// character, packed in as few bits as its class needs: a handful of bytes
// instead of the text again.
constexpr unsigned char kAccented = 0xFF;
constexpr unsigned char kEndOfTokens = 0x00;

struct Token {
    std::uint8_t size = 0;
    std::array<std::uint8_t, 3> bytes{};
};

// Base letters of the folded Latin-1 and Latin Extended-A letters that sort
// right after a base letter; 0 for any other code point.
constexpr char32_t baseLetterOf(char32_t c)
{
    struct Group {
        char32_t base;
        std::u32string_view letters;
    };
    constexpr Group kGroups[] = {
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

constexpr Token otherToken(char32_t c)
{
    return {3, {static_cast<std::uint8_t>(0x81 + (c >> 16)), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                static_cast<std::uint8_t>(c & 0xFF)}};
}

// Tokens of the code points below 0x180, where all lettered groups lie.
constexpr char32_t kTableSize = 0x180;
constexpr std::array<Token, kTableSize> kTokens = [] {
    std::array<Token, kTableSize> tokens{};
    for (char32_t c = 0; c < kTableSize; ++c) {
        if (c < 0x80)
            tokens[c] = {1, {static_cast<std::uint8_t>(c + 1), 0, 0}};
        else if (const char32_t base = baseLetterOf(c))
            tokens[c] = {3, {static_cast<std::uint8_t>(base + 1), kAccented, static_cast<std::uint8_t>(c - 0xC0)}};
        else
            tokens[c] = otherToken(c);
    }
    return tokens;
}();
static_assert(kTokens[U'ß'].bytes[2] == 0xDF - 0xC0 && kTokens[U'ž'].bytes[2] == 0x17E - 0xC0,
              "a lettered group's offsets fit a byte");

// Which of the characters with the same token a character is: its rank in the
// byte order of their UTF-8 forms, in the bits its class needs. Classes only
// have more than one member below kTableSize, where folding happens.
struct Variant {
    std::uint8_t rank = 0;
    std::uint8_t bits = 0;
};

struct Character {
    Token token;
    Variant variant;
};

// What each character below kTableSize, and each invalid byte, puts in a key.
struct CharacterTable {
    std::array<Character, kTableSize> valid;   // by code point
    std::array<Character, 0x80> invalidByte;  // by byte - 0x80
};

const CharacterTable& characters()
{
    static const CharacterTable table = [] {
        struct Member {
            std::string bytes;
            Character* character;
        };
        CharacterTable result;
        // An invalid byte has the token of the code point of its value, unfolded.
        std::array<std::vector<Member>, kTableSize> classes;
        for (char32_t c = 0; c < kTableSize; ++c) {
            std::string bytes;
            appendUtf8(bytes, c);
            const char32_t folded = foldCodePoint(c);
            result.valid[c].token = kTokens[folded];
            classes[folded].push_back({bytes, &result.valid[c]});
        }
        for (char32_t byte = 0x80; byte < 0x100; ++byte) {
            result.invalidByte[byte - 0x80].token = kTokens[byte];
            classes[byte].push_back({std::string(1, static_cast<char>(byte)), &result.invalidByte[byte - 0x80]});
        }
        for (std::vector<Member>& members : classes) {
            std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.bytes < b.bytes; });
            const auto bits = static_cast<std::uint8_t>(members.size() <= 1 ? 0 : std::bit_width(members.size() - 1));
            for (std::size_t rank = 0; rank < members.size(); ++rank)
                members[rank].character->variant = {static_cast<std::uint8_t>(rank), bits};
        }
        return result;
    }();
    return table;
}

// Room for the worst case: three token bytes a byte, the end mark, and two
// variant bits a character.
constexpr std::size_t keyRoom(std::size_t textSize)
{
    return 3 * textSize + 1 + textSize / 4 + 1;
}

// Writes the key at out, which has keyRoom bytes; returns its length. The
// variant bits gather at the back until the tokens end.
std::size_t writeKey(char* const out, std::string_view text)
{
    const CharacterTable& table = characters();
    char* tokens = out;
    char* const variantsStart = out + 3 * text.size() + 1;
    char* variants = variantsStart;
    unsigned pending = 0;  // variant bits not yet a whole byte, most significant first
    unsigned pendingCount = 0;

    for (std::size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        Character other;
        const Character* c = &other;
        if (lead < 0x80) {
            c = &table.valid[lead];
            ++pos;
        } else if (lead >= 0xC2 && lead < 0xE0 && pos + 1 < text.size() &&
                   (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            // Two bytes, as all of Polish: below 0x800, always valid.
            const char32_t codePoint = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu);
            if (codePoint < kTableSize)
                c = &table.valid[codePoint];
            else
                other.token = otherToken(codePoint);
            pos += 2;
        } else {
            const Utf8Char decoded = decodeUtf8At(text, pos);
            if (!decoded.valid)
                c = &table.invalidByte[lead - 0x80];
            else
                other.token = otherToken(decoded.codePoint);  // three and four bytes: no table entry
            pos += decoded.length;
        }
        std::memcpy(tokens, c->token.bytes.data(), c->token.bytes.size());
        tokens += c->token.size;
        pending = (pending << c->variant.bits) | c->variant.rank;
        pendingCount += c->variant.bits;
        if (pendingCount >= 8) {
            pendingCount -= 8;
            *variants++ = static_cast<char>(pending >> pendingCount);
            pending &= (1u << pendingCount) - 1;
        }
    }
    if (pendingCount > 0)
        *variants++ = static_cast<char>(pending << (8 - pendingCount));
    *tokens++ = static_cast<char>(kEndOfTokens);
    const auto variantBytes = static_cast<std::size_t>(variants - variantsStart);
    std::memmove(tokens, variantsStart, variantBytes);
    return static_cast<std::size_t>(tokens - out) + variantBytes;
}

}  // namespace

void appendCollationKey(std::string& out, std::string_view text)
{
    const std::size_t start = out.size();
    out.resize(start + keyRoom(text.size()));
    out.resize(start + writeKey(out.data() + start, text));
}

std::string collationKey(std::string_view text)
{
    // Written in a buffer first so that the key takes no more room than it needs.
    thread_local std::unique_ptr<char[]> buffer;
    thread_local std::size_t capacity = 0;
    if (capacity < keyRoom(text.size())) {
        capacity = std::max(keyRoom(text.size()), 2 * capacity);
        buffer.reset(new char[capacity]);
    }
    return std::string(buffer.get(), writeKey(buffer.get(), text));
}

bool collatesBefore(std::string_view a, std::string_view b)
{
    return collationKey(a) < collationKey(b);
}

namespace {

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

bool collatesBeforeByWeights(std::string_view a, std::string_view b)
{
    const auto wa = weights(a);
    const auto wb = weights(b);
    if (wa != wb)
        return std::lexicographical_compare(wa.begin(), wa.end(), wb.begin(), wb.end());
    return a < b;
}

void sortCollated(std::vector<std::string>& texts)
{
    std::vector<std::string> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts)
        keys.push_back(collationKey(text));
    if (std::is_sorted(keys.begin(), keys.end()))
        return;

    // Sorts positions rather than the texts; equal keys are equal texts, so the
    // position only keeps the sort stable.
    std::vector<std::uint32_t> order(texts.size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const int c = keys[a].compare(keys[b]);
        return c < 0 || (c == 0 && a < b);
    });
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

}  // namespace zmk
