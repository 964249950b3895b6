// Door check-in online: every scan result with its status, revert, history, the scanner's
// events, counters, the demo's door tickets, and isolation. The door codes are the ones
// sandbox/DEMO.md lists.
#include "checkin_support.h"
#include "core/business_constants.h"
#include "util/time_format.h"

namespace {

// Rows run in order against one database, and the order matters: the first row admits kPaid[0],
// which is what makes the sixth row, the same code again, answer already_checked_in. Put a row
// that scans kPaid[0] ahead of the first and both expectations fail.
TEST_F(CheckinTest, EachResultWithItsStatus) {
  auto event = meetup();
  struct Row {
    std::string what, code;
    bool restricted;
    int status;
    std::string result;
  };
  // A ticket that is found but may not enter answers 422 with the reason as its result. Tickets of
  // pending, awaiting-transfer and cancelled orders answer 404 instead, the same status and result
  // as a code that matches nothing.
  for (const auto& row : std::vector<Row>{
           {"paid ticket", kPaid[0], true, 200, "success"},
           {"paid ticket, no event chosen", kPaid[1], false, 200, "success"},
           {"ticket without an order", kNoOrder, true, 200, "success"},
           {"used ticket", kPaidUsed, true, 422, "already_checked_in"},
           {"used ticket without an order", kNoOrderUsed, true, 422, "already_checked_in"},
           {"second scan of a ticket", kPaid[0], true, 422, "already_checked_in"},
           {"refunded order", kRefunded, true, 422, "refunded"},
           {"ticket of another event", kFestivalPaid, true, 422, "wrong_event"},
           {"unknown code", "ZT0000000000000", true, 404, "not_found"},
           {"other letter case", "zt07x43wb81q1nd", true, 200, "success"},
           {"order awaiting payment", kPending, true, 404, "not_found"},
           {"order awaiting a transfer", kAwaitingTransfer, true, 404, "not_found"},
           {"cancelled order", kCancelled, true, 404, "not_found"},
       }) {
    // The rows share the assertions below, so the trace is what names the failing row.
    SCOPED_TRACE(row.what);
    auto r = scan(row.code, row.restricted ? event : "");
    EXPECT_EQ(r.status, row.status) << r.raw;
    EXPECT_EQ(r.body["result"], row.result);
    // The success flag must agree with the result word: a used ticket's 422 carries false just as
    // an unknown code's 404 does.
    EXPECT_EQ(r.body["success"], row.result == "success");
    // Just the type is checked here, so most wording can change without touching this table; the
    // unpaid message is compared word for word in a later test.
    EXPECT_TRUE(r.body["message"].is_string());
  }
  // In these rows the flag after the body says whether the token is sent, and then come the
  // expected status, the path to look at in the answer and the value there. A missing code and one
  // that is a number both report under the qrcode field.
  runCases({
      {"code is required", "POST", "/tickets/scan", R"({"event_uuid":"x"})", true, 422, "/errors/qrcode", nullptr},
      {"code must be text", "POST", "/tickets/scan", R"({"qrcode":42})", true, 422, "/errors/qrcode", nullptr},
      {"unknown event", "POST", "/tickets/scan", R"({"qrcode":"ZT1","event_uuid":"nope"})", true, 404, "/success",
       false},
      {"without token", "POST", "/tickets/scan", R"({"qrcode":"ZT1"})", false, 401, "/success", false},
  });
}

// Follows one ticket, kPaid[2], through admission, a repeated scan, the revert and a new
// admission. Each stage depends on the state the one before it left.
TEST_F(CheckinTest, ScanDetailsRevertAndScanAgain) {
  auto event = meetup();
  // Taken before the first scan so that later checks are relative: one more after the admission,
  // and this same figure again after the revert. The test then holds however many people the demo
  // data already has inside.
  auto entered = stats(event)["entered_count"].get<int>();
  auto first = scan(kPaid[2], event);
  // Stops the test here on failure, because everything below reads the admission's details and its
  // id.
  ASSERT_EQ(first.status, 200) << first.raw;
  // A reference into first.body, so first has to outlive it.
  const auto& d = first.body["data"];
  EXPECT_EQ(d["ticket"]["code"], kPaid[2]);
  EXPECT_EQ(d["ticket"]["category_name"], "Standard");
  EXPECT_EQ(d["ticket"]["price"], 10.0);
  EXPECT_EQ(d["ticket"]["currency_code"], "EUR");
  EXPECT_EQ(d["order"]["status_id"], 2);
  EXPECT_TRUE(d["order"]["signature"].is_string());
  EXPECT_TRUE(d["order"]["buyer"]["name"].is_string());
  EXPECT_EQ(d["event"]["uuid"], event);
  EXPECT_TRUE(d["event"]["calendar_id"].is_number_integer());
  EXPECT_EQ(d["expected_event"]["uuid"], event);
  // The test clock has not been moved yet, so the time can be compared exactly.
  EXPECT_EQ(d["checkin"]["checked_in_at"], isoUtc(kTestStart));
  EXPECT_EQ(d["previous_check_ins"], json::array());
  EXPECT_EQ(d["stats"]["entered_count"], entered + 1);
  auto checkinId = d["checkin"]["id"].get<std::int64_t>();
  EXPECT_GT(checkinId, 0);

  // Without this minute the next check would prove little: a repeated scan that stamped a new time
  // would give kTestStart + 60, while the right answer still shows the original kTestStart.
  clock.advance(60);
  auto again = scan(kPaid[2], event);
  EXPECT_EQ(again.body["result"], "already_checked_in");
  EXPECT_EQ(again.body["data"]["checkin"]["id"], checkinId);
  EXPECT_EQ(again.body["data"]["checkin"]["checked_in_at"], isoUtc(kTestStart));

  // On a mismatch both events come back: event is the one the ticket belongs to, expected_event
  // the one the door asked for.
  auto wrong = scan(kFestivalPaid, event);
  EXPECT_EQ(wrong.body["data"]["event"]["name"], "Summer Sound Festival");
  EXPECT_EQ(wrong.body["data"]["expected_event"]["name"], "Tech Meetup Belgrade");
  // A code that matches no ticket has nothing to describe, so data is null. An unpaid ticket is
  // also a 404 but does carry data.
  EXPECT_TRUE(scan("nothing-like-it", event).body["data"].is_null());

  // The revert is addressed by the id of the check-in, not by the ticket's code.
  auto path = "/tickets/scan/" + std::to_string(checkinId);
  EXPECT_EQ(call("DELETE", path, "", demoToken()).status, 200);
  EXPECT_EQ(stats(event)["entered_count"], entered);
  // An admission can be undone once. Repeating the call finds nothing to undo, and an id that is
  // not a number gets the same 404 rather than a 422.
  EXPECT_EQ(call("DELETE", path, "", demoToken()).status, 404);
  EXPECT_EQ(call("DELETE", "/tickets/scan/abc", "", demoToken()).status, 404);
  auto readmitted = scan(kPaid[2], event);
  EXPECT_EQ(readmitted.body["result"], "success");
  // Admission after a revert makes a new check-in with its own id, so the old path does not name
  // the new one.
  EXPECT_NE(readmitted.body["data"]["checkin"]["id"], checkinId);
}

TEST_F(CheckinTest, UnpaidTicketIsNotFoundWithItsOrder) {
  // The result stays not_found (what every client reads), and the details say why: the order
  // and its status, so a screen can tell "not paid" from "no such ticket".
  auto event = meetup();
  struct Row {
    std::string what, code;
    int statusId;
  };
  // Both orders give the same result and message; the order's status id, 1 or 5, is what lets a
  // client tell them apart.
  for (const auto& row :
       std::vector<Row>{{"order awaiting payment", kPending, 1}, {"order awaiting a transfer", kAwaitingTransfer, 5}}) {
    SCOPED_TRACE(row.what);
    auto r = scan(row.code, event);
    EXPECT_EQ(r.status, 404) << r.raw;
    EXPECT_EQ(r.body["success"], false);
    EXPECT_EQ(r.body["result"], "not_found");
    EXPECT_EQ(r.body["message"], "The order of this ticket is not paid.");
    const auto& d = r.body["data"];
    EXPECT_EQ(d["order"]["status_id"], row.statusId);
    EXPECT_EQ(d["order"]["is_refunded"], false);
    EXPECT_TRUE(d["order"]["number"].is_string());
    EXPECT_EQ(d["ticket"]["code"], row.code);
    // A refused scan creates no check-in, so there is no id that could be reverted.
    EXPECT_EQ(d["checkin"], nullptr);
    EXPECT_EQ(d["event"]["uuid"], event);
  }
  // Uploaded from an offline queue it is refused alike, and nothing is admitted.
  auto entered = stats(event)["entered_count"];
  // Each queued item pairs a nonce with a code, and its outcome is read from the results list. The
  // refusal sits inside that list, in contrast to the online scan, where it is the status of the
  // whole answer.
  auto r = sync(event, json::array({item("c0000000-0000-4000-8000-000000000001", kPending)}));
  EXPECT_EQ(r.body["data"]["results"][0]["result"], "not_found");
  EXPECT_EQ(r.body["data"]["results"][0]["checkin"], nullptr);
  EXPECT_EQ(stats(event)["entered_count"], entered);
}

// The clock moves ten seconds between scans so that each has its own time and newest first has one
// right order.
TEST_F(CheckinTest, HistoryNewestFirstAndPerEvent) {
  auto event = meetup();
  scan(kPaid[3], event);
  clock.advance(10);
  scan("ZT-UNKNOWN", event);
  clock.advance(10);
  // Scanned with no event chosen, so the entry takes the ticket's own event, the festival. That is
  // why the filter on the meetup further down leaves it out.
  scan(kFestivalPaid, "");
  auto all = call("GET", "/tickets/scan/history?limit=50", "", demoToken());
  ASSERT_EQ(all.status, 200);
  const auto& h = all.body["data"]["history"];
  // Guards the indexing below. The limit of 50 leaves room for more, so exactly three also shows
  // that the demo's own used tickets add no entries.
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0]["code"], kFestivalPaid);
  EXPECT_EQ(h[0]["event"]["name"], "Summer Sound Festival");
  EXPECT_EQ(h[1]["result"], "not_found");
  EXPECT_EQ(h[1]["buyer_name"], nullptr);
  EXPECT_EQ(h[2]["result"], "success");
  EXPECT_TRUE(h[2]["buyer_name"].is_string());
  EXPECT_TRUE(h[2]["order_number"].is_string());
  EXPECT_EQ(h[2]["scanned_at"], isoUtc(kTestStart));
  // A limit of 0 or 201 is refused, not pulled back into range. With a limit of 1 the newest scan,
  // the festival ticket, is the one kept.
  runCases({
      {"per event", "GET", "/tickets/scan/history?event_uuid=" + event, "", true, 200, "/data/history/0/code",
       "ZT-UNKNOWN"},
      {"limit", "GET", "/tickets/scan/history?limit=1", "", true, 200, "/data/history/0/code", kFestivalPaid},
      {"limit zero", "GET", "/tickets/scan/history?limit=0", "", true, 422, "/errors/limit", nullptr},
      {"limit too large", "GET", "/tickets/scan/history?limit=201", "", true, 422, "/errors/limit", nullptr},
      {"unknown event", "GET", "/tickets/scan/history?event_uuid=nope", "", true, 404, "/success", false},
  });
  // The unknown code belongs to no ticket, yet it counts here because the scan named this event:
  // two entries, the unknown code and kPaid[3].
  EXPECT_EQ(call("GET", "/tickets/scan/history?event_uuid=" + event, "", demoToken()).body["data"]["history"].size(),
            2u);
}

