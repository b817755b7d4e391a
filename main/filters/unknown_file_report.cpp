/*
 * Builds the report of an unknown file and turns it into a mailto link. unknownFileReport joins
 * the facts into one line, encodeMailtoValue percent-encodes that line, and unknownFileMailto puts
 * the address and subject in front of it. Only the body is encoded: the address and subject go in
 * as they are.
 */
#include "main/filters/unknown_file_report.h"

#include <algorithm>

namespace zmk {
namespace {

// The characters a mailto header value may carry as they are; '+' is left out
// on purpose.
bool passesUnencoded(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    constexpr std::string_view kKept = "-._~!$'()*,;:@";
    return kKept.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string unknownFileReport(const UnknownFileFacts& facts)
{
    std::string report = "Plik=" + facts.Label9 + "#Rozm=" + facts.Label11 + "#Path=" + facts.Label12 +
                         "#Sygn=" + facts.Label21 + "#BazaWER=" + facts.Sygnatura_WersjaMODE +
                         "#BazaDAT=" + facts.Sygnatura_Data;
    // Spaces become '*' before encoding, so a space in a path reaches the mail body as '*' and not
    // as %20.
    std::replace(report.begin(), report.end(), ' ', '*');
    return report;
}

std::string encodeMailtoValue(std::string_view text)
{
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    std::string encoded;
    // Three characters per byte is the most the loop can write, when every byte is encoded.
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (passesUnencoded(byte)) {
            encoded += c;
            continue;
        }
        encoded += '%';
        // The high nibble comes first. For example, '+' (0x2B) gives 2 and then 11, which is
        // "%2B".
        encoded += kHexDigits[byte >> 4];
        encoded += kHexDigits[byte & 0x0F];
    }
    return encoded;
}

std::string unknownFileMailto(const UnknownFileFacts& facts, std::string_view address)
{
    return "mailto:" + std::string(address) + "?Subject=" + std::string(kReportSubject) +
           "&Body=" + encodeMailtoValue(unknownFileReport(facts));
}

}  // namespace zmk
