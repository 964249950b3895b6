// Ticket codes match whatever their letter case, in scans and uploads alike, through an
// index rather than a scan of every ticket.
#include "areas/checkin/checkin_store.h"
#include "checkin_support.h"

namespace {

// Respells known ticket codes and sends them through single scans and batch uploads, expecting the
// same outcome as for the stored spelling. Two helpers produce the spellings; the scan and upload
// tests admit tickets as they go, so later entries depend on earlier ones. The last test goes
// below the service, checking the query plan of the lookup and the uniqueness rule that keeps its
// answer to one ticket.
std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, hence the detour through
  // unsigned char.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Lowers every second character from the first on: ZTN7F5P1KB34ET6 becomes zTn7f5p1kB34eT6.
std::string mixed(std::string s) {
  for (std::size_t i = 0; i < s.size(); i += 2)
    s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  return s;
}

TEST_F(CheckinTest, ScannedCodesMatchWhateverTheirCase) {
  auto event = meetup();
  struct Row {
    std::string what, typed, ticket, result;
  };
  // Order matters: the first row admits kPaid[0], which is why the second finds it already checked
  // in.
  for (const auto& row : std::vector<Row>{
           {"lower case", lower(kPaid[0]), kPaid[0], "success"},
           {"the same ticket in upper case", kPaid[0], kPaid[0], "already_checked_in"},
           {"mixed case", mixed(kPaid[1]), kPaid[1], "success"},
           {"used ticket in lower case", lower(kPaidUsed), kPaidUsed, "already_checked_in"},
           {"refunded in lower case", lower(kRefunded), kRefunded, "refunded"},
           {"unpaid in lower case", lower(kPending), kPending, "not_found"},
           {"cancelled in mixed case", mixed(kCancelled), kCancelled, "not_found"},
           {"another event's ticket in lower case", lower(kFestivalPaid), kFestivalPaid, "wrong_event"},
           {"one character off", lower(kPaid[2]).substr(0, 14) + "!", "", "not_found"},
       }) {
    SCOPED_TRACE(row.what);
    auto r = scan(row.typed, event);
    EXPECT_EQ(r.body["result"], row.result) << r.raw;
    // The answer names the ticket as it is spelt, whatever was typed.
    EXPECT_EQ(r.body["data"].is_null() ? json("") : r.body["data"]["ticket"]["code"], row.ticket);
  }
  // The history lists the ticket's own spelling too.
  EXPECT_EQ(history()[0]["code"], lower(kPaid[2]).substr(0, 14) + "!");
  EXPECT_EQ(history()[1]["code"], kFestivalPaid);
}

TEST_F(CheckinTest, UploadedCodesMatchWhateverTheirCase) {
  auto event = meetup();
  // Admitted online beforehand, so the third upload item meets a standing check-in under yet
  // another spelling.
  scan(lower(kPaid[3]), event);
  auto r = sync(event, json::array({
                           item("h0000000-0000-4000-8000-000000000001", lower(kPaid[0])),
                           item("h0000000-0000-4000-8000-000000000002", kPaid[0]),
                           item("h0000000-0000-4000-8000-000000000003", mixed(kPaid[3])),
                           item("h0000000-0000-4000-8000-000000000004", lower(kFestivalPaid)),
                       }));
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& res = r.body["data"]["results"];
  std::vector<std::string> results;
  for (const auto& x : res) results.push_back(x["result"]);
  EXPECT_EQ(results, (std::vector<std::string>{"success", "already_checked_in", "already_checked_in", "wrong_event"}));
  EXPECT_EQ(res[1]["checkin"], res[0]["checkin"]);  // one ticket, one admission
  EXPECT_EQ(res[0]["ticket_id"], res[1]["ticket_id"]);
}

TEST_F(CheckinTest, CodeLookupUsesTheCaseInsensitiveIndex) {
  Stmt plan(db(), std::string("EXPLAIN QUERY PLAN ") + kTicketByCodeSql);
  plan.with("ZT07X43WB81Q1ND", 1);
  // The fourth column of EXPLAIN QUERY PLAN holds the readable description of each step.
  std::string steps;
  while (plan.step()) steps += plan.text(3) + "\n";
  EXPECT_NE(steps.find("SEARCH t USING INDEX tickets_code_nocase (code=?)"), std::string::npos) << steps;
  EXPECT_EQ(steps.find("SCAN t"), std::string::npos) << steps;
  // Unique without regard to case: a lookup can never find two tickets.
  Stmt e(db(), "SELECT event_id FROM tickets WHERE code = ?");
  e.with(kPaid[0]).step();
  Stmt twin(db(), "INSERT INTO tickets (event_id, code, created_at) VALUES (?, ?, 0)");
  // The twin differs only in letter case, so a case-sensitive unique index would let it in.
  twin.with(e.integer(0), lower(kPaid[0]));
  EXPECT_THROW(twin.run(), DbError);
}

}  // namespace