// Times from kTestStart: admitted at 0 seconds, undone at 10, admitted again at 20, scanned once
// more and the offline item uploaded at 30, that upload undone at 40. The reverted_at values below
// come from this sequence, so changing one advance shifts them.
TEST_F(CheckinTest, UndoneAdmissionReadsAsRevertedInTheHistory) {
  auto event = meetup();
  auto first = scan(kPaid[3], event);
  ASSERT_EQ(first.status, 200) << first.raw;
  clock.advance(10);
  ASSERT_EQ(call("DELETE", "/tickets/scan/" + std::to_string(first.body["data"]["checkin"]["id"].get<std::int64_t>()),
                 "", demoToken())
                .status,
            200);
  clock.advance(10);
  scan(kPaid[3], event);  // admitted again, and that admission stands
  clock.advance(10);
  scan(kPaid[3], event);  // a second scan of the standing admission
  // An admission uploaded from an offline queue and undone online reads the same way.
  auto synced = sync(event, json::array({item("d0000000-0000-4000-8000-000000000001", kPaid[4])}));
  auto syncedId = synced.body["data"]["results"][0]["checkin"]["id"].get<std::int64_t>();
  clock.advance(10);
  ASSERT_EQ(call("DELETE", "/tickets/scan/" + std::to_string(syncedId), "", demoToken()).status, 200);

  auto h = history("?event_uuid=" + event);
  struct Row {
    std::string code, result, source;
    json revertedAt;
  };
  // Four scans give four entries: a revert changes the entry of its admission and adds none of its
  // own. Order follows the time of the scan, not of the upload, so kPaid[4] comes last although it
  // arrived after the others.
  std::vector<Row> want = {
      {kPaid[3], "already_checked_in", "online", nullptr},
      {kPaid[3], "success", "online", nullptr},
      {kPaid[3], "reverted", "online", isoUtc(kTestStart + 10)},
      {kPaid[4], "reverted", "offline", isoUtc(kTestStart + 40)},  // scanned at the door before the rest
  };
  // The sizes must match before the loop indexes both lists by the same i.
  ASSERT_EQ(h.size(), want.size()) << h.dump();
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(h[i]["code"], want[i].code);
    EXPECT_EQ(h[i]["result"], want[i].result);
    EXPECT_EQ(h[i]["source"], want[i].source);
    EXPECT_EQ(h[i]["reverted_at"], want[i].revertedAt);
  }
}

