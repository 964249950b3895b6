/*
 * Reads an organizer's buyers from the database as JSON, either as a searchable page of rows or as
 * one buyer's card. The list runs the same condition twice, once to count and once to fetch, so
 * its total matches its rows. The card finds the buyer by participant key and then uses the
 * buyer's id for the statistics, orders and tickets. Queries are tied to the organizer given to
 * the constructor, and nothing here writes.
 */
#include "areas/sales/visitor_store.h"

#include <algorithm>

#include "core/business_constants.h"
#include "http/api_error.h"
#include "util/time_format.h"

namespace {

using nlohmann::json;

json textOrNull(const Stmt& s, int col) { return s.isNull(col) ? json(nullptr) : json(s.text(col)); }

// The page count is rounded up with a minimum of one: 45 rows at 20 per page give 64 / 20 = 3, and
// none give 1.
json pageMeta(std::int64_t page, std::int64_t perPage, std::int64_t total) {
  return {{"current_page", page},
          {"last_page", std::max<std::int64_t>(1, (total + perPage - 1) / perPage)},
          {"per_page", perPage},
          {"total", total}};
}

// The buyers of this organizer that have an order, narrowed by the optional event and search
// (bound in that order after the organizer).
const char* kVisitorWhere =
    " FROM buyers b WHERE b.organizer_id = ?1"
    " AND EXISTS (SELECT 1 FROM orders o JOIN events e ON e.id = o.event_id WHERE o.buyer_id = b.id"
    "  AND o.organizer_id = ?1 AND (?2 IS NULL OR e.uuid = ?2))"
    " AND (?3 IS NULL OR instr(lower(coalesce(b.name, '')), lower(?3)) > 0"
    "  OR instr(lower(coalesce(b.email, '')), lower(?3)) > 0 OR instr(coalesce(b.phone, ''), ?3) > 0)";

}  // namespace

std::pair<json, std::int64_t> VisitorStore::list(const VisitorListQuery& q) {
  Stmt count(m_db, std::string("SELECT count(*)") + kVisitorWhere);
  // An optional without a value has to arrive as NULL, since the condition drops a filter when its
  // parameter is NULL.
  count.with(m_org, q.eventUuid, q.search);
  count.step();
  const auto total = count.integer(0);

  // The condition uses ?1 to ?3, so the paging values follow as ?4 and ?5. The order count and the
  // last order date cover all the buyer's orders with this organizer, even when an event filter
  // chose the buyer. The id breaks ties between equal dates, which keeps rows from moving between
  // pages.
  Stmt s(m_db, std::string(
                   "SELECT b.participant_key, b.name, b.email, b.phone,"
                   " (SELECT count(*) FROM orders o WHERE o.buyer_id = b.id AND o.organizer_id = ?1),"
                   " (SELECT max(created_at) FROM orders o WHERE o.buyer_id = b.id AND o.organizer_id = ?1) AS last") +
                   kVisitorWhere + " ORDER BY last DESC, b.id DESC LIMIT ?4 OFFSET ?5");
  // Page 3 at 20 per page skips (3 - 1) * 20 = 40 rows.
  s.with(m_org, q.eventUuid, q.search, q.perPage, (q.page - 1) * q.perPage);
  json rows = json::array();
  while (s.step())
    rows.push_back({{"participant_key", s.text(0)},
                    {"name", textOrNull(s, 1)},
                    {"email", textOrNull(s, 2)},
                    {"phone", textOrNull(s, 3)},
                    {"orders_count", s.integer(4)},
                    {"last_order_at", isoOrNull(s.optInteger(5))}});
  return {std::move(rows), total};
}

