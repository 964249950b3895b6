/*
 * Stores tickets and messages and derives unread counts, list rows and threads from them. Methods
 * that take a uuid go through require(), which limits them to the organizer's own tickets and
 * supplies the row id for later statements. All times written come from the m_now given at
 * construction or from a reply's due time. Threads and last messages follow message ids, not
 * dates, so deliverDueReplies should run before addMessage; otherwise an earlier-dated reply would
 * land after the newer message.
 */
#include "areas/support/support_store.h"

#include "http/api_error.h"
#include "util/crypto.h"
#include "util/time_format.h"

using nlohmann::json;

const char* const kCannedFirstReply =
    "Hello! Thank you for writing to us. We have received your request and a support specialist is already "
    "looking into it. We will answer here in this chat.";

// A ticket created at 1000 with a delay of 30 and next looked at at 5000 gets its reply dated
// 1030. Clearing first_reply_due_at in the same pass is what keeps the reply from being written
// again.
void SupportStore::deliverDueReplies() {
  Stmt due(m_db,
           "SELECT id, first_reply_due_at FROM support_tickets"
           " WHERE organizer_id = ? AND first_reply_due_at IS NOT NULL AND first_reply_due_at <= ?");
  due.with(m_organizerId, m_now);
  Stmt add(m_db, "INSERT INTO support_messages (ticket_id, sender, body, created_at) VALUES (?, ?, ?, ?)");
  // The two-argument MAX keeps updated_at from moving backwards: a ticket last changed at 1100
  // whose reply was due at 1030 stays at 1100.
  Stmt done(m_db, "UPDATE support_tickets SET first_reply_due_at = NULL, updated_at = MAX(updated_at, ?) WHERE id = ?");
  while (due.step()) {
    auto id = due.integer(0), at = due.integer(1);
    add.with(id, kStaffSender, kCannedFirstReply, at).run();
    add.reset();
    done.with(at, id).run();
    done.reset();
  }
}

std::int64_t SupportStore::unreadCount() {
  // Counts tickets, not messages: EXISTS makes a ticket with three unread replies count once.
  Stmt s(m_db,
         "SELECT COUNT(*) FROM support_tickets t WHERE t.organizer_id = ? AND EXISTS (SELECT 1 FROM support_messages m"
         " WHERE m.ticket_id = t.id AND m.sender <> 'organizer' AND m.read_at IS NULL)");
  s.with(m_organizerId);
  // COUNT(*) always yields one row, so the result of step() needs no test.
  s.step();
  return s.integer(0);
}

std::pair<json, std::int64_t> SupportStore::list(const std::string& status, std::int64_t page, std::int64_t perPage) {
  // The total needs its own query, since the one below returns no more than a page. Both must
  // filter on the same organizer and status, or the page count would not fit the rows.
  Stmt count(m_db, "SELECT COUNT(*) FROM support_tickets WHERE organizer_id = ? AND status = ?");
  count.with(m_organizerId, status);
  count.step();
  auto total = count.integer(0);

  // The join picks the message with the highest id as the latest one, and being a LEFT JOIN it
  // keeps tickets that have none. Ordering by id after updated_at gives tickets changed in the
  // same second a fixed order, so they don't shift between pages.
  Stmt rows(m_db,
            "SELECT t.id, t.uuid, t.subject, t.status, t.updated_at,"
            " (SELECT COUNT(*) FROM support_messages m WHERE m.ticket_id = t.id AND m.sender <> 'organizer'"
            "  AND m.read_at IS NULL),"
            " l.sender, l.body"
            " FROM support_tickets t LEFT JOIN support_messages l ON l.id ="
            "  (SELECT MAX(id) FROM support_messages WHERE ticket_id = t.id)"
            " WHERE t.organizer_id = ? AND t.status = ? ORDER BY t.updated_at DESC, t.id DESC LIMIT ? OFFSET ?");
  // Page 3 at 20 per page skips (3 - 1) * 20 = 40 rows.
  rows.with(m_organizerId, status, perPage, (page - 1) * perPage);
  json out = json::array();
  while (rows.step()) {
    // A null sender means the join found no message, and last_message is then null.
    json last = rows.isNull(6) ? json(nullptr) : json{{"sender", rows.text(6)}, {"body", rows.text(7)}};
    out.push_back({{"id", rows.integer(0)},
                   {"uuid", rows.text(1)},
                   {"subject", rows.text(2)},
                   {"status", rows.text(3)},
                   {"unread_staff_count", rows.integer(5)},
                   {"last_message", last},
                   {"updated_at", isoUtc(rows.integer(4))}});
  }
  return {out, total};
}

