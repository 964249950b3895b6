#pragma once
// What every handler family receives: the database pool, the clock and the settings.
#include <cstddef>
#include <cstdint>

#include "db/db.h"
#include "util/clock.h"
#include "util/crypto.h"

class TranslationsCatalog;

struct ServiceConfig {
  std::int64_t tokenTtlSeconds = 3600;
  // How long after its expiry a token can still be exchanged for a new one.
  std::int64_t refreshWindowSeconds = 30 * 86400;
  int deletionGraceDays = 30;
  PasswordCost passwordCost = PasswordCost::Interactive;
  // An offline check-in upload carries the whole queue of a door in one body (about 110
  // bytes an item); 16 MiB holds well over a hundred thousand items.
  std::size_t maxBodyBytes = 16 * 1024 * 1024;
  // Failed sign-ins allowed before each further failure imposes a wait.
  int loginFreeFailures = 5;
  std::int64_t loginMaxWaitSeconds = 900;
  // The approximate location answered to every client (the sandbox cannot locate anyone).
  double locationLat = 44.8176;
  double locationLng = 20.4569;
};

struct AppContext {
  DbPool& db;
  const Clock& clock;
  const ServiceConfig& config;
  const TranslationsCatalog& translations;
};
