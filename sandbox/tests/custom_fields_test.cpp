// Checkout questions: creation and its refusals per field, the required limit, partial
// changes laid over the stored question, all-or-nothing reorder, and archived events.
#include "test_support.h"

namespace {

// Gives each test a new event of its own with no questions, so positions such as /data/0 and the
// limit on required questions start from nothing. The helpers work through the HTTP routes as the
// demo organizer, so the tests see what a client would.
class CustomFieldsTest : public ServiceTest {
 protected:
  // Path of this event's questions, set in SetUp. Single questions and the reorder are reached by
  // appending to it, and the archive test cuts the ending off to get the event's own path.
  std::string base;

  void SetUp() override {
    // Has to run before the request below, which needs the service the parent fixture prepares.
    ServiceTest::SetUp();
    auto created = call("POST", "/events", R"({"name":"Questions night"})", demoToken());
    // A fatal failure here keeps the test body from running with an empty base.
    ASSERT_EQ(created.status, 201) << created.raw;
    base = "/events/" + created.body["data"]["uuid"].get<std::string>() + "/custom-fields";
  }
  std::int64_t add(const std::string& body) {
    auto r = call("POST", base, body, demoToken());
    // EXPECT rather than ASSERT, because ASSERT works only in functions that return void. After a
    // refusal the missing id makes the next line throw.
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"]["id"].get<std::int64_t>();
  }
  // Keeps the order of the listing, which is what the reorder test compares.
  std::vector<std::string> labels() {
    auto r = call("GET", base, "", demoToken());
    EXPECT_EQ(r.status, 200) << r.raw;
    std::vector<std::string> out;
    for (const auto& f : r.body["data"]) out.push_back(f["label"].get<std::string>());
    return out;
  }
};

TEST_F(CustomFieldsTest, CreationChecksEachField) {
  // The rows share one event and run in order: the list read after the refusals proves that none
  // of them stored anything, and index 1 at the end is the second question created. Blank options
  // are dropped before counting, so S with two blanks is one option and refused, while S, M and a
  // blank leave two and pass.
  runCases({
      {"empty list at first", "GET", base, "", true, 200, "/data", json::array()},
      {"label required", "POST", base, R"({"label":"  ","type":"short_text"})", true, 422, "/errors/label", nullptr},
      {"label too long", "POST", base, json{{"label", std::string(101, 'a')}, {"type", "short_text"}}.dump(), true, 422,
       "/errors/label", nullptr},
      {"unknown type", "POST", base, R"({"label":"Size","type":"date"})", true, 422, "/errors/type", nullptr},
      {"choice without options", "POST", base, R"({"label":"Size","type":"single_choice"})", true, 422,
       "/errors/options", nullptr},
      {"choice with one real option", "POST", base,
       R"({"label":"Size","type":"multiple_choice","options":["S","  ",""]})", true, 422, "/errors/options", nullptr},
      {"options not texts", "POST", base, R"({"label":"Size","type":"single_choice","options":[1,2]})", true, 422,
       "/errors/options", nullptr},
      {"required as text", "POST", base, R"({"label":"Size","type":"short_text","required":"yes"})", true, 422,
       "/errors/required", nullptr},
      {"nothing was stored", "GET", base, "", true, 200, "/data", json::array()},
      {"choice options are trimmed", "POST", base,
       R"({"label":" Size ","type":"single_choice","options":[" S ","M",""],"required":true})", true, 201,
       "/data/options", json{"S", "M"}},
      {"label trimmed", "GET", base, "", true, 200, "/data/0/label", "Size"},
      {"text question drops its options", "POST", base,
       R"({"label":"Badge","type":"short_text","options":["left over"],"is_active":false})", true, 201, "/data/options",
       nullptr},
      {"inactive kept", "GET", base, "", true, 200, "/data/1/is_active", false},
  });
}

// Two required questions fill the limit and the third starts optional, so both ways past it can be
// tried: creating a required question and turning an optional one required.
TEST_F(CustomFieldsTest, AtMostTwoRequiredQuestions) {
  auto first = add(R"({"label":"A","type":"short_text","required":true})");
  add(R"({"label":"B","type":"long_text","required":true})");
  auto third = add(R"({"label":"C","type":"short_text"})");
  // The last row guards against counting a question twice. Saving A as required again still makes
  // two; adding it to the stored two would make three and refuse a harmless edit.
  runCases({
      {"a third required one", "POST", base, R"({"label":"D","type":"short_text","required":true})", true, 422,
       "/errors/required", nullptr},
      {"an optional one turned required", "PATCH", base + "/" + std::to_string(third), R"({"required":true})", true,
       422, "/errors/required", nullptr},
      {"a required one saved required again", "PATCH", base + "/" + std::to_string(first),
       R"({"label":"A2","required":true})", true, 200, "/data/label", "A2"},
  });
}

TEST_F(CustomFieldsTest, PatchIsLaidOverTheStoredQuestion) {
  auto id = std::to_string(add(R"({"label":"Size","type":"single_choice","options":["S","M"]})"));
  // Each row starts from what the last accepted one left. Turning the question into text discards
  // S and M for good, so going back to a choice without sending options is refused, and the type
  // is still long_text afterwards.
  runCases({
      {"label alone", "PATCH", base + "/" + id, R"({"label":"T-shirt"})", true, 200, "/data/options", json{"S", "M"}},
      {"type to text drops options", "PATCH", base + "/" + id, R"({"type":"long_text"})", true, 200, "/data/options",
       nullptr},
      {"back to a choice needs options again", "PATCH", base + "/" + id, R"({"type":"multiple_choice"})", true, 422,
       "/errors/options", nullptr},
      {"label emptied", "PATCH", base + "/" + id, R"({"label":""})", true, 422, "/errors/label", nullptr},
      {"refusals changed nothing", "GET", base, "", true, 200, "/data/0/type", "long_text"},
      {"unknown question", "PATCH", base + "/99999", R"({"label":"X"})", true, 404, "/success", false},
      {"delete", "DELETE", base + "/" + id, "", true, 200, "/success", true},
      {"deleted twice", "DELETE", base + "/" + id, "", true, 404, "/success", false},
  });
}

TEST_F(CustomFieldsTest, ReorderIsWholeOrNothing) {
  auto a = add(R"({"label":"A","type":"short_text"})");
  auto b = add(R"({"label":"B","type":"short_text"})");
  auto c = add(R"({"label":"C","type":"short_text"})");
  auto other = call("POST", "/events", R"({"name":"Other"})", demoToken()).body["data"]["uuid"].get<std::string>();
  // A real question of another event, so its refusal shows that ids are checked against this event
  // and not just for existence.
  auto foreign =
      call("POST", "/events/" + other + "/custom-fields", R"({"label":"X","type":"short_text"})", demoToken())
          .body["data"]["id"]
          .get<std::int64_t>();
  auto order = [](std::vector<std::int64_t> ids) { return json{{"order", ids}}.dump(); };
  // Every list starts with c or is no list at all, so a reorder applied step by step would have
  // moved C to the front before meeting the fault. The list with c twice still names all three
  // ids, which shows that completeness alone is not enough.
  runCases({
      {"another event's id", "POST", base + "/reorder", order({c, foreign, a}), true, 422, "/errors/order", nullptr},
      {"one id left out", "POST", base + "/reorder", order({c, b}), true, 422, "/errors/order", nullptr},
      {"an id twice", "POST", base + "/reorder", order({c, c, b, a}), true, 422, "/errors/order", nullptr},
      {"not a list", "POST", base + "/reorder", R"({"order":"c,b,a"})", true, 422, "/errors/order", nullptr},
  });
  EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "C"})) << "a refused reorder moved something";
  auto r = call("POST", base + "/reorder", order({c, a, b}), demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(labels(), (std::vector<std::string>{"C", "A", "B"}));
  add(R"({"label":"D","type":"short_text"})");
  EXPECT_EQ(labels(), (std::vector<std::string>{"C", "A", "B", "D"})) << "a new question goes last";
}

