/*
 * Decides whether a ticket code may enter and records the outcome, for live scans and for batches
 * collected offline. Both paths load the ticket with its standing check-in through findTicket, let
 * judge turn that into a result, and on success call admit before log writes the attempt. Offline
 * items also store one answer per nonce, so a resent batch repeats answers instead of admissions.
 * An admission stands while its reverted_at is null. No transaction is opened here, so the caller
 * must keep other writers out between the judgement and the insert.
 */
#include "areas/checkin/checkin_store.h"

#include <cmath>
#include <map>

#include "core/business_constants.h"
#include "http/api_error.h"
#include "util/time_format.h"

using nlohmann::json;

// One row of kTicketByCodeSql, copied out so that the shared statement can be reused while the
// ticket is still needed. The order and buyer fields are empty for a ticket without an order, such
// as one from a guest list.
struct CheckinStore::Ticket {
  std::int64_t id = 0;
  std::int64_t eventId = 0;
  std::string code;
  std::optional<double> price;
  bool cancelled = false;
  std::optional<std::int64_t> dateId;
  std::optional<std::int64_t> dateStart;
  std::string categoryName;
  std::optional<std::string> currencyCode;
  std::optional<std::int64_t> orderId;
  std::string orderSignature, orderNumber;
  std::optional<std::int64_t> orderStatus;
  std::optional<std::string> buyerName, buyerEmail, buyerPhone;
  std::string eventUuid, eventName;
  // The standing check-in, both set or both empty. scan() fills them in after its own admission,
  // and details() reads the time whenever the id is present.
  std::optional<std::int64_t> checkinId, checkedInAt;
};

namespace {
json optText(const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); }
json checkinJson(std::int64_t id, std::int64_t at) { return {{"id", id}, {"checked_in_at", isoUtc(at)}}; }
}  // namespace

// For example {"de":"Saal","en":"Hall"} shows as "Hall", and a plain name such as "Balcony" is
// returned untouched.
std::string categoryDisplayName(const std::string& stored) {
  if (stored.empty() || stored.front() != '{') return stored;
  // Parsing with exceptions turned off yields a discarded value for malformed text. That is not an
  // object, so a plain name that merely starts with a brace is shown as stored.
  auto map = json::parse(stored, nullptr, false);
  if (!map.is_object() || map.empty()) return stored;
  if (auto en = map.find("en"); en != map.end() && en->is_string()) return en->get<std::string>();
  // The JSON library keeps object keys sorted, so "first" means first by language key and not by
  // the order in the stored text: {"fr":"Balcon","de":"Rang"} gives "Rang".
  for (const auto& v : map)
    if (v.is_string()) return v.get<std::string>();
  return stored;
}

// findTicket reads these columns by position, so a change to the list must be made there too. The
// test for reverted_at belongs in the join: in the WHERE clause it would drop a ticket whose only
// check-in was withdrawn, and that ticket would read as unknown instead of being free to enter
// again.
const char* const kTicketByCodeSql =
    "SELECT t.id, t.event_id, t.code, t.price, t.is_cancelled, t.event_date_id, d.date_start, tc.name, cur.code,"
    " o.id, o.signature, o.number, o.status_id, b.name, b.email, b.phone, e.uuid, e.name, c.id, c.checked_in_at"
    " FROM tickets t JOIN events e ON e.id = t.event_id"
    " LEFT JOIN event_dates d ON d.id = t.event_date_id"
    " LEFT JOIN ticket_categories tc ON tc.id = t.category_id"
    " LEFT JOIN currencies cur ON cur.id = e.currency_id"
    " LEFT JOIN orders o ON o.id = t.order_id"
    " LEFT JOIN buyers b ON b.id = o.buyer_id"
    " LEFT JOIN checkins c ON c.ticket_id = t.id AND c.reverted_at IS NULL"
    " WHERE t.code = ?1 COLLATE NOCASE AND e.organizer_id = ?2";

// Once a slot is filled the sql argument is ignored, so each slot must be used with one text only.
// The returned statement is shared: the next call for the same slot resets it and ends any reading
// still under way.
Stmt& CheckinStore::statement(std::optional<Stmt>& slot, const char* sql) {
  if (slot)
    slot->reset();
  else
    slot.emplace(m_db, sql);
  return *slot;
}

