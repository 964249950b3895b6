/*
 * Reads and changes one organizer's orders, building SQL by hand and shaping rows into the JSON
 * the API answers. Callers turn an order's public signature into a row id with requireOrder, then
 * pass that id to the detail, status or ticket methods, which check the organizer again. An
 * order's status governs its tickets: changing it rewrites their cancelled flag, and both the PDF
 * links and the bundles require a paid order. The clock value given to the store stamps status
 * changes and queued e-mails.
 */
#include "areas/sales/order_store.h"

#include <map>
#include <variant>

#include "areas/sales/order_transitions.h"
#include "core/business_constants.h"
#include "http/api_error.h"
#include "util/crypto.h"
#include "util/time_format.h"

namespace {

using nlohmann::json;
using Arg = std::variant<std::int64_t, std::string>;

// Binds the arguments from index 1 upwards in vector order, so the vector must follow the order of
// the placeholders in the SQL. The visit picks the bind overload for a number or a text.
void bindAll(Stmt& s, const std::vector<Arg>& args) {
  int i = 0;
  for (const auto& a : args) std::visit([&](const auto& v) { s.bind(++i, v); }, a);
}

// Keeps a missing value apart from an empty text in the JSON.
json textOrNull(const Stmt& s, int col) { return s.isNull(col) ? json(nullptr) : json(s.text(col)); }

// The shown date of an order: its booked date's start, as "2025-06-15 18:00 UTC".
std::string bookedText(std::optional<std::int64_t> at) {
  // An item booked without a date gives an empty text.
  if (!at) return {};
  auto iso = isoUtc(*at);  // 2025-06-15T18:00:00Z
  // The date is the first 10 characters, the "T" sits at index 10, and the 5 from index 11 are
  // hours and minutes.
  return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

}  // namespace

// The key is computed from the stored secret, the order and the item, so it needs no row of its
// own and comes out the same each time. Changing the secret, the separators or the length makes
// links already handed out stop matching. The 32 hex digits kept are 128 bits of the hash.
std::string ticketLinkKey(Db& db, const std::string& signature, std::int64_t itemId) {
  Stmt s(db, "SELECT secret FROM ticket_link_secret WHERE id = 1");
  if (!s.step()) throw DbError("ticket link secret missing");
  return sha256Hex(s.text(0) + "/" + signature + "/" + std::to_string(itemId)).substr(0, 32);
}

OrderListPage OrderStore::list(const OrderListQuery& q) {
  // The organizer condition comes first, so each filter can simply add " AND ...". Each one must
  // append its arguments in the same step as its placeholders, or later values shift to the wrong
  // condition.
  std::string where = " WHERE o.organizer_id = ?";
  std::vector<Arg> args{m_org};
  if (!q.statuses.empty()) {
    where += " AND o.status_id IN (";
    // Writes one placeholder per status: three give "(?, ?, ?)". The values themselves are bound,
    // not written into the SQL.
    for (std::size_t i = 0; i < q.statuses.size(); ++i) {
      where += i == 0 ? "?" : ", ?";
      args.emplace_back(static_cast<std::int64_t>(q.statuses[i]));
    }
    where += ")";
  }
  if (q.eventUuid) {
    where += " AND e.uuid = ?";
    args.emplace_back(*q.eventUuid);
  }
  if (q.createdFrom) {
    where += " AND o.created_at >= ?";
    args.emplace_back(*q.createdFrom);
  }
  if (q.createdUntil) {
    where += " AND o.created_at < ?";
    args.emplace_back(*q.createdUntil);
  }
  if (q.paymentMethod) {
    where += " AND o.payment_method = ?";
    args.emplace_back(*q.paymentMethod);
  }
  if (q.search) {
    // An order number may be typed with its "#"; a number matches from its start, an e-mail
    // or a name anywhere.
    auto number = q.search->front() == '#' ? q.search->substr(1) : *q.search;
    where +=
        " AND ((? <> '' AND instr(o.number, ?) = 1) OR instr(lower(coalesce(b.email, '')), lower(?)) > 0"
        " OR instr(lower(coalesce(b.name, '')), lower(?)) > 0)";
    // The number is bound twice, for the emptiness test and the match. A search of "#" alone
    // leaves it empty, and instr finds an empty text at position 1, so without that test every
    // order would match. For "#1024" the number is "1024", while e-mail and name are still
    // searched for "#1024".
    args.emplace_back(number);
    args.emplace_back(number);
    args.emplace_back(*q.search);
    args.emplace_back(*q.search);
  }
  // Shared by the count and the page, so the total describes the same set of orders. The left
  // joins keep orders that have no buyer or currency, and the count needs the buyer join too
  // because the search reads it.
  const std::string from =
      " FROM orders o JOIN events e ON e.id = o.event_id LEFT JOIN buyers b ON b.id = o.buyer_id"
      " LEFT JOIN currencies c ON c.id = o.currency_id JOIN order_statuses s ON s.id = o.status_id";

  OrderListPage page;
  Stmt count(m_db, "SELECT count(*)" + from + where);
  bindAll(count, args);
  // A count without grouping gives one row even when nothing matches, so the result of the step is
  // not tested.
  count.step();
  page.total = count.integer(0);

  // The columns are read by position below, so adding one in the middle shifts the later indexes.
  // The id breaks ties between orders created in the same second, which keeps them from moving
  // between pages.
  Stmt rows(m_db,
            "SELECT o.signature, o.number, b.name, b.email, o.amount_total, c.code, c.symbol, o.created_at,"
            " (SELECT count(*) FROM tickets t WHERE t.order_id = o.id), e.uuid, e.name, o.status_id, s.name,"
            " o.payment_method" +
                from + where + " ORDER BY o.created_at DESC, o.id DESC LIMIT ? OFFSET ?");
  // Added only after the count was bound, since that statement has no placeholders for them.
  args.emplace_back(q.perPage);
  // Page 3 at 20 a page skips 40 rows. A page past the end gives no rows but still the full total.
  args.emplace_back((q.page - 1) * q.perPage);
  bindAll(rows, args);
  while (rows.step()) {
    page.rows.push_back({{"signature", rows.text(0)},
                         {"number", rows.text(1)},
                         {"user_name", textOrNull(rows, 2)},
                         {"user_email", textOrNull(rows, 3)},
                         {"amount_total", rows.real(4)},
                         {"currency_code", textOrNull(rows, 5)},
                         {"currency_symbol", textOrNull(rows, 6)},
                         {"created_at", isoUtc(rows.integer(7))},
                         {"tickets_count", rows.integer(8)},
                         {"event", {{"uuid", rows.text(9)}, {"name", rows.text(10)}}},
                         {"status_id", rows.integer(11)},
                         {"status_name", rows.text(12)},
                         {"payment_method", textOrNull(rows, 13)}});
  }
  return page;
}

// The query has no organizer condition: the statuses are one list for all.
json OrderStore::statuses() {
  json out = json::array();
  Stmt s(m_db, "SELECT id, name FROM order_statuses ORDER BY id");
  while (s.step()) out.push_back({{"id", s.integer(0)}, {"name", s.text(1)}});
  return out;
}

json OrderStore::paymentMethods() {
  json out = json::array();
  Stmt s(m_db, "SELECT value, title FROM payment_methods ORDER BY sort_order, value");
  while (s.step()) out.push_back({{"value", s.text(0)}, {"title", s.text(1)}});
  return out;
}

bool OrderStore::paymentMethodExists(const std::string& value) {
  Stmt s(m_db, "SELECT 1 FROM payment_methods WHERE value = ?");
  s.with(value);
  return s.step();
}

// Another organizer's event counts as not existing.
bool OrderStore::eventExists(const std::string& uuid) {
  Stmt s(m_db, "SELECT 1 FROM events WHERE uuid = ? AND organizer_id = ?");
  s.with(uuid, m_org);
  return s.step();
}

std::int64_t OrderStore::requireOrder(const std::string& signature) {
  Stmt s(m_db, "SELECT id FROM orders WHERE signature = ? AND organizer_id = ?");
  s.with(signature, m_org);
  if (!s.step()) throw ApiError::notFound("Order not found.");
  return s.integer(0);
}

// Reads the order's single row first, then its items, then each item's tickets, and joins them
// into one object. Buyer details appear both under "buyer" and as flat user_ fields, so a change
// to one must reach the other.
json OrderStore::detail(std::int64_t orderId, const std::string& linkBase) {
  // The date is the earliest among the order's items, and null when none has one. A payment method
  // without a row in payment_methods is kept by the left join and shown with its value as its
  // title.
  Stmt o(m_db,
         "SELECT o.signature, o.number, o.status_id, s.name, o.created_at, o.payment_method, pm.title, b.name,"
         " b.email, b.phone, e.uuid, e.name, c.code, c.symbol, o.amount_total, b.participant_key,"
         " (SELECT min(d.date_start) FROM order_items i JOIN event_dates d ON d.id = i.event_date_id"
         "  WHERE i.order_id = o.id)"
         " FROM orders o JOIN events e ON e.id = o.event_id JOIN order_statuses s ON s.id = o.status_id"
         " LEFT JOIN payment_methods pm ON pm.value = o.payment_method LEFT JOIN buyers b ON b.id = o.buyer_id"
         " LEFT JOIN currencies c ON c.id = o.currency_id WHERE o.id = ? AND o.organizer_id = ?");
  o.with(orderId, m_org);
  if (!o.step()) throw ApiError::notFound("Order not found.");
  const auto signature = o.text(0);
  const bool paid = o.integer(2) == kOrderPaid;
  json order{
      {"signature", signature},
      {"number", o.text(1)},
      {"status_id", o.integer(2)},
      {"status_name", o.text(3)},
      {"created_at", isoUtc(o.integer(4))},
      {"payment_method", o.isNull(5)
                             ? json(nullptr)
                             : json{{"value", o.text(5)}, {"title", o.isNull(6) ? json(o.text(5)) : json(o.text(6))}}},
      {"buyer", {{"name", textOrNull(o, 7)}, {"email", textOrNull(o, 8)}, {"phone", textOrNull(o, 9)}}},
      {"participant_key", textOrNull(o, 15)},
      {"user_name", textOrNull(o, 7)},
      {"user_email", textOrNull(o, 8)},
      {"user_phone", textOrNull(o, 9)},
      {"event", {{"uuid", o.text(10)}, {"name", o.text(11)}, {"calendar_starts_at", isoOrNull(o.optInteger(16))}}},
      {"currency_code", textOrNull(o, 12)},
      {"currency_symbol", textOrNull(o, 13)},
      {"amount_total", o.real(14)}};

  json items = json::array(), groups = json::array();
  std::int64_t ticketCount = 0;
  // Bound to the order alone, which is enough because the query above has already tied it to the
  // organizer.
  Stmt i(m_db, "SELECT id, name, price, type, quantity FROM order_items WHERE order_id = ? ORDER BY id");
  i.with(orderId);
  // Prepared once and bound again for each item. A reverted check-in is left out, so its ticket
  // shows as not checked in.
  Stmt t(m_db,
         "SELECT t.id, t.code, (SELECT c.checked_in_at FROM checkins c WHERE c.ticket_id = t.id AND c.reverted_at IS"
         " NULL) FROM tickets t WHERE t.order_item_id = ? ORDER BY t.id");
  while (i.step()) {
    const auto itemId = i.integer(0);
    items.push_back(
        {{"id", itemId}, {"name", i.text(1)}, {"price", i.real(2)}, {"type", i.text(3)}, {"quantity", i.integer(4)}});
    json codes = json::array(), details = json::array();
    // The statement was stepped for the previous item and must be reset before it takes a new
    // binding.
    t.reset();
    t.with(itemId);
    while (t.step()) {
      codes.push_back(t.text(1));
      details.push_back({{"id", t.integer(0)}, {"code", t.text(1)}, {"checked_in_at", isoOrNull(t.optInteger(2))}});
      // Counts across all items, cancelled tickets included, as the query does not filter on them.
      ++ticketCount;
    }
    // Only a paid order's tickets are valid, so only they have a PDF to hand out.
    json pdfUrl = nullptr;
    if (paid && !codes.empty())
      pdfUrl = linkBase + "/orders/" + signature + "/order-items/" + std::to_string(itemId) +
               "/ticket-pdf?key=" + ticketLinkKey(m_db, signature, itemId);
    groups.push_back({{"order_item_id", itemId},
                      {"name", i.text(1)},
                      {"codes", std::move(codes)},
                      {"pdf_url", std::move(pdfUrl)},
                      {"tiket_details", std::move(details)}});
  }
  order["items"] = std::move(items);
  order["tickets"] = std::move(groups);
  order["tickets_count"] = ticketCount;
  return order;
}

// Checks the move against the current status, then updates the order and its tickets in two
// statements. No transaction is opened here, so the caller's must hold both for them to change
// together.
void OrderStore::changeStatus(std::int64_t orderId, int statusId) {
  Stmt cur(m_db, "SELECT status_id FROM orders WHERE id = ? AND organizer_id = ?");
  cur.with(orderId, m_org);
  if (!cur.step()) throw ApiError::notFound("Order not found.");
  const int from = static_cast<int>(cur.integer(0));
  // Moving to the status the order already has is refused too, as the table holds no such pair.
  if (!orderTransitionAllowed(from, statusId))
    throw ApiError(422, "status_transition_refused", orderTransitionRefusal(from, statusId),
                   json{{"status_id", json::array({orderTransitionRefusal(from, statusId)})}});

  // Each time is stamped only by its own move and otherwise keeps its value: refunding a paid
  // order sets refunded_at and leaves paid_at. The id alone suffices, as the select above checked
  // the owner.
  Stmt up(m_db,
          "UPDATE orders SET status_id = ?, paid_at = CASE WHEN ? THEN ? ELSE paid_at END,"
          " refunded_at = CASE WHEN ? THEN ? ELSE refunded_at END WHERE id = ?");
  up.with(statusId, statusId == kOrderPaid, m_now, statusId == kOrderRefunded, m_now, orderId).run();
  // A cancelled or refunded order's tickets stop being valid; any other status keeps them,
  // and a paid order's tickets are valid again.
  const bool cancel = statusId == kOrderCancelled || statusId == kOrderRefunded;
  Stmt tickets(m_db, "UPDATE tickets SET is_cancelled = ? WHERE order_id = ?");
  tickets.with(cancel, orderId).run();
}

// The item, the order and the organizer must all match in one query, so an item id from a
// different order is not found.
TicketBundle OrderStore::ticketBundle(std::int64_t orderId, std::int64_t itemId) {
  Stmt s(m_db,
         "SELECT o.status_id, o.number, e.name, e.place_name, b.name, b.email, i.name, d.date_start"
         " FROM order_items i JOIN orders o ON o.id = i.order_id JOIN events e ON e.id = o.event_id"
         " LEFT JOIN buyers b ON b.id = o.buyer_id LEFT JOIN event_dates d ON d.id = i.event_date_id"
         " WHERE i.id = ? AND o.id = ? AND o.organizer_id = ?");
  s.with(itemId, orderId, m_org);
  if (!s.step()) throw ApiError::notFound("Order item not found.");
  if (s.integer(0) != kOrderPaid)
    throw ApiError(422, "tickets_not_valid", "Tickets are issued once the order is paid.");
  TicketBundle bundle;
  bundle.recipient = s.isNull(5) ? std::string() : s.text(5);
  // Holds what the item's tickets share, with the code left empty; each ticket below is a copy
  // with its own code.
  TicketPdfContent base{s.text(2),
                        bookedText(s.optInteger(7)),
                        s.isNull(3) ? std::string() : s.text(3),
                        s.isNull(4) ? std::string() : s.text(4),
                        s.text(6),
                        s.text(1),
                        {}};
  Stmt t(m_db, "SELECT code FROM tickets WHERE order_item_id = ? AND is_cancelled = 0 ORDER BY id");
  t.with(itemId);
  while (t.step()) {
    auto ticket = base;
    ticket.code = t.text(0);
    bundle.tickets.push_back(std::move(ticket));
  }
  // Comes before the file name is built, because front() needs at least one ticket.
  if (bundle.tickets.empty()) throw ApiError(422, "tickets_not_valid", "This order item has no valid tickets.");
  // A single ticket is named by its code. Several for item 7 of order 1024 give
  // "tickets-1024-7.pdf".
  bundle.fileName = bundle.tickets.size() == 1 ? "ticket-" + bundle.tickets.front().code + ".pdf"
                                               : "tickets-" + base.orderNumber + "-" + std::to_string(itemId) + ".pdf";
  return bundle;
}

// Only stores the message as an outbox row; nothing is sent here. The attachment arrives as a
// string, and the cast stores it as raw bytes instead of text.
void OrderStore::queueEmail(std::int64_t orderId, std::int64_t itemId, const std::string& recipient,
                            const std::string& subject, const std::string& body, const std::string& attachmentName,
                            const std::string& attachment) {
  Stmt s(m_db,
         "INSERT INTO email_outbox (organizer_id, order_id, order_item_id, recipient, subject, body, attachment_name,"
         " attachment, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, CAST(? AS BLOB), ?)");
  s.with(m_org, orderId, itemId, recipient, subject, body, attachmentName, attachment, m_now).run();
}
