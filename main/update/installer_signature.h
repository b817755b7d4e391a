#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// An Ed25519 public key, raw.
using PublicKey = std::array<unsigned char, 32>;
inline constexpr std::size_t kSignatureSize = 64;

// The key whose signatures the program trusts: the maker's release key,
// built in (ZMK_UPDATE_PUBLIC_KEY at configure time).
const PublicKey& releasePublicKey();

// 64 hexadecimal digits; nullopt for anything else.
std::optional<PublicKey> publicKeyFromHex(std::string_view hex);

// Whether signature (raw, 64 bytes) is key's Ed25519 signature of message.
// The message is short: a digest, not a file.
bool verifySignature(std::string_view message, std::string_view signature, const PublicKey& key);

// An installer is signed by signing its SHA-512 digest (64 bytes).
std::string installerDigest(std::string_view program);
bool verifyInstaller(std::string_view program, std::string_view signature, const PublicKey& key);
// The SHA-512 digest of a file, read a piece at a time; nullopt when it cannot be read.
std::optional<std::string> fileDigest(const std::string& path);

}  // namespace zmk
