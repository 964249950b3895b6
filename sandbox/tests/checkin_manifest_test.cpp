// The offline manifest: which tickets it holds and in what state, its text, and its
// compression. The door codes are the ones sandbox/DEMO.md lists.
#include <httplib.h>
#include <zlib.h>

#include "areas/checkin/manifest_writer.h"
#include "checkin_support.h"
#include "core/business_constants.h"
#include "util/time_format.h"

namespace {

// Checks the ticket list a door client downloads, at three levels: the fields and selection of
// tickets, the escaping of the JSON text, and the bytes sent over HTTP. The selection test
// compares each ticket's listing with what an online scan of it answers, using tickets written
// straight to the database. For the compression test this helper unpacks a reply, which must equal
// the uncompressed one byte for byte.
std::string gunzip(const std::string& in) {
  // Zeroing the struct leaves the allocator fields null, which tells zlib to use its own. They
  // have to be set before inflateInit2 reads them.
  z_stream z{};
  // 15 is the largest window, 32 KB, and adding 16 makes zlib accept only the gzip wrapper, so a
  // bare zlib stream fails.
  EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
  std::string out;
  char buf[1 << 16];
  // zlib declares its input pointer as non-const by default, but inflate only reads from it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  // Each pass yields at most 65536 bytes. A whole stream ends the loop with Z_STREAM_END; a
  // truncated one ends it with an error once inflate can make no more progress, and the check
  // after the loop reports that.
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    // avail_out is the room left over, so the difference is what this pass wrote.
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  EXPECT_EQ(rc, Z_STREAM_END) << "not a whole gzip stream";
  return out;
}

TEST_F(CheckinTest, ManifestHoldsTheDoorsTicketsWithTheirState) {
  auto event = meetup();
  // Gives the manifest one check-in made at the test's start time, next to those the demo data
  // already has.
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
  std::map<std::string, json> byCode;
  for (const auto& t : m["tickets"]) byCode[t["code"]] = t;
  // A repeated code would overwrite its entry in the map, so equal sizes prove that each ticket is
  // listed once.
  EXPECT_EQ(byCode.size(), m["tickets"].size());
  EXPECT_LT(byCode.size(), 60u);  // the event's cancelled tickets are left out
  // count() looks a code up without adding it, where operator[] would insert an empty entry for a
  // missing one.
  EXPECT_EQ(byCode.count(kCancelled), 0u);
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
    // Parsing the text back guards against an expected string above that is itself not valid JSON.
    EXPECT_EQ(json::parse(out).get<std::string>(), row.in);
  }
  // An event name that needs escapes still gives a manifest that parses.
  auto created = callJson("POST", "/events", json{{"name", "Quote \" and \\ and Ćevap"}}, demoToken());
  auto uuid = created.body["data"]["uuid"].get<std::string>();
  auto r = call("GET", "/events/" + uuid + "/checkin/manifest", "", demoToken());
  ASSERT_TRUE(r.body.is_object()) << r.raw;
  EXPECT_EQ(r.body["data"]["event"]["name"], "Quote \" and \\ and Ćevap");
  // An event without tickets gives an empty array, not null or a missing key.
  EXPECT_EQ(r.body["data"]["tickets"], json::array());
}

