/*
 * Adds the demo organizer's colleagues to the users table, one row per entry with its role. The
 * password is hashed once and shared, since password hashing is slow by design.
 */
#include "areas/team/team_demo.h"

#include <optional>
#include <string>

#include "util/crypto.h"

void seedTeamDemo(DemoSeed& seed) {
  constexpr std::int64_t kDay = 86400;
  // The two accounts that sign in share the demo password, a setting like the owner's.
  auto hash = hashPassword(seed.options.password, seed.options.passwordCost);
  struct Colleague {
    const char* name;
    const char* email;
    const char* role;
    bool signsIn;
    int joinedDaysAgo;
  };
  const Colleague colleagues[] = {
      {"Milica Jovanović", "milica@zentia.test", "admin", false, 80},
      {"Ana Petrović", kDemoMemberEmail, "member", true, 60},
      {"Stefan Marković", "stefan@zentia.test", "member", false, 45},
      {"Nikola Ilić", kDemoDoorStaffEmail, "controller", true, 30},
      {"", "door2@zentia.test", "controller", false, 12},
  };
  Stmt add(seed.db,
           "INSERT INTO users (organizer_id, name, email, password_hash, created_at, team_role)"
           " VALUES (?, ?, ?, ?, ?, ?)");
  for (const auto& c : colleagues) {
    // Colleagues who don't sign in get a null password hash. Both branches must be spelled as
    // optionals to have a common type.
    add.with(seed.organizerId, c.name, c.email, c.signsIn ? std::optional<std::string>(hash) : std::nullopt,
             seed.now - c.joinedDaysAgo * kDay, c.role)
        .run();
    add.reset();
  }
}
