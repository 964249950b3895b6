// Support tickets: a new ticket and the canned first reply that arrives after the set delay
// (the test moves the clock), unread counts, closing and reopening, and refused input.
#include "areas/support/support_store.h"
#include "test_support.h"
#include "util/time_format.h"

namespace {

// In seconds. The same constant configures the service and moves the clock, so the tests stay
// right if it changes, as long as it is at least 1.
constexpr std::int64_t kDelay = 30;

class SupportTest : public ServiceTest {
 protected:
  // SetUp() calls this before it constructs the service, so the delay is in place from the start.
  void configure(ServiceSetup& setup) override { setup.config.supportReplyDelaySeconds = kDelay; }
  // Asks over HTTP as the demo organizer. Reading the count doesn't mark anything as read, so it
  // can be repeated between steps.
  std::int64_t unread() {
    auto r = call("GET", "/support/unread-count", "", demoToken());
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"]["unread_count"].get<std::int64_t>();
  }
  // Returns the whole data object, so callers reach both the tickets array and meta.total. The
  // query includes per_page; a list requested with no query at all comes back without meta.
  json tickets(const std::string& status) {
    auto r = call("GET", "/support/tickets?per_page=20&status=" + status, "", demoToken());
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"];
  }
  // Returns the uuid that the ticket's other routes take in their path. Creation answers 201,
  // unlike the 200 of a message sent later.
  std::string create(const std::string& subject, const std::string& body) {
    auto r = callJson("POST", "/support/tickets", json{{"subject", subject}, {"body", body}}, demoToken());
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"]["ticket"]["uuid"].get<std::string>();
  }
};

TEST_F(SupportTest, DemoTicketsAndTheirUnreadAnswer) {
  // The count has to be read before the thread is opened, because opening it clears the unread
  // answer.
  EXPECT_EQ(unread(), 1);
  auto open = tickets("open");
  EXPECT_EQ(open["meta"]["total"], 2);
  EXPECT_FALSE(call("GET", "/support/tickets", "", demoToken()).body.contains("meta"));
  const auto& first = open["tickets"][0];
  EXPECT_EQ(first["subject"], "Ticket email not arriving");
  EXPECT_EQ(first["unread_staff_count"], 1);
  EXPECT_EQ(first["last_message"]["sender"], "staff");
  EXPECT_EQ(tickets("closed")["meta"]["total"], 1);

  // This GET has a side effect: it marks the staff answers as read. The total and the ticket's own
  // unread_staff_count both drop from 1 to 0.
  auto thread = call("GET", "/support/tickets/" + first["uuid"].get<std::string>(), "", demoToken());
  ASSERT_EQ(thread.status, 200) << thread.raw;
  EXPECT_EQ(thread.body["data"]["ticket"]["messages"].size(), 4u);
  EXPECT_EQ(unread(), 0) << "opening a ticket reads its answers";
  EXPECT_EQ(tickets("open")["tickets"][0]["unread_staff_count"], 0);
}

TEST_F(SupportTest, ANewTicketGetsItsFirstReplyAfterTheDelay) {
  // Opens the demo ticket with the unread answer first. That brings the count to 0, so the later 0
  // and 1 can come only from the new ticket.
  call("GET", "/support/tickets/" + tickets("open")["tickets"][0]["uuid"].get<std::string>(), "", demoToken());
  // The spaces around the subject and body are there to be trimmed; the thread below shows both
  // without them.
  auto uuid = create("  Payout question ", "  When do payouts happen? ");
  auto thread = call("GET", "/support/tickets/" + uuid, "", demoToken()).body["data"]["ticket"];
  EXPECT_EQ(thread["subject"], "Payout question");
  EXPECT_EQ(thread["status"], "open");
  ASSERT_EQ(thread["messages"].size(), 1u);
  EXPECT_EQ(thread["messages"][0]["sender"], "organizer");
  EXPECT_EQ(thread["messages"][0]["body"], "When do payouts happen?");

  // Checks both sides of the boundary: at 29 seconds nothing has arrived, and one second later, at
  // exactly 30, the reply is there.
  clock.advance(kDelay - 1);
  EXPECT_EQ(unread(), 0) << "no reply before the delay";
  clock.advance(1);
  EXPECT_EQ(unread(), 1);
  auto listed = tickets("open")["tickets"][0];
  // The new ticket is now listed ahead of the demo ones, which is why index 0 finds it.
  EXPECT_EQ(listed["uuid"], uuid);
  EXPECT_EQ(listed["unread_staff_count"], 1);
  EXPECT_EQ(listed["last_message"]["body"], kCannedFirstReply);

  clock.advance(600);  // within the token's lifetime
  thread = call("GET", "/support/tickets/" + uuid, "", demoToken()).body["data"]["ticket"];
  // One message from the organizer plus one reply. The count, the list and the thread were each
  // requested after the delay, and none of them added a second reply.
  ASSERT_EQ(thread["messages"].size(), 2u) << "the reply is written once";
  EXPECT_EQ(thread["messages"][1]["sender"], "staff");
  // The thread is read 630 seconds after the start, yet the reply keeps the time 30 seconds after
  // it.
  EXPECT_EQ(thread["messages"][1]["created_at"], isoUtc(kTestStart + kDelay)) << "dated when it fell due";
  EXPECT_EQ(unread(), 0);
}

TEST_F(SupportTest, CloseAndReopenByWriting) {
  auto uuid = create("Scanner", "It does not start.");
  auto closed =
      call("POST", "/support/tickets/" + uuid + "/close", "", demoToken(), {{"Content-Type", "application/json"}});
  ASSERT_EQ(closed.status, 200) << closed.raw;
  EXPECT_EQ(tickets("closed")["tickets"][0]["uuid"], uuid);

  // Closing isn't repeatable: a second close is refused with 422 instead of being accepted as
  // already done.
  auto again = call("POST", "/support/tickets/" + uuid + "/close", "", demoToken());
  EXPECT_EQ(again.status, 422);
  EXPECT_EQ(again.body["message"], "This ticket is already closed.");

  // Writing to a closed ticket reopens it, and the answer says so with reopened. The next message
  // finds the ticket open, so its flag is false.
  auto sent = callJson("POST", "/support/tickets/" + uuid + "/messages", json{{"body", "It is back."}}, demoToken());
  ASSERT_EQ(sent.status, 200) << sent.raw;
  EXPECT_EQ(sent.body["data"]["reopened"], true);
  EXPECT_EQ(tickets("open")["tickets"][0]["uuid"], uuid);
  sent = callJson("POST", "/support/tickets/" + uuid + "/messages", json{{"body", "Still here."}}, demoToken());
  EXPECT_EQ(sent.body["data"]["reopened"], false);
}

TEST_F(SupportTest, RefusedInput) {
  // The ticket must exist before the table is built, since several paths contain its uuid. The
  // second account supplies a valid token that has no right to this ticket.
  auto uuid = create("Subject", "Body");
  auto other = registerAccount("Other", "other@support.test");
  struct Row {
    const char* name;
    std::string method, path;
    json body;
    std::string token;
    int status;
  };
  // Another organizer's ticket answers 404, the same as a uuid that doesn't exist, for reading and
  // for writing. Whitespace alone counts as blank, line breaks included.
  for (const auto& row : std::vector<Row>{
           {"no subject", "POST", "/support/tickets", json{{"body", "x"}}, demoToken(), 422},
           {"a blank body", "POST", "/support/tickets", json{{"subject", "x"}, {"body", "   "}}, demoToken(), 422},
           {"a subject too long", "POST", "/support/tickets", json{{"subject", std::string(256, 'x')}, {"body", "x"}},
            demoToken(), 422},
           {"a body too long", "POST", "/support/tickets", json{{"subject", "x"}, {"body", std::string(20001, 'x')}},
            demoToken(), 422},
           {"a blank message", "POST", "/support/tickets/" + uuid + "/messages", json{{"body", " \n "}}, demoToken(),
            422},
           {"an unknown ticket", "GET", "/support/tickets/no-such-ticket", nullptr, demoToken(), 404},
           {"another organizer's ticket", "GET", "/support/tickets/" + uuid, nullptr, other, 404},
           {"writing to another organizer's ticket", "POST", "/support/tickets/" + uuid + "/messages",
            json{{"body", "hi"}}, other, 404},
           {"an unknown status", "GET", "/support/tickets?status=lost", nullptr, demoToken(), 422},
       }) {
    SCOPED_TRACE(row.name);
    // A null body stands for a request without one. Dumping it would send the text "null" instead.
    auto r = call(row.method, row.path, row.body.is_null() ? "" : row.body.dump(), row.token);
    EXPECT_EQ(r.status, row.status) << r.raw;
  }
  // Still only the message the ticket was created with, so none of the refused writes was stored.
  EXPECT_EQ(call("GET", "/support/tickets/" + uuid, "", demoToken()).body["data"]["ticket"]["messages"].size(), 1u);
}

}  // namespace
