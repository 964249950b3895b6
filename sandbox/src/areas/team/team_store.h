#pragma once
// The members of one organizer's team: every user of the organizer, with its role.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct TeamInvite {
  std::string email;
  std::string role;
  std::optional<std::string> name;
};

class TeamStore {
 public:
  TeamStore(Db& db, std::int64_t organizerId, std::int64_t now) : m_db(db), m_organizerId(organizerId), m_now(now) {}

  nlohmann::json members();
  // The role of a member, or nullopt when the user is not in this team.
  std::optional<std::string> roleOf(std::int64_t userId);
  // Adds a member by e-mail; answers whether a new account was made. Refuses (422) an
  // address that is already a member, or one whose account belongs to another workspace.
  bool invite(const TeamInvite& invite);
  // Removes a member. Their account exists only for this workspace, so it goes with them
  // (and its tokens with it): a removed member can no longer sign in.
  void remove(std::int64_t userId);

 private:
  Db& m_db;
  std::int64_t m_organizerId;
  std::int64_t m_now;
};
