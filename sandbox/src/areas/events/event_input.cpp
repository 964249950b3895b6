/*
 * Turns the JSON bodies for creating and changing an event into NewEvent and EventChanges, which
 * EventStore then writes. A Fields reader collects the failures while helpers check currency,
 * languages, contacts, checkout modes and venue. The helpers return a placeholder such as null
 * after a failure and carry on, so one reply can report several problems. throwIfInvalid therefore
 * has to run before a parsed value leaves the parser. Currency and language ids are looked up in
 * the database, the rest is judged from the body alone.
 */
#include "areas/events/event_input.h"

#include <cmath>
#include <regex>

#include "core/business_constants.h"
#include "util/time_format.h"
#include "util/validate.h"

using nlohmann::json;

namespace {

bool exists(Db& db, const char* sql, std::int64_t id) {
  Stmt s(db, sql);
  s.with(id);
  return s.step();
}

// An absent currency and a refused one both come back empty; only the failure recorded in f tells
// them apart, so callers must reach throwIfInvalid before using the result.
std::optional<std::int64_t> currency(Fields& f, Db& db) {
  auto id = f.integer("currency_id", false);
  if (id && !exists(db, "SELECT 1 FROM currencies WHERE id = ?", *id)) {
    f.fail("currency_id", "The selected currency is invalid.");
    return std::nullopt;
  }
  return id;
}

std::optional<std::vector<std::int64_t>> languages(Fields& f, const json& body, Db& db) {
  auto it = body.find("event_languages");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) {
    f.fail("event_languages", "The event languages must be a list of language ids.");
    return std::nullopt;
  }
  std::vector<std::int64_t> ids;
  for (const auto& v : *it) {
    // The type test comes first because get would throw on a string or object. Repeated ids are
    // kept here; setLanguages deals with them when it writes.
    if (!v.is_number_integer() || !exists(db, "SELECT 1 FROM languages WHERE id = ?", v.get<std::int64_t>())) {
      f.fail("event_languages", "The event languages contain an unknown language.");
      return std::nullopt;
    }
    ids.push_back(v.get<std::int64_t>());
  }
  return ids;
}

// Builds a complete object, with null or false for what the body leaves out. The store overwrites
// the whole column with it, so omitting phone in an update clears the stored phone. The key must
// be present in body, since a const json cannot be indexed by a missing key.
json contacts(Fields& f, const json& body) {
  const auto& in = body["contacts"];
  if (!in.is_object()) {
    f.fail("contacts", "The contacts must be an object.");
    return nullptr;
  }
  Fields c(in);
  auto text = [&](const char* name, std::size_t max) {
    auto v = c.text(name, TextRule{false, true, 0, max});
    return v ? json(*v) : json(nullptr);
  };
  auto email = c.email("email", false);
  auto website = text("website", 500);
  // Accepts an http or https address, or a bare dotted name: "example.com" passes, "example" does
  // not because at least one dot with text on both sides is needed. It is static so the pattern is
  // compiled once.
  static const std::regex url(R"(^(https?://\S+|[^\s.]+(\.[^\s.]+)+)$)", std::regex::icase);
  if (website.is_string() && !std::regex_match(website.get<std::string>(), url))
    c.fail("website", "The website must be an address such as https://example.com.");
  json out{{"email", email ? json(*email) : json(nullptr)},
           {"phone", text("phone", 50)},
           {"website", website},
           {"telegram", text("telegram", 255)},
           {"instagram", text("instagram", 255)},
           {"phone_viber", c.boolean("phone_viber", false).value_or(false)},
           {"phone_whatsapp", c.boolean("phone_whatsapp", false).value_or(false)}};
  // Failures of the nested reader sit in c until they are handed to f here, so this must follow
  // the last read from c.
  f.adopt("contacts", c);
  return out;
}

json checkoutFields(Fields& f, const json& body) {
  const auto& in = body["checkout_contact_fields"];
  if (!in.is_object()) {
    f.fail("checkout_contact_fields", "The checkout contact fields must be an object.");
    return nullptr;
  }
  // Only these three names are copied, so unknown keys are dropped. A missing or null mode counts
  // as off.
  json out = json::object();
  for (const char* name : {"full_name", "phone", "telegram_username"}) {
    auto it = in.find(name);
    std::string mode = "off";
    if (it != in.end() && !it->is_null()) {
      if (!it->is_string() || (*it != "off" && *it != "optional" && *it != "required"))
        f.fail(std::string("checkout_contact_fields.") + name, "The mode must be off, optional or required.");
      else
        mode = it->get<std::string>();
    }
    out[name] = mode;
  }
  return out;
}

