/*
 * Runs the embedded scripts a database lacks, committing each together with the row that records
 * its name.
 */
#include "db/migrations.h"

#include "core/embedded.h"

int applyMigrations(Db& db) {
  db.exec("CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at INTEGER NOT NULL)");
  int applied = 0;
  for (const auto& file : embedded::migrations()) {
    // The write lock comes before the lookup, so two processes starting together cannot both apply
    // one script.
    Tx tx(db);
    Stmt seen(db, "SELECT 1 FROM schema_migrations WHERE name = ?");
    seen.with(file.name);
    if (seen.step()) continue;  // the transaction rolls back with nothing done
    db.exec(file.content);
    Stmt mark(db, "INSERT INTO schema_migrations (name, applied_at) VALUES (?, strftime('%s','now'))");
    mark.with(file.name).run();
    tx.commit();
    ++applied;
  }
  return applied;
}
