#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Ed25519 signatures in the signature tool's file format, checked with libsodium.
//
// Public key file:  "untrusted comment: ..." / base64("Ed" | key id (8) | public key (32))
// Signature file:   "untrusted comment: ..." / base64(algorithm (2) | key id (8) | signature (64))
//                   "trusted comment: <text>" / base64(signature of (signature | text))
// Algorithm "ED" signs the BLAKE2b-512 digest of the file, "Ed" the file itself.
struct UpdatePublicKey {
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 32> key{};
};

// The key as configured: the base64 text of the two-line public-key file (or the key line alone).
std::optional<UpdatePublicKey> parseUpdatePublicKey(const QString& configured);

// Empty when the file at `path` carries a valid signature `signatureBase64` (the base64 text of
// the signature file) made by `key`; otherwise why not.
QString verifyUpdatePackage(const UpdatePublicKey& key, const QString& signatureBase64, const QString& path);
