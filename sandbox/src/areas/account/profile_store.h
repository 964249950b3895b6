#pragma once
// The organizer's public profile (its name lives on the organizer) and its tracker identifiers.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "db/db.h"

struct OrganizerProfile {
  std::string name;
  std::optional<std::string> description, contactUrl, contactInstagram, contactTelegram, contactTelegramChat,
      contactYoutube, contactPhone, logoFile;
};

class ProfileStore {
 public:
  explicit ProfileStore(Db& db) : m_db(db) {}

  OrganizerProfile load(std::int64_t organizerId);
  // Writes every field but the logo.
  void save(std::int64_t organizerId, const OrganizerProfile& profile, std::int64_t now);
  // Sets or clears the logo file; answers the file it replaced.
  std::optional<std::string> setLogo(std::int64_t organizerId, const std::optional<std::string>& file,
                                     std::int64_t now);

  nlohmann::json analytics(std::int64_t organizerId);
  void saveAnalytics(std::int64_t organizerId, const nlohmann::json& ids, std::int64_t now);

 private:
  void ensureRow(std::int64_t organizerId, std::int64_t now);
  Db& m_db;
};

// The profile as the API answers it; logoBase is the address logos are served under.
nlohmann::json profileJson(const OrganizerProfile& profile, const std::string& logoBase);
