/*
 * Gives tests a fresh Ed25519 key pair from libgcrypt, so that they can sign installers and
 * release texts and have the update code verify them. The constructor generates the pair and keeps
 * the private key's S-expression for sign. signRelease signs the digest of the release body and
 * appends the signature to the body in hex.
 */
#include "support/ed25519_signer.h"

#include <gcrypt.h>

#include <cstring>
#include <stdexcept>

namespace zmk::test {
namespace {

// The bytes of a token's data, e.g. q of a key or r of a signature.
std::string tokenData(gcry_sexp_t sexp, const char* token)
{
    // Element 1 of the token's list is its value, after the token's name.
    gcry_sexp_t found = gcry_sexp_find_token(sexp, token, 0);
    if (found == nullptr)
        throw std::runtime_error(std::string("no token ") + token);
    std::size_t length = 0;
    const char* data = gcry_sexp_nth_data(found, 1, &length);
    std::string bytes(data, length);
    gcry_sexp_release(found);
    return bytes;
}

}  // namespace

Ed25519Signer::Ed25519Signer()
{
    installerDigest("");  // initialises the library
    gcry_sexp_t parameters = nullptr;
    gcry_sexp_t pair = nullptr;
    gcry_sexp_build(&parameters, nullptr, "(genkey (ecc (curve Ed25519) (flags eddsa)))");
    if (gcry_pk_genkey(&pair, parameters) != 0)
        throw std::runtime_error("no key pair");
    gcry_sexp_release(parameters);
    // Kept as the library's S-expression and released in the destructor.
    m_secret = gcry_sexp_find_token(pair, "private-key", 0);
    gcry_sexp_t publicPart = gcry_sexp_find_token(pair, "public-key", 0);
    std::string q = tokenData(publicPart, "q");
    gcry_sexp_release(publicPart);
    gcry_sexp_release(pair);
    if (q.size() == 33 && q[0] == 0x40)  // the library may mark a compact point
        q.erase(0, 1);
    // After the prefix is dropped, the point must fill PublicKey exactly.
    if (q.size() != m_public.size())
        throw std::runtime_error("unexpected public key size");
    std::memcpy(m_public.data(), q.data(), q.size());
}

Ed25519Signer::~Ed25519Signer()
{
    // The key is held as void* in the header, so it is cast back to the library's type here.
    gcry_sexp_release(static_cast<gcry_sexp_t>(m_secret));
}

std::string Ed25519Signer::sign(std::string_view message) const
{
    gcry_sexp_t data = nullptr;
    // The eddsa flag makes the library sign the message bytes, with SHA-512 as Ed25519's hash.
    gcry_sexp_build(&data, nullptr, "(data (flags eddsa) (hash-algo sha512) (value %b))",
                    static_cast<int>(message.size()), message.data());
    gcry_sexp_t signature = nullptr;
    if (gcry_pk_sign(&signature, data, static_cast<gcry_sexp_t>(m_secret)) != 0)
        throw std::runtime_error("cannot sign");
    gcry_sexp_release(data);
    std::string r = tokenData(signature, "r");
    std::string s = tokenData(signature, "s");
    gcry_sexp_release(signature);
    // The raw signature is r followed by s, 32 bytes each, 64 in all.
    if (r.size() != 32 || s.size() != 32)
        throw std::runtime_error("unexpected signature size");
    return r + s;
}

std::string Ed25519Signer::signRelease(const SignedRelease& release) const
{
    const std::string body = signedReleaseBody(release);
    // What gets signed is the installer digest of the body, not the body itself.
    const std::string signature = sign(installerDigest(body));
    std::string hex;
    for (const char c : signature) {
        static constexpr char kDigits[] = "0123456789abcdef";
        // Two lowercase digits per byte, high half first: byte 0xA3 becomes "a3", so 64 bytes give
        // 128 digits.
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return body + "signature=" + hex + "\n";
}

}  // namespace zmk::test
