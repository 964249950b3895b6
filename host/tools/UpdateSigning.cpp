/*
 * Builds the key files and signatures for update packages on top of libsodium, with raw bytes
 * carried in std::string between steps. A key comes from generateUpdateSigningKey or
 * parseSigningKey, and the two output functions wrap its bytes in a text file that is then
 * base64-encoded as a whole. The functions that generate, sign and parse start libsodium first.
 */
#include "UpdateSigning.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace {

void ensureSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not start");
}

std::string bytes(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string hex(const std::string& b)
{
    // sodium_bin2hex also writes a terminating NUL, so the buffer has one extra byte that pop_back
    // drops: an 8-byte key id needs 17 bytes and leaves 16 characters.
    std::string out(b.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(b.data()), b.size());
    out.pop_back();
    return out;
}

std::string keyIdHex(const UpdateSigningKey& key)
{
    std::string id = hex(bytes(key.keyId.data(), key.keyId.size()));
    for (char& c : id)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

std::string detached(const UpdateSigningKey& key, const std::string& message)
{
    std::string sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.secret.data());
    return sig;
}

} // namespace

std::string base64(const std::string& b)
{
    // The encoded length counts the terminating NUL, so the result is cut back to the text before
    // it.
    std::string out(sodium_base64_encoded_len(b.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

UpdateSigningKey generateUpdateSigningKey()
{
    ensureSodium();
    UpdateSigningKey key;
    crypto_sign_keypair(key.publicKey.data(), key.secret.data());
    randombytes_buf(key.keyId.data(), key.keyId.size());
    return key;
}

std::string publicKeyFile(const UpdateSigningKey& key)
{
    // 2 + 8 + 32 = 42 bytes, which base64 turns into 56 characters without padding.
    const std::string line
        = "Ed" + bytes(key.keyId.data(), key.keyId.size()) + bytes(key.publicKey.data(), key.publicKey.size());
    return "untrusted comment: minisign public key: " + keyIdHex(key) + "\n" + base64(line) + "\n";
}

std::string configuredPublicKey(const UpdateSigningKey& key)
{
    return base64(publicKeyFile(key));
}

std::string signUpdatePackage(const UpdateSigningKey& key, const std::string& data, const std::string& trustedComment)
{
    ensureSodium();
    std::string digest(crypto_generichash_BYTES_MAX, '\0');
    // The package is signed through its 64-byte unkeyed BLAKE2b digest, and the "ED" tag below
    // marks that form.
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), digest.size(),
                       reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    const std::string signature = detached(key, digest);
    // This second signature covers the first one plus the trusted comment, so changing either
    // breaks it.
    const std::string global = detached(key, signature + trustedComment);
    const std::string file = "untrusted comment: signature from zentia update key\n"
        + base64("ED" + bytes(key.keyId.data(), key.keyId.size()) + signature) + "\ntrusted comment: " + trustedComment
        + "\n" + base64(global) + "\n";
    return base64(file);
}

std::string serializeSigningKey(const UpdateSigningKey& key)
{
    return hex(bytes(key.keyId.data(), key.keyId.size())) + hex(bytes(key.secret.data(), key.secret.size())) + "\n";
}

bool parseSigningKey(const std::string& text, UpdateSigningKey& key)
{
    ensureSodium();
    std::string raw(8 + 64, '\0');
    std::size_t len = 0;
    // Only the first line counts; with no line break, find_first_of gives npos and the whole text
    // is used.
    const std::string trimmed = text.substr(0, text.find_first_of("\r\n"));
    // With no end pointer given, a non-hex character fails the decoding, and the length check
    // rejects short keys: exactly 144 hex digits pass. The caller's key is still untouched on
    // failure.
    if (sodium_hex2bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), trimmed.data(), trimmed.size(),
                       nullptr, &len, nullptr)
            != 0
        || len != raw.size())
        return false;
    std::memcpy(key.keyId.data(), raw.data(), 8);
    std::memcpy(key.secret.data(), raw.data() + 8, 64);
    // The public key isn't in the serialized line, so it is recovered from the secret key.
    crypto_sign_ed25519_sk_to_pk(key.publicKey.data(), key.secret.data());
    return true;
}
