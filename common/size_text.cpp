/*
 * Reads list entries as integers and turns byte counts into kB and MB texts with the locale's
 * decimal separator, all in integer arithmetic. entryValue is the one parser behind both listSum
 * and decimalValue, so an entry counts the same in each; sums clamp through saturatingAdd, and
 * both size texts round through quotientWithTwoDecimals.
 */
#include "common/size_text.h"

#include <charconv>
#include <limits>

#include "common/text_encoding.h"

namespace zmk {

namespace {

std::int64_t entryValue(std::string_view entry)
{
    // Spaces and tabs are trimmed at both ends; an empty or all-blank entry counts 0.
    const auto first = entry.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0;
    }
    entry = entry.substr(first, entry.find_last_not_of(" \t") - first + 1);
    // One leading '+' is dropped, but a lone "+" is kept, so from_chars rejects it and it counts
    // 0.
    if (entry.size() > 1 && entry.front() == '+') {
        entry.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto result = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // The number must cover the whole trimmed entry: "12a", "1 2" and values outside the int64
    // range all give 0.
    const bool whole = result.ec == std::errc() && result.ptr == entry.data() + entry.size();
    return whole ? value : 0;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Overflow happens only when both operands share a sign, so the sign of b tells which
        // bound to clamp to.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

// value / divisor with two decimals, rounded half away from zero, computed
// exactly in integers.
std::string quotientWithTwoDecimals(std::int64_t value, std::uint64_t divisor, const LocaleFormats& formats)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::uint64_t remainderHundredths = magnitude % divisor * 100;
    std::uint64_t hundredths = magnitude / divisor * 100 + remainderHundredths / divisor;
    // Rounds half up on the magnitude: 6 / 1024 leaves 600 hundredths of remainder, 1200 >= 1024,
    // so 0,01; 5 leaves 1000 < 1024, so 0,00; 1536 gives exactly 150.
    if (remainderHundredths % divisor * 2 >= divisor) {
        ++hundredths;
    }
    const std::string fraction = std::to_string(hundredths % 100);
    // No minus sign when the result rounds to zero, so -5 bytes gives "0,00" and not "-0,00".
    std::string text = (negative && hundredths != 0) ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += formats.decimalSeparator;
    // A fraction of 5 hundredths is written "05".
    text += fraction.size() < 2 ? "0" + fraction : fraction;
    return text;
}

}  // namespace

std::int64_t decimalValue(std::string_view entry)
{
    return entryValue(entry);
}

std::string listSum(const std::vector<std::string>& entries)
{
    std::int64_t sum = 0;
    for (const auto& entry : entries) {
        sum = saturatingAdd(sum, entryValue(entry));
    }
    return std::to_string(sum);
}

std::string kilobyteText(std::int64_t bytes, const LocaleFormats& formats)
{
    return quotientWithTwoDecimals(bytes, 1024, formats) + " kB";
}

std::string kilobyteMegabyteText(std::int64_t bytes, const LocaleFormats& formats)
{
    // The kB part is integer division, truncated toward zero; only the MB part rounds, and its
    // divisor is 1024000, not 1024 squared.
    return std::to_string(bytes / 1024) + " kB, " + quotientWithTwoDecimals(bytes, 1024000, formats) + " MB";
}

std::string countText(std::int64_t count)
{
    return std::to_string(count) + " plików";
}

std::string padTitle(std::string_view title, std::size_t length)
{
    std::string padded(title);
    // Counted as utf8Length counts, each invalid byte as one character.
    const std::size_t characters = utf8Length(title);
    if (characters < length) {
        padded.append(length - characters, ' ');
    }
    return padded;
}

}  // namespace zmk
