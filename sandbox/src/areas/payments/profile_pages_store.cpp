/*
 * Keeps the legal pages of one profile, one row for each page type. parseLegalPage turns a request
 * body into a checked LegalPageInput, save stores its content as JSON text, and page reads it
 * back, so saving and reading answer in the same shape. The store does not check the page type
 * itself: callers need isLegalPageType first.
 */
#include "areas/payments/profile_pages_store.h"

#include "areas/payments/block_document.h"
#include "http/api_error.h"
#include "util/time_format.h"
#include "util/validate.h"

using nlohmann::json;

namespace {
const char* typeLabel(const std::string& type) {
  if (type == "offer") return "offer agreement";
  if (type == "refund") return "refund policy";
  // Any other type ends up here too, so the label is right only for a type that isLegalPageType
  // accepts.
  return "privacy policy";
}
}  // namespace

bool isLegalPageType(const std::string& type) { return type == "offer" || type == "refund" || type == "privacy"; }

LegalPageInput parseLegalPage(const json& body) {
  Fields f(body);
  LegalPageInput in;
  if (auto title = f.text("title", TextRule{true, true, 1, 255})) in.title = *title;
  // The branches go from absent to unreadable to empty, so content gets a single message, and the
  // document is looked into only once it is known to exist.
  auto it = body.is_object() ? body.find("content") : body.end();
  if (it == body.end() || it->is_null()) {
    f.fail("content", "The document has no content yet: write at least one paragraph, heading, list or quote.");
  } else if (auto document = readBlockDocument(*it); !document) {
    f.fail("content", "The content must be a block document with a list of blocks.");
  } else if (isBlockDocumentEmpty(*document)) {
    f.fail("content", "The document is empty: write at least one paragraph, heading, list or quote with text.");
  } else {
    in.content = *document;
  }
  f.throwIfInvalid();
  return in;
}

json ProfilePagesStore::list() {
  json out = json::array();
  // The CASE gives the order offer, refund, privacy; sorting by the text itself would put privacy
  // before refund.
  Stmt s(m_db,
         "SELECT page_type, title, has_content, updated_at FROM payment_profile_pages WHERE profile_id = ?"
         " ORDER BY CASE page_type WHEN 'offer' THEN 1 WHEN 'refund' THEN 2 ELSE 3 END");
  s.with(m_profile);
  while (s.step())
    out.push_back({{"page_type", s.text(0)},
                   {"title", s.text(1)},
                   {"has_content", s.integer(2) != 0},
                   {"updated_at", isoUtc(s.integer(3))}});
  return out;
}

json ProfilePagesStore::page(const std::string& type) {
  Stmt s(m_db,
         "SELECT title, content, has_content, updated_at FROM payment_profile_pages WHERE profile_id = ?"
         " AND page_type = ?");
  s.with(m_profile, type);
  if (!s.step()) throw ApiError::notFound(std::string("The ") + typeLabel(type) + " has not been written yet.");
  return {{"page_type", type},
          {"title", s.text(0)},
          {"content", storedBlockDocument(s.text(1))},
          {"has_content", s.integer(2) != 0},
          {"updated_at", isoUtc(s.integer(3))}};
}

json ProfilePagesStore::save(const std::string& type, const LegalPageInput& in) {
  // has_content is fixed at 1 because parseLegalPage has already refused an empty document; input
  // built any other way must keep that rule.
  Stmt s(m_db,
         "INSERT INTO payment_profile_pages (profile_id, page_type, title, content, has_content, updated_at)"
         " VALUES (?, ?, ?, ?, 1, ?) ON CONFLICT (profile_id, page_type) DO UPDATE SET title = excluded.title,"
         " content = excluded.content, has_content = 1, updated_at = excluded.updated_at");
  s.with(m_profile, type, in.title, in.content.dump(), m_now).run();
  return page(type);
}

void ProfilePagesStore::remove(const std::string& type) {
  Stmt s(m_db, "DELETE FROM payment_profile_pages WHERE profile_id = ? AND page_type = ?");
  s.with(m_profile, type).run();
  // No deleted row means the page was not there, so removing it twice gives a 404 the second time.
  if (m_db.changes() == 0)
    throw ApiError::notFound(std::string("The ") + typeLabel(type) + " has not been written yet.");
}
