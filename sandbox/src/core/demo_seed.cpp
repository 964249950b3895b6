/*
 * Seeds the demo data at most once per e-mail: a known address returns its organizer id with zero
 * counts.
 */
#include "core/demo_seed.h"

#include "areas/areas.h"

SeedResult seedDemo(Db& db, const Clock& clock, const SeedOptions& options) {
  {
    // The block finalizes this query before the transaction begins.
    Stmt existing(db, "SELECT organizer_id FROM users WHERE email = ?");
    existing.with(options.email);
    if (existing.step()) return SeedResult{false, existing.integer(0), 0, 0, 0};
  }
  DemoSeed seed{db, options, clock.now()};
  Tx tx(db);
  seedAreaDemos(seed);
  tx.commit();
  seed.result.created = true;
  seed.result.organizerId = seed.organizerId;
  return seed.result;
}
