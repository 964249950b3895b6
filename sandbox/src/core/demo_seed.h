#pragma once
// The deterministic demo organizer: events in every state with dates, ticket categories,
// buyers, orders and tickets. Created in one transaction; skipped when the demo account
// already exists in the database.
#include <cstdint>
#include <string>

#include "db/db.h"
#include "util/clock.h"
#include "util/crypto.h"

struct SeedOptions {
  std::string email;
  std::string password;
  std::int64_t largeEventTickets = 400;
  PasswordCost passwordCost = PasswordCost::Interactive;
};

struct SeedResult {
  bool created = false;  // false: the demo data was already there
  std::int64_t organizerId = 0;
  std::int64_t events = 0;
  std::int64_t orders = 0;
  std::int64_t tickets = 0;
};

// What the areas' demo seeders share while they write, all inside one transaction.
struct DemoSeed {
  Db& db;
  const SeedOptions& options;
  std::int64_t now;
  std::int64_t organizerId = 0;  // set by the auth area, whose seeder runs first
  SeedResult result;             // the areas add their counts
};

SeedResult seedDemo(Db& db, const Clock& clock, const SeedOptions& options);
