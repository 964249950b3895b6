/*
 * Keeps accounts, tokens and deletion requests in the database, with all times as epoch seconds
 * from the injected clock. Tokens are stored and looked up by their SHA-256 hash, so the plain
 * text exists only in the value issueToken returns. Deletion is a date on the user row: until it
 * arrives the account works normally, and from that second on authenticate and refresh refuse its
 * tokens. Creating an account and exchanging a token each run in one transaction.
 */
#include "areas/auth/auth_store.h"

#include <algorithm>

#include "http/api_error.h"
#include "util/crypto.h"
#include "util/time_format.h"

namespace {
// readUser picks these columns by position, so the order here and the indexes there must change
// together.
constexpr const char* kUserColumns =
    "id, organizer_id, name, email, password_hash, deletion_requested_at, deletion_scheduled_at";

UserRecord readUser(const Stmt& s) {
  return UserRecord{s.integer(0), s.integer(1), s.text(2), s.text(3), s.optText(4), s.optInteger(5), s.optInteger(6)};
}
}  // namespace

// The reply form of a user; it leaves out the password hash, and both dates are null unless a
// deletion is pending.
nlohmann::json userJson(const UserRecord& user) {
  return {{"id", user.id},
          {"name", user.name},
          {"email", user.email},
          {"deletion_requested_at", isoOrNull(user.deletionRequestedAt)},
          {"deletion_scheduled_at", isoOrNull(user.deletionScheduledAt)}};
}

std::optional<UserRecord> AuthStore::findUserByEmail(const std::string& email) {
  Stmt s(m_db, std::string("SELECT ") + kUserColumns + " FROM users WHERE email = ?");
  s.with(email);
  if (!s.step()) return std::nullopt;
  return readUser(s);
}