// Unlike the list, the card does not ask for an order: a buyer without any gets zero counts and
// empty lists.
json VisitorStore::card(const std::string& participantKey, const VisitorCardQuery& q) {
  // The key is looked up together with the organizer, so another organizer's buyer gives the same
  // 404 as an unknown key.
  Stmt b(m_db, "SELECT id, name, email, phone FROM buyers WHERE organizer_id = ? AND participant_key = ?");
  b.with(m_org, participantKey);
  if (!b.step()) throw ApiError::notFound("Buyer not found.");
  const auto buyerId = b.integer(0);
  json card{{"participant_key", participantKey},
            {"name", textOrNull(b, 1)},
            {"email", textOrNull(b, 2)},
            {"phone", textOrNull(b, 3)}};

  // Counts orders of every status. The number serves both the statistics and the paging of the
  // order list, so it can exceed the sum of the paid counts per currency.
  Stmt n(m_db, "SELECT count(*) FROM orders WHERE buyer_id = ? AND organizer_id = ?");
  n.with(buyerId, m_org);
  n.step();
  const auto ordersTotal = n.integer(0);
  // Money counts only what was paid and kept: refunded and unpaid orders hold none.
  json byCurrency = json::array();
  // Grouping by currency keeps amounts in different currencies from being added up: paid orders of
  // 40 and 60 in one currency give a total of 100 and an average of 50. The left join keeps orders
  // without a currency row, whose code and symbol are then null. The currency with the most paid
  // orders comes first.
  Stmt c(m_db,
         "SELECT c.code, c.symbol, count(*), sum(o.amount_total), avg(o.amount_total) FROM orders o"
         " LEFT JOIN currencies c ON c.id = o.currency_id WHERE o.buyer_id = ? AND o.organizer_id = ?"
         " AND o.status_id = " SQL_ORDER_PAID " GROUP BY o.currency_id ORDER BY count(*) DESC, c.code");
  c.with(buyerId, m_org);
  while (c.step())
    byCurrency.push_back({{"currency_code", textOrNull(c, 0)},
                          {"currency_symbol", textOrNull(c, 1)},
                          {"orders_count", c.integer(2)},
                          {"total_amount", c.real(3)},
                          {"average_order_amount", c.real(4)}});
  card["stats"] = {{"orders_count", ordersTotal}, {"by_currency", std::move(byCurrency)}};

  json orders = json::array();
  Stmt o(m_db,
         "SELECT o.id, o.signature, o.number, o.created_at, o.amount_total, c.code, c.symbol, o.status_id, s.name"
         " FROM orders o JOIN order_statuses s ON s.id = o.status_id LEFT JOIN currencies c ON c.id = o.currency_id"
         " WHERE o.buyer_id = ? AND o.organizer_id = ? ORDER BY o.created_at DESC, o.id DESC LIMIT ? OFFSET ?");
  // The orders have their own page number, so moving through them leaves the ticket page where it
  // is.
  o.with(buyerId, m_org, q.perPage, (q.ordersPage - 1) * q.perPage);
  while (o.step())
    orders.push_back({{"id", o.integer(0)},
                      {"signature", o.text(1)},
                      {"number", o.text(2)},
                      {"created_at", isoUtc(o.integer(3))},
                      {"amount_total", o.real(4)},
                      {"currency_code", textOrNull(o, 5)},
                      {"currency_symbol", textOrNull(o, 6)},
                      {"status_id", o.integer(7)},
                      {"status_name", o.text(8)}});
  card["orders"] = std::move(orders);
  card["orders_meta"] = pageMeta(q.ordersPage, q.perPage, ordersTotal);

  // Tickets are reached through their order, which is what holds the buyer and the organizer.
  Stmt tn(
      m_db,
      "SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id WHERE o.buyer_id = ? AND o.organizer_id = ?");
  tn.with(buyerId, m_org);
  tn.step();
  const auto ticketsTotal = tn.integer(0);
  json tickets = json::array();
  // A check-in counts only while it has not been reverted, so a ticket whose check-ins were all
  // reverted shows as not checked in. Cancelled tickets stay in the list and carry a flag. A
  // ticket without an order item gets an empty item name, not null.
  Stmt t(m_db,
         "SELECT t.id, t.code, coalesce(i.name, ''), o.number, o.signature, t.is_cancelled,"
         " EXISTS (SELECT 1 FROM checkins k WHERE k.ticket_id = t.id AND k.reverted_at IS NULL)"
         " FROM tickets t JOIN orders o ON o.id = t.order_id LEFT JOIN order_items i ON i.id = t.order_item_id"
         " WHERE o.buyer_id = ? AND o.organizer_id = ? ORDER BY o.created_at DESC, t.id LIMIT ? OFFSET ?");
  t.with(buyerId, m_org, q.perPage, (q.ticketsPage - 1) * q.perPage);
  while (t.step())
    tickets.push_back({{"id", t.integer(0)},
                       {"code", t.text(1)},
                       {"item_name", t.text(2)},
                       {"order_number", t.text(3)},
                       {"order_signature", t.text(4)},
                       {"is_cancelled", t.integer(5) != 0},
                       {"is_checked_in", t.integer(6) != 0}});
  card["tickets"] = std::move(tickets);
  // Uses the ticket total and page; only perPage is shared with the orders.
  card["tickets_meta"] = pageMeta(q.ticketsPage, q.perPage, ticketsTotal);
  return card;
}
