// Door check-in: every scan result with its status, revert, history, the scanner's events,
// counters, the offline manifest, the idempotent sync batch, and isolation. The door codes
// are the ones sandbox/DEMO.md lists.
#include "areas/checkin/manifest_writer.h"
#include "test_support.h"
#include "util/time_format.h"

namespace {

// The Tech Meetup's door tickets, by the state the demo gives them.
const std::string kPaid[] = {"ZTESWBMASWKT5Z5", "ZTN7F5P1KB34ET6", "ZT07X43WB81Q1ND", "ZTKR58WCJHTRAC2",
                             "ZTYSMRDWR71ZB9C"};
const std::string kPaidUsed = "ZTNWVMJP0CHJH58";
const std::string kRefunded = "ZTZ5A1TE95NBE0F";
const std::string kPending = "ZT384VXMJBTJKFB";
const std::string kNoOrder = "ZTYV8N8TRTQQM31";
const std::string kNoOrderUsed = "ZTDKSSKFPMJK2F1";
const std::string kCancelled = "ZTDDNQ75P6H1ZEC";
const std::string kAwaitingTransfer = "ZTQB01GRBMC9TD3";
const std::string kFestivalPaid = "ZTA1T9K0747FFKE";  // a valid ticket of the Summer Sound Festival

class CheckinTest : public ServiceTest {
 protected:
  std::string meetup() { return uuidOf("Tech Meetup Belgrade"); }
  std::string uuidOf(const std::string& name) {
    auto r = call("GET", "/events?per_page=100", "", demoToken());
    for (const auto& e : r.body["data"])
      if (e["name"] == name) return e["uuid"];
    ADD_FAILURE() << "no event " << name;
    return {};
  }
  Response scan(const std::string& code, const std::string& event = "", const std::string& token = "") {
    json body{{"qrcode", code}};
    if (!event.empty()) body["event_uuid"] = event;
    return callJson("POST", "/tickets/scan", body, token.empty() ? demoToken() : token);
  }
  json stats(const std::string& event) {
    return call("GET", "/events/" + event + "/checkin/stats", "", demoToken()).body["data"];
  }
  static json item(const std::string& nonce, const std::string& code,
                   const std::string& at = "2025-06-15T14:00:00.120Z") {
    return {{"client_nonce", nonce}, {"ticket_code", code}, {"scanned_at", at}};
  }
};

TEST_F(CheckinTest, EachResultWithItsStatus) {
  auto event = meetup();
  struct Row {
    std::string what, code;
    bool restricted;
    int status;
    std::string result;
  };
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
           {"other letter case", "zt07x43wb81q1nd", true, 404, "not_found"},
           {"order awaiting payment", kPending, true, 404, "not_found"},
           {"order awaiting a transfer", kAwaitingTransfer, true, 404, "not_found"},
           {"cancelled order", kCancelled, true, 404, "not_found"},
       }) {
    SCOPED_TRACE(row.what);
    auto r = scan(row.code, row.restricted ? event : "");
    EXPECT_EQ(r.status, row.status) << r.raw;
    EXPECT_EQ(r.body["result"], row.result);
    EXPECT_EQ(r.body["success"], row.result == "success");
    EXPECT_TRUE(r.body["message"].is_string());
  }
  runCases({
      {"code is required", "POST", "/tickets/scan", R"({"event_uuid":"x"})", true, 422, "/errors/qrcode", nullptr},
      {"code must be text", "POST", "/tickets/scan", R"({"qrcode":42})", true, 422, "/errors/qrcode", nullptr},
      {"unknown event", "POST", "/tickets/scan", R"({"qrcode":"ZT1","event_uuid":"nope"})", true, 404, "/success",
       false},
      {"without token", "POST", "/tickets/scan", R"({"qrcode":"ZT1"})", false, 401, "/success", false},
  });
}

