#pragma once
// The offline check-in manifest of one event as finished envelope text. A large event has
// a hundred thousand tickets, so the text is written straight from one query's rows into
// one buffer instead of building a JSON tree first.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "db/db.h"

struct ManifestEvent {
  std::int64_t id = 0;
  std::string uuid;
  std::string name;
};

// {"success":true,"data":{"event":{uuid,name},"tickets":[...],"stats":{...},"synced_at":"..."}}
std::string manifestEnvelope(Db& db, const ManifestEvent& event, const nlohmann::json& stats, std::int64_t now);

// Appends the text as a JSON string literal, quotes included.
void appendJsonString(std::string& out, std::string_view text);