TEST_F(CheckinTest, ScannerEventsAndStats) {
  auto r = call("GET", "/scanner/events", "", demoToken());
  ASSERT_EQ(r.status, 200);
  std::vector<std::string> names;
  for (const auto& e : r.body["data"]["events"]) names.push_back(e["name"]);
  // Upcoming first; ended and archived events are left out.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "Tech Meetup Belgrade");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Jazz Evening at the Fortress"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Winter Gala 2024"), 0);
  // The expected start is 18:00 UTC on the day the test clock stands at: midnight of that day plus
  // 18 * 3600 seconds.
  EXPECT_EQ(r.body["data"]["events"][0]["next_calendar"]["date_start"], isoUtc(startOfUtcDay(kTestStart) + 18 * 3600));

  auto event = meetup();
  auto s = stats(event);
  EXPECT_GT(s["tickets_total"].get<int>(), 0);
  // The percentage is rounded to one decimal by rounding tenths of a percent: 1 of 3 is 333.3,
  // rounded to 333, then 33.3; 2 of 3 is 666.7, rounded to 667, then 66.7.
  EXPECT_DOUBLE_EQ(s["percent"].get<double>(),
                   std::round(s["entered_count"].get<double>() * 1000 / s["tickets_total"].get<double>()) / 10);
  auto slots = call("GET", "/events/" + event + "/schedule", "", demoToken()).body["data"];
  auto otherSlot =
      call("GET", "/events/" + uuidOf("Jazz Evening at the Fortress") + "/schedule", "", demoToken()).body["data"];
  // Uses the meetup's second date, so the demo meetup must keep at least two. One date can hold at
  // most the tickets of the whole event, hence less or equal below.
  auto byDate =
      call("GET", "/events/" + event + "/checkin/stats?calendar_id=" + std::to_string(slots[1]["id"].get<int>()), "",
           demoToken());
  ASSERT_EQ(byDate.status, 200);
  EXPECT_LE(byDate.body["data"]["tickets_total"], s["tickets_total"]);
  // Zero means no filter and gives the whole event's total. A real id that belongs to another
  // event is a 404, and text that is no number is a 422.
  runCases({
      {"calendar zero is no calendar", "GET", "/events/" + event + "/checkin/stats?calendar_id=0", "", true, 200,
       "/data/tickets_total", s["tickets_total"]},
      {"date of another event", "GET",
       "/events/" + event + "/checkin/stats?calendar_id=" + std::to_string(otherSlot[0]["id"].get<int>()), "", true,
       404, "/success", false},
      {"calendar not a number", "GET", "/events/" + event + "/checkin/stats?calendar_id=x", "", true, 422,
       "/errors/calendar_id", nullptr},
  });
}

