// Sales: the orders list with its filters and paging, the order detail, status changes and
// the moves the service refuses, ticket PDFs and e-mails, buyers, and isolation between
// organizers.
#include "areas/sales/order_transitions.h"
#include "areas/sales/sales_input.h"
#include "core/business_constants.h"
#include "core/demo_seed.h"
#include "db/migrations.h"
#include "test_support.h"
#include "util/time_format.h"

namespace {

// Calls the service as the demo organizer and compares its answers with rows read straight from
// the same database through SQL. The fixture's helpers find orders, items and events by their
// properties, so the tests depend on what the demo contains and not on fixed ids. Two suites, for
// input parsing and for status moves, call plain functions and need no service. Several tests
// write: they change statuses, queue e-mails or add a buyer. The exact outbox counts, one in one
// test and zero in another, therefore hold only while tests do not see each other's rows.
class SalesTest : public ServiceTest {
 protected:
  // The query must yield a row, because the result of the step is not looked at. Aggregates do so
  // even over an empty table; the plain status lookups rely on a signature that exists.
  std::int64_t count(const std::string& sql) {
    Stmt s(db(), sql);
    s.step();
    return s.integer(0);
  }
  // No row gives an empty string, so a failed lookup shows up later as a path or comparison that
  // does not fit. Numeric columns come back as text too, ready to be joined into a path or another
  // query.
  std::string text(const std::string& sql) {
    Stmt s(db(), sql);
    return s.step() ? s.text(0) : std::string();
  }
  // One row per page is enough, since only the total in the meta block is read and paging does not
  // change it. An empty query leaves a trailing "&", which the service has to tolerate.
  json total(const std::string& query) {
    auto r = call("GET", "/orders?per_page=1&" + query, "", demoToken());
    EXPECT_EQ(r.status, 200) << query << ": " << r.raw;
    return r.body["meta"]["total"];
  }
  std::string eventUuid(const std::string& name) { return text("SELECT uuid FROM events WHERE name = '" + name + "'"); }
  // A demo order with the given status and tickets; its signature.
  std::string orderWithStatus(int status) {
    // Asking for a ticket keeps the later reads of the first ticket group from meeting an empty
    // list. Ordering by id makes repeated calls pick the same order, as long as its status has not
    // been changed in between.
    return text("SELECT o.signature FROM orders o WHERE o.status_id = " + std::to_string(status) +
                " AND EXISTS (SELECT 1 FROM tickets t WHERE t.order_id = o.id) ORDER BY o.id LIMIT 1");
  }
  std::string firstItem(const std::string& signature) {
    // The id is returned as text because the callers put it into request paths and SQL.
    return text("SELECT i.id FROM order_items i JOIN orders o ON o.id = i.order_id WHERE o.signature = '" + signature +
                "' ORDER BY i.id LIMIT 1");
  }
};

// One bad member spoils the whole list: "1," gives no value at all, not a list holding just 1. A
// filter is thus refused and never silently narrowed.
TEST(SalesInput, StatusListsAndCalendarDates) {
  struct StatusRow {
    const char* name;
    const char* text;
    std::optional<std::vector<int>> ids;
  };
  for (const auto& row : std::vector<StatusRow>{
           {"one id", "2", std::vector<int>{2}},
           {"a group of two", "1,5", std::vector<int>{1, 5}},
           {"unknown id", "9", std::nullopt},
           {"empty member", "1,", std::nullopt},
           {"not a number", "paid", std::nullopt},
           {"spaces are not ids", "1, 5", std::nullopt},
       })
    EXPECT_EQ(parseStatusList(row.text), row.ids) << row.name;

  // The result is in seconds since the epoch at midnight UTC, so the second day of 1970 is exactly
  // one day of 86400 seconds.
  EXPECT_EQ(parseCalendarDayStart("1970-01-02"), 86400);
  // A leap day that exists: 19782 days after the epoch, times 86400, is 1709164800.
  EXPECT_EQ(parseCalendarDayStart("2024-02-29"), std::optional<std::int64_t>(1709164800));
  // Both the shape and the calendar count. "2025-6-1" lacks its leading zeros, while "2025-02-29"
  // has the right shape but names a day that 2025 does not have. An overflowing day must not roll
  // over into March.
  for (const char* bad : {"2025-02-29", "2025-13-01", "2025-6-1", "15.06.2025", "2025-06-00", ""})
    EXPECT_EQ(parseCalendarDayStart(bad), std::nullopt) << bad;
}

// The direction matters: pending to paid is allowed, paid to pending is not. Staying at the same
// status is no move either, so paying a paid order is refused. The table holds chosen pairs and
// not every combination, so a new rule needs its own row.
TEST(SalesTransitions, OnlyTheMovesTheServiceAllows) {
  struct Row {
    int from, to;
    bool allowed;
  };
  for (const auto& row : std::vector<Row>{
           {kOrderPending, kOrderPaid, true},
           {kOrderAwaitingManualPayment, kOrderPaid, true},
           {kOrderPending, kOrderCancelled, true},
           {kOrderPaid, kOrderRefunded, true},
           {kOrderPaid, kOrderCancelled, true},
           {kOrderPaid, kOrderPending, false},
           {kOrderRefunded, kOrderPaid, false},
           {kOrderPending, kOrderRefunded, false},  // nothing was paid
           {kOrderCancelled, kOrderPaid, false},
           {kOrderPaid, kOrderPaid, false},
       })
    EXPECT_EQ(orderTransitionAllowed(row.from, row.to), row.allowed) << row.from << " -> " << row.to;
}

TEST_F(SalesTest, DemoHasSalesWorthFiltering) {
  // The fixture keeps the festival small; the demo as shipped has a few hundred orders.
  Db shipped((dir / "shipped.db").string());
  // A new database file has no tables, so the migrations have to run before the seed can write.
  applyMigrations(shipped);
  seedDemo(shipped, clock, SeedOptions{kDemoEmail, kDemoPassword, 400, PasswordCost::Minimal});
  // This count reads the separate shipped-size database. The checks after it go through count()
  // and so read the fixture's smaller one.
  Stmt orders(shipped, "SELECT count(*) FROM orders");
  orders.step();
  EXPECT_GE(orders.integer(0), 200);
  // Other tests fetch an order by its status, so each of the five ids needs at least one order.
  for (int status : {1, 2, 3, 4, 5})
    EXPECT_GT(count("SELECT count(*) FROM orders WHERE status_id = " + std::to_string(status)), 0) << status;
  EXPECT_GE(count("SELECT count(DISTINCT payment_method) FROM orders"), 3);
  // Each method used by an order must be listed in the payment methods table, from which the
  // filter's choices can be matched.
  EXPECT_EQ(count("SELECT count(*) FROM orders WHERE payment_method NOT IN (SELECT value FROM payment_methods)"), 0);
  // Ages are measured from the test clock and not from the machine's. The demo must reach from the
  // current UTC day back beyond 90 days, which is 7776000 seconds, and hold nothing later than
  // now. The "today" filter test leans on that last point.
  auto now = std::to_string(kTestStart);
  EXPECT_GT(count("SELECT count(*) FROM orders WHERE created_at >= " + std::to_string(startOfUtcDay(kTestStart))), 0);
  EXPECT_GT(count("SELECT count(*) FROM orders WHERE created_at < " + now + " - 90 * 86400"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM orders WHERE created_at > " + now), 0);
}

// Each row states a filter twice, as the query string sent and as the SQL condition it should
// equal. Comparing totals keeps the test valid when the demo's size changes.
TEST_F(SalesTest, ListFiltersMatchTheData) {
  auto festival = eventUuid("Summer Sound Festival");
  // The first ten characters of the ISO time are the date alone, the form the date filters take.
  auto today = isoUtc(kTestStart).substr(0, 10);
  auto dayStart = std::to_string(startOfUtcDay(kTestStart));
  struct Row {
    const char* name;
    std::string query;
    std::string sql;  // the orders it must count
  };
  // The condition "1" is true for all rows and stands for no filter. "Today" needs no upper bound
  // in SQL because the demo has no future orders. "Until yesterday" shows that date_to includes
  // its whole day: the limit is the start of today, not the start of yesterday.
  for (const auto& row : std::vector<Row>{
           {"everything", "", "1"},
           {"paid", "status=2", "status_id = 2"},
           {"pending group sends both ids", "status=1,5", "status_id IN (1, 5)"},
           {"cancelled group sends both ids", "status=3,4", "status_id IN (3, 4)"},
           {"one event", "event_uuid=" + festival,
            "event_id = (SELECT id FROM events WHERE uuid = '" + festival + "')"},
           {"payment method", "payment_method=cash", "payment_method = 'cash'"},
           {"today", "date_from=" + today + "&date_to=" + today, "created_at >= " + dayStart},
           {"until yesterday", "date_to=" + isoUtc(kTestStart - 86400).substr(0, 10), "created_at < " + dayStart},
           {"event and status together", "event_uuid=" + festival + "&status=2",
            "status_id = 2 AND event_id = (SELECT id FROM events WHERE uuid = '" + festival + "')"},
       }) {
    EXPECT_EQ(total(row.query), count("SELECT count(*) FROM orders WHERE " + row.sql)) << row.name;
  }
}

TEST_F(SalesTest, ListSearchesPagesAndRefusesBadInput) {
  auto number = text("SELECT number FROM orders ORDER BY id LIMIT 1");
  // The search below joins the first seven characters to "@EXAMPLE". That fits only if the part
  // before the at sign is exactly seven long, as in "buyer12"; a change to the seeded names can
  // break it.
  auto email = text("SELECT b.email FROM orders o JOIN buyers b ON b.id = o.buyer_id ORDER BY o.id LIMIT 1");
  // The last page is this count divided by seven and rounded up, which adding six before the
  // whole-number division does: 14 orders give 20 / 7 = 2 pages, 15 give 21 / 7 = 3. The second
  // page then starts at row 8.
  auto orders = count("SELECT count(*) FROM orders");
  // In the search paths "%23" is an encoded hash sign; written plainly it would begin a URL
  // fragment. Bad filters answer 422 under the name of the field at fault, and for a backwards
  // range that is date_to, although both dates are valid by themselves.
  runCases({
      {"without token", "GET", "/orders", "", false, 401, "", nullptr},
      {"by number", "GET", "/orders?search=" + number, "", true, 200, "/data/0/number", number},
      {"by number with its hash", "GET", "/orders?search=%23" + number, "", true, 200, "/meta/total", 1},
      {"by e-mail, any case", "GET", "/orders?per_page=1&search=" + email.substr(0, 7) + "@EXAMPLE", "", true, 200,
       "/data/0/user_email", email},
      {"no match", "GET", "/orders?search=nobody-at-all", "", true, 200, "/data", json::array()},
      {"pages of seven", "GET", "/orders?per_page=7", "", true, 200, "/meta/last_page", (orders + 6) / 7},
      {"second page", "GET", "/orders?per_page=7&page=2", "", true, 200, "/meta/from", 8},
      {"newest first", "GET", "/orders?per_page=1", "", true, 200, "/data/0/created_at",
       isoUtc(count("SELECT max(created_at) FROM orders"))},
      {"unknown status", "GET", "/orders?status=9", "", true, 422, "/errors/status", nullptr},
      {"status list with a word", "GET", "/orders?status=1,paid", "", true, 422, "/errors/status", nullptr},
      {"impossible date", "GET", "/orders?date_from=2025-02-30", "", true, 422, "/errors/date_from", nullptr},
      {"range backwards", "GET", "/orders?date_from=2025-06-10&date_to=2025-06-01", "", true, 422, "/errors/date_to",
       nullptr},
      {"unknown event", "GET", "/orders?event_uuid=00000000-0000-4000-a000-000000000000", "", true, 422,
       "/errors/event_uuid", nullptr},
      {"unknown payment method", "GET", "/orders?payment_method=shells", "", true, 422, "/errors/payment_method",
       nullptr},
      {"statuses", "GET", "/orders/statuses", "", true, 200, "/data/4/id", 5},
      {"payment methods", "GET", "/orders/payment-methods", "", true, 200, "/data/0/value", "card"},
  });
}

TEST_F(SalesTest, DetailShowsBuyerEventTicketsAndDirectPdfLinks) {
  auto paid = orderWithStatus(kOrderPaid);
  auto r = call("GET", "/orders/" + paid, "", demoToken());
  // Stops here on failure, since the rest indexes into the body.
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& d = r.body["data"];
  EXPECT_EQ(d["status_id"], kOrderPaid);
  EXPECT_TRUE(d["buyer"]["email"].is_string());
  EXPECT_TRUE(d["event"]["uuid"].is_string());
  EXPECT_TRUE(d["event"]["calendar_starts_at"].is_string());
  ASSERT_FALSE(d["tickets"].empty());
  // An entry of "tickets" is a group with several codes, so the number of entries is not the
  // number of tickets. That is why tickets_count is compared with the database. Within a group the
  // codes and the details must have equal length.
  const auto& group = d["tickets"][0];
  EXPECT_EQ(group["codes"].size(), group["tiket_details"].size());
  EXPECT_EQ(d["tickets_count"], count("SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id WHERE "
                                      "o.signature = '" +
                                      paid + "'"));
  EXPECT_EQ(d["items"][0]["type"], "EventCalendar");
  // The link carries its own key, which lets it open without a token.
  EXPECT_NE(group["pdf_url"].get<std::string>().find("/ticket-pdf?key="), std::string::npos);

  // Tickets of an unpaid order are not valid yet: no PDF to hand out.
  auto pending = call("GET", "/orders/" + orderWithStatus(kOrderPending), "", demoToken());
  // The unpaid order still lists its ticket group; just the link is null.
  EXPECT_EQ(pending.body["data"]["tickets"][0]["pdf_url"], nullptr);

  EXPECT_EQ(call("GET", "/orders/ord_missing", "", demoToken()).status, 404);
}

TEST_F(SalesTest, StatusChangesFollowTheAllowedMoves) {
  auto paid = orderWithStatus(kOrderPaid);
  auto pending = orderWithStatus(kOrderPending);
  // Counts tickets that are not cancelled, whatever the order's status, so it does not tell by
  // itself whether an order is paid.
  auto validTickets = [&](const std::string& signature) {
    return count(
        "SELECT count(*) FROM tickets t JOIN orders o ON o.id = t.order_id WHERE t.is_cancelled = 0 AND "
        "o.signature = '" +
        signature + "'");
  };
  auto statusOf = [&](const std::string& signature) {
    return count("SELECT status_id FROM orders WHERE signature = '" + signature + "'");
  };
  // Taken before any change, so that the refused move can be shown to leave the tickets alone. It
  // must be above zero, or the zero expected after the refund would prove nothing.
  auto before = validTickets(paid);
  ASSERT_GT(before, 0);

  // The refused move has to come first, while the order is still paid; the refund after it cannot
  // be undone through this route.
  auto refused = callJson("PATCH", "/orders/" + paid + "/status", json{{"status_id", kOrderPending}}, demoToken());
  EXPECT_EQ(refused.status, 422) << refused.raw;
  EXPECT_EQ(refused.body["code"], "status_transition_refused");
  EXPECT_EQ(statusOf(paid), kOrderPaid);
  EXPECT_EQ(validTickets(paid), before);

  // A refund changes the status and cancels all the order's tickets in the same request.
  auto refund = callJson("PATCH", "/orders/" + paid + "/status", json{{"status_id", kOrderRefunded}}, demoToken());
  EXPECT_EQ(refund.status, 200) << refund.raw;
  EXPECT_EQ(refund.body["data"]["status_id"], kOrderRefunded);
  EXPECT_EQ(validTickets(paid), 0);
  EXPECT_EQ(callJson("PATCH", "/orders/" + paid + "/status", json{{"status_id", kOrderPaid}}, demoToken()).status, 422);

  // Paying a pending order makes its tickets valid and gives them a PDF.
  EXPECT_EQ(callJson("PATCH", "/orders/" + pending + "/status", json{{"status_id", kOrderPaid}}, demoToken()).status,
            200);
  // Unpaid orders can hold uncancelled tickets too, so it is the PDF link checked next that marks
  // the change to paid.
  EXPECT_GT(validTickets(pending), 0);
  EXPECT_TRUE(call("GET", "/orders/" + pending, "", demoToken()).body["data"]["tickets"][0]["pdf_url"].is_string());

  // An unknown id, a number sent as a string and a missing field are all refused; the string "2"
  // is not converted.
  for (const auto& body : {json{{"status_id", 9}}, json{{"status_id", "2"}}, json::object()})
    EXPECT_EQ(callJson("PATCH", "/orders/" + pending + "/status", body, demoToken()).status, 422) << body;
  // The body is valid here, so the 404 can come only from the order.
  EXPECT_EQ(callJson("PATCH", "/orders/ord_missing/status", json{{"status_id", 2}}, demoToken()).status, 404);
}

TEST_F(SalesTest, TicketPdfIsARealPdfWithTheCode) {
  auto paid = orderWithStatus(kOrderPaid);
  auto item = firstItem(paid);
  auto code = text("SELECT code FROM tickets WHERE order_item_id = " + item + " ORDER BY id LIMIT 1");
  auto path = "/orders/" + paid + "/order-items/" + item + "/ticket-pdf";

  auto r = call("GET", path, "", demoToken());
  // Prints just the first 200 bytes on failure, as the body may be a whole PDF.
  ASSERT_EQ(r.status, 200) << r.raw.substr(0, 200);
  EXPECT_EQ(r.header("Content-Type"), "application/pdf");
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // check.
  EXPECT_EQ(r.raw.rfind("%PDF-", 0), 0u);
  // The code is looked for as plain bytes, which works only while the PDF stores that text
  // uncompressed.
  EXPECT_NE(r.raw.find(code), std::string::npos);
  EXPECT_NE(r.header("Content-Disposition").find(".pdf"), std::string::npos);

  // The direct link of the detail works without the token; a wrong key does not.
  auto link = call("GET", "/orders/" + paid, "", demoToken()).body["data"]["tickets"][0]["pdf_url"].get<std::string>();
  // Cuts off whatever precedes "/orders/" to leave the path and its key, the form call() takes. No
  // token is passed, so the key alone has to open it.
  auto direct = call("GET", link.substr(link.find("/orders/")));
  EXPECT_EQ(direct.status, 200);
  EXPECT_EQ(direct.raw.rfind("%PDF-", 0), 0u);
  // A wrong key is answered as not found, while no key at all falls back to the token check and
  // gives 401.
  EXPECT_EQ(call("GET", path + "?key=0123456789abcdef0123456789abcdef").status, 404);
  EXPECT_EQ(call("GET", path).status, 401);

  auto pending = orderWithStatus(kOrderPending);
  // The order and the item belong together and the caller is signed in, so it is the missing
  // payment that gives 422.
  EXPECT_EQ(
      call("GET", "/orders/" + pending + "/order-items/" + firstItem(pending) + "/ticket-pdf", "", demoToken()).status,
      422);
  // An item of another order is not this order's.
  EXPECT_EQ(call("GET", "/orders/" + pending + "/order-items/" + item + "/ticket-pdf", "", demoToken()).status, 404);
}

TEST_F(SalesTest, TicketEmailGoesToTheOutbox) {
  auto paid = orderWithStatus(kOrderPaid);
  auto item = firstItem(paid);
  auto r =
      callJson("POST", "/orders/" + paid + "/order-items/" + item + "/send-ticket-email", json::object(), demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  // The recipient comes from the order's buyer; the request body is empty and names nobody.
  auto email =
      text("SELECT b.email FROM orders o JOIN buyers b ON b.id = o.buyer_id WHERE o.signature = '" + paid + "'");
  EXPECT_EQ(r.body["data"]["recipient"], email);
  EXPECT_EQ(text("SELECT recipient FROM email_outbox WHERE order_item_id = " + item), email);
  // SQL counts characters from 1, so this takes the first five bytes of the attachment.
  EXPECT_EQ(text("SELECT substr(attachment, 1, 5) FROM email_outbox WHERE order_item_id = " + item), "%PDF-");

  auto cancelled = orderWithStatus(kOrderCancelled);
  auto refused =
      callJson("POST", "/orders/" + cancelled + "/order-items/" + firstItem(cancelled) + "/send-ticket-email",
               json::object(), demoToken());
  EXPECT_EQ(refused.status, 422);
  // Counts the whole table: the one row is the paid order's, so the refused request queued
  // nothing.
  EXPECT_EQ(count("SELECT count(*) FROM email_outbox"), 1);
}

TEST_F(SalesTest, BuyersListSearchAndCard) {
  auto festival = eventUuid("Summer Sound Festival");
  // The list holds just buyers with at least one order, so the expected total has to leave out the
  // others.
  auto buyers = count("SELECT count(*) FROM buyers b WHERE EXISTS (SELECT 1 FROM orders o WHERE o.buyer_id = b.id)");
  // Distinct, because a buyer with three festival orders is still one row in the list.
  auto inFestival =
      count("SELECT count(DISTINCT o.buyer_id) FROM orders o JOIN events e ON e.id = o.event_id WHERE e.uuid = '" +
            festival + "'");
  // "%2B" is an encoded plus sign; a bare one in a query would be read as a space. The phone
  // search expects all buyers because the seeded numbers share that prefix.
  runCases({
      {"all buyers with orders", "GET", "/visitors?per_page=1", "", true, 200, "/meta/total", buyers},
      {"by event", "GET", "/visitors?per_page=1&event_uuid=" + festival, "", true, 200, "/meta/total", inFestival},
      {"by e-mail", "GET", "/visitors?search=buyer7@", "", true, 200, "/data/0/email", "buyer7@example.com"},
      {"by phone digits", "GET", "/visitors?per_page=1&search=%2B38160", "", true, 200, "/meta/total", buyers},
      {"unknown event", "GET", "/visitors?event_uuid=nope", "", true, 422, "/errors/event_uuid", nullptr},
      {"card per page too large", "GET", "/visitors/buyer7@example.com?per_page=51", "", true, 422, "/errors/per_page",
       nullptr},
      {"unknown buyer", "GET", "/visitors/nobody", "", true, 404, "", nullptr},
  });

  // The buyer with the most orders is the best chance of a filled second page.
  auto key = text(
      "SELECT b.participant_key FROM buyers b JOIN orders o ON o.buyer_id = b.id GROUP BY b.id "
      "ORDER BY count(*) DESC LIMIT 1");
  auto orders =
      count("SELECT count(*) FROM orders o JOIN buyers b ON b.id = o.buyer_id WHERE b.participant_key = '" + key + "'");
  // Orders and tickets are paged separately: orders_page moves the orders to page 2 while the
  // tickets stay on page 1. With two per page the last page is the count plus one, halved, so 5
  // orders give 3 pages.
  auto r = call("GET", "/visitors/" + key + "?per_page=2&orders_page=2", "", demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& card = r.body["data"];
  EXPECT_EQ(card["stats"]["orders_count"], orders);
  EXPECT_EQ(card["orders_meta"]["current_page"], 2);
  EXPECT_EQ(card["orders_meta"]["last_page"], (orders + 1) / 2);
  EXPECT_EQ(card["tickets_meta"]["current_page"], 1);
  EXPECT_LE(card["orders"].size(), 2u);
  // Amounts are kept apart by currency. Average times count has to give back the total, with 0.01
  // left for rounding.
  for (const auto& money : card["stats"]["by_currency"])
    EXPECT_NEAR(money["average_order_amount"].get<double>() * money["orders_count"].get<double>(),
                money["total_amount"].get<double>(), 0.01);

  // A key with a slash and a space arrives as one key.
  auto org = service->seedResult().organizerId;
  // Written straight to the table, with no orders. The list would leave this buyer out, but the
  // card still opens by key.
  Stmt(db(), "INSERT INTO buyers (organizer_id, participant_key, name, created_at) VALUES (?, 'team/a b', 'Team A', 0)")
      .with(org)
      .run();
  // The encoded slash must be decoded after the route is matched. Decoded earlier, it would split
  // the key into two path segments.
  auto odd = call("GET", "/visitors/team%2Fa%20b", "", demoToken());
  EXPECT_EQ(odd.status, 200) << odd.raw;
  EXPECT_EQ(odd.body["data"]["name"], "Team A");
}

TEST_F(SalesTest, AnotherOrganizerSeesNoneOfIt) {
  auto other = registerAccount("Other Org", "other@zentia.test");
  auto paid = orderWithStatus(kOrderPaid);
  auto item = firstItem(paid);
  // Any buyer will do, since the new account has none of its own.
  auto key = text("SELECT participant_key FROM buyers LIMIT 1");
  // Lists answer with an empty result, while single orders and buyers answer 404, the same as for
  // things that do not exist.
  EXPECT_EQ(call("GET", "/orders?per_page=1", "", other).body["meta"]["total"], 0);
  EXPECT_EQ(call("GET", "/orders/" + paid, "", other).status, 404);
  // The owner could make this move, so the 404 is due to ownership alone. The status is then read
  // from the database to show that nothing was written before the refusal.
  EXPECT_EQ(callJson("PATCH", "/orders/" + paid + "/status", json{{"status_id", kOrderRefunded}}, other).status, 404);
  EXPECT_EQ(count("SELECT status_id FROM orders WHERE signature = '" + paid + "'"), kOrderPaid);
  EXPECT_EQ(call("GET", "/orders/" + paid + "/order-items/" + item + "/ticket-pdf", "", other).status, 404);
  EXPECT_EQ(
      callJson("POST", "/orders/" + paid + "/order-items/" + item + "/send-ticket-email", json::object(), other).status,
      404);
  EXPECT_EQ(count("SELECT count(*) FROM email_outbox"), 0);
  EXPECT_EQ(call("GET", "/visitors?per_page=1", "", other).body["meta"]["total"], 0);
  EXPECT_EQ(call("GET", "/visitors/" + key, "", other).status, 404);
  // The event exists but belongs to the demo organizer, so the filter treats it like an unknown
  // one.
  EXPECT_EQ(call("GET", "/orders?event_uuid=" + eventUuid("Summer Sound Festival"), "", other).status, 422);
}

}  // namespace
