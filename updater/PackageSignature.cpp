/*
 * Checks an Ed25519 signature over a whole package with OpenSSL. Verify goes from the key to the
 * signature's length to the signature itself, stops at the first failure and puts the reason into
 * why, which it leaves alone on success.
 */
#include "updater/PackageSignature.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// One deleter for three OpenSSL types: the overload is picked by the pointer's type.
struct TFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

constexpr int Ed25519SignatureBytes = 64;

} // namespace

bool TPackageSignature::Verify(const QByteArray& package, const QByteArray& signature,
                               const QByteArray& publicKeyPem, QString& why) {
    // The BIO reads the caller's bytes without copying them; they outlive it, as both are used
    // only within this call.
    std::unique_ptr<BIO, TFree> pem(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    std::unique_ptr<EVP_PKEY, TFree> key(
        pem ? PEM_read_bio_PUBKEY(pem.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        why = QStringLiteral("The update key is not an Ed25519 public key.");
        return false;
    }
    if (signature.size() != Ed25519SignatureBytes) {
        why = QStringLiteral("The package's signature is not a signature (%1 bytes).")
                  .arg(signature.size());
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, TFree> context(EVP_MD_CTX_new());
    // Ed25519 hashes inside the algorithm: no digest is named, the whole file is given at once.
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        why = QStringLiteral("The signature check could not be started.");
        return false;
    }
    const int verified = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
        size_t(signature.size()), reinterpret_cast<const unsigned char*>(package.constData()),
        size_t(package.size()));
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative number for other
    // errors. Testing for "not 0" would take such an error for a match.
    if (verified != 1) {
        why = QStringLiteral("The package's signature does not match the update key.");
        return false;
    }
    return true;
}
