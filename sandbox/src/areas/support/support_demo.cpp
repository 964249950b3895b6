/*
 * Fills the demo organizer's support area from a fixed table of conversations. Each time is given
 * as minutes before seeding, so the tickets keep the same age whenever the data is created. A
 * ticket row goes in first, then its messages, linked through the new row's id. The ticket's own
 * times come from its first and last message, so a conversation must not be empty and must be
 * listed oldest first.
 */
#include "areas/support/support_demo.h"

#include <vector>

#include "util/crypto.h"

namespace {

struct DemoMessage {
  bool fromStaff;
  const char* body;
  int minutesAgo;
  // Has an effect only on staff messages; the organizer's own are stored without a read time.
  bool read;
};

struct DemoTicket {
  const char* subject;
  const char* status;
  std::vector<DemoMessage> messages;
};

const std::vector<DemoTicket>& demoTickets() {
  static const std::vector<DemoTicket> tickets = {
      {"Ticket email not arriving",
       "open",
       {{false, "A buyer of the Summer Sound Festival says the ticket e-mail never arrived. Order paid yesterday.",
         26 * 60, true},
        {true, "Thanks for reporting! Could you send us the order number so we can check the delivery log?", 25 * 60,
         true},
        {false, "Sure, it is the most recent card order of the festival.", 24 * 60, true},
        {true,
         "Found it: the buyer's mail server refused the message. Resend it from the order screen once they "
         "have fixed their inbox.",
         40, false}}},
      {"How do I change the payout account?",
       "open",
       {{false, "We opened a new bank account. How do I switch the payouts to it?", 3 * 60, true}}},
      {"Scanner does not start on an old tablet",
       "closed",
       {{false, "The scanner shows a black screen on our door tablet.", 8 * 24 * 60, true},
        {true, "Please allow camera access for the app in the tablet's settings and try again.", 8 * 24 * 60 - 30,
         true},
        {false, "That was it, thank you!", 8 * 24 * 60 - 20, true}}},
  };
  return tickets;
}

}  // namespace

void seedSupportDemo(DemoSeed& seed) {
  Stmt ticket(seed.db,
              "INSERT INTO support_tickets (organizer_id, uuid, subject, status, created_at, updated_at)"
              " VALUES (?, ?, ?, ?, ?, ?)");
  Stmt message(seed.db,
               "INSERT INTO support_messages (ticket_id, sender, body, created_at, read_at) VALUES (?, ?, ?, ?, ?)");
  for (const auto& t : demoTickets()) {
    // The 64-bit factor makes the product 64-bit as well. Eight days is 11520 minutes, or 691200
    // seconds.
    auto first = seed.now - t.messages.front().minutesAgo * std::int64_t{60};
    auto last = seed.now - t.messages.back().minutesAgo * std::int64_t{60};
    ticket.with(seed.organizerId, randomUuid(), t.subject, t.status, first, last).run();
    // The prepared statement is reused for the next ticket, so it has to be reset after each run.
    ticket.reset();
    // Must be read before the messages go in, because each insert replaces the last id.
    auto ticketId = seed.db.lastInsertId();
    for (const auto& m : t.messages) {
      auto at = seed.now - m.minutesAgo * std::int64_t{60};
      std::optional<std::int64_t> readAt;
      // A read staff message counts as read one minute after it was sent; an unread one keeps an
      // empty read_at, which is what the unread count looks for.
      if (m.fromStaff && m.read) readAt = at + 60;
      message.with(ticketId, m.fromStaff ? "staff" : "organizer", m.body, at, readAt).run();
      message.reset();
    }
  }
}
