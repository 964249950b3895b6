// Participants of an event: the list with its search, entered filter, counts and paging, the
// row a buyer's orders add up to, access, and the .xlsx export opened and read back.
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>

#include "areas/participants/participants_sheet.h"
#include "core/business_constants.h"
#include "test_support.h"
#include "util/time_format.h"

namespace {

// The cells of each row of a worksheet's XML, by row number, as text ("A1" -> "Name").
using Cells = std::map<std::string, std::string>;

// Runs the unzip tool, which must be installed, and collects what it prints. A failed start, a
// missing entry and an empty entry all give an empty string, so callers check for emptiness where
// the entry is required.
std::string unzipEntry(const std::filesystem::path& file, const std::string& entry) {
  const auto command = "unzip -p '" + file.string() + "' '" + entry + "' 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  std::array<char, 4096> buffer;
  while (auto n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // A non-zero exit status discards whatever was read, so a partly unpacked entry is not mistaken
  // for a whole one.
  return ::pclose(pipe) == 0 ? out : std::string();
}

// The ampersand is decoded last. The text "&amp;lt;" stands for a literal "&lt;"; decoding "&amp;"
// first would turn it into "&lt;" and then wrongly into "<".
std::string unescapeXml(std::string s) {
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    // The search resumes behind the replacement, so a decoded "&" is not joined with the text
    // after it and decoded again: "&amp;amp;" ends as "&amp;".
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
  }
  return s;
}

// Inline strings (<is><t>), shared strings (t="s", an index) and numbers (<v>).
Cells readCells(const std::string& sheet, const std::vector<std::string>& shared) {
  Cells cells;
  // Group 1 is the cell's reference, such as "B2", group 2 its other attributes and group 3 its
  // body. A self-closed cell takes the first alternative and leaves group 3 empty. The reference
  // has to be the first attribute.
  static const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(?:/>|>(.*?)</c>))re");
  static const std::regex text(R"re(<t[^>]*>(.*?)</t>)re");
  static const std::regex value(R"re(<v>(.*?)</v>)re");
  for (std::sregex_iterator it(sheet.begin(), sheet.end(), cell), end; it != end; ++it) {
    const std::string attrs = (*it)[2], body = (*it)[3];
    std::smatch m;
    // Inline text wins over a value. For a value, t="s" marks an index into the shared strings,
    // and an index out of range throws. A cell with neither gets no map entry, which is what the
    // count(...) == 0 checks on blank rows rely on.
    if (std::regex_search(body, m, text))
      cells[(*it)[1]] = unescapeXml(m[1]);
    else if (std::regex_search(body, m, value))
      cells[(*it)[1]] = attrs.find("t=\"s\"") != std::string::npos ? shared.at(std::stoul(m[1].str())) : m[1].str();
  }
  return cells;
}