// Works on a fresh event so that the counters can be compared as exact figures instead of
// differences from the demo data.
TEST_F(CheckinTest, SoldOnTheScannerIsTheEventsTicketsSold) {
  auto uuid =
      callJson("POST", "/events", json{{"name", "Counted"}}, demoToken()).body["data"]["uuid"].get<std::string>();
  // Each ticket takes a code, its order's status (0 for no order), whether it is cancelled and, if
  // it is already inside, the time it entered. Three tickets are sold, ZTPAID01 to ZTPAID03, and
  // one of them is inside. ZTGUEST2 and ZTREFD02 have entry times too but count in neither figure.
  TicketBench bench(db(), uuid);
  auto earlier = kTestStart - 600;
  bench.add("ZTGUEST1", 0, false);                            // issued without an order: admitted, not sold
  bench.add("ZTGUEST2", 0, false, earlier);                   // the same, already inside
  bench.add("ZTPAID01", kOrderPaid, false, earlier);          // sold and inside
  bench.add("ZTPAID02", kOrderPaid, false);                   // sold
  bench.add("ZTPAID03", kOrderPaid, false);                   // sold
  bench.add("ZTPEND01", kOrderPending, false);                // order awaiting payment
  bench.add("ZTWIRE01", kOrderAwaitingManualPayment, false);  // order awaiting a transfer
  bench.add("ZTREFD01", kOrderRefunded, true);                // refunded
  bench.add("ZTREFD02", kOrderRefunded, true, earlier);       // admitted, refunded since
  bench.add("ZTCANC01", kOrderCancelled, true);               // order cancelled
  // Reads the figures from the event's details, the scanner and the manifest, and fails if they
  // disagree. Callers then compare just the scanner's copy.
  auto counters = [&] {
    auto detail = call("GET", "/events/" + uuid, "", demoToken()).body["data"]["stats"];
    auto scanner = stats(uuid);
    auto manifest = call("GET", "/events/" + uuid + "/checkin/manifest", "", demoToken()).body["data"]["stats"];
    EXPECT_EQ(scanner["tickets_total"], detail["tickets_sold"]);
    EXPECT_EQ(manifest, scanner);
    return scanner;
  };
  EXPECT_EQ(counters(), (json{{"entered_count", 1}, {"tickets_total", 3}, {"percent", 33.3}}));

  struct Row {
    std::string what, code;
    json stats;  // the counters the scan answers with
  };
  // Rows build on each other: the sold ticket lifts the count from 1 to 2 of 3, and the next two
  // must leave it there. A refused scan still answers with the current counters.
  for (const auto& row : std::vector<Row>{
           {"a sold ticket enters", "ZTPAID02", {{"entered_count", 2}, {"tickets_total", 3}, {"percent", 66.7}}},
           {"a guest enters, outside both figures",
            "ZTGUEST1",
            {{"entered_count", 2}, {"tickets_total", 3}, {"percent", 66.7}}},
           {"an unpaid ticket is refused", "ZTPEND01", {{"entered_count", 2}, {"tickets_total", 3}, {"percent", 66.7}}},
       }) {
    SCOPED_TRACE(row.what);
    auto r = scan(row.code, uuid);
    EXPECT_EQ(r.body["data"]["stats"], row.stats) << r.raw;
    // Read afresh after the scan, so the figures sent with the answer are compared with what is
    // now stored.
    EXPECT_EQ(counters(), row.stats);
  }
  // An upload answers with the same counters.
  auto uploaded = sync(uuid, json::array({item("i0000000-0000-4000-8000-000000000001", "ZTPAID03")}));
  // The last sold ticket completes 3 of 3. Were the two guests counted among those inside, this
  // would be 5 of 3.
  json all{{"entered_count", 3}, {"tickets_total", 3}, {"percent", 100.0}};
  EXPECT_EQ(uploaded.body["data"]["stats"], all) << uploaded.raw;
  EXPECT_EQ(counters(), all);
}