std::optional<CheckinStore::Ticket> CheckinStore::findTicket(const std::string& code) {
  auto& s = statement(m_findTicket, kTicketByCodeSql);
  s.with(code, m_org);
  if (!s.step()) return std::nullopt;
  Ticket t;
  t.id = s.integer(0);
  t.eventId = s.integer(1);
  t.code = s.text(2);
  t.price = s.optReal(3);
  t.cancelled = s.integer(4) != 0;
  t.dateId = s.optInteger(5);
  t.dateStart = s.optInteger(6);
  t.categoryName = categoryDisplayName(s.text(7));
  t.currencyCode = s.optText(8);
  t.orderId = s.optInteger(9);
  t.orderSignature = s.text(10);
  t.orderNumber = s.text(11);
  t.orderStatus = s.optInteger(12);
  t.buyerName = s.optText(13);
  t.buyerEmail = s.optText(14);
  t.buyerPhone = s.optText(15);
  t.eventUuid = s.text(16);
  t.eventName = s.text(17);
  t.checkinId = s.optInteger(18);
  t.checkedInAt = s.optInteger(19);
  return t;
}

// The order of the checks matters: a ticket of another event is reported as such whatever
// its state, and a refunded ticket stays refunded even when it was admitted before.
std::pair<std::string, std::string> CheckinStore::judge(const std::optional<Ticket>& t,
                                                        std::optional<std::int64_t> expectedEventId) {
  if (!t) return {"not_found", "Ticket not found."};
  // With no expected event this test is skipped and the ticket is judged on its own state.
  if (expectedEventId && t->eventId != *expectedEventId) return {"wrong_event", "This ticket is for another event."};
  // A refund cancels the ticket as well, so this must come before the cancelled test, or refunded
  // tickets would be reported as "not_found".
  if (t->orderStatus == kOrderRefunded) return {"refunded", "The order of this ticket was refunded."};
  if (t->orderStatus == kOrderCancelled || t->cancelled) return {"not_found", "This ticket was cancelled."};
  // A ticket without an order has no status and passes; a ticket with an order must be paid.
  if (t->orderStatus && *t->orderStatus != kOrderPaid) return {"not_found", "The order of this ticket is not paid."};
  if (t->checkinId) return {"already_checked_in", "Ticket already checked in."};
  return {"success", "Ticket checked in."};
}

// Does not look for an existing check-in itself. Call it only after judge returned "success" for
// the same ticket, with no other write to that ticket in between.
std::int64_t CheckinStore::admit(std::int64_t ticketId, std::int64_t at, const char* source) {
  statement(m_admit, "INSERT INTO checkins (ticket_id, checked_in_at, source) VALUES (?, ?, ?)")
      .with(ticketId, at, source)
      .run();
  // Must be read before log() runs, because that inserts a row of its own and would change the
  // last id.
  return m_db.lastInsertId();
}

