/*
 * Stores payment profiles and builds the JSON that describes them, including a status computed on
 * each read. Both list and profile pass a row through profileJson and then withSummaries, which
 * adds the counts of active connections and written legal pages and derives the status from them.
 * Ownership is checked by matching the organizer id in SQL; update and remove call requireOwn
 * first, so an unknown or foreign id ends in a 404. Writes move updated_at forward, also through
 * touch when only a profile's parts changed.
 */
#include "areas/payments/payment_profile_store.h"

#include "http/api_error.h"
#include "util/time_format.h"

using nlohmann::json;

namespace {
// profileJson reads these columns by position, so a column added in the middle shifts the indexes
// after it. The LEFT JOINs keep profiles that have no country or currency yet.
constexpr const char* kColumns =
    "SELECT p.id, p.legal_name, p.country_id, c.name, p.default_currency_id, cur.code, p.contact_email,"
    " p.support_phone, p.tax_number, p.registration_number, p.registration_date, p.legal_address,"
    " p.vat_applicable, p.vat_payer, p.vat_rate, p.vat_reason_code, p.vat_display_text, p.status_override,"
    " p.updated_at FROM payment_profiles p LEFT JOIN countries c ON c.id = p.country_id"
    " LEFT JOIN currencies cur ON cur.id = p.default_currency_id";

json optText(const Stmt& s, int col) { return s.isNull(col) ? json(nullptr) : json(s.text(col)); }

json profileJson(const Stmt& s) {
  // The test is on the profile's own country_id, not on the joined name, so country is null
  // exactly when country_id is.
  json country = s.isNull(2) ? json(nullptr) : json{{"id", s.integer(2)}, {"name", s.text(3)}};
  json currency = s.isNull(4) ? json(nullptr) : json{{"id", s.integer(4)}, {"code", s.text(5)}};
  return {{"id", s.integer(0)},
          {"legal_name", s.text(1)},
          {"country_id", s.isNull(2) ? json(nullptr) : json(s.integer(2))},
          {"country", country},
          {"default_currency_id", s.isNull(4) ? json(nullptr) : json(s.integer(4))},
          {"currency", currency},
          {"contact_email", optText(s, 6)},
          {"support_phone", optText(s, 7)},
          {"tax_number", optText(s, 8)},
          {"registration_number", optText(s, 9)},
          {"registration_date", optText(s, 10)},
          {"legal_address", optText(s, 11)},
          {"vat_applicable", s.integer(12) != 0},
          {"vat_payer", s.integer(13) != 0},
          {"vat_rate", s.isNull(14) ? json(nullptr) : json(s.real(14))},
          {"vat_reason_code", optText(s, 15)},
          {"vat_display_text", optText(s, 16)},
          {"status_override", optText(s, 17)},
          {"updated_at", isoUtc(s.integer(18))}};
}

// draft until the entity is described (country and currency), then what is still missing
// to sell: an active method first, then the documents. An override set by the service's
// staff (restricted, disabled) wins over all of it.
std::string deriveStatus(const json& profile, std::int64_t activeMethods, std::size_t missingPages) {
  // The column is null when no override is set, so being a string is what marks one.
  if (profile["status_override"].is_string()) return profile["status_override"].get<std::string>();
  if (profile["country_id"].is_null() || profile["default_currency_id"].is_null()) return "draft";
  if (activeMethods == 0) return "needs_methods";
  if (missingPages > 0) return "needs_docs";
  return "active";
}
}  // namespace

// Expects an object fresh from profileJson, with id and status_override still in it, and runs one
// query for connections plus one for each legal page type.
json PaymentProfileStore::withSummaries(json profile) {
  const auto id = profile["id"].get<std::int64_t>();
  Stmt active(m_db,
              "SELECT count(*) FROM payment_profile_connections WHERE profile_id = ? AND is_connected = 1"
              " AND is_active = 1");
  active.with(id).step();
  const auto activeCount = active.integer(0);
  json missing = json::array();
  for (const char* type : kLegalPageTypes) {
    Stmt page(m_db, "SELECT has_content FROM payment_profile_pages WHERE profile_id = ? AND page_type = ?");
    page.with(id, type);
    // A page counts as missing both when it has no row and when its row has no content. With only
    // offer and refund written, missing is [privacy] and the summary says 2 completed of 3.
    if (!page.step() || page.integer(0) == 0) missing.push_back(type);
  }
  const auto total = static_cast<std::int64_t>(std::size(kLegalPageTypes));
  profile["computed_status"] = deriveStatus(profile, activeCount, missing.size());
  // deriveStatus reads the override, so it can be erased only after that call. Callers see its
  // effect in computed_status alone.
  profile.erase("status_override");
  profile["connections_summary"] = {{"active", activeCount}};
  profile["pages_summary"] = {{"completed", total - static_cast<std::int64_t>(missing.size())}, {"total", total}};
  profile["missing_pages"] = missing;
  return profile;
}