TEST_F(CheckinTest, DoorEventHoldsEveryKindOfTicketInUpperCase) {
  auto event = meetup();
  // Each sum counts the rows where its condition holds. The left join keeps tickets without an
  // order in the total; their order status is null, so they add nothing to the sums that test it.
  Stmt s(db(),
         "SELECT count(*), sum(t.code <> upper(t.code)), sum(o.status_id IN (1, 5)), sum(t.is_cancelled = 1 AND "
         "o.status_id = 3), sum(o.status_id = 2 AND t.is_cancelled = 0) FROM tickets t JOIN events e ON e.id = "
         "t.event_id LEFT JOIN orders o ON o.id = t.order_id WHERE e.uuid = ?");
  s.with(event).step();
  // The total is exact, while the sums for unpaid, cancelled and valid tickets below are minimums,
  // so the mix may shift as long as each kind stays present.
  EXPECT_EQ(s.integer(0), 60);
  // Codes have to be stored in upper case for the lower-case scan in the first test to prove that
  // letter case is ignored.
  EXPECT_EQ(s.integer(1), 0) << "codes with lower-case letters";
  EXPECT_GE(s.integer(2), 2) << "tickets of unpaid orders";
  EXPECT_GE(s.integer(3), 1) << "cancelled tickets";
  EXPECT_GE(s.integer(4), 5) << "valid tickets";
}

