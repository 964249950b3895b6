/*
 * Prepares every translation table once at load, so a request only looks up a finished answer.
 * Each table is parsed, versioned by its content and compared with the version stored in the
 * database, which decides whether its update time is kept or renewed. The same version later
 * serves as the ETag that etagMatches() compares.
 */
#include "areas/translations/translations_store.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "http/envelope.h"
#include "util/crypto.h"
#include "util/validate.h"

TranslationsCatalog TranslationsCatalog::load(Db& db, const Clock& clock,
                                              const std::vector<embedded::LocaleTable>& tables) {
  TranslationsCatalog catalog;
  auto now = clock.now();
  Tx tx(db);
  for (const auto& table : tables) {
    // With exceptions turned off, malformed text gives a discarded value, so it ends in the same
    // error as valid JSON of another type.
    auto translations = nlohmann::json::parse(table.json, nullptr, false);
    if (translations.is_discarded() || !translations.is_object())
      throw std::runtime_error("translation table " + std::string(table.code) + " is not a JSON object");
    LocaleEntry entry;
    entry.code = std::string(table.code);
    entry.origin = std::string(table.origin);
    // The hash covers the parsed table written out again with sorted keys, so spacing or key order
    // in the source doesn't change the version.
    entry.version = sha256Hex(translations.dump()).substr(0, 16);

    Stmt known(db, "SELECT version, updated_at FROM translation_versions WHERE code = ?");
    known.with(entry.code);
    // Only the latest version per locale is stored, so returning to older content counts as a new
    // change.
    if (known.step() && known.text(0) == entry.version) {
      entry.updatedAt = known.integer(1);
    } else {
      entry.updatedAt = now;
      Stmt save(db,
                "INSERT INTO translation_versions (code, version, updated_at) VALUES (?, ?, ?)"
                " ON CONFLICT(code) DO UPDATE SET version = excluded.version, updated_at = excluded.updated_at");
      save.with(entry.code, entry.version, now).run();
    }
    // The table is moved away here, so its version must be computed earlier.
    entry.answerBody = envelope::ok({{"translations", std::move(translations)}, {"version", entry.version}}).dump();
    catalog.m_entries.emplace(entry.code, std::move(entry));
  }
  // A bad table throws before this point, and the version rows saved for earlier tables roll back.
  tx.commit();
  return catalog;
}

// The pointer refers into the catalog and lives as long as it does. Codes match by exact case.
const LocaleEntry* TranslationsCatalog::find(const std::string& code) const {
  auto it = m_entries.find(code);
  return it == m_entries.end() ? nullptr : &it->second;
}

// For W/"ab12", "cd34" the loop compares ab12 and then cd34 with the version.
bool etagMatches(const std::string& ifNoneMatch, const std::string& version) {
  std::stringstream in(ifNoneMatch);
  std::string item;
  while (std::getline(in, item, ',')) {
    auto tag = trimmed(item);
    if (tag == "*") return true;
    if (tag.rfind("W/", 0) == 0) tag = tag.substr(2);
    if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') tag = tag.substr(1, tag.size() - 2);
    if (tag == version) return true;
  }
  return false;
}
