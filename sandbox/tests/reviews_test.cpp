// Reviews: statistics over the demo reviews, the list's filters and paging, and moderation
// with the moves it allows and the refusals it answers, one by one and in bulk.
#include "test_support.h"

namespace {

// The fixture pairs requests to the review endpoints with direct reads of the database. Tests pick
// a review with reviewWith(), build its address with path(), send the move, and can confirm the
// stored state with statusOf() without relying on the answer. The expected numbers assume
// untouched demo data at the start of a test: ModerationMoves publishes a waiting review, yet
// BulkMovesAllOrNothing still counts five.
class ReviewsTest : public ServiceTest {
 protected:
  // Returns the lowest matching id, so the choice is repeatable, or 0 when nothing matches. The
  // condition is pasted into the SQL as it stands, so it must be a complete expression. Keep the
  // id in a variable: once a move changes the status, the same condition finds a different review.
  std::int64_t reviewWith(const std::string& where) {
    Stmt s(db(), "SELECT id FROM reviews WHERE " + where + " ORDER BY id LIMIT 1");
    return s.step() ? s.integer(0) : 0;
  }
  // An unknown id gives an empty string, which differs from the statuses the tests expect, so a
  // missing row fails the comparison.
  std::string statusOf(std::int64_t id) {
    Stmt s(db(), "SELECT status FROM reviews WHERE id = ?");
    s.with(id);
    return s.step() ? s.text(0) : std::string();
  }
  // With id 7 this gives "/reviews/7", and with the action "publish" it gives
  // "/reviews/7/publish".
  std::string path(std::int64_t id, const std::string& action = "") {
    return "/reviews/" + std::to_string(id) + (action.empty() ? "" : "/" + action);
  }
};

TEST_F(ReviewsTest, StatsCountTheDemoReviews) {
  auto r = call("GET", "/reviews/stats", "", demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  const auto& d = r.body["data"];
  // The three statuses below add up to 13 of the 14, so one demo review is in none of them. The
  // reviews needing a response are not a further group: they are published ones without a reply.
  EXPECT_EQ(d["total"], 14);
  EXPECT_EQ(d["pending"], 5);
  EXPECT_EQ(d["published"], 6);
  EXPECT_EQ(d["rejected"], 2);
  EXPECT_EQ(d["need_response"], 3);
  // The tolerance accepts an average whether or not the service rounds it to two decimals.
  EXPECT_NEAR(d["avg_rating"].get<double>(), 3.36, 0.01);

  // A new account has no reviews, so there is nothing to average. The service must answer null
  // there, not 0, which would read as a rating.
  auto empty = call("GET", "/reviews/stats", "", registerAccount("New", "new@reviews.test"));
  EXPECT_EQ(empty.body["data"]["total"], 0);
  EXPECT_TRUE(empty.body["data"]["avg_rating"].is_null());
}

TEST_F(ReviewsTest, ListFilters) {
  struct Row {
    const char* name;
    std::string query;
    int total;
  };
  // Filters narrow together: waiting reviews combined with need_response=1 give none, because the
  // switch picks published reviews. Setting need_response=0 means no filter, not "already
  // answered", so it returns 14 again. A search of blanks is likewise ignored.
  for (const auto& row : std::vector<Row>{
           {"everything", "", 14},
           {"waiting for moderation", "status=moderated", 5},
           {"published", "status=published", 6},
           {"rejected", "status=rejected", 2},
           {"published without a reply", "need_response=1", 3},
           {"the switch off", "need_response=0", 14},
           {"need_response with a status that has none", "status=moderated&need_response=1", 0},
           {"search in the text, any case", "search=STREAM", 1},
           {"search by customer name", "search=Olga", 1},
           {"search in Cyrillic", "search=%D0%BA%D0%BE%D0%BD%D1%86%D0%B5%D1%80%D1%82", 1},
           {"search matching nothing", "search=zzzz", 0},
           {"blank search is no search", "search=%20%20", 14},
       }) {
    SCOPED_TRACE(row.name);
    // A page of 20 holds all 14 demo reviews, so the length of the list must equal the total. The
    // first row leaves a bare "&" at the end of the address, which must do no harm.
    auto r = call("GET", "/reviews?per_page=20&" + row.query, "", demoToken());
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["data"]["meta"]["total"], row.total);
    EXPECT_EQ(r.body["data"]["reviews"].size(), static_cast<std::size_t>(row.total));
    EXPECT_FALSE(r.body.contains("meta")) << "page numbers belong inside data";
  }
  // An unknown status is refused, not treated as a filter that matches nothing.
  EXPECT_EQ(call("GET", "/reviews?status=lost", "", demoToken()).status, 422);
}

TEST_F(ReviewsTest, PagesInNewestFirstOrder) {
  // Fourteen reviews in pages of five make 5, 5 and 4, hence three pages with four reviews on the
  // last.
  auto first = call("GET", "/reviews?per_page=5&page=1", "", demoToken()).body["data"];
  auto third = call("GET", "/reviews?per_page=5&page=3", "", demoToken()).body["data"];
  EXPECT_EQ(first["meta"]["last_page"], 3);
  EXPECT_EQ(first["reviews"].size(), 5u);
  EXPECT_EQ(third["reviews"].size(), 4u);
  // Comparing the times as text gives the right order as long as they share one fixed format that
  // starts with the year. Equal times are allowed.
  EXPECT_GE(first["reviews"][0]["created_at"].get<std::string>(), first["reviews"][1]["created_at"].get<std::string>());
  const auto& review = first["reviews"][0];
  EXPECT_EQ(review["event"]["name"], "Jazz Evening at the Fortress");
  EXPECT_TRUE(review["event"]["uuid"].is_string());
}

// One review goes through the moves in an order that matters: waiting, rejected, published,
// answered. A reply is accepted only once the review is published. The variable keeps its name
// although the review soon stops being pending.
TEST_F(ReviewsTest, ModerationMoves) {
  auto pending = reviewWith("status = 'moderated'");
  auto r = callJson("POST", path(pending, "reject"), json{{"reason", "conflict"}, {"comment", "  Staff member  "}},
                    demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["data"]["status"], "rejected");
  EXPECT_EQ(r.body["data"]["rejection_reason"], "conflict");
  // The comment was sent with spaces around it and must come back trimmed.
  EXPECT_EQ(r.body["data"]["rejection_comment"], "Staff member");

  // Publishing a rejected review clears the rejection; the cabinet sends no body here.
  r = call("POST", path(pending, "publish"), "", demoToken(), {{"Content-Type", "application/json"}});
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["data"]["status"], "published");
  EXPECT_TRUE(r.body["data"]["rejection_reason"].is_null());