TEST_F(CheckinTest, AnotherOrganizerSeesNoneOfIt) {
  auto event = meetup();
  // Admitted by the owner first, so that the DELETE below aims at a check-in that exists and its
  // 404 comes from ownership.
  auto admitted = scan(kPaid[0], event);
  auto checkinPath = "/tickets/scan/" + std::to_string(admitted.body["data"]["checkin"]["id"].get<std::int64_t>());
  auto other = registerAccount("Other Org", "other@zentia.test");
  // Without an event the answer is not_found, not wrong_event, so it does not give away that the
  // ticket exists elsewhere.
  auto foreign = scan(kPaid[1], "", other);
  EXPECT_EQ(foreign.status, 404);
  EXPECT_EQ(foreign.body["result"], "not_found");
  EXPECT_EQ(scan(kPaid[1], event, other).status, 404);  // the event is unknown to them
  struct Row {
    std::string method, path, body;
  };
  // Another organizer's event or check-in answers 404 on every one of these routes, just as one
  // that does not exist would.
  for (const auto& row : std::vector<Row>{{"GET", "/events/" + event + "/checkin/stats", ""},
                                          {"GET", "/events/" + event + "/checkin/manifest", ""},
                                          {"POST", "/events/" + event + "/checkin/sync", R"({"checkins":[]})"},
                                          {"GET", "/tickets/scan/history?event_uuid=" + event, ""},
                                          {"DELETE", checkinPath, ""}}) {
    auto r = call(row.method, row.path, row.body, other);
    EXPECT_EQ(r.status, 404) << row.method << " " << row.path << ": " << r.raw;
  }
  EXPECT_EQ(call("GET", "/scanner/events", "", other).body["data"]["events"], json::array());
  // Their history holds only their own attempt.
  auto history = call("GET", "/tickets/scan/history", "", other).body["data"]["history"];
  // Two scans were sent above but one is on record. Its event is null, so the history does not
  // reveal whose ticket it was.
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]["event"], nullptr);
  // Nonces belong to the organizer that sent them.
  auto own = callJson("POST", "/events", json{{"name", "Their event"}}, other).body["data"]["uuid"].get<std::string>();
  // Sent first on purpose, with the nonce and code the owner uses next. If nonces were shared, the
  // owner's upload could be taken for a repeat and get this not_found back instead of success.
  auto theirs = callJson("POST", "/events/" + own + "/checkin/sync",
                         json{{"checkins", {item("b0000000-0000-4000-8000-000000000001", kPaid[2])}}}, other);
  auto ours = callJson("POST", "/events/" + event + "/checkin/sync",
                       json{{"checkins", {item("b0000000-0000-4000-8000-000000000001", kPaid[2])}}}, demoToken());
  EXPECT_EQ(theirs.body["data"]["results"][0]["result"], "not_found");
  EXPECT_EQ(ours.body["data"]["results"][0]["result"], "success");
  EXPECT_EQ(call("GET", checkinPath.substr(0, 0) + "/events/" + event + "/checkin/stats", "", demoToken()).status, 200);
}

}  // namespace