TEST_F(CheckinTest, ScanDetailsRevertAndScanAgain) {
  auto event = meetup();
  auto entered = stats(event)["entered_count"].get<int>();
  auto first = scan(kPaid[2], event);
  ASSERT_EQ(first.status, 200) << first.raw;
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
  EXPECT_EQ(d["checkin"]["checked_in_at"], isoUtc(kTestStart));
  EXPECT_EQ(d["previous_check_ins"], json::array());
  EXPECT_EQ(d["stats"]["entered_count"], entered + 1);
  auto checkinId = d["checkin"]["id"].get<std::int64_t>();
  EXPECT_GT(checkinId, 0);

  clock.advance(60);
  auto again = scan(kPaid[2], event);
  EXPECT_EQ(again.body["result"], "already_checked_in");
  EXPECT_EQ(again.body["data"]["checkin"]["id"], checkinId);
  EXPECT_EQ(again.body["data"]["checkin"]["checked_in_at"], isoUtc(kTestStart));

  auto wrong = scan(kFestivalPaid, event);
  EXPECT_EQ(wrong.body["data"]["event"]["name"], "Summer Sound Festival");
  EXPECT_EQ(wrong.body["data"]["expected_event"]["name"], "Tech Meetup Belgrade");
  EXPECT_TRUE(scan("nothing-like-it", event).body["data"].is_null());

  auto path = "/tickets/scan/" + std::to_string(checkinId);
  EXPECT_EQ(call("DELETE", path, "", demoToken()).status, 200);
  EXPECT_EQ(stats(event)["entered_count"], entered);
  EXPECT_EQ(call("DELETE", path, "", demoToken()).status, 404);
  EXPECT_EQ(call("DELETE", "/tickets/scan/abc", "", demoToken()).status, 404);
  auto readmitted = scan(kPaid[2], event);
  EXPECT_EQ(readmitted.body["result"], "success");
  EXPECT_NE(readmitted.body["data"]["checkin"]["id"], checkinId);
}

TEST_F(CheckinTest, HistoryNewestFirstAndPerEvent) {
  auto event = meetup();
  scan(kPaid[3], event);
  clock.advance(10);
  scan("ZT-UNKNOWN", event);
  clock.advance(10);
  scan(kFestivalPaid, "");
  auto all = call("GET", "/tickets/scan/history?limit=50", "", demoToken());
  ASSERT_EQ(all.status, 200);
  const auto& h = all.body["data"]["history"];
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0]["code"], kFestivalPaid);
  EXPECT_EQ(h[0]["event"]["name"], "Summer Sound Festival");
  EXPECT_EQ(h[1]["result"], "not_found");
  EXPECT_EQ(h[1]["buyer_name"], nullptr);
  EXPECT_EQ(h[2]["result"], "success");
  EXPECT_TRUE(h[2]["buyer_name"].is_string());
  EXPECT_TRUE(h[2]["order_number"].is_string());
  EXPECT_EQ(h[2]["scanned_at"], isoUtc(kTestStart));
  runCases({
      {"per event", "GET", "/tickets/scan/history?event_uuid=" + event, "", true, 200, "/data/history/0/code",
       "ZT-UNKNOWN"},
      {"limit", "GET", "/tickets/scan/history?limit=1", "", true, 200, "/data/history/0/code", kFestivalPaid},
      {"limit zero", "GET", "/tickets/scan/history?limit=0", "", true, 422, "/errors/limit", nullptr},
      {"limit too large", "GET", "/tickets/scan/history?limit=201", "", true, 422, "/errors/limit", nullptr},
      {"unknown event", "GET", "/tickets/scan/history?event_uuid=nope", "", true, 404, "/success", false},
  });
  EXPECT_EQ(call("GET", "/tickets/scan/history?event_uuid=" + event, "", demoToken()).body["data"]["history"].size(),
            2u);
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
  EXPECT_EQ(r.body["data"]["events"][0]["next_calendar"]["date_start"], isoUtc(startOfUtcDay(kTestStart) + 18 * 3600));

  auto event = meetup();
  auto s = stats(event);
  EXPECT_GT(s["tickets_total"].get<int>(), 0);
  EXPECT_DOUBLE_EQ(s["percent"].get<double>(),
                   std::round(s["entered_count"].get<double>() * 1000 / s["tickets_total"].get<double>()) / 10);
  auto slots = call("GET", "/events/" + event + "/schedule", "", demoToken()).body["data"];
  auto otherSlot =
      call("GET", "/events/" + uuidOf("Jazz Evening at the Fortress") + "/schedule", "", demoToken()).body["data"];
  auto byDate =
      call("GET", "/events/" + event + "/checkin/stats?calendar_id=" + std::to_string(slots[1]["id"].get<int>()), "",
           demoToken());
  ASSERT_EQ(byDate.status, 200);
  EXPECT_LE(byDate.body["data"]["tickets_total"], s["tickets_total"]);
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

