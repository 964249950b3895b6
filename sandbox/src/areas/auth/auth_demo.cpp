/*
 * Inserts the demo organizer and then its user, both dated 90 days back, and leaves the organizer
 * id in the seed.
 */
#include "areas/auth/auth_demo.h"

#include "util/crypto.h"

void seedAuthDemo(DemoSeed& seed) {
  constexpr std::int64_t kDay = 86400;
  auto hash = hashPassword(seed.options.password, seed.options.passwordCost);
  Stmt org(seed.db, "INSERT INTO organizers (name, created_at) VALUES ('Zentia Demo Events', ?)");
  org.with(seed.now - 90 * kDay).run();
  // Must be read before the user insert, which produces an id of its own.
  seed.organizerId = seed.db.lastInsertId();
  Stmt user(
      seed.db,
      "INSERT INTO users (organizer_id, name, email, password_hash, created_at) VALUES (?, 'Demo Organizer', ?, ?, ?)");
  user.with(seed.organizerId, seed.options.email, hash, seed.now - 90 * kDay).run();
}