json venue(Fields& f, const json& body) {
  const auto& in = body["venue"];
  // Null is a valid value here, unlike for contacts: it travels on as a JSON null and makes the
  // store clear the venue.
  if (in.is_null()) return nullptr;
  if (!in.is_object()) {
    f.fail("venue", "The venue must be an object or null.");
    return nullptr;
  }
  Fields v(in);
  json out = json::object();
  for (const char* name : {"place_id", "name", "formatted_address", "address_line", "city", "region", "postal_code",
                           "country", "meeting_point_note"}) {
    auto t = v.text(name, TextRule{false, true, 0, 500});
    out[name] = t ? json(*t) : json(nullptr);
  }
  auto code = v.text("country_code", TextRule{false, true, 2, 2});
  // Indexing two characters relies on the 2, 2 length rule above. "RS" is stored as "rs".
  out["country_code"] =
      code ? json(std::string{static_cast<char>(std::tolower((*code)[0])), static_cast<char>(std::tolower((*code)[1]))})
           : json(nullptr);
  auto lat = v.number("lat", false), lng = v.number("lng", false);
  if (lat && (*lat < -90 || *lat > 90)) v.fail("lat", "The lat must be between -90 and 90.");
  if (lng && (*lng < -180 || *lng > 180)) v.fail("lng", "The lng must be between -180 and 180.");
  out["lat"] = lat ? json(*lat) : json(nullptr);
  out["lng"] = lng ? json(*lng) : json(nullptr);
  auto provider = v.text("map_provider", TextRule{false, true, 0, 16});
  if (provider && *provider != "google" && *provider != "osm")
    v.fail("map_provider", "The map provider must be google or osm.");
  out["map_provider"] = provider ? json(*provider) : json(nullptr);
  // EventStore::update takes the place name from one of these two members, so a venue with neither
  // would have nothing to show in the list.
  if (out["name"].is_null() && out["formatted_address"].is_null())
    v.fail("name", "The venue needs a name or an address.");
  f.adopt("venue", v);
  return out;
}

}  // namespace

std::optional<double> readPrice(Fields& f, const std::string& name) {
  auto value = f.number(name, false);
  // The finite test is needed because NaN compares false with both bounds and would slip through.
  if (value && (!std::isfinite(*value) || *value < 0 || *value > kMaxPrice)) {
    f.fail(name,
           "The " + name + " must be a number from 0 to " + std::to_string(static_cast<long long>(kMaxPrice)) + ".");
    return std::nullopt;
  }
  // Prices are kept in whole cents.
  if (value) return std::round(*value * 100) / 100;
  // Only an absent or unreadable number gets here, so the result is empty.
  return value;
}

NewEvent parseNewEvent(const json& body, Db& db) {
  Fields f(body);
  NewEvent ev;
  if (auto name = f.text("name", TextRule{true, true, 1, 255})) ev.name = *name;
  ev.currencyId = currency(f, db);
  ev.ticketPrice = readPrice(f, "ticket_price").value_or(0);
  if (f.present("ticket_type") && !f.isNull("ticket_type")) {
    auto type = f.text("ticket_type", TextRule{false, true, 0, 16});
    // The type is checked but not carried over; a ticketPrice of 0 is what makes the event free.
    if (type && *type != "paid" && *type != "free") f.fail("ticket_type", "The ticket type must be paid or free.");
  }
  ev.publish = f.boolean("publish", false).value_or(false);
  ev.languageIds = languages(f, body, db).value_or(std::vector<std::int64_t>{});
  f.throwIfInvalid();
  return ev;
}

// Tests presence before reading, so an absent member leaves its optional unset and the stored
// value untouched. For currency and age limit the outer optional means "sent" and the inner one
// holds the value: a null currency_id gives a set outer with an empty inner, which writes NULL.
EventChanges parseEventChanges(const json& body, Db& db) {
  Fields f(body);
  EventChanges c;
  if (f.present("name")) c.name = f.text("name", TextRule{true, true, 1, 255});
  if (f.present("event_format")) {
    auto format = f.text("event_format", TextRule{true, true, 0, 16});
    if (format && *format != "online" && *format != "offline")
      f.fail("event_format", "The event format must be online or offline.");
    c.eventFormat = format;
  }
  if (f.present("currency_id")) c.currencyId = currency(f, db);
  // A null list becomes an empty one, which removes the event's languages.
  if (f.present("event_languages")) c.languageIds = languages(f, body, db).value_or(std::vector<std::int64_t>{});
  if (f.present("age_limit")) {
    auto age = f.integer("age_limit", false);
    if (age && (*age < 0 || *age > 100)) f.fail("age_limit", "The age limit must be between 0 and 100.");
    c.ageLimit = age;
  }
  if (f.present("dog_friendly")) c.dogFriendly = f.boolean("dog_friendly", true);
  if (f.present("publish")) c.publish = f.boolean("publish", true);
  if (f.present("contacts")) c.contacts = contacts(f, body);
  if (f.present("checkout_contact_fields")) c.checkoutContactFields = checkoutFields(f, body);
  if (f.present("venue")) c.venue = venue(f, body);
  if (f.present("description")) {
    auto text = f.text("description", TextRule{true, false, 0, 200'000});
    c.description = text;
  }
  f.throwIfInvalid();
  return c;
}
