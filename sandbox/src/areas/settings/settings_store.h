#pragma once
// Cabinet preferences of an organizer and the lookup lists behind the settings screens.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/db.h"

struct CabinetPreferences {
  std::string locale;
  std::string timezone;
  std::optional<std::int64_t> currencyId;
  std::vector<std::string> customerLocales;
};

class SettingsStore {
 public:
  explicit SettingsStore(Db& db) : m_db(db) {}

  // The organizer's preferences; defaults are written the first time they are missing.
  CabinetPreferences preferences(std::int64_t organizerId, std::int64_t now);
  void savePreferences(std::int64_t organizerId, const CabinetPreferences& prefs, std::int64_t now);

  bool isLanguage(const std::string& code);
  bool isCurrency(std::int64_t id);
  bool isTimezone(const std::string& name);

  nlohmann::json languages();
  nlohmann::json currencies();
  nlohmann::json timezones();
  nlohmann::json countries();

 private:
  Db& m_db;
};

nlohmann::json preferencesJson(const CabinetPreferences& prefs);
