/*
 * Reads and writes one organizer's events in SQLite and shapes them as JSON for the screens. The
 * list selects ids page by page and passes them to the same record builder that serves a single
 * event, which in turn adds dates, languages and sales figures. Timestamps written here and the
 * split between past and coming dates use the one m_now given at construction, so results within a
 * store agree with each other. Writes take a numeric id that the caller has first resolved from
 * the uuid through requireId or requireEditableId, because the language rows are changed by event
 * id alone.
 */
#include "areas/events/event_store.h"

#include <cctype>
#include <cmath>

#include "areas/media/card_media_store.h"
#include "core/business_constants.h"
#include "http/api_error.h"
#include "util/crypto.h"
#include "util/time_format.h"

namespace {

using nlohmann::json;

// What record shows while the contacts column is NULL, as it is after create. The keys match those
// the input parser writes, so a reader sees one shape either way.
const json kDefaultContacts{{"email", nullptr},       {"phone", nullptr},     {"website", nullptr},
                            {"telegram", nullptr},    {"instagram", nullptr}, {"phone_viber", false},
                            {"phone_whatsapp", false}};
const json kDefaultCheckoutFields{{"full_name", "off"}, {"phone", "off"}, {"telegram_username", "off"}};

// Stored JSON text, or the fallback when absent or unreadable.
json storedJson(const std::optional<std::string>& text, const json& fallback) {
  // Parsing runs with exceptions off, so broken text yields a discarded value and the fallback
  // instead of failing the whole record. Stored text "null" is valid JSON and comes back as null,
  // not as the fallback.
  if (!text) return fallback;
  auto parsed = json::parse(*text, nullptr, false);
  return parsed.is_discarded() ? fallback : parsed;
}

json nameObject(const std::optional<std::string>& name) {
  if (!name || name->empty()) return nullptr;
  return json{{"name", *name}};
}

// LIKE pattern matching the text anywhere, with the pattern characters taken literally.
std::string containsPattern(const std::string& text) {
  // "50%_a" becomes "%50\%\_a%". The backslash works only together with the ESCAPE clause in the
  // query, and must itself be escaped so that it does not swallow the next character.
  std::string out = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out + "%";
}

}  // namespace

