#pragma once
// Sealing small secrets at rest with libsodium's secretbox (XSalsa20-Poly1305): each seal
// draws a fresh nonce, and the sealed text carries nonce and ciphertext as hexadecimal.
#include <optional>
#include <string>
#include <string_view>

class SecretBox {
 public:
  // key: crypto_secretbox_KEYBYTES bytes as 64 hexadecimal digits; throws std::invalid_argument otherwise.
  explicit SecretBox(std::string_view keyHex);
  ~SecretBox();
  SecretBox(const SecretBox&) = delete;
  SecretBox& operator=(const SecretBox&) = delete;

  std::string seal(std::string_view plain) const;
  // nullopt when the text was not sealed with this key or was altered.
  std::optional<std::string> open(std::string_view sealedHex) const;

  // A new random key in the form the constructor takes.
  static std::string newKeyHex();

 private:
  unsigned char* m_key;  // in sodium's guarded memory
};
