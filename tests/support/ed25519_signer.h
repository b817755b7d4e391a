#pragma once

#include <string>
#include <string_view>

#include "main/update/installer_signature.h"
#include "main/update/signed_release.h"

namespace zmk::test {

// A throw-away Ed25519 key pair, for tests that sign what they serve.
class Ed25519Signer {
  public:
    Ed25519Signer();
    ~Ed25519Signer();
    Ed25519Signer(const Ed25519Signer&) = delete;
    Ed25519Signer& operator=(const Ed25519Signer&) = delete;

    const PublicKey& publicKey() const { return m_public; }
    // The raw 64-byte signature of a short message.
    std::string sign(std::string_view message) const;
    // The signature of an installer: of its SHA-512 digest.
    std::string signInstaller(std::string_view program) const { return sign(installerDigest(program)); }

    // The text of update.sig: the release, signed.
    std::string signRelease(const SignedRelease& release) const;
    // The signed release of a database version that the program installs.
    std::string signRelease(const std::string& mode, std::string_view program) const
    {
        return signRelease({mode, "2027.01", "2027-01-05", static_cast<std::int64_t>(program.size()),
                            installerDigest(program)});
    }

  private:
    void* m_secret = nullptr;  // the library's key
    PublicKey m_public{};
};

}  // namespace zmk::test