TEST_F(CheckinTest, ManifestLeavesOutCancelledTicketsAsTheScanRefusesThem) {
  auto uuid =
      callJson("POST", "/events", json{{"name", "Door states"}}, demoToken()).body["data"]["uuid"].get<std::string>();
  TicketBench bench(db(), uuid);
  struct Row {
    std::string what, code;
    int orderStatus;
    bool cancelled;
    bool listed;             // in the manifest
    std::string scanResult;  // what the service answers online
  };
  // Status 0 means no order. A cancelled ticket or a cancelled order keeps a ticket off the list,
  // except that a refunded one stays on it although it is cancelled too. Unpaid tickets are listed
  // even though the online scan refuses them.
  const std::vector<Row> rows = {
      {"paid", "ZTS-PAID", kOrderPaid, false, true, "success"},
      {"no order", "ZTS-GUEST", 0, false, true, "success"},
      {"unpaid: the client leaves it to the service", "ZTS-PEND", kOrderPending, false, true, "not_found"},
      {"awaiting a transfer", "ZTS-WIRE", kOrderAwaitingManualPayment, false, true, "not_found"},
      {"refunded, which cancels the ticket too", "ZTS-REFD", kOrderRefunded, true, true, "refunded"},
      {"order cancelled", "ZTS-CANC", kOrderCancelled, true, false, "not_found"},
      {"order cancelled, ticket not marked", "ZTS-CANC2", kOrderCancelled, false, false, "not_found"},
      {"ticket cancelled in a paid order", "ZTS-TCAN", kOrderPaid, true, false, "not_found"},
      {"ticket without an order withdrawn", "ZTS-GCAN", 0, true, false, "not_found"},
  };
  for (const auto& row : rows) bench.add(row.code, row.orderStatus, row.cancelled);
  auto manifest = call("GET", "/events/" + uuid + "/checkin/manifest", "", demoToken());
  ASSERT_EQ(manifest.status, 200) << manifest.raw;
  std::set<std::string> listed;
  for (const auto& t : manifest.body["data"]["tickets"]) listed.insert(t["code"]);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(listed.count(row.code), row.listed ? 1u : 0u);
    auto r = scan(row.code, uuid);
    EXPECT_EQ(r.body["result"], row.scanResult) << r.raw;
    // Unpaid tickets also answer not_found, so the message is what ties the refusal to the
    // cancellation.
    if (!row.listed) EXPECT_EQ(r.body["message"], "This ticket was cancelled.");
  }
}

TEST_F(CheckinTest, ManifestIsGzippedWhenTheClientAcceptsIt) {
  // This test talks to the server with a bare HTTP client, so it spells out the full path prefix
  // that the fixture's calls do not need.
  auto path = std::string("/api/organizer/v1/events/") + meetup() + "/checkin/manifest";
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);  // to see the bytes on the wire
  auto get = [&](const std::string& p, const std::string& acceptEncoding) {
    httplib::Headers headers{{"Authorization", "Bearer " + demoToken()}};
    if (!acceptEncoding.empty()) headers.emplace("Accept-Encoding", acceptEncoding);
    auto res = client.Get(p, headers);
    EXPECT_TRUE(res) << p;
    // A failed connection yields an empty response, so the status checks fail instead of a null
    // result being dereferenced.
    return res ? *res : httplib::Response();
  };
  auto plain = get(path, "");
  ASSERT_EQ(plain.status, 200);
  // With exceptions turned off, unparsable text gives a discarded value, which is not an object.
  ASSERT_TRUE(json::parse(plain.body, nullptr, false).is_object());
  // Vary is required on the uncompressed reply too, or a shared cache could hand one client's
  // encoding to another.
  EXPECT_NE(plain.get_header_value("Vary").find("Accept-Encoding"), std::string::npos);
  struct Row {
    std::string acceptEncoding;
    bool gzipped;
  };
  // The header is read as a list: names match in either case, * covers gzip, and a quality of 0
  // rules gzip out although it is named.
  for (const auto& row : std::vector<Row>{{"", false},
                                          {"gzip", true},
                                          {"gzip, deflate, br", true},  // what the web engine sends
                                          {"br, GZIP;q=0.5", true},
                                          {"*", true},
                                          {"br", false},
                                          {"deflate", false},
                                          {"gzip;q=0", false},
                                          {"identity", false}}) {
    SCOPED_TRACE("Accept-Encoding: " + row.acceptEncoding);
    auto res = get(path, row.acceptEncoding);
    ASSERT_EQ(res.status, 200);
    EXPECT_EQ(res.get_header_value("Content-Encoding"), row.gzipped ? "gzip" : "");
    EXPECT_EQ(res.get_header_value("Content-Type"), "application/json; charset=utf-8");
    if (row.gzipped) {
      // Demands that compression shrink the manifest to less than a quarter of its size.
      EXPECT_LT(res.body.size() * 4, plain.body.size());
      EXPECT_EQ(gunzip(res.body), plain.body);
    } else {
      EXPECT_EQ(res.body, plain.body);
    }
  }
  // A small answer is not worth the work and goes out as it is.
  auto small = get("/api/organizer/v1/events/" + meetup() + "/checkin/stats", "gzip");
  EXPECT_EQ(small.get_header_value("Content-Encoding"), "");
  EXPECT_TRUE(json::parse(small.body, nullptr, false).is_object());
}

}  // namespace