TEST_F(CustomFieldsTest, ArchivedEventRefusesChangesButStillReads) {
  // Added before the archiving, since afterwards the event would refuse it.
  auto id = std::to_string(add(R"({"label":"A","type":"short_text"})"));
  auto event = base.substr(0, base.size() - std::string("/custom-fields").size());
  ASSERT_EQ(call("POST", event + "/archive", "{}", demoToken()).status, 200);
  // Reads answer 200 and writes 409 with one shared code, for the event and its dates as well as
  // its questions. The last two rows confirm that the refused date and the new name were not
  // stored.
  runCases({
      {"list", "GET", base, "", true, 200, "/data/0/label", "A"},
      {"add", "POST", base, R"({"label":"B","type":"short_text"})", true, 409, "/code", "event_archived"},
      {"change", "PATCH", base + "/" + id, R"({"label":"B"})", true, 409, "/code", "event_archived"},
      {"event update", "PUT", event, R"({"name":"Renamed"})", true, 409, "/code", "event_archived"},
      {"new date", "POST", event + "/schedule",
       R"({"date_start":"2025-08-01T18:00:00Z","date_end":"2025-08-01T19:00:00Z"})", true, 409, "/code",
       "event_archived"},
      {"dates still read", "GET", event + "/schedule", "", true, 200, "/data", json::array()},
      {"name unchanged", "GET", event, "", true, 200, "/data/name", "Questions night"},
  });
}

TEST_F(CustomFieldsTest, AnotherOrganizerSeesNothing) {
  // Gives the event a question, so the 404 for the other organizer hides something that exists.
  add(R"({"label":"A","type":"short_text"})");
  auto other = registerAccount("Other Org", "other-q@zentia.test");
  EXPECT_EQ(call("GET", base, "", other).status, 404);
  EXPECT_EQ(call("POST", base, R"({"label":"B","type":"short_text"})", other).status, 404);
}

TEST_F(CustomFieldsTest, TheDemoMeetupAsksTwoQuestions) {
  auto events = call("GET", "/events?search=Tech%20Meetup", "", demoToken()).body["data"];
  // Exactly one match is needed, as the next line takes the first event found.
  ASSERT_EQ(events.size(), 1u);
  auto fields = call("GET", "/events/" + events[0]["uuid"].get<std::string>() + "/custom-fields", "", demoToken());
  ASSERT_EQ(fields.status, 200) << fields.raw;
  // Compares the whole list, so the order of the sizes counts too.
  EXPECT_EQ(fields.body["data"][0]["options"], (json{"S", "M", "L", "XL"}));
  EXPECT_EQ(fields.body["data"][1]["label"], "Name on the badge");
}

}  // namespace
