/*
 * Treats the team as the rows of users that carry the store's organizer id, so there is no
 * separate membership table. Listing, role lookup and removal all filter by that id, while the
 * e-mail check of an invitation looks across every organizer. No method opens a transaction; the
 * routes that change the team supply one.
 */
#include "areas/team/team_store.h"

#include "http/api_error.h"

using nlohmann::json;

json TeamStore::members() {
  // The owner first, then everyone in the order they joined.
  Stmt s(m_db,
         "SELECT id, name, email, team_role FROM users WHERE organizer_id = ?"
         " ORDER BY team_role = 'owner' DESC, created_at, id");
  s.with(m_organizerId);
  json rows = json::array();
  while (s.step()) {
    // text() turns SQL NULL into an empty string, so a missing name and an empty one both go out
    // as null.
    auto name = s.text(1);
    rows.push_back({{"user_id", s.integer(0)},
                    {"name", name.empty() ? json(nullptr) : json(name)},
                    {"email", s.text(2)},
                    {"role", s.text(3)}});
  }
  return rows;
}

std::optional<std::string> TeamStore::roleOf(std::int64_t userId) {
  Stmt s(m_db, "SELECT team_role FROM users WHERE id = ? AND organizer_id = ?");
  s.with(userId, m_organizerId);
  return s.step() ? std::optional<std::string>(s.text(0)) : std::nullopt;
}

bool TeamStore::invite(const TeamInvite& invite) {
  Stmt existing(m_db, "SELECT organizer_id FROM users WHERE email = ?");
  existing.with(invite.email);
  if (existing.step()) {
    if (existing.integer(0) == m_organizerId)
      throw ApiError::invalidField("email", "This address is already a member of the team.");
    throw ApiError::invalidField("email", "This address belongs to an account of another workspace.");
  }
  // No password: the new member sets one through "Forgot password".
  auto name = invite.name.value_or(invite.email.substr(0, invite.email.find('@')));
  Stmt add(m_db,
           "INSERT INTO users (organizer_id, name, email, password_hash, created_at, team_role)"
           " VALUES (?, ?, ?, NULL, ?, ?)");
  add.with(m_organizerId, name, invite.email, m_now, invite.role).run();
  return true;
}

// The SQL spares the owner even if a caller skipped the role check. An id that matches no row is
// no error.
void TeamStore::remove(std::int64_t userId) {
  Stmt s(m_db, "DELETE FROM users WHERE id = ? AND organizer_id = ? AND team_role <> 'owner'");
  s.with(userId, m_organizerId).run();
}