// Walks the bytes, lower-casing letters and digits and turning a run of anything else into one
// hyphen: "Jazz & Wine!" becomes "jazz-wine". Leading separators are skipped because the slug is
// still empty, trailing ones are removed at the end. A name that leaves nothing gives "event". The
// unsigned char matters, as isalnum is undefined for negative values.
std::string slugify(const std::string& name) {
  std::string slug;
  for (unsigned char c : name) {
    if (std::isalnum(c)) {
      slug += static_cast<char>(std::tolower(c));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "event" : slug;
}

std::string eventUrl(const std::string& slug) { return "https://zentia.test/e/" + slug; }

EventPage EventStore::list(const EventListQuery& q) {
  // The fragments are fixed texts chosen by the parsed query; every value is bound.
  std::string where = " WHERE e.organizer_id = ?1";
  switch (q.status) {
    // All means all that are not archived; archived events appear only under Archive.
    case EventStatusFilter::All:
      where += " AND e.archived_at IS NULL";
      break;
    case EventStatusFilter::Published:
      where += " AND e.archived_at IS NULL AND e.is_published = 1";
      break;
    case EventStatusFilter::Drafts:
      where += " AND e.archived_at IS NULL AND e.is_published = 0";
      break;
    case EventStatusFilter::Archive:
      where += " AND e.archived_at IS NOT NULL";
      break;
  }
  // A date that has begun but not ended still counts, because the test is on date_end.
  if (q.activeOnly)
    where += " AND EXISTS (SELECT 1 FROM event_dates d WHERE d.event_id = e.id AND d.visible = 1 AND d.date_end > ?2)";
  if (q.search) where += " AND e.name LIKE ?3 ESCAPE '\\'";
  // Shared by the count and the page query so both see the same filters. The numbered parameters
  // are bound only when their fragment was added, since SQLite refuses to bind an index the
  // statement does not have.
  auto bindFilters = [&](Stmt& s) {
    s.bind(1, m_org);
    if (q.activeOnly) s.bind(2, m_now);
    if (q.search) s.bind(3, containsPattern(*q.search));
  };

  EventPage page;
  {
    Stmt count(m_db, "SELECT count(*) FROM events e" + where);
    bindFilters(count);
    count.step();
    page.total = count.integer(0);
  }
  // "IS NULL" sorts as 0 or 1, which puts events without dates last. The id breaks ties, so that
  // events with equal times keep their order from one page to the next. first_start covers past
  // and hidden dates too.
  std::string order =
      q.sortByStart ? " ORDER BY first_start IS NULL, first_start, e.id" : " ORDER BY e.created_at DESC, e.id DESC";
  Stmt rows(m_db,
            "SELECT e.id, (SELECT min(d.date_start) FROM event_dates d WHERE d.event_id = e.id) AS first_start"
            " FROM events e" +
                where + order + " LIMIT ?4 OFFSET ?5");
  bindFilters(rows);
  rows.bind(4, q.perPage);
  // Pages count from 1: page 3 at 20 per page skips 40 rows.
  rows.bind(5, (q.page - 1) * q.perPage);
  std::vector<std::int64_t> ids;
  while (rows.step()) ids.push_back(rows.integer(0));
  page.rows = json::array();
  // Building rows through record keeps the list and the single event identical in shape, at the
  // price of at least six statements per row.
  for (auto id : ids) page.rows.push_back(record(id));
  return page;
}

std::optional<std::int64_t> EventStore::findId(const std::string& uuid) {
  Stmt s(m_db, "SELECT id FROM events WHERE uuid = ? AND organizer_id = ?");
  s.with(uuid, m_org);
  if (!s.step()) return std::nullopt;
  return s.integer(0);
}

std::int64_t EventStore::requireId(const std::string& uuid) {
  auto id = findId(uuid);
  if (!id) throw ApiError::notFound("Event not found.");
  return *id;
}

std::int64_t EventStore::requireEditableId(const std::string& uuid) {
  auto id = requireId(uuid);
  // The id alone is enough here, as requireId has already matched the organizer, and the row is
  // known to exist.
  Stmt s(m_db, "SELECT archived_at IS NOT NULL FROM events WHERE id = ?");
  s.with(id).step();
  if (s.integer(0) != 0)
    throw ApiError(409, "event_archived", "This event has been archived and can no longer be changed.");
  return id;
}

// The columns are read by position further down, so a new one belongs at the end of the SELECT;
// inserted in the middle it would shift the indexes after it.
json EventStore::record(std::int64_t eventId) {
  Stmt e(
      m_db,
      "SELECT e.uuid, e.name, e.is_published, e.archived_at, e.event_format, e.age_limit, e.dog_friendly,"
      " e.is_international, e.currency_id, c.code, c.symbol, e.default_price_euro_cent, e.description, e.contacts,"
      " e.checkout_contact_fields, e.venue, e.place_name, e.city_name, e.timezone, e.slug, e.created_at, e.updated_at"
      " FROM events e LEFT JOIN currencies c ON c.id = e.currency_id WHERE e.id = ? AND e.organizer_id = ?");
  e.with(eventId, m_org);
  if (!e.step()) throw ApiError::notFound("Event not found.");
  // The test is on the joined code, not on currency_id, so an id without a matching currency row
  // gives a null currency while currency_id still shows the number.
  json currency = e.isNull(9) ? json(nullptr) : json{{"id", e.integer(8)}, {"code", e.text(9)}, {"symbol", e.text(10)}};
  bool published = e.integer(2) != 0;
  json out{
      {"uuid", e.text(0)},
      {"name", e.text(1)},
      {"organizer_publish_status", published},
      {"is_published", published},
      {"is_archived", !e.isNull(3)},
      {"archived_at", isoOrNull(e.optInteger(3))},
      {"event_url", eventUrl(e.text(19))},
      {"event_format", e.text(4)},
      {"age_limit", e.optInteger(5).value_or(0)},
      {"dog_friendly", e.integer(6) != 0},
      {"is_international", e.integer(7) != 0},
      {"currency", currency},
      {"currency_id", e.isNull(8) ? json(nullptr) : json(e.integer(8))},
      {"default_price_euro_cent", e.integer(11)},
      {"description", e.isNull(12) ? json(nullptr) : json(e.text(12))},
      {"contacts", storedJson(e.optText(13), kDefaultContacts)},
      {"checkout_contact_fields", storedJson(e.optText(14), kDefaultCheckoutFields)},
      {"venue", storedJson(e.optText(15), nullptr)},
      {"place", nameObject(e.optText(16))},
      {"city", nameObject(e.optText(17))},
      {"timezone", e.isNull(18) ? json(nullptr) : json(e.text(18))},
      {"card_videos", cardMediaJson(m_db, eventId)},
      {"created_at", isoUtc(e.integer(20))},
      {"updated_at", isoUtc(e.integer(21))},
  };

  // Dates: the first start, whether a visible date is still to come (the "on sale" sense
  // of future dates: a hidden date is announced but not sold), and the date nearest to now.
  Stmt dates(m_db,
             "SELECT min(date_start), count(*), coalesce(max(visible = 1 AND date_end > ?2), 0)"
             " FROM event_dates WHERE event_id = ?1");
  // An aggregate without GROUP BY yields exactly one row, even for an event without dates. Then
  // min is NULL, the count is 0, and coalesce turns the NULL from max into 0.
  dates.with(eventId, m_now).step();
  out["start_date"] = isoOrNull(dates.optInteger(0));
  out["schedule_count"] = dates.integer(1);
  out["has_future_dates"] = dates.integer(2) != 0;
  out["nearest_calendar"] = nullptr;
  // Dates not yet over sort first, by earliest start; past ones follow, latest first through the
  // negated start. With now at 100, dates 10-20, 40-50 and 150-160 give 150-160; without that one,
  // 40-50 wins because -40 is below -10. A date running from 90 to 110 would beat all of them.
  // Hidden dates take part as well.
  Stmt nearest(m_db,
               "SELECT id, date_start, date_end FROM event_dates WHERE event_id = ?1"
               " ORDER BY date_end <= ?2, CASE WHEN date_end > ?2 THEN date_start ELSE -date_start END, id LIMIT 1");
  nearest.with(eventId, m_now);
  if (nearest.step())
    out["nearest_calendar"] = {{"id", nearest.integer(0)},
                               {"date_start", isoUtc(nearest.integer(1))},
                               {"date_end", isoUtc(nearest.integer(2))},
                               {"is_past", nearest.integer(2) <= m_now}};

  Stmt categories(m_db, "SELECT count(*) FROM ticket_categories WHERE event_id = ?");
  categories.with(eventId).step();
  out["ticket_categories_count"] = categories.integer(0);

  json languages = json::array();
  Stmt langs(m_db,
             "SELECT l.id, l.code, l.name FROM event_languages el JOIN languages l ON l.id = el.language_id"
             " WHERE el.event_id = ? ORDER BY l.id");
  langs.with(eventId);
  while (langs.step())
    languages.push_back({{"id", langs.integer(0)}, {"code", langs.text(1)}, {"name", langs.text(2)}});
  out["languages"] = languages;
  // Needs the currency object built above, from which stats takes the code.
  out["stats"] = stats(eventId, currency);
  return out;
}

// Gathers the figures as subqueries of one row, so the reads below depend on their order: sold,
// paid, unpaid, revenue, buyers, buyers entered, total. The SQL_ names must be string literals,
// because they are joined to the text at compile time. Buyers are counted once however many
// tickets they hold, and a reverted check-in does not count as entered.
json EventStore::stats(std::int64_t eventId, const json& currency) {
  // Sold: see SQL_SOLD_TICKETS, which the scanner's counters share.
  Stmt s(m_db,
         "SELECT"
         " (SELECT count(*) FROM " SQL_SOLD_TICKETS
         " WHERE t.event_id = ?1),"
         " (SELECT count(*) FROM orders WHERE event_id = ?1 AND status_id = " SQL_ORDER_PAID
         "),"
         " (SELECT count(*) FROM orders WHERE event_id = ?1 AND status_id IN (" SQL_ORDERS_UNPAID
         ")),"
         " (SELECT coalesce(sum(amount_total), 0) FROM orders WHERE event_id = ?1 AND status_id = " SQL_ORDER_PAID
         "),"
         " (SELECT count(DISTINCT buyer_id) FROM orders WHERE event_id = ?1 AND status_id = " SQL_ORDER_PAID
         "),"
         " (SELECT count(DISTINCT o.buyer_id) FROM tickets t JOIN checkins c ON c.ticket_id = t.id AND c.reverted_at "
         "IS NULL"
         "   JOIN orders o ON o.id = t.order_id WHERE t.event_id = ?1 AND o.status_id = " SQL_ORDER_PAID
         "),"
         // A total exists only when every category is limited.
         " (SELECT CASE WHEN count(*) > 0 AND count(*) = count(quantity) THEN sum(quantity) ELSE 0 END"
         "   FROM ticket_categories WHERE event_id = ?1)");
  s.with(eventId).step();
  // For tickets_total, count(quantity) skips NULL: categories of 80 and 50 give 130, but if one is
  // unlimited the counts are 2 and 1 and the result is 0, meaning no total. Revenue is rounded
  // because adding fractions drifts, as 0.1 + 0.2 does.
  return {{"tickets_sold", s.integer(0)},
          {"tickets_total", s.integer(6)},
          {"participants_total", s.integer(4)},
          {"participants_entered", s.integer(5)},
          {"orders_paid", s.integer(1)},
          {"orders_unpaid", s.integer(2)},
          {"revenue", std::round(s.real(3) * 100) / 100},
          {"currency_code", currency.is_null() ? json(nullptr) : currency["code"]}};
}

// New events start as offline; another format arrives through update.
std::int64_t EventStore::create(const NewEvent& ev) {
  auto uuid = randomUuid();
  Stmt insert(m_db,
              "INSERT INTO events (uuid, organizer_id, name, is_published, event_format, currency_id,"
              " default_price_euro_cent, timezone, slug, created_at, updated_at)"
              " VALUES (?, ?, ?, ?, 'offline', ?, ?, ?, ?, ?, ?)");
  // llround is needed because 19.99 * 100 comes out just under 1999 and a plain cast would store
  // 1998. The first eight uuid characters in the slug keep events of the same name apart.
  insert
      .with(uuid, m_org, ev.name, ev.publish, ev.currencyId,
            static_cast<std::int64_t>(std::llround(ev.ticketPrice * 100)), ev.timezone,
            slugify(ev.name) + "-" + uuid.substr(0, 8), m_now, m_now)
      .run();
  // Must be read before the inserts that follow, which would replace it with the id of a later
  // row.
  auto id = m_db.lastInsertId();
  setLanguages(id, ev.languageIds);
  // Every event has its standard category, priced at the event's ticket price.
  Stmt category(m_db,
                "INSERT INTO ticket_categories (event_id, key, name, price, quantity, color, is_system, sort_order)"
                " VALUES (?, 'standard', 'Standard', ?, NULL, '#185FA5', 1, 0)");
  // A price of 0 is stored as NULL, the mark of a free category. The category price is in currency
  // units while the event row holds cents: 25.0 here, 2500 there.
  category.with(id, ev.ticketPrice > 0 ? std::optional<double>(ev.ticketPrice) : std::nullopt).run();
  return id;
}

// Replaces the whole set, so an empty list removes every language. OR IGNORE skips a row that
// would break a uniqueness rule instead of failing the call.
void EventStore::setLanguages(std::int64_t eventId, const std::vector<std::int64_t>& ids) {
  Stmt clear(m_db, "DELETE FROM event_languages WHERE event_id = ?");
  clear.with(eventId).run();
  Stmt add(m_db, "INSERT OR IGNORE INTO event_languages (event_id, language_id) VALUES (?, ?)");
  for (auto id : ids) {
    // A statement that has run must be reset before SQLite accepts new values for it.
    add.reset();
    add.with(eventId, id).run();
  }
}

void EventStore::touch(std::int64_t eventId) {
  Stmt s(m_db, "UPDATE events SET updated_at = ? WHERE id = ? AND organizer_id = ?");
  s.with(m_now, eventId, m_org).run();
}

void EventStore::update(std::int64_t id, const EventChanges& c) {
  // The SQL passed in must take its parameters in this order: value, id, organizer. The value's
  // type is left open so that the inner optional of currency and age limit can be bound, writing
  // NULL when it is empty.
  auto set = [&](const char* sql, auto value) {
    Stmt s(m_db, sql);
    s.with(value, id, m_org).run();
  };
  if (c.name) set("UPDATE events SET name = ? WHERE id = ? AND organizer_id = ?", *c.name);
  if (c.eventFormat) set("UPDATE events SET event_format = ? WHERE id = ? AND organizer_id = ?", *c.eventFormat);
  if (c.currencyId) set("UPDATE events SET currency_id = ? WHERE id = ? AND organizer_id = ?", *c.currencyId);
  if (c.ageLimit) set("UPDATE events SET age_limit = ? WHERE id = ? AND organizer_id = ?", *c.ageLimit);
  if (c.dogFriendly) set("UPDATE events SET dog_friendly = ? WHERE id = ? AND organizer_id = ?", *c.dogFriendly);
  if (c.publish) set("UPDATE events SET is_published = ? WHERE id = ? AND organizer_id = ?", *c.publish);
  if (c.contacts) set("UPDATE events SET contacts = ? WHERE id = ? AND organizer_id = ?", c.contacts->dump());
  if (c.checkoutContactFields)
    set("UPDATE events SET checkout_contact_fields = ? WHERE id = ? AND organizer_id = ?",
        c.checkoutContactFields->dump());
  // A JSON null leaves the three values empty, so the venue and both names are cleared in one
  // statement and cannot disagree.
  if (c.venue) {
    // The list shows the place and city names; they follow the structured venue.
    std::optional<std::string> text, place, city;
    if (!c.venue->is_null()) {
      text = c.venue->dump();
      // Returns the first of the two members that holds non-empty text. A venue with a null name
      // and an address of "Main Street 5" is listed under that address.
      auto pick = [&](const char* a, const char* b) -> std::optional<std::string> {
        for (const char* key : {a, b})
          if (auto it = c.venue->find(key); it != c.venue->end() && it->is_string() && !it->get<std::string>().empty())
            return it->get<std::string>();
        return std::nullopt;
      };
      place = pick("name", "formatted_address");
      city = pick("city", "city");
    }
    Stmt s(m_db, "UPDATE events SET venue = ?, place_name = ?, city_name = ? WHERE id = ? AND organizer_id = ?");
    s.with(text, place, city, id, m_org).run();
  }
  if (c.description) set("UPDATE events SET description = ? WHERE id = ? AND organizer_id = ?", *c.description);
  if (c.languageIds) setLanguages(id, *c.languageIds);
  // Runs even when nothing was set, and covers a change of languages alone, which does not
  // otherwise alter the events row.
  touch(id);
}

// coalesce keeps the time of the first archiving, so repeating the call moves only updated_at.
void EventStore::archive(std::int64_t id) {
  Stmt s(
      m_db,
      "UPDATE events SET archived_at = coalesce(archived_at, ?1), updated_at = ?1 WHERE id = ?2 AND organizer_id = ?3");
  s.with(m_now, id, m_org).run();
}

// Copies the event row inside SQL, then its languages, categories and custom fields. The copy is
// an unpublished, unarchived event even if the source was archived. The name is cut to 248
// characters because " (copy)" adds 7, which makes 255, the limit the input parser sets. A column
// added to events must go into both lists here or the copy loses it.
std::int64_t EventStore::duplicate(std::int64_t sourceId) {
  auto uuid = randomUuid();
  Stmt copy(
      m_db,
      "INSERT INTO events (uuid, organizer_id, name, is_published, archived_at, event_format, age_limit, dog_friendly,"
      " is_international, currency_id, default_price_euro_cent, description, contacts, checkout_contact_fields, venue,"
      " place_name, city_name, timezone, slug, created_at, updated_at)"
      " SELECT ?1, organizer_id, substr(name, 1, 248) || ' (copy)', 0, NULL, event_format, age_limit, dog_friendly,"
      " is_international, currency_id, default_price_euro_cent, description, contacts, checkout_contact_fields, venue,"
      " place_name, city_name, timezone, slug || '-' || substr(?1, 1, 8), ?2, ?2 FROM events"
      " WHERE id = ?3 AND organizer_id = ?4");
  copy.with(uuid, m_now, sourceId, m_org).run();
  // Has to come before lastInsertId: if no source row matched, that call would still return the id
  // of some earlier insert and the child rows would be attached to it.
  if (m_db.changes() == 0) throw ApiError::notFound("Event not found.");
  auto id = m_db.lastInsertId();
  Stmt langs(m_db,
             "INSERT INTO event_languages (event_id, language_id) SELECT ?, language_id FROM event_languages WHERE "
             "event_id = ?");
  langs.with(id, sourceId).run();
  Stmt cats(
      m_db,
      "INSERT INTO ticket_categories (event_id, key, name, price, quantity, color, is_system, sort_order)"
      " SELECT ?, key, name, price, quantity, color, is_system, sort_order FROM ticket_categories WHERE event_id = ?");
  cats.with(id, sourceId).run();
  Stmt fields(m_db,
              "INSERT INTO custom_fields (event_id, label, type, required, options, is_active, sort_order)"
              " SELECT ?, label, type, required, options, is_active, sort_order FROM custom_fields WHERE event_id = ?");
  fields.with(id, sourceId).run();
  return id;
}

// Counts tickets through their paid order, so those issued without an order are left out, while
// archived events are included. With no preferred currency the parameter is NULL and currency 1 is
// used; the chosen id must exist, as the row is read without a check.
json EventStore::totals(std::optional<std::int64_t> preferredCurrencyId) {
  Stmt sold(m_db,
            "SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id"
            " WHERE o.organizer_id = ? AND o.status_id = " SQL_ORDER_PAID);
  sold.with(m_org).step();
  Stmt cur(m_db, "SELECT id, code, symbol FROM currencies WHERE id = coalesce(?, 1)");
  cur.with(preferredCurrencyId).step();
  return {{"total_tickets_sold", sold.integer(0)},
          {"currency", {{"id", cur.integer(0)}, {"code", cur.text(1)}, {"symbol", cur.text(2)}}}};
}

// Lists the same two tables that the input parser checks ids against, so a form that offers these
// entries sends ids the parser accepts.
json eventMetadata(Db& db) {
  json currencies = json::array(), languages = json::array();
  Stmt c(db, "SELECT id, code, symbol, name FROM currencies ORDER BY id");
  while (c.step())
    currencies.push_back({{"id", c.integer(0)}, {"code", c.text(1)}, {"symbol", c.text(2)}, {"name", c.text(3)}});
  Stmt l(db, "SELECT id, code, name FROM languages ORDER BY id");
  while (l.step()) languages.push_back({{"id", l.integer(0)}, {"code", l.text(1)}, {"name", l.text(2)}});
  return {{"currencies", currencies}, {"languages", languages}};
}