std::optional<UserRecord> AuthStore::findUser(std::int64_t id) {
  Stmt s(m_db, std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
  s.with(id);
  if (!s.step()) return std::nullopt;
  return readUser(s);
}

// The organizer goes first because the user and the preferences refer to its id. Each new id is
// read right after its insert, before the next one replaces it. An exception on the way skips the
// commit.
UserRecord AuthStore::createAccount(const NewAccount& account) {
  auto now = m_clock.now();
  Tx tx(m_db);
  if (findUserByEmail(account.email)) throw ApiError::invalidField("email", "The email has already been taken.");
  Stmt org(m_db, "INSERT INTO organizers (name, created_at) VALUES (?, ?)");
  org.with(account.name, now).run();
  auto organizerId = m_db.lastInsertId();
  Stmt user(m_db, "INSERT INTO users (organizer_id, name, email, password_hash, created_at) VALUES (?, ?, ?, ?, ?)");
  user.with(organizerId, account.name, account.email, account.passwordHash, now).run();
  auto userId = m_db.lastInsertId();
  Stmt prefs(
      m_db,
      "INSERT INTO cabinet_preferences (organizer_id, locale, timezone, currency_id, customer_locales, updated_at)"
      " VALUES (?, ?, ?, NULL, ?, ?)");
  // The customer locales start as a JSON array with just the account's own locale, such as ["en"].
  prefs.with(organizerId, account.locale, account.timezone, nlohmann::json::array({account.locale}).dump(), now).run();
  tx.commit();
  return UserRecord{userId, organizerId, account.name, account.email, account.passwordHash, std::nullopt, std::nullopt};
}

// The scheduled second itself already counts: with a date of 5000, the account is still linked at
// 4999 and unlinked at 5000.
bool AuthStore::isUnlinked(const UserRecord& user) const {
  return user.deletionScheduledAt && *user.deletionScheduledAt <= m_clock.now();
}

// Opens no transaction of its own, so refresh can call it inside the one it holds.
IssuedToken AuthStore::issueToken(std::int64_t userId) {
  auto token = randomToken();
  auto now = m_clock.now();
  Stmt s(m_db, "INSERT INTO access_tokens (user_id, token_hash, created_at, expires_at) VALUES (?, ?, ?, ?)");
  s.with(userId, sha256Hex(token), now, now + m_config.tokenTtlSeconds).run();
  return IssuedToken{token, m_config.tokenTtlSeconds};
}

Principal AuthStore::authenticate(const std::string& token) {
  Stmt s(m_db,
         "SELECT t.id, t.expires_at, t.revoked_at, u.id, u.organizer_id, u.deletion_scheduled_at"
         " FROM access_tokens t JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?");
  s.with(sha256Hex(token));
  // Unknown and revoked tokens get the same answer; expiry and a deleted account below have their
  // own error codes.
  if (!s.step() || !s.isNull(2)) throw ApiError::unauthorized();
  auto now = m_clock.now();
  if (s.integer(1) <= now) throw ApiError(401, "token_expired", "The access token has expired.");
  if (auto scheduled = s.optInteger(5); scheduled && *scheduled <= now)
    throw ApiError(401, "account_deleted", "This account has been deleted.");
  return Principal{s.integer(3), s.integer(4), s.integer(0)};
}

// Revoking the old token and issuing the new one commit together, so a failure in between cannot
// leave the client with neither.
IssuedToken AuthStore::refresh(const std::string& token) {
  auto now = m_clock.now();
  Tx tx(m_db);
  Stmt s(m_db,
         "SELECT t.id, t.expires_at, t.revoked_at, u.id, u.deletion_scheduled_at"
         " FROM access_tokens t JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?");
  s.with(sha256Hex(token));
  if (!s.step() || !s.isNull(2)) throw ApiError::unauthorized("The token cannot be refreshed.");
  // The window counts from expiry, not from issue. With expiry at 1000 and a window of 600, a
  // refresh still works at 1599 and is refused from 1600.
  if (s.integer(1) + m_config.refreshWindowSeconds <= now)
    throw ApiError(401, "token_expired", "The token is too old to be refreshed; sign in again.");
  if (auto scheduled = s.optInteger(4); scheduled && *scheduled <= now)
    throw ApiError(401, "account_deleted", "This account has been deleted.");
  auto tokenId = s.integer(0);
  auto userId = s.integer(3);
  Stmt revokeOld(m_db, "UPDATE access_tokens SET revoked_at = ? WHERE id = ?");
  revokeOld.with(now, tokenId).run();
  auto issued = issueToken(userId);
  tx.commit();
  return issued;
}

// The IS NULL condition keeps the first revocation time when a token is revoked again; an unknown
// id changes nothing.
void AuthStore::revoke(std::int64_t tokenId) {
  Stmt s(m_db, "UPDATE access_tokens SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL");
  s.with(m_clock.now(), tokenId).run();
}

// Callers must test isUnlinked first, since this erases the date it depends on and would revive an
// account whose deletion is already due.
void AuthStore::noteSignIn(std::int64_t userId) {
  Stmt s(m_db,
         "UPDATE users SET last_login_at = ?, deletion_requested_at = NULL, deletion_scheduled_at = NULL,"
         " deletion_reason = NULL WHERE id = ?");
  s.with(m_clock.now(), userId).run();
}

void AuthStore::recordPasswordReset(const std::string& email, std::optional<std::int64_t> userId,
                                    const std::string& remoteAddr) {
  Stmt s(m_db, "INSERT INTO password_reset_requests (email, user_id, requested_at, remote_addr) VALUES (?, ?, ?, ?)");
  s.with(email, userId, m_clock.now(), remoteAddr).run();
}

void AuthStore::requestDeletion(std::int64_t userId, const std::optional<std::string>& reason) {
  auto now = m_clock.now();
  // A repeated request keeps the first dates: asking again must not extend the grace period.
  Stmt s(m_db,
         "UPDATE users SET deletion_requested_at = ?, deletion_scheduled_at = ?, deletion_reason = ?"
         " WHERE id = ? AND deletion_requested_at IS NULL");
  // Widened to 64 bits before multiplying, so a long grace period cannot overflow. With 30 days
  // the date lies 2,592,000 seconds ahead.
  s.with(now, now + std::int64_t{m_config.deletionGraceDays} * 86400, reason, userId).run();
}

// Does no harm without a pending request. Clearing the requested date also lets a later request
// start a fresh grace period.
void AuthStore::cancelDeletion(std::int64_t userId) {
  Stmt s(m_db,
         "UPDATE users SET deletion_requested_at = NULL, deletion_scheduled_at = NULL, deletion_reason = NULL"
         " WHERE id = ?");
  s.with(userId).run();
}

nlohmann::json AuthStore::organizerJson(std::int64_t organizerId) {
  Stmt s(m_db, "SELECT id, name, created_at FROM organizers WHERE id = ?");
  s.with(organizerId);
  if (!s.step()) return nullptr;
  return {{"id", s.integer(0)}, {"name", s.text(1)}, {"created_at", isoUtc(s.integer(2))}};
}
