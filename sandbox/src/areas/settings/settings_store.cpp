/*
 * Reads and writes one preferences row per organizer and serves the lookup tables that its values
 * are checked against. A first read inserts the defaults, so later reads find a row. The customer
 * languages live in a single column as a JSON array, written by savePreferences and parsed back by
 * preferences. The is... checks and the list methods query the same tables, so a value offered by
 * a list is also accepted on update.
 */
#include "areas/settings/settings_store.h"

CabinetPreferences SettingsStore::preferences(std::int64_t organizerId, std::int64_t now) {
  Stmt s(m_db,
         "SELECT locale, timezone, currency_id, customer_locales FROM cabinet_preferences WHERE organizer_id = ?");
  s.with(organizerId);
  if (!s.step()) {
    // The missing currency is stored as no value, which preferencesJson shows as null.
    CabinetPreferences defaults{"en", "UTC", std::nullopt, {"en"}};
    savePreferences(organizerId, defaults, now);
    return defaults;
  }
  CabinetPreferences prefs{s.text(0), s.text(1), s.optInteger(2), {}};
  // With exceptions turned off, malformed text gives a discarded value that is not an array. The
  // organizer then gets an empty language list, and the other preferences still load; entries that
  // are not strings are skipped too.
  auto stored = nlohmann::json::parse(s.text(3), nullptr, false);
  if (stored.is_array())
    for (const auto& code : stored)
      if (code.is_string()) prefs.customerLocales.push_back(code.get<std::string>());
  return prefs;
}

// Inserts or, when the organizer already has a row, overwrites all its preference columns, so
// callers must pass a complete record. ON CONFLICT needs a unique organizer_id in the table.
void SettingsStore::savePreferences(std::int64_t organizerId, const CabinetPreferences& prefs, std::int64_t now) {
  Stmt s(m_db,
         "INSERT INTO cabinet_preferences (organizer_id, locale, timezone, currency_id, customer_locales, updated_at)"
         " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(organizer_id) DO UPDATE SET locale = excluded.locale,"
         " timezone = excluded.timezone, currency_id = excluded.currency_id,"
         " customer_locales = excluded.customer_locales, updated_at = excluded.updated_at");
  s.with(organizerId, prefs.locale, prefs.timezone, prefs.currencyId, nlohmann::json(prefs.customerLocales).dump(), now)
      .run();
}

bool SettingsStore::isLanguage(const std::string& code) {
  Stmt s(m_db, "SELECT 1 FROM languages WHERE code = ?");
  s.with(code);
  // The row's existence is the answer; the selected 1 is not read.
  return s.step();
}

bool SettingsStore::isCurrency(std::int64_t id) {
  Stmt s(m_db, "SELECT 1 FROM currencies WHERE id = ?");
  s.with(id);
  return s.step();
}

bool SettingsStore::isTimezone(const std::string& name) {
  Stmt s(m_db, "SELECT 1 FROM timezones WHERE name = ?");
  s.with(name);
  return s.step();
}

nlohmann::json SettingsStore::languages() {
  // Starting from an explicit array makes an empty table come out as [] and not null.
  auto list = nlohmann::json::array();
  Stmt s(m_db, "SELECT id, code, name FROM languages ORDER BY id");
  while (s.step()) list.push_back({{"id", s.integer(0)}, {"code", s.text(1)}, {"name", s.text(2)}});
  return list;
}

nlohmann::json SettingsStore::currencies() {
  auto list = nlohmann::json::array();
  Stmt s(m_db, "SELECT id, code, symbol, name FROM currencies ORDER BY id");
  while (s.step())
    list.push_back({{"id", s.integer(0)}, {"code", s.text(1)}, {"symbol", s.text(2)}, {"name", s.text(3)}});
  return list;
}

nlohmann::json SettingsStore::timezones() {
  auto list = nlohmann::json::array();
  // Zones are plain strings in the table's own sort order, unlike the other lists, whose entries
  // are objects.
  Stmt s(m_db, "SELECT name FROM timezones ORDER BY sort_order");
  while (s.step()) list.push_back(s.text(0));
  return list;
}

nlohmann::json SettingsStore::countries() {
  auto list = nlohmann::json::array();
  Stmt s(m_db, "SELECT id, code, name FROM countries ORDER BY name");
  while (s.step()) list.push_back({{"id", s.integer(0)}, {"code", s.text(1)}, {"name", s.text(2)}});
  return list;
}

nlohmann::json preferencesJson(const CabinetPreferences& prefs) {
  return {{"locale", prefs.locale},
          {"timezone", prefs.timezone},
          {"currency_id", prefs.currencyId ? nlohmann::json(*prefs.currencyId) : nlohmann::json(nullptr)},
          {"customer_locales", prefs.customerLocales}};
}
