#pragma once
#include "db/db.h"

// Applies the embedded numbered migrations that this database has not seen yet, each in
// its own transaction. Returns how many were applied.
int applyMigrations(Db& db);
