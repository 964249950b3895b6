#pragma once
// Accounts, access tokens and account deletion requests (failed sign-ins: LoginThrottle).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/app_context.h"
#include "core/principal.h"

struct UserRecord {
  std::int64_t id = 0;
  std::int64_t organizerId = 0;
  std::string name;
  std::string email;
  std::optional<std::string> passwordHash;
  std::optional<std::int64_t> deletionRequestedAt;
  std::optional<std::int64_t> deletionScheduledAt;
};

struct IssuedToken {
  std::string token;  // shown once, never stored
  std::int64_t expiresIn = 0;
};

struct NewAccount {
  std::string name;
  std::string email;
  std::optional<std::string> passwordHash;
  std::string locale;
  std::string timezone;
};

class AuthStore {
 public:
  AuthStore(Db& db, const Clock& clock, const ServiceConfig& config) : m_db(db), m_clock(clock), m_config(config) {}

  std::optional<UserRecord> findUserByEmail(const std::string& email);
  std::optional<UserRecord> findUser(std::int64_t id);
  // Creates the organizer, its first user and default preferences. Refuses a taken e-mail
  // with a 422 on the email field.
  UserRecord createAccount(const NewAccount& account);
  bool isUnlinked(const UserRecord& user) const;

  IssuedToken issueToken(std::int64_t userId);
  // The principal of a valid token; throws 401 for unknown, revoked or expired tokens.
  Principal authenticate(const std::string& token);
  // Exchanges a known token (also an expired one, within the refresh window) for a new
  // one; the old token stops working.
  IssuedToken refresh(const std::string& token);
  void revoke(std::int64_t tokenId);

  // A successful sign-in: notes the time and withdraws a pending deletion request.
  void noteSignIn(std::int64_t userId);

  void recordPasswordReset(const std::string& email, std::optional<std::int64_t> userId, const std::string& remoteAddr);
  void requestDeletion(std::int64_t userId, const std::optional<std::string>& reason);
  void cancelDeletion(std::int64_t userId);

  nlohmann::json organizerJson(std::int64_t organizerId);

 private:
  Db& m_db;
  const Clock& m_clock;
  const ServiceConfig& m_config;
};

nlohmann::json userJson(const UserRecord& user);
