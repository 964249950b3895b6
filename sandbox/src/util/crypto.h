#pragma once
// Password hashing (Argon2id), random bearer tokens and SHA-256, all through libsodium.
#include <string>
#include <string_view>

enum class PasswordCost {
  Interactive,  // libsodium's interactive limits: the service default
  Minimal,      // the smallest allowed limits: only for tests, where hashing time adds up
};

// Call once before any other function here; throws when libsodium cannot start.
void initCrypto();

std::string hashPassword(std::string_view password, PasswordCost cost);
bool verifyPassword(const std::string& hash, std::string_view password);
// 256 random bits as 64 lower-case hexadecimal digits.
std::string randomToken();
std::string sha256Hex(std::string_view data);
// A random version-4 UUID in lower-case text form.
std::string randomUuid();
