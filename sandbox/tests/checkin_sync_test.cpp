// Offline check-ins uploaded in batches: idempotence by nonce, the answer of each item, the
// batch limit, and door scans arriving while a batch is written.
#include <condition_variable>
#include <future>
#include <mutex>

#include "checkin_support.h"
#include "core/business_constants.h"
#include "util/time_format.h"

namespace {

// Uploads queued door scans and checks each item's result, the event's counters and the scan
// history together, so that an answer and its stored effect cannot drift apart. Batches are tried
// fresh, repeated, malformed and over the size limit. The last two tests hold the database's write
// lock from the test's own connection: in one a scan waits and then succeeds, in the other the
// wait runs out and the client is told to retry. Both rely on the lock being released in the right
// order.
TEST_F(CheckinTest, SyncBatchSentTwiceIsAppliedOnce) {
  auto event = meetup();
  // The demo event already has admissions, so the checks below compare against this figure instead
  // of a fixed number.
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
  // The second item meets the admission made by the first one in the same batch, so items are
  // applied in order and see each other's effect.
  EXPECT_EQ(codes, (std::vector<std::string>{"success", "already_checked_in", "refunded", "wrong_event", "not_found",
                                             "not_found", "already_checked_in", "success", "success"}));
  EXPECT_EQ(results[0]["client_nonce"], "a0000000-0000-4000-8000-000000000001");
  EXPECT_EQ(results[0]["checkin"]["checked_in_at"], "2025-06-15T14:00:00Z");  // the door's time
  EXPECT_EQ(results[1]["checkin"], results[0]["checkin"]);
  // A time ahead of the service's clock is replaced by the service's own, and so is one that
  // cannot be read, as the next check shows. Neither costs the guest the admission.
  EXPECT_EQ(results[7]["checkin"]["checked_in_at"], isoUtc(kTestStart));
  EXPECT_EQ(results[8]["checkin"]["checked_in_at"], isoUtc(kTestStart));
  // The six counts add up to the nine items sent: 3 + 2 + 1 + 1 + 2 + 0.
  EXPECT_EQ(first.body["data"]["summary"], (json{{"applied", 3},
                                                 {"already_checked_in", 2},
                                                 {"refunded", 1},
                                                 {"wrong_event", 1},
                                                 {"not_found", 2},
                                                 {"skipped", 0}}));
  // Three admissions, two of them of sold tickets: the one without an order is not counted.
  EXPECT_EQ(stats(event)["entered_count"], before + 2);
  auto historySize = call("GET", "/tickets/scan/history?limit=200", "", demoToken()).body["data"]["history"].size();
  // Refused items are recorded in the history along with the admitted ones.
  EXPECT_EQ(historySize, 9u);

  // The upload is retried (its answer was lost): same answer, nothing applied twice.
  clock.advance(300);
  auto second = callJson("POST", "/events/" + event + "/checkin/sync", json{{"checkins", checkins}}, demoToken());
  ASSERT_EQ(second.status, 200);
  // The clock has moved 300 seconds since. Items 8 and 9 took the service's time, so applying them
  // afresh would give later times and break this equality.
  EXPECT_EQ(second.body["data"]["results"], first.body["data"]["results"]);
  EXPECT_EQ(second.body["data"]["summary"], first.body["data"]["summary"]);
  EXPECT_EQ(stats(event)["entered_count"], before + 2);
  EXPECT_EQ(call("GET", "/tickets/scan/history?limit=200", "", demoToken()).body["data"]["history"].size(),
            historySize);

  // A re-scan queued after the upload is a new nonce: the service answers already checked in.
  auto rescan = callJson("POST", "/events/" + event + "/checkin/sync",
                         json{{"checkins", {item("a0000000-0000-4000-8000-00000000000a", kPaid[0])}}}, demoToken());
  EXPECT_EQ(rescan.body["data"]["results"][0]["result"], "already_checked_in");
  // An empty list is a valid upload, unlike a missing one, which is refused with 422.
  auto empty = callJson("POST", "/events/" + event + "/checkin/sync", json{{"checkins", json::array()}}, demoToken());
  EXPECT_EQ(empty.body["data"]["summary"]["applied"], 0);
}

TEST_F(CheckinTest, SyncRefusesMalformedBatches) {
  auto path = "/events/" + meetup() + "/checkin/sync";
  // The error key is flat: "checkins.0.client_nonce" is one member name containing dots, and 0 is
  // the item's position in the list. The history row comes after the three malformed uploads so
  // that it can show they left nothing behind.
  runCases({
      {"no list", "POST", path, R"({})", true, 422, "/errors/checkins", nullptr},
      {"list of text", "POST", path, R"({"checkins":["ZT1"]})", true, 422, "/errors/checkins.0", nullptr},
      {"item without nonce", "POST", path, R"({"checkins":[{"ticket_code":"ZT1"}]})", true, 422,
       "/errors/checkins.0.client_nonce", nullptr},
      {"refused batch applied nothing", "GET", "/tickets/scan/history", "", true, 200, "/data/history", json::array()},
      {"unknown event", "POST", "/events/nope/checkin/sync", R"({"checkins":[]})", true, 404, "/success", false},
  });
}

TEST_F(CheckinTest, SyncAnswersEachItemWithItsCheckin) {
  auto event = meetup();
  // Admits this ticket before the upload, so the batch has to answer with this very check-in, id
  // included.
  auto online = scan(kPaid[2], event);
  auto standing = online.body["data"]["checkin"];
  auto r = sync(event, json::array({item("e0000000-0000-4000-8000-000000000001", kPaid[0]),
                                    item("e0000000-0000-4000-8000-000000000002", kPaid[2]),
                                    item("e0000000-0000-4000-8000-000000000003", kPaidUsed),
                                    item("e0000000-0000-4000-8000-000000000004", kRefunded),
                                    item("e0000000-0000-4000-8000-000000000005", "ZT-UNKNOWN")}));
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& results = r.body["data"]["results"];
  ASSERT_EQ(results.size(), 5u);
  struct Row {
    std::string what, result;
    bool ticket;
    json checkin;  // null: no check-in; "new": a new one
  };
  // The last column has three forms. Null expects no check-in, an object is compared field by
  // field on just the members it names, and the text "new" leaves only the types to be checked
  // because the id is not known beforehand.
  std::vector<Row> want = {
      {"admitted", "success", true, "new"},
      {"admitted online before", "already_checked_in", true, standing},
      {"admitted by the demo", "already_checked_in", true, {{"checked_in_at", isoUtc(kTestStart - 1800)}}},
      {"refused", "refunded", true, nullptr},
      {"unknown", "not_found", false, nullptr},
  };
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].what);
    const auto& got = results[i];
    std::set<std::string> keys;
    for (const auto& [k, v] : got.items()) keys.insert(k);
    // Comparing the whole set catches an extra member as well as a missing one, and requires
    // ticket_id and checkin to be present even when they are null.
    EXPECT_EQ(keys, (std::set<std::string>{"client_nonce", "result", "ticket_id", "checkin"}));
    // Results come back in the order sent, so the nonce's last digit is the index plus one.
    EXPECT_EQ(got["client_nonce"], "e0000000-0000-4000-8000-00000000000" + std::to_string(i + 1));
    EXPECT_EQ(got["result"], want[i].result);
    EXPECT_EQ(got["ticket_id"].is_number_integer(), want[i].ticket);
    if (want[i].checkin.is_null()) {
      EXPECT_EQ(got["checkin"], nullptr);
      continue;
    }
    EXPECT_TRUE(got["checkin"]["id"].is_number_integer());
    EXPECT_TRUE(got["checkin"]["checked_in_at"].is_string());
    if (want[i].checkin.is_object())
      for (const auto& [k, v] : want[i].checkin.items()) EXPECT_EQ(got["checkin"][k], v) << k;
  }
  EXPECT_NE(results[0]["checkin"]["id"], standing["id"]);
}