// The position in the result is the index that cells refer to, so the third item is string 2. Just
// the first text run of an item is kept. Empty input gives an empty list, which suits a workbook
// with inline strings alone.
std::vector<std::string> sharedStrings(const std::string& xml) {
  std::vector<std::string> out;
  static const std::regex item(R"re(<si>.*?<t[^>]*>(.*?)</t>.*?</si>)re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), item), end; it != end; ++it)
    out.push_back(unescapeXml((*it)[1]));
  return out;
}

// Expected numbers come from SQL on the service's database and actual ones from its routes, so the
// two can be compared. Event names refer to the demo data the service is seeded with.
class ParticipantsTest : public ServiceTest {
 protected:
  // The query has to yield a row; its first column is the result.
  std::int64_t count(const std::string& sql) {
    Stmt s(db(), sql);
    s.step();
    return s.integer(0);
  }
  std::string eventUuid(const std::string& name) {
    Stmt s(db(), "SELECT uuid FROM events WHERE name = ?");
    s.with(name);
    return s.step() ? s.text(0) : std::string();
  }
  // The event has to exist, as the id is read with no fallback; eventUuid gives an empty string
  // instead.
  std::int64_t eventId(const std::string& name) {
    Stmt s(db(), "SELECT id FROM events WHERE name = ?");
    s.with(name).step();
    return s.integer(0);
  }

  // A buyer of the meetup with a known history: a paid order of three tickets (one checked
  // in), a refunded order of one, a Telegram handle and one answer given twice (the later
  // answer counts).
  void addKnownBuyer() {
    const auto org = service->seedResult().organizerId;
    const auto event = eventId("Tech Meetup Belgrade");
    Stmt(db(),
         "INSERT INTO buyers (organizer_id, participant_key, name, email, phone, telegram, created_at)"
         " VALUES (?, 'known/key 1', 'Zora Known-Buyer', 'zora@example.com', '+381 60 111', '@zora', 0)")
        .with(org)
        .run();
    // Taken right after the buyer's insert, because the orders below insert rows of their own and
    // move the last id on.
    const auto buyer = db().lastInsertId();
    // Adds an order with its tickets and returns the order's id. The signature also serves as the
    // order number and as the prefix of the ticket codes, such as "known-1-T0", and the first
    // checkedIn tickets get a check-in.
    auto order = [&](const std::string& sig, int status, std::int64_t at, int tickets, std::int64_t checkedIn) {
      Stmt(db(),
           "INSERT INTO orders (organizer_id, event_id, buyer_id, signature, number, status_id, created_at)"
           " VALUES (?, ?, ?, ?, ?, ?, ?)")
          .with(org, event, buyer, sig, sig, status, at)
          .run();
      const auto orderId = db().lastInsertId();
      for (int i = 0; i < tickets; ++i) {
        // Tickets of an order that is not paid are stored as cancelled. That is what separates the
        // 4 tickets counted in total from the 3 that admit.
        Stmt(db(), "INSERT INTO tickets (event_id, order_id, code, is_cancelled, created_at) VALUES (?, ?, ?, ?, ?)")
            .with(event, orderId, sig + "-T" + std::to_string(i), status != kOrderPaid, at)
            .run();
        // Here the last inserted id is the ticket's, so this must directly follow the ticket's
        // insert.
        if (i < checkedIn)
          Stmt(db(), "INSERT INTO checkins (ticket_id, checked_in_at) VALUES (?, ?)")
              .with(db().lastInsertId(), at)
              .run();
      }
      return orderId;
    };
    // The paid order is two hours before the test's start and the refunded one an hour before. The
    // refunded order is therefore the later one and decides both the last order time and the
    // answer that counts.
    const auto first = order("known-1", kOrderPaid, kTestStart - 7200, 3, 1);
    const auto second = order("known-2", kOrderRefunded, kTestStart - 3600, 1, 0);
    Stmt field(db(), "SELECT id FROM custom_fields WHERE event_id = ? AND label = 'T-shirt size'");
    field.with(event).step();
    // The same field is answered "M" in the first order and "XL" in the second; the tests expect
    // "XL" alone.
    Stmt(db(), "INSERT INTO order_answers (order_id, custom_field_id, value) VALUES (?, ?, 'M'), (?, ?, 'XL')")
        .with(first, field.integer(0), second, field.integer(0))
        .run();
  }

  // The query is appended as it is, so it has to bring its own "?"; an empty one exports without
  // filters.
  Response exportFile(const std::string& uuid, const std::string& query, const std::string& token) {
    return call("GET", "/events/" + uuid + "/participants/export" + query, "", token);
  }
  // The worksheet's cells of a downloaded file.
  Cells sheetOf(const Response& r) {
    const auto file = dir / "export.xlsx";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before unzip opens it. Binary mode keeps the archive's bytes unchanged. A second export in
    // the same test overwrites the first.
    std::ofstream(file, std::ios::binary) << r.raw;
    const auto sheet = unzipEntry(file, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(sheet.empty()) << "no worksheet in the file";
    EXPECT_NE(sheet.find("<cols>"), std::string::npos) << "the columns have no widths";
    return readCells(sheet, sharedStrings(unzipEntry(file, "xl/sharedStrings.xml")));
  }
};

TEST(ParticipantsSheetRules, StatusFollowsTheAdmittingTickets) {
  struct Row {
    const char* name;
    std::int64_t total, checkedIn;
    const char* status;
  };
  // The first row matters: with 0 of 0 tickets inside, a bare comparison of the two numbers would
  // read as "Checked in", yet the status has to stay empty.
  for (const auto& c : std::vector<Row>{{"nothing admits", 0, 0, ""},
                                        {"none inside", 3, 0, "Not checked in"},
                                        {"some inside", 3, 1, "Partial"},
                                        {"all inside", 2, 2, "Checked in"}}) {
    ParticipantRow row;
    row.ticketsTotal = c.total;
    row.ticketsCheckedIn = c.checkedIn;
    EXPECT_EQ(ParticipantsSheet::entryStatus(row), c.status) << c.name;
  }
  // Labels of an event's custom fields follow the fixed columns, hence the check on the last
  // header.
  EXPECT_EQ(ParticipantsSheet::headers({{7, "T-shirt size"}}).back(), "T-shirt size");
}

TEST_F(ParticipantsTest, ListFiltersCountsAndPages) {
  const auto uuid = eventUuid("Summer Sound Festival");
  // DISTINCT, because the list has one row per buyer however many orders the buyer placed.
  const auto buyers = count(
      "SELECT count(DISTINCT o.buyer_id) FROM orders o JOIN events e ON e.id = o.event_id"
      " WHERE e.name = 'Summer Sound Festival'");
  ASSERT_GT(buyers, 7);  // more than one page of 7 below
  const auto base = "/events/" + uuid + "/participants";
  auto all = call("GET", base + "?per_page=100", "", demoToken());
  ASSERT_EQ(all.status, 200) << all.raw;
  const auto& meta = all.body["meta"];
  EXPECT_EQ(meta["total"], buyers);
  EXPECT_EQ(meta["counts"]["total"], buyers);
  EXPECT_EQ(meta["event"]["name"], "Summer Sound Festival");
  // Taken from the answer itself; the filtered requests below then have to agree with it through
  // their totals and the status of their rows.
  const auto entered = meta["counts"]["entered"].get<std::int64_t>();
  EXPECT_EQ(meta["counts"]["not_entered"], buyers - entered);
  const auto email = all.body["data"][0]["email"].get<std::string>();
  std::string upperEmail;
  for (char c : email) upperEmail += c == '@' ? std::string("%40") : std::string(1, static_cast<char>(std::toupper(c)));

  struct Row {
    const char* name;
    std::string query;
    std::int64_t total;
    const char* everyStatus;  // the entered_status of every row, or null for a mix
  };
  for (const auto& c : std::vector<Row>{
           {"checked in", "&entered=yes", entered, "entered"},
           {"not yet", "&entered=no", buyers - entered, "not_entered"},
           {"an e-mail in capitals", "&search=" + upperEmail, 1, nullptr},
       }) {
    auto r = call("GET", base + "?per_page=100" + c.query, "", demoToken());
    ASSERT_EQ(r.status, 200) << c.name << ": " << r.raw;
    EXPECT_EQ(r.body["meta"]["total"], c.total) << c.name;
    // A page holds at most 100 rows here, so a larger total still returns 100.
    EXPECT_EQ(r.body["data"].size(), static_cast<std::size_t>(std::min<std::int64_t>(c.total, 100))) << c.name;
    if (c.everyStatus)
      for (const auto& p : r.body["data"]) EXPECT_EQ(p["entered_status"], c.everyStatus) << c.name;
  }
  // The chips' counts follow the search, not the entered filter.
  auto searched = call("GET", base + "?entered=yes&search=" + upperEmail, "", demoToken());
  EXPECT_EQ(searched.body["meta"]["counts"]["total"], 1);

  // Pages join up without gaps or repeats.
  std::set<std::string> keys;
  // With 15 buyers this would read pages of 7, 7 and 1. A failed insert into the set means a
  // repeated participant, and the final size shows whether one was skipped.
  for (int page = 1;; ++page) {
    auto r = call("GET", base + "?per_page=7&page=" + std::to_string(page), "", demoToken());
    ASSERT_EQ(r.status, 200) << r.raw;
    for (const auto& p : r.body["data"]) EXPECT_TRUE(keys.insert(p["participant_key"]).second);
    if (r.body["meta"]["current_page"] >= r.body["meta"]["last_page"]) break;
  }
  EXPECT_EQ(static_cast<std::int64_t>(keys.size()), buyers);

  // A page size of 100 was accepted above and 101 is refused, so the limit is 100. An event
  // without buyers is a normal answer with total 0, unlike an unknown event, which gives 404.
  runCases({
      {"an unknown filter", "GET", base + "?entered=maybe", "", true, 422, "/errors/entered", nullptr},
      {"a page too large", "GET", base + "?per_page=101", "", true, 422, "/errors/per_page", nullptr},
      {"no token", "GET", base, "", false, 401, "", nullptr},
      {"an unknown event", "GET", "/events/nope/participants", "", true, 404, "", nullptr},
      {"an event without buyers", "GET", "/events/" + eventUuid("Autumn Design Workshop") + "/participants", "", true,
       200, "/meta/total", 0},
  });
}

TEST_F(ParticipantsTest, OneBuyerAddsUpTheirOrders) {
  addKnownBuyer();
  // The search is in lower case while the stored name is "Zora Known-Buyer", and it has to single
  // out that one row.
  auto r =
      call("GET", "/events/" + eventUuid("Tech Meetup Belgrade") + "/participants?search=known-buyer", "", demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  ASSERT_EQ(r.body["data"].size(), 1u) << r.raw;
  const auto& p = r.body["data"][0];
  EXPECT_EQ(p["participant_key"], "known/key 1");
  EXPECT_EQ(p["orders_count"], 2);
  EXPECT_EQ(p["tickets_count"], 4);  // the refunded order's ticket too
  EXPECT_EQ(p["tickets_total"], 3);  // only those that admit
  EXPECT_EQ(p["tickets_checked_in"], 1);
  // One of three admitting tickets is checked in, which is not enough: the list has no middle
  // state, while the spreadsheet shows the same buyer as "Partial".
  EXPECT_EQ(p["entered_status"], "not_entered");
  // The refunded order still counts as the last one.
  EXPECT_EQ(p["last_order_at"], isoUtc(kTestStart - 3600));
  EXPECT_EQ(p["contact_fields"], json::parse(R"([{"label_key":"contact_email","value":"zora@example.com"},)"
                                             R"({"label_key":"contact_phone","value":"+381 60 111"},)"
                                             R"({"label_key":"contact_telegram","value":"@zora"}])"));
  // Two orders answered the same field, but the row shows it once.
  ASSERT_EQ(p["custom_answers"].size(), 1u);
  EXPECT_EQ(p["custom_answers"][0]["label"], "T-shirt size");
  EXPECT_EQ(p["custom_answers"][0]["value"], "XL");  // the later order's answer
}

// Checks the cells of one known buyer and then the row count under the entered filter. Columns A
// to J are fixed and the event's custom fields start at K. Numbers are compared as text because
// readCells returns them that way. The date may differ by 0.001 of a day, about 86 seconds.
TEST_F(ParticipantsTest, ExportIsASpreadsheetOfTheFilteredRows) {
  addKnownBuyer();
  const auto uuid = eventUuid("Tech Meetup Belgrade");
  auto r = exportFile(uuid, "?search=known-buyer", demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.header("Content-Type"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(r.header("Content-Length"), std::to_string(r.raw.size()));
  auto cells = sheetOf(r);
  EXPECT_EQ(cells["A1"], "Name");
  EXPECT_EQ(cells["B1"], "E-mail");
  EXPECT_EQ(cells["J1"], "Last order (UTC)");
  EXPECT_EQ(cells["K1"], "T-shirt size");
  EXPECT_EQ(cells["L1"], "Name on the badge");
  EXPECT_EQ(cells["A2"], "Zora Known-Buyer");
  EXPECT_EQ(cells["B2"], "zora@example.com");
  EXPECT_EQ(cells["D2"], "@zora");
  EXPECT_EQ(cells["E2"], "4");
  EXPECT_EQ(cells["F2"], "3");
  EXPECT_EQ(cells["G2"], "1");
  EXPECT_EQ(cells["H2"], "Partial");
  EXPECT_EQ(cells["I2"], "2");
  // A date cell: the day count since 1899-12-30 (2025-06-15 14:06:40 UTC).
  EXPECT_NEAR(std::stod(cells["J2"]), 45823.588, 0.001);
  EXPECT_EQ(cells["K2"], "XL");
  EXPECT_EQ(cells.count("A3"), 0u) << "only the searched participant";

  // The entered filter applies as in the list: a header and one row per checked-in buyer.
  auto list = call("GET", "/events/" + uuid + "/participants?entered=yes", "", demoToken());
  auto entered = exportFile(uuid, "?entered=yes", demoToken());
  ASSERT_EQ(entered.status, 200);
  auto rows = sheetOf(entered);
  const auto expected = list.body["meta"]["total"].get<std::int64_t>();
  // With no entered buyers the loop at the end would check nothing.
  ASSERT_GT(expected, 0);
  // The header takes row 1, so 5 buyers fill rows 2 to 6: A6 has to exist and A7 must not.
  EXPECT_EQ(rows.count("A" + std::to_string(expected + 1)), 1u);
  EXPECT_EQ(rows.count("A" + std::to_string(expected + 2)), 0u);
  // "Partial" must not appear here, which also covers the known buyer with one of three tickets
  // used.
  for (std::int64_t row = 2; row <= expected + 1; ++row) EXPECT_EQ(rows["H" + std::to_string(row)], "Checked in");
}

TEST_F(ParticipantsTest, AnEventWithoutBuyersExportsTheHeaderRow) {
  auto r = exportFile(eventUuid("Autumn Design Workshop"), "", demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  auto cells = sheetOf(r);
  EXPECT_EQ(cells["A1"], "Name");
  EXPECT_EQ(cells["I1"], "Orders");
  // count is used because reading with [] would add the missing key to the map.
  EXPECT_EQ(cells.count("A2"), 0u);
  // The temporary file is gone once the answer is sent.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    EXPECT_EQ(entry.path().filename().string().rfind("zentia-participants-", 0), std::string::npos) << entry.path();
}

// The uuid belongs to a real event, so the 404 comes from the ownership check, the same answer as
// for an event that does not exist. Without a token the request stops earlier, at 401.
TEST_F(ParticipantsTest, AnotherOrganizersEventIsNotFound) {
  const auto uuid = eventUuid("Summer Sound Festival");
  auto other = registerAccount("Other Org", "other@zentia.test");
  EXPECT_EQ(call("GET", "/events/" + uuid + "/participants", "", other).status, 404);
  EXPECT_EQ(exportFile(uuid, "", other).status, 404);
  EXPECT_EQ(exportFile(uuid, "", "").status, 401);
}

}  // namespace