// Another organizer's uuid gets the same answer as an unknown one, so the reply doesn't reveal
// that the ticket exists.
SupportStore::Ticket SupportStore::require(const std::string& uuid) {
  Stmt s(m_db, "SELECT id, status FROM support_tickets WHERE uuid = ? AND organizer_id = ?");
  s.with(uuid, m_organizerId);
  if (!s.step()) throw ApiError::notFound("Ticket not found.");
  return Ticket{s.integer(0), s.text(1)};
}

json SupportStore::open(const std::string& uuid) {
  auto ticket = require(uuid);
  // Only messages still unread are touched, so opening the ticket again keeps the original read
  // times.
  Stmt read(
      m_db,
      "UPDATE support_messages SET read_at = ? WHERE ticket_id = ? AND sender <> 'organizer' AND read_at IS NULL");
  read.with(m_now, ticket.id).run();

  Stmt head(m_db, "SELECT subject FROM support_tickets WHERE id = ?");
  head.with(ticket.id);
  head.step();
  Stmt s(m_db, "SELECT id, sender, body, created_at FROM support_messages WHERE ticket_id = ? ORDER BY id");
  s.with(ticket.id);
  json messages = json::array();
  while (s.step())
    messages.push_back(
        {{"id", s.integer(0)}, {"sender", s.text(1)}, {"body", s.text(2)}, {"created_at", isoUtc(s.integer(3))}});
  return {
      {"id", ticket.id}, {"uuid", uuid}, {"subject", head.text(0)}, {"status", ticket.status}, {"messages", messages}};
}

std::string SupportStore::create(const std::string& subject, const std::string& body, std::int64_t firstReplyDelay) {
  auto uuid = randomUuid();
  Stmt t(m_db,
         "INSERT INTO support_tickets (organizer_id, uuid, subject, status, created_at, updated_at, first_reply_due_at)"
         " VALUES (?, ?, ?, 'open', ?, ?, ?)");
  // Both times start equal, and the due time is what later makes deliverDueReplies pick up this
  // ticket.
  t.with(m_organizerId, uuid, subject, m_now, m_now, m_now + firstReplyDelay).run();
  Stmt m(m_db, "INSERT INTO support_messages (ticket_id, sender, body, created_at) VALUES (?, 'organizer', ?, ?)");
  // The ticket's id is fetched while the arguments are built, before this statement runs and its
  // own insert changes the last id.
  m.with(m_db.lastInsertId(), body, m_now).run();
  return uuid;
}

bool SupportStore::addMessage(const std::string& uuid, const std::string& body) {
  auto ticket = require(uuid);
  Stmt m(m_db, "INSERT INTO support_messages (ticket_id, sender, body, created_at) VALUES (?, 'organizer', ?, ?)");
  m.with(ticket.id, body, m_now).run();
  Stmt t(m_db, "UPDATE support_tickets SET status = 'open', updated_at = ? WHERE id = ?");
  t.with(m_now, ticket.id).run();
  // Uses the status that require() copied before the update; the row itself says open by now.
  return ticket.status == "closed";
}

void SupportStore::close(const std::string& uuid) {
  auto ticket = require(uuid);
  if (ticket.status == "closed") throw ApiError(422, "invalid_transition", "This ticket is already closed.");
  Stmt t(m_db, "UPDATE support_tickets SET status = 'closed', updated_at = ? WHERE id = ?");
  t.with(m_now, ticket.id).run();
}
