/*
 * Reads the public key and checks a package against its detached signature file.
 * verifyUpdatePackage goes from cheap checks to costly ones: text layout, algorithm and key id
 * must pass before the package is opened. Two signatures are then checked, one over the package or
 * its digest and one over the first signature plus the trusted comment. Each failure returns a
 * reason, and only an empty text means that both hold.
 */
#include "UpdateSignature.h"

#include <QFile>
#include <QList>

#include <sodium.h>

#include <cstring>

namespace {

// Decoded sizes: 2 + 8 + 64 = 74 bytes for a signature line and 2 + 8 + 32 = 42 for a key line.
constexpr qsizetype kSignatureLine = 2 + 8 + crypto_sign_BYTES;
constexpr qsizetype kKeyLine = 2 + 8 + crypto_sign_PUBLICKEYBYTES;
// Files signed without the digest have to be read whole; larger ones are refused.
constexpr qint64 kMaxUndigestedFile = 64ll << 20;

bool sodiumReady()
{
    // sodium_init() gives 1 when the library is already set up, so only a negative result is a
    // failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// White space around the text is dropped, but an invalid character inside it fails the decoding
// instead of being skipped.
std::optional<QByteArray> strictBase64(const QByteArray& text)
{
    auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Carriage returns and trailing empty lines are removed, so a file that ends in a line break keeps
// its expected line count. Empty lines in between still count.
QList<QByteArray> lines(const QByteArray& text)
{
    QList<QByteArray> out;
    for (const QByteArray& line : text.split('\n')) {
        QByteArray l = line;
        if (l.endsWith('\r'))
            l.chop(1);
        out << l;
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// BLAKE2b-512 of the file, read in chunks so a large package never sits in memory.
std::optional<QByteArray> digestOf(QFile& file)
{
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        // A read error must not pass for the end of the file, or the digest would cover only a
        // part of it.
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(chunk.constData()), size_t(n));
    }
    QByteArray digest(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(digest.data()), size_t(digest.size()));
    return digest;
}

// The signature is passed without its length and libsodium reads 64 bytes from it, so callers must
// check its size first.
bool verifyDetached(const QByteArray& signature, const QByteArray& message, const UpdatePublicKey& key)
{
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       size_t(message.size()), key.key.data())
        == 0;
}

} // namespace

std::optional<UpdatePublicKey> parseUpdatePublicKey(const QString& configured)
{
    const auto decoded = strictBase64(configured.toLatin1());
    if (!decoded)
        return std::nullopt;
    QByteArray keyLine = *decoded;
    // Without the comment line, the decoded bytes are taken as the key line itself.
    if (decoded->startsWith("untrusted comment:")) {
        const QList<QByteArray> l = lines(*decoded);
        if (l.size() != 2)
            return std::nullopt;
        const auto line = strictBase64(l[1]);
        if (!line)
            return std::nullopt;
        keyLine = *line;
    }
    if (keyLine.size() != kKeyLine || !keyLine.startsWith("Ed"))
        return std::nullopt;
    UpdatePublicKey key;
    // Bytes 0-1 hold the algorithm, 2-9 the key id and 10-41 the key; the size check above makes
    // both copies fit.
    std::memcpy(key.keyId.data(), keyLine.constData() + 2, key.keyId.size());
    std::memcpy(key.key.data(), keyLine.constData() + 10, key.key.size());
    return key;
}

QString verifyUpdatePackage(const UpdatePublicKey& key, const QString& signatureBase64, const QString& path)
{
    if (!sodiumReady())
        return QStringLiteral("the signature library could not start");
    const auto file = strictBase64(signatureBase64.toLatin1());
    if (!file)
        return QStringLiteral("the signature is not base64 text");
    const QList<QByteArray> l = lines(*file);
    if (l.size() != 4 || !l[0].startsWith("untrusted comment:") || !l[2].startsWith("trusted comment: "))
        return QStringLiteral("the signature is not a signature file");
    const auto sigLine = strictBase64(l[1]);
    const auto globalSig = strictBase64(l[3]);
    if (!sigLine || sigLine->size() != kSignatureLine || !globalSig || globalSig->size() != crypto_sign_BYTES)
        return QStringLiteral("the signature is not a signature file");
    const QByteArray algorithm = sigLine->left(2);
    if (algorithm != "ED" && algorithm != "Ed")
        return QStringLiteral("the signature uses an unknown algorithm");
    // The id only names the key and allows a clear message early; the proof is the signature check
    // below.
    if (std::memcmp(sigLine->constData() + 2, key.keyId.data(), key.keyId.size()) != 0)
        return QStringLiteral("the package was signed with another key");
    const QByteArray signature = sigLine->mid(10);

    QFile package(path);
    if (!package.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the package: %1").arg(package.errorString());
    QByteArray message;
    // For "ED" the signed message is the 64-byte digest, not the package, so the package size has
    // no limit here.
    if (algorithm == "ED") {
        const auto digest = digestOf(package);
        if (!digest)
            return QStringLiteral("cannot read the package: %1").arg(package.errorString());
        message = *digest;
    } else {
        // Checked before readAll() so that an oversized file is never loaded; exactly 64 MiB still
        // passes.
        if (package.size() > kMaxUndigestedFile)
            return QStringLiteral("the package is too large for its signature algorithm");
        message = package.readAll();
    }
    if (!verifyDetached(signature, message, key))
        return QStringLiteral("the package's signature does not match it");
    // The trusted comment is signed too, so it cannot be swapped between packages.
    const QByteArray trusted = l[2].mid(int(std::strlen("trusted comment: ")));
    // The signed bytes are the 64 raw signature bytes followed by the comment's text without its
    // "trusted comment: " prefix.
    if (!verifyDetached(*globalSig, signature + trusted, key))
        return QStringLiteral("the signature's trusted comment was altered");
    return {};
}
