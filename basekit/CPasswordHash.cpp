/*
 * Turns a password into a salted one-way text and checks typed passwords against such texts. Hash
 * draws a salt, derives a digest and joins both in base64; Verify gets the salt back through Parse
 * and derives again, so both depend on the same constants. Parse alone decides what counts as
 * hashed, and IsHashed, NeedsRehash and Verify follow it.
 */
#include "basekit/CPasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <stdexcept>

namespace {

const QString kMarker = QStringLiteral("P1$");
// The count is not part of the stored text, so changing it makes Verify refuse the hashes already
// stored.
constexpr int kIterations = 120000;
// Both sizes are multiples of three, so base64 adds no padding: 3 for the marker + 16 + 1 + 24
// gives 44 characters.
constexpr int kSaltBytes = 12;
constexpr int kDigestBytes = 18;

struct HashedForm {
    QByteArray salt;
    QByteArray digest;
};

QByteArray Derive(const CString& password, const QByteArray& salt)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray digest(kDigestBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), static_cast<int>(utf8.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          kIterations, EVP_sha256(), kDigestBytes,
                          reinterpret_cast<unsigned char*>(digest.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return digest;
}

std::optional<QByteArray> DecodePart(const QString& text, int bytes)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the bytes again accepts only the exact spelling that Hash writes.
    if (!decoded || decoded.decoded.size() != bytes || decoded.decoded.toBase64() != text.toLatin1())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<HashedForm> Parse(const CString& stored)
{
    const QString& text = stored.toQString();
    if (!text.startsWith(kMarker))
        return std::nullopt;
    const QStringList parts = text.mid(kMarker.size()).split(QLatin1Char('$'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto salt = DecodePart(parts[0], kSaltBytes);
    const auto digest = DecodePart(parts[1], kDigestBytes);
    if (!salt || !digest)
        return std::nullopt;
    return HashedForm{*salt, *digest};
}

}  // namespace

CString CPasswordHash::Hash(const CString& password)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for a salt");
    const QByteArray digest = Derive(password, salt);
    return CString(kMarker + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
                   QString::fromLatin1(digest.toBase64()));
}

bool CPasswordHash::IsHashed(const CString& stored)
{
    return Parse(stored).has_value();
}

bool CPasswordHash::Verify(const CString& typed, const CString& stored)
{
    const auto form = Parse(stored);
    // Whatever Parse refuses, even text that begins with the marker, is compared as a plain
    // password.
    if (!form)
        return typed == stored;
    const QByteArray digest = Derive(typed, form->salt);
    return CRYPTO_memcmp(digest.constData(), form->digest.constData(), kDigestBytes) == 0;
}

bool CPasswordHash::NeedsRehash(const CString& stored)
{
    return !IsHashed(stored);
}
