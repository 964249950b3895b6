/*
 * Wraps libsodium for passwords, tokens and digests, and returns results as text. Hashing and
 * verifying a password share one set of slots, so a sign-in can wait for another caller's hash to
 * finish. Tokens, digests and UUIDs take no slot.
 */
#include "util/crypto.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace {
// Each interactive hash takes 64 MiB and a core for ~0.1 s; bounding concurrent hashes
// keeps a burst of sign-ins from exhausting memory.
std::counting_semaphore<64>& hashSlots() {
  // 64 is only the semaphore's upper bound; the 2 sets how many hashes run at once, about 128 MiB
  // at interactive cost.
  static std::counting_semaphore<64> slots(2);
  return slots;
}

// Frees the slot on every way out of the scope, including the throw in hashPassword; a lost slot
// would block later callers for good.
struct SlotGuard {
  SlotGuard() { hashSlots().acquire(); }
  ~SlotGuard() { hashSlots().release(); }
};
}  // namespace

void initCrypto() {
  // A repeated call returns 1, which is not a failure; only negative values are.
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
}

std::string hashPassword(std::string_view password, PasswordCost cost) {
  unsigned long long ops =
      cost == PasswordCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
  size_t mem = cost == PasswordCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
  char out[crypto_pwhash_STRBYTES];
  SlotGuard slot;
  // The output string carries the algorithm, salt and limits, so verifyPassword needs no cost
  // argument and hashes made at different costs can coexist.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
  SlotGuard slot;
  // A malformed hash gives false, just like a wrong password.
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

std::string sha256Hex(std::string_view data) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

std::string randomUuid() {
  unsigned char b[16];
  randombytes_buf(b, sizeof b);
  // Sets the version digit to 4 and, in the next line, the variant bits to binary 10: 0xff becomes
  // 0x4f and 0xbf. The other 122 bits stay random.
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 15];
  }
  return out;
}
