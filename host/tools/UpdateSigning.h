#pragma once

#include <array>
#include <cstdint>
#include <string>

// Making update signatures in the signature tool's format (the Host only verifies them; see
// src/UpdateSignature.h for the format). Used by the signing tool and by the tests, which
// make a key pair each time they run: no private key is ever kept in the repository.
struct UpdateSigningKey {
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 64> secret{}; // libsodium's secret key: seed and public key
    std::array<std::uint8_t, 32> publicKey{};
};

UpdateSigningKey generateUpdateSigningKey();

// The two-line public-key file, and its base64 text as the Host's configuration takes it.
std::string publicKeyFile(const UpdateSigningKey& key);
std::string configuredPublicKey(const UpdateSigningKey& key);

// The base64 text of the signature file for `data` (the digest algorithm, "ED").
std::string signUpdatePackage(const UpdateSigningKey& key, const std::string& data,
                              const std::string& trustedComment = "zentia update package");

// The secret key as the signing tool keeps it on disk: one line of hex (key id, secret key).
std::string serializeSigningKey(const UpdateSigningKey& key);
bool parseSigningKey(const std::string& text, UpdateSigningKey& key);

std::string base64(const std::string& bytes);
