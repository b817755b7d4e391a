/*
 * Checks the installer signature code: known signatures verify and altered ones don't, an
 * installer's signature covers its whole digest, and public keys are parsed from hex.
 */
#include <gtest/gtest.h>

#include <string>

#include "main/update/installer_signature.h"
#include "support/ed25519_signer.h"

namespace zmk {
namespace {

// Two hex digits make each byte ("72" gives one byte 0x72); an odd last digit is dropped.
std::string bytes(std::string_view hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The test vectors of Ed25519's definition (RFC 8032, 7.1, tests 1 and 2):
// signatures made by any standard implementation, such as the one that signs our installers.
constexpr const char* kKey1 = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
constexpr const char* kSignature1 =
    "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b";
constexpr const char* kKey2 = "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c";
constexpr const char* kSignature2 =
    "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00";

TEST(InstallerSignature, AcceptsTheKeysOwnSignaturesAndNothingElse)
{
    const PublicKey key1 = *publicKeyFromHex(kKey1);
    const PublicKey key2 = *publicKeyFromHex(kKey2);
    EXPECT_TRUE(verifySignature("", bytes(kSignature1), key1));
    EXPECT_TRUE(verifySignature(bytes("72"), bytes(kSignature2), key2));

    std::string flipped = bytes(kSignature2);
    // Flipping the lowest bit of one byte must be enough to fail.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(verifySignature(bytes("72"), flipped, key2));             // a changed signature
    EXPECT_FALSE(verifySignature(bytes("73"), bytes(kSignature2), key2));  // a changed program
    EXPECT_FALSE(verifySignature(bytes("72"), bytes(kSignature2), key1));  // another key
    // One byte short of the 64 that a signature has.
    EXPECT_FALSE(verifySignature(bytes("72"), bytes(kSignature2).substr(0, 63), key2));
    EXPECT_FALSE(verifySignature(bytes("72"), "", key2));
}

TEST(InstallerSignature, AnInstallerIsSignedByTheDigestOfAllItsBytes)
{
    const test::Ed25519Signer signer;
    // The installer is verified through its digest, so the signed value stays the same size
    // whatever the program's length.
    std::string program(3'000'000, 'p');  // far beyond what one signed value may hold
    const std::string signature = signer.signInstaller(program);
    EXPECT_TRUE(verifyInstaller(program, signature, signer.publicKey()));
    // Changing only the last byte must still fail, so the digest covers every byte.
    program[2'999'999] = 'q';
    EXPECT_FALSE(verifyInstaller(program, signature, signer.publicKey()));
    // A signature by the throw-away key fails under the release key.
    EXPECT_FALSE(verifyInstaller(program, signer.signInstaller(program), releasePublicKey()));
}

TEST(InstallerSignature, KeysAreSixtyFourHexDigits)
{
    EXPECT_TRUE(publicKeyFromHex(kKey1).has_value());
    // 62, 66 and 64 digits, the last of these with one digit that isn't hex: only exactly 64 hex
    // digits are accepted.
    EXPECT_FALSE(publicKeyFromHex(std::string(kKey1).substr(2)).has_value());
    EXPECT_FALSE(publicKeyFromHex(std::string(kKey1) + "00").has_value());
    EXPECT_FALSE(publicKeyFromHex(std::string(63, '0') + "g").has_value());
    EXPECT_NE(releasePublicKey(), PublicKey{});  // the build gave the release key
}

}  // namespace
}  // namespace zmk