// Refused scans are logged as well. Their checkinId stays empty, even for "already_checked_in", so
// withdrawing the earlier admission does not make the refused scan read as reverted in the
// history.
void CheckinStore::log(std::optional<std::int64_t> eventId, std::optional<std::int64_t> ticketId,
                       const std::string& code, const std::string& result, const char* source, std::int64_t at,
                       std::optional<std::int64_t> checkinId) {
  statement(m_log,
            "INSERT INTO scan_log (organizer_id, event_id, ticket_id, code, result, source, scanned_at, checkin_id)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .with(m_org, eventId, ticketId, code, result, source, at, checkinId)
      .run();
}

json CheckinStore::details(const Ticket& t, std::optional<std::int64_t> expectedEventId) {
  json order = nullptr;
  if (t.orderId)
    order = {{"signature", t.orderSignature},
             {"number", t.orderNumber},
             {"status_id", *t.orderStatus},
             {"is_refunded", t.orderStatus == kOrderRefunded},
             {"buyer",
              {{"name", optText(t.buyerName)}, {"email", optText(t.buyerEmail)}, {"phone", optText(t.buyerPhone)}}}};
  json expected = nullptr;
  // The ticket's own event is already in the row; the expected one needs its own lookup so that a
  // "wrong_event" answer can name both.
  if (expectedEventId) {
    Stmt e(m_db, "SELECT uuid, name FROM events WHERE id = ? AND organizer_id = ?");
    e.with(*expectedEventId, m_org);
    if (e.step()) expected = {{"uuid", e.text(0)}, {"name", e.text(1)}};
  }
  json previous = json::array();
  // Holds at most one entry, the standing check-in; withdrawn ones are not loaded with the ticket.
  if (t.checkinId) previous.push_back(checkinJson(*t.checkinId, *t.checkedInAt));
  return {{"ticket",
           {{"id", t.id},
            {"code", t.code},
            {"category_name", t.categoryName},
            {"price", t.price ? json(*t.price) : json(nullptr)},
            {"currency_code", optText(t.currencyCode)}}},
          {"order", order},
          {"event",
           {{"uuid", t.eventUuid},
            {"name", t.eventName},
            {"calendar_id", t.dateId ? json(*t.dateId) : json(nullptr)},
            {"calendar_starts_at", isoOrNull(t.dateStart)}}},
          {"expected_event", expected},
          {"checkin", t.checkinId ? checkinJson(*t.checkinId, *t.checkedInAt) : json(nullptr)},
          {"previous_check_ins", previous}};
}

// Refusals are returned as results and not thrown, so their log row is written like that of an
// admission. It goes under the expected event when there is one, otherwise under the ticket's
// event, and under none for an unknown code without an expected event.
ScanOutcome CheckinStore::scan(const std::string& code, std::optional<std::int64_t> expectedEventId) {
  auto ticket = findTicket(code);
  auto [result, message] = judge(ticket, expectedEventId);
  json data = nullptr;
  if (ticket) {
    if (result == "success") {
      // The new check-in is put into the ticket in memory, so details() below reports it without
      // reading the row again.
      ticket->checkinId = admit(ticket->id, m_now, "online");
      ticket->checkedInAt = m_now;
    }
    data = details(*ticket, expectedEventId);
    // The earlier admission is the one reported; the new one is no "previous" check-in.
    if (result == "success") data["previous_check_ins"] = json::array();
  }
  // A matched code is logged as the ticket spells it, so the history shows one spelling
  // whatever letter case was typed.
  log(expectedEventId ? expectedEventId
      : ticket        ? std::optional<std::int64_t>(ticket->eventId)
                      : std::nullopt,
      ticket ? std::optional<std::int64_t>(ticket->id) : std::nullopt, ticket ? ticket->code : code, result, "online",
      m_now, result == "success" ? ticket->checkinId : std::nullopt);
  // The event returned is the ticket's own, even for "wrong_event", whereas the log row carries
  // the expected one.
  return {result, message, data, ticket ? std::optional<std::int64_t>(ticket->eventId) : std::nullopt};
}

void CheckinStore::revert(std::int64_t checkinId) {
  // The join up to the event ties the check-in to the organizer, so another organizer's id gives
  // the same 404 as one that does not exist.
  Stmt find(m_db,
            "SELECT c.id FROM checkins c JOIN tickets t ON t.id = c.ticket_id JOIN events e ON e.id = t.event_id"
            " WHERE c.id = ? AND e.organizer_id = ? AND c.reverted_at IS NULL");
  find.with(checkinId, m_org);
  if (!find.step()) throw ApiError::notFound("Check-in not found.");
  // The row is marked and not deleted: the history joins it to show the scan as reverted, and the
  // ticket lookup passes over it, which lets the ticket in again.
  Stmt mark(m_db, "UPDATE checkins SET reverted_at = ? WHERE id = ?");
  mark.with(m_now, checkinId).run();
}

json CheckinStore::history(std::optional<std::int64_t> eventId, std::int64_t limit) {
  // Only admissions carry a check-in id, so only they can read as reverted.
  std::string sql =
      "SELECT l.id, CASE WHEN c.reverted_at IS NULL THEN l.result ELSE 'reverted' END, l.scanned_at, l.code, b.name,"
      " o.number, coalesce(te.uuid, le.uuid), coalesce(te.name, le.name), l.source, c.reverted_at FROM scan_log l"
      " LEFT JOIN tickets t ON t.id = l.ticket_id LEFT JOIN events te ON te.id = t.event_id"
      " LEFT JOIN events le ON le.id = l.event_id"
      " LEFT JOIN orders o ON o.id = t.order_id LEFT JOIN buyers b ON b.id = o.buyer_id"
      " LEFT JOIN checkins c ON c.id = l.checkin_id"
      " WHERE l.organizer_id = ?1";
  // Numbered parameters let this clause come and go without shifting the limit. It tests the event
  // logged with the scan, while the event shown is the ticket's own when the ticket is known: a
  // ticket for B scanned at the door of A is listed under A and shows B.
  if (eventId) sql += " AND l.event_id = ?3";
  // Several scans can share one second; the id keeps their order stable, newest first.
  sql += " ORDER BY l.scanned_at DESC, l.id DESC LIMIT ?2";
  Stmt s(m_db, sql);
  s.bind(1, m_org);
  s.bind(2, limit);
  if (eventId) s.bind(3, *eventId);
  json list = json::array();
  while (s.step())
    list.push_back({{"id", s.integer(0)},
                    {"result", s.text(1)},
                    {"scanned_at", isoUtc(s.integer(2))},
                    {"code", s.text(3)},
                    {"buyer_name", optText(s.optText(4))},
                    {"order_number", optText(s.optText(5))},
                    {"event", s.isNull(6) ? json(nullptr) : json{{"uuid", s.text(6)}, {"name", s.text(7)}}},
                    {"source", s.text(8)},
                    {"reverted_at", isoOrNull(s.optInteger(9))}});
  return list;
}

json CheckinStore::scannerEvents() {
  // The subquery picks one date per event, the earliest that has not ended. A date running from
  // 18:00 to 22:00 is still offered at 20:00 and is gone at 22:00. Events with no such date drop
  // out through the inner join.
  Stmt s(m_db,
         "SELECT e.uuid, e.name, d.id, d.date_start, d.date_end FROM events e"
         " JOIN event_dates d ON d.id = (SELECT x.id FROM event_dates x WHERE x.event_id = e.id AND x.date_end > ?2"
         "   ORDER BY x.date_start, x.id LIMIT 1)"
         " WHERE e.organizer_id = ?1 AND e.archived_at IS NULL ORDER BY d.date_start, e.id");
  s.with(m_org, m_now);
  json list = json::array();
  while (s.step())
    list.push_back(
        {{"uuid", s.text(0)},
         {"name", s.text(1)},
         {"next_calendar",
          {{"id", s.integer(2)}, {"date_start", isoUtc(s.integer(3))}, {"date_end", isoUtc(s.integer(4))}}}});
  return list;
}

bool CheckinStore::isEventDate(std::int64_t eventId, std::int64_t dateId) {
  Stmt s(m_db, "SELECT 1 FROM event_dates WHERE id = ? AND event_id = ?");
  s.with(dateId, eventId);
  return s.step();
}

json CheckinStore::stats(std::int64_t eventId, std::optional<std::int64_t> calendarId) {
  // "Sold" is the event's tickets_sold, counted by the same clause. "Entered" counts the
  // admissions of those same tickets, so the percentage reads as the share of sold tickets
  // already inside and never passes 100: a guest-list ticket (no order) is admitted but not
  // sold, and an admitted ticket whose order was refunded since is no longer sold; counting
  // either would set a figure against a total that leaves it out. The event's
  // participants_entered leaves them out as well.
  std::string sql = "SELECT count(*), count(c.id) FROM " SQL_SOLD_TICKETS
                    " LEFT JOIN checkins c ON c.ticket_id = t.id AND c.reverted_at IS NULL WHERE t.event_id = ?1";
  // Narrows both counts at once, so the percentage stays a share of that date's sold tickets.
  if (calendarId) sql += " AND t.event_date_id = ?2";
  Stmt s(m_db, sql);
  s.bind(1, eventId);
  if (calendarId) s.bind(2, *calendarId);
  // An aggregate without grouping yields one row even when no ticket matches, so the result needs
  // no check.
  s.step();
  auto total = s.integer(0), entered = s.integer(1);
  // Scaling by 1000 before rounding and dividing by 10 after keeps one decimal: 2 of 3 gives
  // 666.67, then 667, then 66.7. An event with nothing sold gives 0 instead of a division by zero.
  double percent = total > 0 ? std::round(static_cast<double>(entered) * 1000 / static_cast<double>(total)) / 10 : 0.0;
  return {{"entered_count", entered}, {"tickets_total", total}, {"percent", percent}};
}

json CheckinStore::sync(std::int64_t eventId, const std::vector<SyncItem>& items) {
  // The nonce is looked up per organizer and not per event, so one already used for another event
  // also returns its first answer.
  Stmt prior(m_db,
             "SELECT result, checkin_id, checked_in_at, ticket_id FROM checkin_sync_items"
             " WHERE organizer_id = ? AND client_nonce = ?");
  Stmt record(m_db,
              "INSERT INTO checkin_sync_items (organizer_id, client_nonce, event_id, ticket_id, ticket_code, result,"
              " checkin_id, checked_in_at, received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // Filled in beforehand so that the summary lists a zero for results that did not occur.
  std::map<std::string, std::int64_t> counts{{"success", 0},     {"already_checked_in", 0}, {"refunded", 0},
                                             {"wrong_event", 0}, {"not_found", 0},          {"skipped", 0}};
  json results = json::array();
  for (const auto& item : items) {
    std::string result;
    // Declared inside the loop so that one item's ids cannot leak into the answer of the next.
    std::optional<std::int64_t> checkinId, checkedInAt, ticketId;
    prior.reset();
    prior.with(m_org, item.clientNonce);
    // Also catches a nonce repeated within the same batch, since the first occurrence has already
    // been recorded below.
    if (prior.step()) {
      result = prior.text(0);
      checkinId = prior.optInteger(1);
      checkedInAt = prior.optInteger(2);
      ticketId = prior.optInteger(3);
    } else {
      // Read afresh for each item: when two items with different nonces carry the same code, the
      // first admits the ticket and the second finds it already checked in.
      auto ticket = findTicket(item.ticketCode);
      result = judge(ticket, eventId).first;
      // The door's time of the scan is the time of admission, but never later than now.
      auto at = std::min(item.scannedAt.value_or(m_now), m_now);
      if (ticket) {
        ticketId = ticket->id;
        if (result == "success") {
          checkinId = admit(ticket->id, at, "offline");
          checkedInAt = at;
        } else if (result == "already_checked_in") {
          // The standing admission is handed back so the door can show when the ticket was used.
          // Other refusals carry no check-in.
          checkinId = ticket->checkinId;
          checkedInAt = ticket->checkedInAt;
        }
      }
      // Refusals are recorded too: resending the nonce repeats the refusal even if the ticket has
      // become valid since, so a new try needs a new nonce.
      record.reset();
      record.with(m_org, item.clientNonce, eventId, ticketId, item.ticketCode, result, checkinId, checkedInAt, m_now)
          .run();
      // Reached only for a nonce seen for the first time, so a resent batch adds no lines to the
      // history.
      log(eventId, ticketId, ticket ? ticket->code : item.ticketCode, result, "offline", at,
          result == "success" ? checkinId : std::nullopt);
    }
    // Repeated answers are counted under their first result, so "applied" in a resent batch
    // includes admissions made earlier.
    ++counts[result];
    results.push_back({{"client_nonce", item.clientNonce},
                       {"result", result},
                       {"ticket_id", ticketId ? json(*ticketId) : json(nullptr)},
                       {"checkin", checkinId ? checkinJson(*checkinId, *checkedInAt) : json(nullptr)}});
  }
  return {{"results", results},
          {"summary",
           {{"applied", counts["success"]},
            {"already_checked_in", counts["already_checked_in"]},
            {"refunded", counts["refunded"]},
            {"wrong_event", counts["wrong_event"]},
            {"not_found", counts["not_found"]},
            {"skipped", counts["skipped"]}}}};
}
