/*
 * Checks Ed25519 signatures and computes SHA-512 digests through libgcrypt, running
 * initialiseLibrary before each use of the library. verifySignature wraps the key, the signature
 * and the message as S-expressions and hands them to gcry_pk_verify; verifyInstaller checks the
 * signature against the installer's SHA-512 digest rather than its bytes. fileDigest gives the
 * same digest as installerDigest for a file's contents without holding the file in memory.
 */
#include "main/update/installer_signature.h"

#include <gcrypt.h>

#include "common/file_io.h"

#include <cstdint>
#include <fstream>
#include <vector>
#include <memory>
#include <type_traits>
#include <mutex>

namespace zmk {
namespace {

struct SexpDeleter {
    void operator()(gcry_sexp_t sexp) const { gcry_sexp_release(sexp); }
};
using Sexp = std::unique_ptr<std::remove_pointer_t<gcry_sexp_t>, SexpDeleter>;

void initialiseLibrary()
{
    static std::once_flag once;
    // call_once makes the first caller set up libgcrypt exactly once, even when several threads
    // arrive together; the version check has to come before any other use of the library.
    std::call_once(once, [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);  // nothing secret is handled: public keys only
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    });
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<PublicKey> publicKeyFromHex(std::string_view hex)
{
    PublicKey key{};
    if (hex.size() != key.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Two digits make one byte, high digit first, in either case: "0f" gives 15.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

const PublicKey& releasePublicKey()
{
    static const PublicKey key = publicKeyFromHex(ZMK_UPDATE_PUBLIC_KEY).value_or(PublicKey{});
    return key;
}

bool verifySignature(std::string_view message, std::string_view signature, const PublicKey& key)
{
    // The library's S-expressions hold at most 64 KiB a value.
    if (signature.size() != kSignatureSize || message.size() > 0xffff)
        return false;
    initialiseLibrary();
    gcry_sexp_t raw = nullptr;
    if (gcry_sexp_build(&raw, nullptr, "(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))",
                        static_cast<int>(key.size()), key.data()) != 0)
        return false;
    // Each S-expression is owned as soon as it is built, so every early return below releases
    // those already made.
    const Sexp publicKey(raw);
    // The 64 signature bytes are r followed by s, 32 bytes each.
    if (gcry_sexp_build(&raw, nullptr, "(sig-val (eddsa (r %b) (s %b)))", 32, signature.data(), 32,
                        signature.data() + 32) != 0)
        return false;
    const Sexp signed_(raw);
    if (gcry_sexp_build(&raw, nullptr, "(data (flags eddsa) (hash-algo sha512) (value %b))",
                        static_cast<int>(message.size()), message.data()) != 0)
        return false;
    const Sexp data(raw);
    // gcry_pk_verify returns zero only for a good signature; any error counts as a failure.
    return gcry_pk_verify(signed_.get(), data.get(), publicKey.get()) == 0;
}

std::string installerDigest(std::string_view program)
{
    initialiseLibrary();
    std::string digest(gcry_md_get_algo_dlen(GCRY_MD_SHA512), '\0');
    gcry_md_hash_buffer(GCRY_MD_SHA512, digest.data(), program.data(), program.size());
    return digest;
}

std::optional<std::string> fileDigest(const std::string& path)
{
    initialiseLibrary();
    std::ifstream file(filesystemPath(path), std::ios::binary);
    if (!file)
        return std::nullopt;
    gcry_md_hd_t raw = nullptr;
    if (gcry_md_open(&raw, GCRY_MD_SHA512, 0) != 0)
        return std::nullopt;
    const std::unique_ptr<std::remove_pointer_t<gcry_md_hd_t>, decltype(&gcry_md_close)> hash(raw, &gcry_md_close);
    // The last, partial read still hashes the gcount bytes it got; the loop stops when a read
    // fails, and bad() then tells a read error from the end of the file.
    std::vector<char> piece(64 * 1024);
    while (file) {
        file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        gcry_md_write(hash.get(), piece.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad())
        return std::nullopt;
    // The digest belongs to the handle, so it is copied out before the handle closes.
    const auto* digest = gcry_md_read(hash.get(), GCRY_MD_SHA512);
    return std::string(reinterpret_cast<const char*>(digest), gcry_md_get_algo_dlen(GCRY_MD_SHA512));
}

bool verifyInstaller(std::string_view program, std::string_view signature, const PublicKey& key)
{
    return verifySignature(installerDigest(program), signature, key);
}

}  // namespace zmk
