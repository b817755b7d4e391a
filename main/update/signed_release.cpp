/*
 * Writes and reads the signed release note: a heading line, then mode, code, data, installer size
 * and installer SHA-512 as "name=value" lines, then a "signature=" line. readSignedRelease first
 * checks the signature over everything before that line, using the same digest-then-verify scheme
 * as installers, and only then parses the fields, in exactly the order signedReleaseBody writes
 * them.
 */
#include "main/update/signed_release.h"

#include <charconv>
#include <vector>

namespace zmk {
namespace {

std::string hexOf(std::string_view bytes)
{
    // Lower-case, two digits per byte, high half first.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // Each pair must be two hex digits in either case; an odd length fails.
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2)
            return std::nullopt;
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// The value of the line "name=value" that starts at `at`, moving `at` past it.
std::optional<std::string_view> takeLine(std::string_view text, std::size_t& at, std::string_view name)
{
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // A line with no newline after it, or not of the form "name=", is refused; "mode=" alone gives
    // an empty value.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != '=')
        return std::nullopt;
    return line.substr(name.size() + 1);
}

}  // namespace

std::string signedReleaseBody(const SignedRelease& release)
{
    return std::string(kReleaseHeading) + "\nmode=" + release.mode + "\ncode=" + release.code +
           "\ndata=" + release.data + "\ninstaller-size=" + std::to_string(release.installerSize) +
           "\ninstaller-sha512=" + hexOf(release.installerDigest) + "\n";
}

std::optional<SignedRelease> readSignedRelease(std::string_view text, const PublicKey& key)
{
    // The last "signature=" in the text must start a line; everything before it is the body, so
    // the signature covers the heading and every field.
    const std::size_t signatureLine = text.rfind("signature=");
    if (signatureLine == std::string_view::npos || (signatureLine > 0 && text[signatureLine - 1] != '\n'))
        return std::nullopt;
    const std::string_view body = text.substr(0, signatureLine);
    std::size_t at = signatureLine;
    const auto signatureHex = takeLine(text, at, "signature");
    const auto signature = signatureHex ? bytesOfHex(*signatureHex) : std::nullopt;
    // at must reach the end of the text: nothing may follow the signature line, which itself needs
    // its newline.
    if (!signature || at != text.size() || !verifySignature(installerDigest(body), *signature, key))
        return std::nullopt;

    // Signed by the maker: now read what it says.
    if (!body.starts_with(std::string(kReleaseHeading) + "\n"))
        return std::nullopt;
    at = kReleaseHeading.size() + 1;
    SignedRelease release;
    const auto mode = takeLine(body, at, "mode");
    const auto code = mode ? takeLine(body, at, "code") : std::nullopt;
    const auto data = code ? takeLine(body, at, "data") : std::nullopt;
    const auto size = data ? takeLine(body, at, "installer-size") : std::nullopt;
    const auto digestHex = size ? takeLine(body, at, "installer-sha512") : std::nullopt;
    const auto digest = digestHex ? bytesOfHex(*digestHex) : std::nullopt;
    // Each field is read only if the one before it was, and the body must end right after the
    // digest line, so no line may be missing, moved or added.
    if (!digest || digest->size() != 64 || at != body.size())
        return std::nullopt;
    const auto [end, error] = std::from_chars(size->data(), size->data() + size->size(), release.installerSize);
    // The size must be a decimal number that uses the whole value, and negative sizes are refused.
    if (error != std::errc() || end != size->data() + size->size() || release.installerSize < 0)
        return std::nullopt;
    release.mode = *mode;
    release.code = *code;
    release.data = *data;
    release.installerDigest = *digest;
    return release;
}

}  // namespace zmk