TEST_F(CheckinTest, ManifestHoldsEveryTicketWithItsState) {
  auto event = meetup();
  scan(kPaid[4], event);
  auto r = call("GET", "/events/" + event + "/checkin/manifest", "", demoToken());
  ASSERT_EQ(r.status, 200);
  ASSERT_TRUE(r.body.is_object()) << r.raw.substr(0, 200);
  EXPECT_EQ(r.body["success"], true);
  const auto& m = r.body["data"];
  EXPECT_EQ(m["event"]["uuid"], event);
  EXPECT_EQ(m["event"]["name"], "Tech Meetup Belgrade");
  EXPECT_EQ(m["synced_at"], isoUtc(kTestStart));
  EXPECT_EQ(m["stats"], stats(event));
  EXPECT_EQ(m["tickets"].size(), 60u);
  std::map<std::string, json> byCode;
  for (const auto& t : m["tickets"]) byCode[t["code"]] = t;
  EXPECT_EQ(byCode.count(kFestivalPaid), 0u);
  EXPECT_EQ(byCode[kRefunded]["order"]["is_refunded"], true);
  EXPECT_EQ(byCode[kRefunded]["order"]["status_id"], 4);
  EXPECT_EQ(byCode[kPending]["order"]["status_id"], 1);
  EXPECT_EQ(byCode[kPending]["order"]["is_refunded"], false);
  EXPECT_TRUE(byCode[kPending]["order"]["buyer"]["email"].is_string());
  EXPECT_EQ(byCode[kNoOrder]["order"], nullptr);
  EXPECT_EQ(byCode[kNoOrderUsed]["checkin"]["checked_in_at"], isoUtc(kTestStart - 1800));
  EXPECT_EQ(byCode[kPaid[4]]["checkin"]["checked_in_at"], isoUtc(kTestStart));
  EXPECT_EQ(byCode[kPaid[0]]["checkin"], nullptr);
  EXPECT_EQ(byCode[kPaid[0]]["price"], 10);
  EXPECT_EQ(byCode[kPaid[0]]["currency_code"], "EUR");
  EXPECT_EQ(byCode[kPaid[0]]["category_name"], "Standard");
  EXPECT_TRUE(byCode[kPaid[0]]["calendar"]["id"].is_number_integer());
  EXPECT_TRUE(byCode[kPaid[0]]["calendar"]["date_start"].is_string());
}

TEST_F(CheckinTest, ManifestTextEscapesWhatJsonNeeds) {
  struct Row {
    std::string in;
    std::string out;
  };
  for (const auto& row : std::vector<Row>{{"plain", "\"plain\""},
                                          {"say \"hi\"", "\"say \\\"hi\\\"\""},
                                          {"back\\slash", "\"back\\\\slash\""},
                                          {"line\nbreak\ttab", "\"line\\nbreak\\ttab\""},
                                          {std::string("nul\x01", 4), "\"nul\\u0001\""},
                                          {"Ušće «ć»", "\"Ušće «ć»\""}}) {
    std::string out;
    appendJsonString(out, row.in);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(json::parse(out).get<std::string>(), row.in);
  }
  // An event name that needs escapes still gives a manifest that parses.
  auto created = callJson("POST", "/events", json{{"name", "Quote \" and \\ and Ćevap"}}, demoToken());
  auto uuid = created.body["data"]["uuid"].get<std::string>();
  auto r = call("GET", "/events/" + uuid + "/checkin/manifest", "", demoToken());
  ASSERT_TRUE(r.body.is_object()) << r.raw;
  EXPECT_EQ(r.body["data"]["event"]["name"], "Quote \" and \\ and Ćevap");
  EXPECT_EQ(r.body["data"]["tickets"], json::array());
}