TEST_F(CheckinTest, SyncBatchOverTheLimitIsRefusedWhole) {
  auto event = meetup();
  auto before = stats(event);
  // Builds exactly n items: one real ticket and n - 1 codes that do not exist.
  auto batch = [](std::size_t n) {
    json items = json::array();
    // A valid ticket first: a batch that were applied in part would admit it.
    items.push_back(item("f0000000-0000-4000-8000-000000000000", kPaid[0]));
    for (std::size_t i = 1; i < n; ++i) items.push_back(item("f-" + std::to_string(i), "ZT-NONE-" + std::to_string(i)));
    return items;
  };
  auto over = sync(event, batch(kMaxSyncBatchItems + 1));
  EXPECT_EQ(over.status, 413) << over.raw;
  EXPECT_EQ(over.body["success"], false);
  EXPECT_EQ(over.body["code"], "batch_too_large");
  // The message spells out 500 and 501, so changing kMaxSyncBatchItems means changing this text as
  // well.
  EXPECT_EQ(over.body["message"],
            "A sync batch holds at most 500 check-ins; this one holds 501. Send the queue in chunks of 500.");
  EXPECT_EQ(stats(event), before);
  // Not even the unknown codes were recorded, so the size is checked before any item is handled.
  EXPECT_EQ(history(), json::array());

  auto full = sync(event, batch(kMaxSyncBatchItems));
  ASSERT_EQ(full.status, 200) << full.raw.substr(0, 300);
  EXPECT_EQ(full.body["data"]["results"].size(), kMaxSyncBatchItems);
  EXPECT_EQ(full.body["data"]["summary"]["applied"], 1);
  // With the limit at 500 that is 499 unknown codes next to the one admission.
  EXPECT_EQ(full.body["data"]["summary"]["not_found"], kMaxSyncBatchItems - 1);
  // The whole batch is one write: the reply says how long it held the database.
  EXPECT_EQ(full.header("Server-Timing").rfind("db-write;dur=", 0), 0u) << full.header("Server-Timing");
}

