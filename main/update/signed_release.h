#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "main/update/installer_signature.h"

namespace zmk {

// What the maker signs about a published database: its version and date and
// the one installer that carries it. The update server serves it as
// update.sig beside update.dll; it alone decides whether an update is newer,
// and the downloaded installer must be the one it names.
//
//   zamiatek-release 1\n
//   mode=<version, UTF-8>\n
//   code=<version code>\n
//   data=<publication date>\n
//   installer-size=<bytes, decimal>\n
//   installer-sha512=<128 lower-case hexadecimal digits>\n
//   signature=<128 hexadecimal digits>\n
//
// The signature is Ed25519 over the SHA-512 digest of every byte before the
// "signature=" line, as installers were signed before. Lines come in this
// order, values hold no line break.
struct SignedRelease {
    std::string mode;
    std::string code;
    std::string data;
    std::int64_t installerSize = 0;
    std::string installerDigest;  // SHA-512, raw

    bool operator==(const SignedRelease&) const = default;
};

inline constexpr std::string_view kReleaseHeading = "zamiatek-release 1";

// The text that is signed (everything before the signature line).
std::string signedReleaseBody(const SignedRelease& release);
// The release the text describes, when key's signature of it holds; nullopt otherwise.
std::optional<SignedRelease> readSignedRelease(std::string_view text, const PublicKey& key);

}  // namespace zmk
