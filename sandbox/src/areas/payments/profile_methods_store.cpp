/*
 * Lists the payment methods offered in a profile's country and keeps the profile's connection to
 * each in one row per profile and method. A request body first becomes a ConnectionChange in
 * parseConnectionChange; connect, update and disconnect then start with offeredFields, which ends
 * in a 404 before anything is written. New settings are checked against the method's field list
 * and sealed on their way into the table. Sealing and opening go through the same m_box, which
 * lets update merge new values into what was stored earlier.
 */
#include "areas/payments/profile_methods_store.h"

#include "http/api_error.h"
#include "util/validate.h"

using nlohmann::json;

namespace {
json parsedOr(const std::string& text, json fallback) {
  // The false argument turns exceptions off, so bad text yields a discarded value and the fallback
  // is returned. In list, a title that is not JSON thus gives way to the method's name.
  auto parsed = json::parse(text, nullptr, false);
  return parsed.is_discarded() ? fallback : parsed;
}

// A message that names the field but never repeats what was typed into it.
std::string requiredMessage(const json& field) {
  return "The field \"" + field.value("label", field.value("key", std::string())) + "\" is required.";
}
}  // namespace

ConnectionChange parseConnectionChange(const json& body, bool requireSettings) {
  Fields f(body);
  ConnectionChange change;
  // A body without is_active counts as active, for update as well as for connect, because both
  // write change.isActive.
  change.isActive = f.boolean("is_active", false).value_or(true);
  auto it = body.is_object() ? body.find("connection_data") : body.end();
  if (it == body.end() || it->is_null()) {
    // When connecting, a missing or null connection_data becomes an empty map without an error
    // here, and checkRequired later names each required field. Otherwise settings stays absent,
    // which tells update to leave the sealed text alone.
    if (requireSettings) change.settings.emplace();
  } else if (!it->is_object()) {
    f.fail("connection_data", "The connection settings must be an object of texts.");
  } else {
    std::map<std::string, std::string> settings;
    for (const auto& [key, value] : it->items()) {
      if (!value.is_string()) {
        f.fail("connection_data." + key, "Each connection setting must be a text.");
        // Skips the string access below, which throws on a number, object or array.
        continue;
      }
      // size() counts bytes: 2048 two-byte letters make 4096 and pass, one more letter fails.
      if (value.get_ref<const std::string&>().size() > 4096)
        f.fail("connection_data." + key, "A connection setting may be at most 4096 characters.");
      settings[key] = value.get<std::string>();
    }
    change.settings = std::move(settings);
  }
  // Must come after the loop, so that several bad settings are reported together. It also keeps an
  // over-long value, already copied into the map, from being returned.
  f.throwIfInvalid();
  return change;
}

json ProfileMethodsStore::list() {
  json out = json::array();
  // No country gives an empty list here, whereas offeredFields answers the same case with a 404.
  if (!m_country) return out;
  // The profile condition belongs in the ON clause of the LEFT JOIN. In a WHERE clause it would
  // drop the methods that this profile has no row for.
  Stmt s(m_db,
         "SELECT m.id, m.name, m.title, m.description, m.connection_fields, c.is_connected, c.is_active"
         " FROM payment_provider_methods m"
         " JOIN payment_provider_method_countries mc ON mc.method_id = m.id AND mc.country_id = ?"
         " LEFT JOIN payment_profile_connections c ON c.method_id = m.id AND c.profile_id = ?"
         " ORDER BY m.sort_order, m.id");
  s.with(*m_country, m_profile);
  while (s.step()) {
    // NULL means there was never a connection, 0 means it was disconnected; both are shown as not
    // connected.
    const bool connected = !s.isNull(5) && s.integer(5) != 0;
    out.push_back({{"id", s.integer(0)},
                   {"name", s.text(1)},
                   {"title", parsedOr(s.text(2), s.text(1))},
                   {"description", s.isNull(3) ? json(nullptr) : parsedOr(s.text(3), nullptr)},
                   {"is_connected", connected},
                   {"connection", connected ? json{{"is_active", s.integer(6) != 0}} : json(nullptr)},
                   {"connection_fields", parsedOr(s.text(4), json::array())}});
  }
  return out;
}

json ProfileMethodsStore::offeredFields(std::int64_t methodId) {
  if (!m_country) throw ApiError::notFound("Payment method not found for this profile's country.");
  // The inner join tests two things at once: an unknown method and one not offered in this country
  // both give no row, hence the same 404.
  Stmt s(m_db,
         "SELECT m.connection_fields FROM payment_provider_methods m"
         " JOIN payment_provider_method_countries mc ON mc.method_id = m.id AND mc.country_id = ? WHERE m.id = ?");
  s.with(*m_country, methodId);
  if (!s.step()) throw ApiError::notFound("Payment method not found for this profile's country.");
  return parsedOr(s.text(0), json::array());
}

