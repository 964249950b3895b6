#pragma once
// The translation tables this service offers, with a version per table derived from its
// content, and the time this database first saw that version.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/embedded.h"
#include "db/db.h"
#include "util/clock.h"

struct LocaleEntry {
  std::string code;
  std::string version;
  std::int64_t updatedAt = 0;
  std::string origin;
  std::string answerBody;  // the whole envelope, serialised once
};

class TranslationsCatalog {
 public:
  // Throws when a table is not a JSON object.
  static TranslationsCatalog load(Db& db, const Clock& clock, const std::vector<embedded::LocaleTable>& tables);

  const LocaleEntry* find(const std::string& code) const;
  const std::map<std::string, LocaleEntry>& entries() const { return m_entries; }

 private:
  std::map<std::string, LocaleEntry> m_entries;
};

// True when an If-None-Match value names this version (quoted or not, weak or not, "*").
bool etagMatches(const std::string& ifNoneMatch, const std::string& version);
