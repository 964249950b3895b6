/*
 * Encrypts short texts under one key and turns them back, with hexadecimal on the outside. A
 * sealed text decodes to nonce, then authentication tag, then ciphertext; open relies on exactly
 * the layout seal writes. The key stays in sodium-allocated memory for the object's lifetime.
 */
#include "util/secret_box.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace {
std::string toHex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a terminating NUL, hence the extra byte that pop_back removes.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}

std::optional<std::vector<unsigned char>> fromHex(std::string_view hex) {
  std::vector<unsigned char> out(hex.size() / 2);
  std::size_t length = 0;
  // With no end pointer passed, sodium_hex2bin fails on any character that is not a hex digit. An
  // odd digit count is refused before the call.
  if (hex.size() % 2 != 0 ||
      sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
      length != out.size())
    return std::nullopt;
  return out;
}
}  // namespace

SecretBox::SecretBox(std::string_view keyHex) {
  auto key = fromHex(keyHex);
  if (!key || key->size() != crypto_secretbox_KEYBYTES)
    throw std::invalid_argument("a secret key must be " + std::to_string(crypto_secretbox_KEYBYTES * 2) +
                                " hexadecimal digits");
  m_key = static_cast<unsigned char*>(sodium_malloc(crypto_secretbox_KEYBYTES));
  if (!m_key) throw std::runtime_error("could not reserve memory for a secret key");
  std::copy(key->begin(), key->end(), m_key);
  // Wipes the decoded copy, since an ordinary vector would leave the key bytes behind in freed
  // memory.
  sodium_memzero(key->data(), key->size());
}

SecretBox::~SecretBox() { sodium_free(m_key); }

std::string SecretBox::seal(std::string_view plain) const {
  // A 5-byte text takes 24 + 16 + 5 = 45 bytes, so 90 hex digits.
  std::vector<unsigned char> out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  unsigned char* nonce = out.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(out.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, m_key);
  return toHex(out.data(), out.size());
}

std::optional<std::string> SecretBox::open(std::string_view sealedHex) const {
  auto bytes = fromHex(sealedHex);
  // Must come before the subtractions below, which are unsigned and would wrap on shorter input.
  if (!bytes || bytes->size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  const auto cipherSize = bytes->size() - crypto_secretbox_NONCEBYTES;
  std::string plain(cipherSize - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 bytes->data() + crypto_secretbox_NONCEBYTES, cipherSize, bytes->data(), m_key) != 0)
    return std::nullopt;
  return plain;
}

std::string SecretBox::newKeyHex() {
  unsigned char key[crypto_secretbox_KEYBYTES];
  crypto_secretbox_keygen(key);
  auto hex = toHex(key, sizeof key);
  sodium_memzero(key, sizeof key);
  return hex;
}