  r = callJson("POST", path(pending, "respond"), json{{"response", " Thank you! "}}, demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["data"]["organizer_response"], "Thank you!");
  EXPECT_TRUE(r.body["data"]["organizer_responded_at"].is_string());
  r = callJson("POST", path(pending, "respond"), json{{"response", "Thanks again."}}, demoToken());
  EXPECT_EQ(r.body["data"]["organizer_response"], "Thanks again.") << "a second reply replaces the first";
}

TEST_F(ReviewsTest, RefusedModeration) {
  auto pending = reviewWith("status = 'moderated'");
  auto published = reviewWith("status = 'published'");
  auto rejected = reviewWith("status = 'rejected'");
  struct Row {
    const char* name;
    std::string path;
    json body;
    int status;
    std::string message;
  };
  // A null body is sent as no body at all, while json::object() is sent as "{}". An empty message
  // means that only the status is checked. The rows share three reviews, so a move that wrongly
  // succeeded would also change the starting point of later rows.
  for (const auto& row : std::vector<Row>{
           {"reject without a reason", path(pending, "reject"), json::object(), 422,
            "Choose a reason for the rejection."},
           {"reject with a blank reason", path(pending, "reject"), json{{"reason", "  "}}, 422,
            "Choose a reason for the rejection."},
           {"reject with an unknown reason", path(pending, "reject"), json{{"reason", "boring"}}, 422,
            "The selected reason is invalid."},
           {"reject with a comment too long", path(pending, "reject"),
            json{{"reason", "other"}, {"comment", std::string(2001, 'x')}}, 422, ""},
           {"reject a published review", path(published, "reject"), json{{"reason", "spam"}}, 422,
            "Only a review waiting for moderation can be rejected."},
           {"reject twice", path(rejected, "reject"), json{{"reason", "spam"}}, 422,
            "Only a review waiting for moderation can be rejected."},
           {"publish a published review", path(published, "publish"), nullptr, 422,
            "This review is already published."},
           {"reply to a review not published", path(pending, "respond"), json{{"response", "Hi"}}, 422,
            "Only a published review can be answered."},
           {"a blank reply", path(published, "respond"), json{{"response", "   "}}, 422, ""},
           {"a reply too long", path(published, "respond"), json{{"response", std::string(5001, 'x')}}, 422, ""},
           {"an unknown review", "/reviews/999999/publish", nullptr, 404, "Review not found."},
           {"not an id", "/reviews/abc", nullptr, 404, ""},
       }) {
    SCOPED_TRACE(row.name);
    auto r = call("POST", row.path, row.body.is_null() ? "" : row.body.dump(), demoToken());
    // This row addresses a single review without an action, so its expected 404 is checked on a
    // GET.
    if (row.path == "/reviews/abc") r = call("GET", row.path, "", demoToken());
    EXPECT_EQ(r.status, row.status) << r.raw;
    if (!row.message.empty()) EXPECT_EQ(r.body["message"], row.message);
  }
  // Refused moves must leave the stored status as it was, whatever the answers said.
  EXPECT_EQ(statusOf(pending), "moderated");
  EXPECT_EQ(statusOf(published), "published");
}