TEST_F(CheckinTest, SyncBatchSentTwiceIsAppliedOnce) {
  auto event = meetup();
  auto before = stats(event)["entered_count"].get<int>();
  json checkins = json::array({
      item("a0000000-0000-4000-8000-000000000001", kPaid[0]),
      item("a0000000-0000-4000-8000-000000000002", kPaid[0], "2025-06-15T14:05:00.000Z"),  // same ticket again
      item("a0000000-0000-4000-8000-000000000003", kRefunded),
      item("a0000000-0000-4000-8000-000000000004", kFestivalPaid),
      item("a0000000-0000-4000-8000-000000000005", "ZT-NOPE"),
      item("a0000000-0000-4000-8000-000000000006", kPending),
      item("a0000000-0000-4000-8000-000000000007", kPaidUsed),
      item("a0000000-0000-4000-8000-000000000008", kNoOrder, "2099-01-01T00:00:00Z"),  // clock ahead of the service
      item("a0000000-0000-4000-8000-000000000009", kPaid[1], "not a time"),
  });
  auto first = callJson("POST", "/events/" + event + "/checkin/sync", json{{"checkins", checkins}}, demoToken());
  ASSERT_EQ(first.status, 200) << first.raw;
  const auto& results = first.body["data"]["results"];
  ASSERT_EQ(results.size(), 9u);
  std::vector<std::string> codes;
  for (const auto& r : results) codes.push_back(r["result"]);
  EXPECT_EQ(codes, (std::vector<std::string>{"success", "already_checked_in", "refunded", "wrong_event", "not_found",
                                             "not_found", "already_checked_in", "success", "success"}));
  EXPECT_EQ(results[0]["client_nonce"], "a0000000-0000-4000-8000-000000000001");
  EXPECT_EQ(results[0]["checkin"]["checked_in_at"], "2025-06-15T14:00:00Z");  // the door's time
  EXPECT_EQ(results[1]["checkin"], results[0]["checkin"]);
  EXPECT_EQ(results[7]["checkin"]["checked_in_at"], isoUtc(kTestStart));
  EXPECT_EQ(results[8]["checkin"]["checked_in_at"], isoUtc(kTestStart));
  EXPECT_EQ(first.body["data"]["summary"], (json{{"applied", 3},
                                                 {"already_checked_in", 2},
                                                 {"refunded", 1},
                                                 {"wrong_event", 1},
                                                 {"not_found", 2},
                                                 {"skipped", 0}}));
  EXPECT_EQ(stats(event)["entered_count"], before + 3);
  auto historySize = call("GET", "/tickets/scan/history?limit=200", "", demoToken()).body["data"]["history"].size();
  EXPECT_EQ(historySize, 9u);

  // The upload is retried (its answer was lost): same answer, nothing applied twice.
  clock.advance(300);
  auto second = callJson("POST", "/events/" + event + "/checkin/sync", json{{"checkins", checkins}}, demoToken());
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(second.body["data"]["results"], first.body["data"]["results"]);
  EXPECT_EQ(second.body["data"]["summary"], first.body["data"]["summary"]);
  EXPECT_EQ(stats(event)["entered_count"], before + 3);
  EXPECT_EQ(call("GET", "/tickets/scan/history?limit=200", "", demoToken()).body["data"]["history"].size(),
            historySize);

  // A re-scan queued after the upload is a new nonce: the service answers already checked in.
  auto rescan = callJson("POST", "/events/" + event + "/checkin/sync",
                         json{{"checkins", {item("a0000000-0000-4000-8000-00000000000a", kPaid[0])}}}, demoToken());
  EXPECT_EQ(rescan.body["data"]["results"][0]["result"], "already_checked_in");
  auto empty = callJson("POST", "/events/" + event + "/checkin/sync", json{{"checkins", json::array()}}, demoToken());
  EXPECT_EQ(empty.body["data"]["summary"]["applied"], 0);
}

TEST_F(CheckinTest, SyncRefusesMalformedBatches) {
  auto path = "/events/" + meetup() + "/checkin/sync";
  runCases({
      {"no list", "POST", path, R"({})", true, 422, "/errors/checkins", nullptr},
      {"list of text", "POST", path, R"({"checkins":["ZT1"]})", true, 422, "/errors/checkins.0", nullptr},
      {"item without nonce", "POST", path, R"({"checkins":[{"ticket_code":"ZT1"}]})", true, 422,
       "/errors/checkins.0.client_nonce", nullptr},
      {"refused batch applied nothing", "GET", "/tickets/scan/history", "", true, 200, "/data/history", json::array()},
      {"unknown event", "POST", "/events/nope/checkin/sync", R"({"checkins":[]})", true, 404, "/success", false},
  });
}

TEST_F(CheckinTest, AnotherOrganizerSeesNoneOfIt) {
  auto event = meetup();
  auto admitted = scan(kPaid[0], event);
  auto checkinPath = "/tickets/scan/" + std::to_string(admitted.body["data"]["checkin"]["id"].get<std::int64_t>());
  auto other = registerAccount("Other Org", "other@zentia.test");
  auto foreign = scan(kPaid[1], "", other);
  EXPECT_EQ(foreign.status, 404);
  EXPECT_EQ(foreign.body["result"], "not_found");
  EXPECT_EQ(scan(kPaid[1], event, other).status, 404);  // the event is unknown to them
  struct Row {
    std::string method, path, body;
  };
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
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]["event"], nullptr);
  // Nonces belong to the organizer that sent them.
  auto own = callJson("POST", "/events", json{{"name", "Their event"}}, other).body["data"]["uuid"].get<std::string>();
  auto theirs = callJson("POST", "/events/" + own + "/checkin/sync",
                         json{{"checkins", {item("b0000000-0000-4000-8000-000000000001", kPaid[2])}}}, other);
  auto ours = callJson("POST", "/events/" + event + "/checkin/sync",
                       json{{"checkins", {item("b0000000-0000-4000-8000-000000000001", kPaid[2])}}}, demoToken());
  EXPECT_EQ(theirs.body["data"]["results"][0]["result"], "not_found");
  EXPECT_EQ(ours.body["data"]["results"][0]["result"], "success");
  EXPECT_EQ(call("GET", checkinPath.substr(0, 0) + "/events/" + event + "/checkin/stats", "", demoToken()).status, 200);
}

}  // namespace