TEST_F(CheckinTest, ScanArrivingWhileABatchIsWrittenWaitsForIt) {
  auto event = meetup();
  // Signing in writes a token row, so it is done before the write lock below is taken.
  demoToken();
  std::mutex mutex;
  std::condition_variable waiting;
  bool waited = false;
  // The observer is called while the scan's thread waits, so the flag is guarded by the mutex. It
  // captures locals of this test by reference.
  service->db().setWaitObserver([&] {
    std::lock_guard lock(mutex);
    waited = true;
    waiting.notify_all();
  });
  // This connection's write stands for an upload's batch being written.
  db().exec("BEGIN IMMEDIATE");
  // The scan cannot finish until the COMMIT below, so it needs a thread of its own.
  // std::launch::async is spelled out because the default policy may put the call off until get().
  auto scanned = std::async(std::launch::async, [&] { return scan(kPaid[1], event); });
  {
    std::unique_lock lock(mutex);
    // The bound only keeps a broken build from hanging; the scan waits long before it.
    EXPECT_TRUE(waiting.wait_for(lock, std::chrono::seconds(4), [&] { return waited; }))
        << "the scan never waited for the lock";
  }
  // The lock must be released before get(), which waits for a scan that is itself waiting for the
  // lock. The check above is non-fatal for the same reason: leaving early would skip this COMMIT.
  db().exec("COMMIT");
  auto r = scanned.get();
  // Cleared before the mutex, the condition variable and the flag it refers to go out of scope.
  service->db().setWaitObserver(nullptr);
  EXPECT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["result"], "success");
}

class ShortBusyTimeoutTest : public CheckinTest {
 protected:
  // At 100 milliseconds the wait runs out quickly, so the test can sit through it on a single
  // thread.
  void configure(ServiceSetup& setup) override { setup.config.dbBusyTimeoutMs = 100; }
};

TEST_F(ShortBusyTimeoutTest, DoorCallsHeldOutPastTheTimeoutAreToldToRetry) {
  auto event = meetup();
  demoToken();
  struct Row {
    std::string what;
    std::function<Response()> call;
  };
  for (const auto& row : std::vector<Row>{
           {"scan", [&] { return scan(kPaid[0], event); }},
           {"sync", [&] { return sync(event, json::array({item("g0000000-0000-4000-8000-000000000001", kPaid[1])})); }},
       }) {
    SCOPED_TRACE(row.what);
    // Held for the whole of the next call, so waiting cannot help and the timeout has to end it.
    db().exec("BEGIN IMMEDIATE");
    auto r = row.call();
    // Released before the checks, so a failing one cannot leave the database locked for the next
    // row.
    db().exec("COMMIT");
    EXPECT_EQ(r.status, 503) << r.raw;
    EXPECT_EQ(r.body["code"], "busy");
    EXPECT_EQ(r.header("Retry-After"), "1");
    EXPECT_EQ(row.call().status, 200);  // and goes through once the database is free
  }
}

}  // namespace