TEST_F(ReviewsTest, BulkMovesAllOrNothing) {
  std::vector<std::int64_t> pending;
  Stmt s(db(), "SELECT id FROM reviews WHERE status = 'moderated' ORDER BY id");
  while (s.step()) pending.push_back(s.integer(0));
  // The ids are used by index up to pending[3], so the test must stop here if there are fewer.
  ASSERT_EQ(pending.size(), 5u);
  auto published = reviewWith("status = 'published'");

  // The valid id comes first on purpose for this check: if moves were applied one at a time,
  // pending[0] would already be rejected when the published review stops the batch.
  auto refused = callJson("POST", "/reviews/bulk/reject",
                          json{{"ids", {pending[0], published}}, {"reason", "duplicate"}}, demoToken());
  EXPECT_EQ(refused.status, 422) << refused.raw;
  EXPECT_NE(refused.body["message"].get<std::string>().find(std::to_string(published)), std::string::npos)
      << "the refusal names the review at fault";
  EXPECT_EQ(statusOf(pending[0]), "moderated") << "nothing of a refused batch is applied";

  EXPECT_EQ(callJson("POST", "/reviews/bulk/reject", json{{"ids", {pending[0]}}}, demoToken()).body["message"],
            "Choose a reason for the rejection.");
  // The ids must be a non-empty list of positive numbers. An empty list, a zero, a text and a
  // missing key are each refused.
  for (const auto& bad : {json{{"ids", json::array()}}, json{{"ids", {0}}}, json{{"ids", "1,2"}}, json::object()})
    EXPECT_EQ(callJson("POST", "/reviews/bulk/publish", bad, demoToken()).status, 422) << bad;
  // One unknown id turns the whole batch into a 404. The bulk rejection below relies on pending[0]
  // still waiting after this.
  EXPECT_EQ(callJson("POST", "/reviews/bulk/publish", json{{"ids", {pending[0], 999999}}}, demoToken()).status, 404);

  auto rejected = callJson("POST", "/reviews/bulk/reject",
                           json{{"ids", {pending[0], pending[1], pending[0]}}, {"reason", "duplicate"}}, demoToken());
  ASSERT_EQ(rejected.status, 200) << rejected.raw;
  EXPECT_EQ(rejected.body["data"]["updated"], 2) << "a repeated id counts once";
  // The batch mixes a review rejected a moment ago with two still waiting, since publishing is
  // allowed from both states.
  auto done =
      callJson("POST", "/reviews/bulk/publish", json{{"ids", {pending[0], pending[2], pending[3]}}}, demoToken());
  ASSERT_EQ(done.status, 200) << done.raw;
  EXPECT_EQ(statusOf(pending[0]), "published");
  EXPECT_EQ(statusOf(pending[1]), "rejected");
  auto stats = call("GET", "/reviews/stats", "", demoToken()).body["data"];
  // Of the five waiting reviews only pending[4] is left. Published grows from 6 to 9, and rejected
  // gains two and loses pending[0], which was published afterwards.
  EXPECT_EQ(stats["pending"], 1);
  EXPECT_EQ(stats["published"], 9);
  EXPECT_EQ(stats["rejected"], 2 + 2 - 1);
}

// For another organizer a foreign review answers 404, just like an id that does not exist, both
// for reading and for moderating. The final database read shows that the refused publish changed
// nothing.
TEST_F(ReviewsTest, AnotherOrganizerSeesNone) {
  auto token = registerAccount("Other", "other@reviews.test");
  auto id = reviewWith("status = 'moderated'");
  EXPECT_EQ(call("GET", "/reviews", "", token).body["data"]["meta"]["total"], 0);
  EXPECT_EQ(call("GET", path(id), "", token).status, 404);
  EXPECT_EQ(call("POST", path(id, "publish"), "", token).status, 404);
  EXPECT_EQ(statusOf(id), "moderated");
}

}  // namespace