ProfilePage PaymentProfileStore::list(std::int64_t page, std::int64_t perPage) {
  ProfilePage out{json::array(), 0};
  Stmt count(m_db, "SELECT count(*) FROM payment_profiles WHERE organizer_id = ?");
  count.with(m_organizer).step();
  out.total = count.integer(0);
  Stmt s(m_db, std::string(kColumns) + " WHERE p.organizer_id = ? ORDER BY p.id LIMIT ? OFFSET ?");
  s.with(m_organizer, perPage, (page - 1) * perPage);
  // The profile rows are read to the end before withSummaries starts its own queries on the same
  // database.
  std::vector<json> rows;
  while (s.step()) rows.push_back(profileJson(s));
  for (auto& row : rows) out.rows.push_back(withSummaries(std::move(row)));
  return out;
}

json PaymentProfileStore::profile(std::int64_t id) {
  Stmt s(m_db, std::string(kColumns) + " WHERE p.organizer_id = ? AND p.id = ?");
  s.with(m_organizer, id);
  if (!s.step()) throw ApiError::notFound("Payment profile not found.");
  auto row = profileJson(s);
  return withSummaries(std::move(row));
}

// Stores that are keyed by profile id alone rely on this check being made before they are used.
void PaymentProfileStore::requireOwn(std::int64_t id) {
  Stmt s(m_db, "SELECT 1 FROM payment_profiles WHERE id = ? AND organizer_id = ?");
  s.with(id, m_organizer);
  if (!s.step()) throw ApiError::notFound("Payment profile not found.");
}

// An empty result means the profile has no country; a profile that is missing or foreign throws
// instead.
std::optional<std::int64_t> PaymentProfileStore::countryOf(std::int64_t id) {
  Stmt s(m_db, "SELECT country_id FROM payment_profiles WHERE id = ? AND organizer_id = ?");
  s.with(id, m_organizer);
  if (!s.step()) throw ApiError::notFound("Payment profile not found.");
  return s.optInteger(0);
}

std::int64_t PaymentProfileStore::add(const PaymentProfileInput& in) {
  Stmt s(m_db,
         "INSERT INTO payment_profiles (organizer_id, legal_name, country_id, default_currency_id, contact_email,"
         " support_phone, tax_number, registration_number, registration_date, legal_address, vat_applicable,"
         " vat_payer, vat_rate, vat_reason_code, vat_display_text, created_at, updated_at)"
         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  s.with(m_organizer, in.legalName, in.countryId, in.currencyId, in.contactEmail, in.supportPhone, in.taxNumber,
         in.registrationNumber, in.registrationDate, in.legalAddress, in.vatApplicable, in.vatPayer, in.vatRate,
         in.vatReasonCode, in.vatDisplayText, m_now, m_now)
      .run();
  return m_db.lastInsertId();
}

// All fourteen input fields are overwritten, so one left out of the input does not keep its old
// value. status_override is not among them and survives an edit.
void PaymentProfileStore::update(std::int64_t id, const PaymentProfileInput& in) {
  requireOwn(id);
  Stmt s(m_db,
         "UPDATE payment_profiles SET legal_name = ?, country_id = ?, default_currency_id = ?, contact_email = ?,"
         " support_phone = ?, tax_number = ?, registration_number = ?, registration_date = ?, legal_address = ?,"
         " vat_applicable = ?, vat_payer = ?, vat_rate = ?, vat_reason_code = ?, vat_display_text = ?,"
         " updated_at = max(updated_at + 1, ?) WHERE id = ? AND organizer_id = ?");
  s.with(in.legalName, in.countryId, in.currencyId, in.contactEmail, in.supportPhone, in.taxNumber,
         in.registrationNumber, in.registrationDate, in.legalAddress, in.vatApplicable, in.vatPayer, in.vatRate,
         in.vatReasonCode, in.vatDisplayText, m_now, id, m_organizer)
      .run();
}

// The stamp grows by at least 1, so two changes at the same m_now still give different values. An
// id that is not the organizer's changes nothing and raises no error, so callers check ownership
// first.
void PaymentProfileStore::touch(std::int64_t id) {
  Stmt s(m_db, "UPDATE payment_profiles SET updated_at = max(updated_at + 1, ?) WHERE id = ? AND organizer_id = ?");
  s.with(m_now, id, m_organizer).run();
}

void PaymentProfileStore::remove(std::int64_t id) {
  // Comes before the events query so that a foreign profile gives a 404 and not a 409 naming its
  // events.
  requireOwn(id);
  // An aggregate without GROUP BY returns one row even when nothing matches. min(name) is then
  // null, which is why it is read only when the count is above zero.
  Stmt used(m_db, "SELECT count(*), min(name) FROM events WHERE payment_profile_id = ?");
  used.with(id).step();
  if (const auto events = used.integer(0); events > 0) {
    const auto first = used.text(1);
    // Three events give the first name followed by " and 2 more event(s)"; a single event gives
    // the name alone.
    const auto others = events > 1 ? " and " + std::to_string(events - 1) + " more event(s)" : std::string();
    throw ApiError(409, "payment_profile_in_use",
                   "This payment profile cannot be deleted: \"" + first + "\"" + others +
                       " sell tickets through it. Choose another payment profile for those events first.");
  }
  Stmt s(m_db, "DELETE FROM payment_profiles WHERE id = ? AND organizer_id = ?");
  s.with(id, m_organizer).run();
}
