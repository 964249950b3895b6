#pragma once
// Desktop heartbeats and the desktop builds offered by the update endpoint.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct Heartbeat {
  std::int64_t userId = 0;
  std::int64_t organizerId = 0;
  std::string version;
  std::optional<std::string> installId;
  std::optional<std::string> target;
  std::string userAgent;
  std::int64_t receivedAt = 0;
};

class MobileStore {
 public:
  explicit MobileStore(Db& db) : m_db(db) {}

  void recordHeartbeat(const Heartbeat& beat);
  // The update manifest of the newest build for target/arch that is newer than
  // currentVersion, or nothing.
  std::optional<nlohmann::json> updateFor(const std::string& target, const std::string& arch,
                                          const std::string& currentVersion);

 private:
  Db& m_db;
};
