/*
 * Reads the participants of one event from the database and turns a row into JSON. A shared SQL
 * prefix counts tickets per order, sums them per buyer and applies the search; counts() and
 * query() each append their own SELECT to it, so the event must be bound first and the search
 * second. page() and each() both go through query(), which fills a row, adds its answers through
 * loadAnswers() and hands it to a callback. page() collects those rows, while each() passes them
 * on one by one.
 */
#include "areas/participants/participant_store.h"

#include "core/business_constants.h"
#include "util/time_format.h"

namespace {

using nlohmann::json;

// One pass over the event's tickets per order, then the orders per buyer. Bound: ?1 event,
// ?2 search. A ticket admits when it is not cancelled and its order is paid.
const char* kParticipants =
    "WITH tk AS ("
    " SELECT t.order_id AS order_id, count(*) AS n,"
    "  sum(t.is_cancelled = 0 AND o.status_id = " SQL_ORDER_PAID
    ") AS valid,"
    "  sum(t.is_cancelled = 0 AND o.status_id = " SQL_ORDER_PAID
    " AND k.id IS NOT NULL) AS inside"
    " FROM tickets t JOIN orders o ON o.id = t.order_id LEFT JOIN checkins k ON k.ticket_id = t.id"
    " WHERE t.event_id = ?1 AND t.order_id IS NOT NULL GROUP BY t.order_id),"
    " p AS ("
    " SELECT o.buyer_id AS buyer_id, count(*) AS orders, max(o.created_at) AS last_at,"
    "  coalesce(sum(tk.n), 0) AS tickets, coalesce(sum(tk.valid), 0) AS total, coalesce(sum(tk.inside), 0) AS inside"
    " FROM orders o LEFT JOIN tk ON tk.order_id = o.id"
    " WHERE o.event_id = ?1 AND o.buyer_id IS NOT NULL GROUP BY o.buyer_id),"
    " m AS ("
    " SELECT p.*, b.participant_key, b.name, b.email, b.phone, b.telegram,"
    "  (p.total > 0 AND p.inside >= p.total) AS entered"
    " FROM p JOIN buyers b ON b.id = p.buyer_id"
    " WHERE ?2 IS NULL OR instr(lower(coalesce(b.name, '')), lower(?2)) > 0"
    "  OR instr(lower(coalesce(b.email, '')), lower(?2)) > 0 OR instr(coalesce(b.phone, ''), ?2) > 0)";

// NULL and an empty string both come back as no value, so a blank contact is treated just like a
// missing one.
std::optional<std::string> optText(const Stmt& s, int col) {
  if (s.isNull(col)) return std::nullopt;
  auto text = s.text(col);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

// The outer SELECT has no GROUP BY, so it gives one row even when nobody matches, and coalesce
// turns the NULL sum of an empty set into 0.
ParticipantCounts ParticipantStore::counts(const std::optional<std::string>& search) {
  Stmt s(m_db, std::string(kParticipants) + " SELECT count(*), coalesce(sum(entered), 0) FROM m");
  s.with(m_event, search);
  s.step();
  return {s.integer(0), s.integer(1)};
}

std::pair<std::vector<ParticipantRow>, ParticipantCounts> ParticipantStore::page(const ParticipantFilter& filter,
                                                                                 std::int64_t page,
                                                                                 std::int64_t perPage) {
  std::vector<ParticipantRow> rows;
  ParticipantCounts counts;
  // Pages start at 1: page 3 with 20 per page skips 40 rows. Moving the row out is fine because
  // query() makes a new one for each step.
  query(
      filter, perPage, (page - 1) * perPage, [&](ParticipantRow& row) { rows.push_back(std::move(row)); }, &counts);
  // A page past the end has no row to carry the counts.
  if (rows.empty()) counts = this->counts(filter.search);
  return {std::move(rows), counts};
}

void ParticipantStore::each(const ParticipantFilter& filter, const std::function<void(const ParticipantRow&)>& visit) {
  // With no limit and no counts target, query() reads to the end and selects plain zeros instead
  // of the window totals.
  query(filter, std::nullopt, 0, [&](ParticipantRow& row) { visit(row); });
}

void ParticipantStore::query(const ParticipantFilter& filter, std::optional<std::int64_t> limit, std::int64_t offset,
                             const std::function<void(ParticipantRow&)>& visit, ParticipantCounts* counts) {
  // The counts ride along as a window over every participant of the search, computed before
  // the entered filter and the page cut: one pass over the tickets serves both.
  const std::string window =
      counts ? ", count(*) OVER () AS c_total, sum(entered) OVER () AS c_entered" : ", 0 AS c_total, 0 AS c_entered";
  // A NULL ?3 turns the entered filter off. buyer_id breaks ties between equal last_at values;
  // without it, buyers with the same time could change places between two page requests and be
  // shown twice or missed.
  Stmt s(m_db, std::string(kParticipants) +
                   " SELECT buyer_id, participant_key, name, email, phone, telegram, orders, tickets, total, inside,"
                   " last_at, c_total, c_entered FROM (SELECT m.*" +
                   window +
                   " FROM m) WHERE ?3 IS NULL OR entered = ?3"
                   " ORDER BY last_at DESC, buyer_id DESC LIMIT ?4 OFFSET ?5");
  // SQLite reads a negative LIMIT as no limit, so -1 stands for an absent one.
  s.with(m_event, filter.search, filter.entered, limit.value_or(-1), offset);
  // Answers only where the event asks anything: most events have no questions.
  Stmt hasQuestions(m_db, "SELECT EXISTS (SELECT 1 FROM custom_fields WHERE event_id = ?)");
  hasQuestions.with(m_event).step();
  const bool withAnswers = hasQuestions.integer(0) != 0;
  // The latest answer to each question across the buyer's orders of this event.
  Stmt answers(m_db,
               "SELECT f.id, f.label, a.value FROM order_answers a JOIN orders o ON o.id = a.order_id"
               " JOIN custom_fields f ON f.id = a.custom_field_id"
               " WHERE o.event_id = ?1 AND o.buyer_id = ?2 AND a.value <> ''"
               " ORDER BY f.sort_order, f.id, o.created_at DESC, o.id DESC");
  while (s.step()) {
    ParticipantRow row;
    row.buyerId = s.integer(0);
    row.participantKey = s.text(1);
    row.name = optText(s, 2);
    row.email = optText(s, 3);
    row.phone = optText(s, 4);
    row.telegram = optText(s, 5);
    row.ordersCount = s.integer(6);
    // Example: a paid order with three tickets, one of them cancelled, and an unpaid order with
    // one ticket give ticketsCount 4 and ticketsTotal 2.
    row.ticketsCount = s.integer(7);
    row.ticketsTotal = s.integer(8);
    row.ticketsCheckedIn = s.integer(9);
    row.lastOrderAt = s.optInteger(10);
    // The window totals are the same on every row, so later rows write the same values again. With
    // no rows the target keeps what the caller put there.
    if (counts) *counts = {s.integer(11), s.integer(12)};
    if (withAnswers) loadAnswers(row, answers);
    visit(row);
  }
}

// One prepared statement serves all the rows, so it is reset before new values are bound: SQLite
// refuses to bind to a statement that is still running.
void ParticipantStore::loadAnswers(ParticipantRow& row, Stmt& answers) {
  answers.reset();
  answers.with(m_event, row.buyerId);
  while (answers.step()) {
    auto fieldId = answers.integer(0);
    // Relies on the ORDER BY in query(): answers to one question are adjacent, newest order first,
    // so comparing with the last one kept is enough. If field 7 was answered L in the newest order
    // and M in an older one, L is kept and M skipped.
    if (!row.answers.empty() && row.answers.back().fieldId == fieldId) continue;  // an older answer
    row.answers.push_back({fieldId, answers.text(1), answers.text(2)});
  }
}

std::vector<QuestionColumn> ParticipantStore::questions() {
  std::vector<QuestionColumn> out;
  // A question that is no longer active stays listed while it has answers, so those answers keep a
  // column.
  Stmt s(m_db,
         "SELECT f.id, f.label FROM custom_fields f WHERE f.event_id = ?1 AND (f.is_active = 1 OR EXISTS ("
         " SELECT 1 FROM order_answers a WHERE a.custom_field_id = f.id)) ORDER BY f.sort_order, f.id");
  s.with(m_event);
  while (s.step()) out.push_back({s.integer(0), s.text(1)});
  return out;
}

json participantJson(const ParticipantRow& row) {
  auto orNull = [](const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); };
  // contact_fields holds just the contacts that exist, while the name, email and phone keys below
  // are always present and may be null.
  json contacts = json::array();
  if (row.email) contacts.push_back({{"label_key", "contact_email"}, {"value", *row.email}});
  if (row.phone) contacts.push_back({{"label_key", "contact_phone"}, {"value", *row.phone}});
  if (row.telegram) contacts.push_back({{"label_key", "contact_telegram"}, {"value", *row.telegram}});
  json answers = json::array();
  for (const auto& a : row.answers)
    answers.push_back({{"custom_field_id", a.fieldId}, {"label", a.label}, {"value", a.value}});
  // entered_status comes from row.entered(), which must stay the same test as the SQL entered
  // column that the filter and counts use. A buyer with 1 of 3 tickets checked in is not_entered
  // in both.
  return {{"participant_key", row.participantKey},
          {"name", orNull(row.name)},
          {"email", orNull(row.email)},
          {"phone", orNull(row.phone)},
          {"contact_fields", std::move(contacts)},
          {"custom_answers", std::move(answers)},
          {"orders_count", row.ordersCount},
          {"tickets_count", row.ticketsCount},
          {"tickets_total", row.ticketsTotal},
          {"tickets_checked_in", row.ticketsCheckedIn},
          {"entered_status", row.entered() ? json("entered") : json("not_entered")},
          {"last_order_at", isoOrNull(row.lastOrderAt)}};
}