// Expects the complete settings, not just the changed ones, and gathers the errors of both loops
// into one 422. With only "id" required, {"id": "  ", "x": "1"} gives two errors: the blank id
// counts as missing and x is unknown.
void ProfileMethodsStore::checkRequired(const json& fields, const std::map<std::string, std::string>& settings) {
  json errors = json::object();
  std::map<std::string, bool> known;
  for (const auto& field : fields) {
    const auto key = field.value("key", std::string());
    // Optional fields are recorded too, so that the second loop rejects only keys no field
    // declares.
    known[key] = true;
    auto it = settings.find(key);
    if (field.value("required", false) && (it == settings.end() || trimmed(it->second).empty()))
      errors["connection_data." + key] = json::array({requiredMessage(field)});
  }
  for (const auto& [key, value] : settings)
    if (!known.contains(key))
      errors["connection_data." + key] = json::array({"This payment method has no setting \"" + key + "\"."});
  if (!errors.empty())
    throw ApiError(422, "validation_failed", "Some connection settings are missing or unknown.", errors);
}

std::string ProfileMethodsStore::seal(const std::map<std::string, std::string>& settings) const {
  return m_box.seal(json(settings).dump());
}

// Replaces the stored settings as a whole, even when the row survives from an earlier connection,
// so required values have to be sent again. The upsert relies on a unique key over profile_id and
// method_id.
void ProfileMethodsStore::connect(std::int64_t methodId, const ConnectionChange& change) {
  auto fields = offeredFields(methodId);
  const auto settings = change.settings.value_or(std::map<std::string, std::string>{});
  checkRequired(fields, settings);
  Stmt s(
      m_db,
      "INSERT INTO payment_profile_connections (profile_id, method_id, is_connected, is_active, sealed_settings,"
      " updated_at) VALUES (?, ?, 1, ?, ?, ?) ON CONFLICT (profile_id, method_id) DO UPDATE SET is_connected = 1,"
      " is_active = excluded.is_active, sealed_settings = excluded.sealed_settings, updated_at = excluded.updated_at");
  s.with(m_profile, methodId, change.isActive, seal(settings), m_now).run();
}

void ProfileMethodsStore::update(std::int64_t methodId, const ConnectionChange& change) {
  auto fields = offeredFields(methodId);
  Stmt current(m_db,
               "SELECT sealed_settings FROM payment_profile_connections WHERE profile_id = ? AND method_id = ?"
               " AND is_connected = 1");
  current.with(m_profile, methodId);
  // A disconnected row still holds settings, but the is_connected condition hides it, so it has to
  // be connected again before it can be updated.
  if (!current.step()) throw ApiError::notFound("This payment method is not connected.");
  if (!change.settings) {
    Stmt s(
        m_db,
        "UPDATE payment_profile_connections SET is_active = ?, updated_at = ? WHERE profile_id = ? AND method_id = ?");
    s.with(change.isActive, m_now, m_profile, methodId).run();
    return;
  }
  // Typed values replace their stored counterparts; settings left untouched stay as stored.
  auto merged = openSettings(methodId).value_or(std::map<std::string, std::string>{});
  // Stored {a: 1, b: 2} with a change of {b: 3} gives {a: 1, b: 3}. A blank value overwrites as
  // well, so blanking a required setting fails the check below. If the stored text can't be
  // opened, merged starts empty and the required settings must all be typed again.
  for (const auto& [key, value] : *change.settings) merged[key] = value;
  checkRequired(fields, merged);
  Stmt s(m_db,
         "UPDATE payment_profile_connections SET is_active = ?, sealed_settings = ?, updated_at = ?"
         " WHERE profile_id = ? AND method_id = ?");
  s.with(change.isActive, seal(merged), m_now, m_profile, methodId).run();
}

void ProfileMethodsStore::disconnect(std::int64_t methodId) {
  // Called only for its 404; the returned fields are not needed.
  offeredFields(methodId);
  // The sealed settings stay, so the method can be connected again later.
  Stmt s(m_db,
         "UPDATE payment_profile_connections SET is_connected = 0, is_active = 0, updated_at = ?"
         " WHERE profile_id = ? AND method_id = ? AND is_connected = 1");
  s.with(m_now, m_profile, methodId).run();
  // Read directly after the update, since another write would change the count. Zero means no row
  // matched, so disconnecting twice gives a 404 the second time.
  if (m_db.changes() == 0) throw ApiError::notFound("This payment method is not connected.");
}

// Does not look at is_connected, so it also returns the settings of a disconnected method. A
// missing row, text that can't be opened and content that is not a JSON object all give nullopt.
std::optional<std::map<std::string, std::string>> ProfileMethodsStore::openSettings(std::int64_t methodId) {
  Stmt s(m_db, "SELECT sealed_settings FROM payment_profile_connections WHERE profile_id = ? AND method_id = ?");
  s.with(m_profile, methodId);
  if (!s.step()) return std::nullopt;
  auto plain = m_box.open(s.text(0));
  if (!plain) return std::nullopt;
  auto parsed = json::parse(*plain, nullptr, false);
  // A discarded parse result is not an object either, so this one test covers both cases.
  if (!parsed.is_object()) return std::nullopt;
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : parsed.items())
    if (value.is_string()) out[key] = value.get<std::string>();
  return out;
}
