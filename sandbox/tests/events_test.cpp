// Events: the filtered, searched and paged list, the record the screens read, creation with
// its first date, partial update, archive, duplicate, dates and categories, and isolation.
#include "test_support.h"
#include "util/time_format.h"

namespace {

// Exercises the event endpoints against the demo organizer's seeded events, and against fresh
// accounts where exact totals or isolation matter. Tests find a demo event by name through uuidOf,
// then build the paths of its record, schedule and ticket categories from the uuid. Tables of
// requests cover the filters and refusals, while single calls follow changes that later steps
// depend on. Many expected totals rest on the seeded counts, so adding an event to the demo data,
// or creating one earlier in a test, shifts them.
class EventsTest : public ServiceTest {
 protected:
  // Takes the query without its question mark and falls back to the demo account when the token is
  // empty. It reports problems with EXPECT because ASSERT cannot be used in a function that
  // returns a value; an empty list therefore still has to return something, here a null json.
  json firstEvent(const std::string& query, const std::string& token = "") {
    auto r = call("GET", "/events?" + query, "", token.empty() ? demoToken() : token);
    EXPECT_EQ(r.status, 200) << r.raw;
    EXPECT_FALSE(r.body["data"].empty()) << query;
    return r.body["data"].empty() ? json() : r.body["data"][0];
  }
  // Looks in the default list first and then in the archive, which that list leaves out. Returns
  // an empty string when neither has a match, so a misspelt name shows up later as a failed
  // request for "/events/". The name is encoded because it may contain spaces.
  std::string uuidOf(const std::string& name) {
    auto r = call("GET", "/events?per_page=100&search=" + httplib::detail::encode_query_param(name), "", demoToken());
    // The search matches parts of names, so the exact name is compared here. 100 rows is the most
    // the endpoint allows; 101 is refused with 422.
    for (const auto& e : r.body["data"])
      if (e["name"] == name) return e["uuid"];
    // The archive lookup takes its first hit without comparing names, so the name passed in must
    // be specific enough to single out one archived event.
    auto archived =
        call("GET", "/events?status=archive&search=" + httplib::detail::encode_query_param(name), "", demoToken());
    return archived.body["data"].empty() ? std::string() : archived.body["data"][0]["uuid"].get<std::string>();
  }
};

// With one row per page, last_page equals the total: five published plus one draft gives 6 for
// both. The lifecycle row expects 3, which is the five published events less the one that has
// ended and the one not yet on sale. An empty result still reports one page, and a page past the
// end answers 200 with no rows and echoes the number asked for, whereas page 0 is a 422. The % and
// _ rows guard against search text acting as SQL wildcards, which would match every event.
TEST_F(EventsTest, ListFiltersSearchesAndCounts) {
  // Demo: five published events (one announced but not on sale), one draft, one archived.
  runCases({
      {"without token", "GET", "/events", "", false, 401, "/success", false},
      {"all leaves the archive out", "GET", "/events?per_page=1", "", true, 200, "/meta/total", 6},
      {"per page of one", "GET", "/events?per_page=1", "", true, 200, "/meta/last_page", 6},
      {"published", "GET", "/events?status=published&per_page=1", "", true, 200, "/meta/total", 5},
      {"drafts", "GET", "/events?status=drafts&per_page=1", "", true, 200, "/meta/total", 1},
      {"archive", "GET", "/events?status=archive&per_page=1", "", true, 200, "/data/0/name", "Winter Gala 2024"},
      {"search by part of the name, any case", "GET", "/events?search=JAZZ", "", true, 200, "/data/0/name",
       "Jazz Evening at the Fortress"},
      {"search is trimmed", "GET", "/events?search=%20%20meetup%20", "", true, 200, "/meta/total", 1},
      {"search within a filter", "GET", "/events?status=drafts&search=jazz", "", true, 200, "/meta/total", 0},
      {"percent sign is literal", "GET", "/events?search=%25", "", true, 200, "/meta/total", 0},
      {"underscore is literal", "GET", "/events?search=_", "", true, 200, "/meta/total", 0},
      {"nothing found keeps one page", "GET", "/events?search=zzz", "", true, 200, "/meta/last_page", 1},
      {"nothing found has no rows", "GET", "/events?search=zzz", "", true, 200, "/data", json::array()},
      {"empty search is no search", "GET", "/events?search=&status=&per_page=1", "", true, 200, "/meta/total", 6},
      {"upcoming and on sale", "GET", "/events?status=published&lifecycle=active&per_page=1", "", true, 200,
       "/meta/total", 3},
      {"sorted by start date", "GET", "/events?sort=start_date", "", true, 200, "/data/0/name",
       "Jazz Evening at the Fortress"},
      {"page past the end", "GET", "/events?page=9", "", true, 200, "/data", json::array()},
      {"page past the end keeps its number", "GET", "/events?page=9", "", true, 200, "/meta/current_page", 9},
      {"no next link on the last page", "GET", "/events", "", true, 200, "/links/next", json()},
      {"unknown status", "GET", "/events?status=everything", "", true, 422, "/errors/status", nullptr},
      {"unknown lifecycle", "GET", "/events?lifecycle=past", "", true, 422, "/errors/lifecycle", nullptr},
      {"unknown sort", "GET", "/events?sort=name", "", true, 422, "/errors/sort", nullptr},
      {"page zero", "GET", "/events?page=0", "", true, 422, "/errors/page", nullptr},
      {"page not a number", "GET", "/events?page=two", "", true, 422, "/errors/page", nullptr},
      {"per page too large", "GET", "/events?per_page=101", "", true, 422, "/errors/per_page", nullptr},
  });
}

TEST_F(EventsTest, EveryStatusTheScreensDistinguishIsInTheDemo) {
  struct Row {
    std::string name;
    bool published;
    bool futureDates;
    bool soldPercent;  // tickets_total above 0
    // Every row must set this, since the loop dereferences it without a check.
    std::optional<bool> nearestPast;
  };
  for (const auto& row : std::vector<Row>{
           {"Summer Sound Festival", true, true, false, false},         // live, 20 days ahead
           {"Tech Meetup Belgrade", true, true, true, false},           // sold percentage
           {"Jazz Evening at the Fortress", true, false, false, true},  // ended
           {"Film Night Premiere", true, false, false, false},          // soon: 12 days ahead, not on sale
           {"Autumn Design Workshop", false, true, false, false},       // draft
       }) {
    // Adds the event's name to failure messages from this round, as the checks below do not print
    // it themselves.
    SCOPED_TRACE(row.name);
    auto r = call("GET", "/events/" + uuidOf(row.name), "", demoToken());
    ASSERT_EQ(r.status, 200) << r.raw;
    const auto& e = r.body["data"];
    EXPECT_EQ(e["organizer_publish_status"], row.published);
    EXPECT_EQ(e["is_published"], row.published);
    // This flag is not simply the date compared with the clock. Film Night starts in 12 days yet
    // expects false because it is not on sale, while its nearest_calendar is still not past. The
    // draft workshop expects true.
    EXPECT_EQ(e["has_future_dates"], row.futureDates);
    EXPECT_EQ(e["stats"]["tickets_total"].get<int>() > 0, row.soldPercent);
    EXPECT_EQ(e["nearest_calendar"]["is_past"], *row.nearestPast);
  }
  auto film = call("GET", "/events/" + uuidOf("Film Night Premiere"), "", demoToken()).body["data"];
  auto start = parseIsoDateTime(film["start_date"].get<std::string>());
  ASSERT_TRUE(start);
  // The difference is in seconds, so the bound is 7 * 86400 = 604800. A start 12 days ahead gives
  // 1036800 and leaves room for changes to the demo date.
  EXPECT_GT(*start - kTestStart, 7 * 86400);
  // This event is archived, so uuidOf finds it through its second lookup.
  auto gala = uuidOf("Winter Gala 2024");
  EXPECT_EQ(call("GET", "/events/" + gala, "", demoToken()).body["data"]["is_archived"], true);
}

TEST_F(EventsTest, RecordCarriesWhatTheDetailReads) {
  auto r = call("GET", "/events/" + uuidOf("Tech Meetup Belgrade"), "", demoToken());
  ASSERT_EQ(r.status, 200);
  const auto& e = r.body["data"];
  // Only the presence of each member is tested; a null value passes. Dropping a member from the
  // record fails here with its name.
  for (const char* member : {"uuid",
                             "name",
                             "start_date",
                             "nearest_calendar",
                             "has_future_dates",
                             "event_url",
                             "place",
                             "city",
                             "venue",
                             "event_format",
                             "age_limit",
                             "dog_friendly",
                             "is_international",
                             "languages",
                             "currency",
                             "currency_id",
                             "description",
                             "contacts",
                             "checkout_contact_fields",
                             "card_videos",
                             "schedule_count",
                             "ticket_categories_count",
                             "default_price_euro_cent",
                             "timezone",
                             "stats"})
    EXPECT_TRUE(e.contains(member)) << member;
  EXPECT_EQ(e["place"]["name"], "Startit Centar");
  EXPECT_EQ(e["schedule_count"], 2);
  EXPECT_EQ(e["stats"]["tickets_total"], 130);
  EXPECT_EQ(e["stats"]["currency_code"], "EUR");
  EXPECT_GT(e["stats"]["orders_paid"].get<int>(), 0);
  EXPECT_GT(e["stats"]["orders_unpaid"].get<int>(), 0);
  // Participants who have entered are part of the total, so the total may equal that number but
  // never fall below it.
  EXPECT_GE(e["stats"]["participants_total"], e["stats"]["participants_entered"]);
  // The categories answer agrees with the record's counters.
  auto cats =
      call("GET", "/events/" + e["uuid"].get<std::string>() + "/ticket-categories", "", demoToken()).body["data"];
  // Stops the test unless there are exactly two categories, because the lines below index both.
  ASSERT_EQ(cats.size(), 2u);
  EXPECT_EQ(cats[0]["is_system"], true);
  // Sold tickets are counted in two places: per category and in the event's stats. The two
  // category figures must add up to the record's tickets_sold, so a change to how either is
  // counted has to be made in both.
  EXPECT_EQ(cats[0]["sold"].get<int>() + cats[1]["sold"].get<int>(), e["stats"]["tickets_sold"].get<int>());
  EXPECT_EQ(cats[0]["quantity"], 80);
}

// A new account starts with no events, so the totals here depend only on the loop below. None of
// the events gets a date, which means sorting by start date has nothing to tell them apart. The
// pages must still come in a stable order, or an event could appear on two pages while another is
// missed.
TEST_F(EventsTest, PagesOfTwentyWalkEveryEventOnce) {
  auto token = registerAccount("Paging Org", "paging@zentia.test");
  for (int i = 0; i < 45; ++i) {
    // Multiples of three become drafts. From 0 to 44 there are 15 of them, which leaves 30
    // published; the two filtered totals at the end check this split.
    auto r = callJson("POST", "/events", json{{"name", "Event " + std::to_string(i)}, {"publish", i % 3 != 0}}, token);
    ASSERT_EQ(r.status, 201) << r.raw;
  }
  std::set<std::string> seen;
  std::vector<std::size_t> sizes;
  // The loop has no condition of its own and ends when current_page reaches last_page, as a client
  // following the paging data would.
  for (int page = 1;; ++page) {
    auto r = call("GET", "/events?page=" + std::to_string(page) + "&per_page=20&sort=start_date", "", token);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body["meta"]["total"], 45);
    EXPECT_EQ(r.body["meta"]["last_page"], 3);
    // The set drops repeated uuids. The page sizes add up to 45 rows, so 45 distinct entries mean
    // that no event was repeated or skipped.
    for (const auto& e : r.body["data"]) seen.insert(e["uuid"].get<std::string>());
    sizes.push_back(r.body["data"].size());
    if (r.body["meta"]["current_page"] >= r.body["meta"]["last_page"]) break;
    // Keeps the test from looping forever if the reported page numbers never meet; three pages are
    // expected.
    ASSERT_LT(page, 5);
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{20, 20, 5}));
  EXPECT_EQ(seen.size(), 45u);
  EXPECT_EQ(call("GET", "/events?status=drafts&per_page=1", "", token).body["meta"]["total"], 15);
  EXPECT_EQ(call("GET", "/events?status=published&per_page=1", "", token).body["meta"]["total"], 30);
}

// An event is created without a date, and its first date is added by a second request. The test
// follows how that date changes the record, then creates a free event to compare the price of its
// category.
TEST_F(EventsTest, CreateWithItsFirstDate) {
  auto r = callJson("POST", "/events",
                    json{{"name", "  Rooftop Cinema  "},
                         {"currency_id", 3},
                         {"ticket_price", 12.5},
                         {"ticket_type", "paid"},
                         {"publish", true},
                         {"event_languages", {3}}},
                    demoToken());
  ASSERT_EQ(r.status, 201) << r.raw;
  auto created = r.body["data"];
  auto uuid = created["uuid"].get<std::string>();
  EXPECT_EQ(created["name"], "Rooftop Cinema");
  EXPECT_EQ(created["organizer_publish_status"], true);
  // The price is multiplied by 100, 12.5 becoming 1250. No exchange rate is applied, although the
  // event's currency is RSD.
  EXPECT_EQ(created["default_price_euro_cent"], 1250);
  EXPECT_EQ(created["currency"]["code"], "RSD");
  EXPECT_EQ(created["languages"][0]["id"], 3);
  EXPECT_EQ(created["timezone"], "Europe/Belgrade");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(created["event_url"].get<std::string>().rfind("https://", 0), 0u);
  EXPECT_EQ(created["schedule_count"], 0);
  EXPECT_TRUE(created["start_date"].is_null());

  // The times are sent with milliseconds, but the record returns them without: 18:00:00.000Z reads
  // back as 18:00:00Z. Capacity is left out and comes back as null.
  auto slot = callJson(
      "POST", "/events/" + uuid + "/schedule",
      json{{"date_start", "2025-07-01T18:00:00.000Z"}, {"date_end", "2025-07-01T20:00:00.000Z"}, {"visible", true}},
      demoToken());
  ASSERT_EQ(slot.status, 201) << slot.raw;
  EXPECT_EQ(slot.body["data"]["capacity"], nullptr);
  EXPECT_EQ(slot.body["data"]["has_paid_orders"], false);

  auto detail = call("GET", "/events/" + uuid, "", demoToken()).body["data"];
  EXPECT_EQ(detail["start_date"], "2025-07-01T18:00:00Z");
  EXPECT_EQ(detail["schedule_count"], 1);
  EXPECT_EQ(detail["has_future_dates"], true);
  // No category was requested. Creating the event also made its system category, which carries the
  // ticket_price of 12.5.
  EXPECT_EQ(detail["ticket_categories_count"], 1);
  auto cats = call("GET", "/events/" + uuid + "/ticket-categories", "", demoToken()).body["data"];
  EXPECT_EQ(cats[0]["price"], 12.5);
  EXPECT_EQ(cats[0]["is_system"], true);
  EXPECT_EQ(firstEvent("search=rooftop")["uuid"], uuid);
  // Six seeded events plus this one. The check must stay ahead of the free event below, which
  // would make it 8.
  EXPECT_EQ(call("GET", "/events?per_page=1", "", demoToken()).body["meta"]["total"], 7);

  auto free = callJson("POST", "/events",
                       json{{"name", "Free talk"}, {"ticket_price", 0}, {"ticket_type", "free"}, {"publish", false}},
                       demoToken());
  ASSERT_EQ(free.status, 201);
  EXPECT_EQ(free.body["data"]["organizer_publish_status"], false);
  auto freeCats =
      call("GET", "/events/" + free.body["data"]["uuid"].get<std::string>() + "/ticket-categories", "", demoToken());
  // A free event's category has a null price, not 0, even though 0 was sent.
  EXPECT_EQ(freeCats.body["data"][0]["price"], nullptr);
}

// Syntax and content are refused differently: JSON that cannot be parsed gets 400, while a
// well-formed array in place of an object gets 422. The name limit is probed with 256 characters.
// The last row must stay last, as its total of 6 shows that none of the requests before it left an
// event behind.
TEST_F(EventsTest, CreateRefusesBadInput) {
  runCases({
      {"no name", "POST", "/events", R"({"ticket_price":0})", true, 422, "/errors/name", nullptr},
      {"blank name", "POST", "/events", R"({"name":"   "})", true, 422, "/errors/name", nullptr},
      {"name too long", "POST", "/events", json{{"name", std::string(256, 'x')}}.dump(), true, 422, "/errors/name",
       nullptr},
      {"negative price", "POST", "/events", R"({"name":"A","ticket_price":-1})", true, 422, "/errors/ticket_price",
       nullptr},
      {"price as text", "POST", "/events", R"({"name":"A","ticket_price":"12"})", true, 422, "/errors/ticket_price",
       nullptr},
      {"unknown ticket type", "POST", "/events", R"({"name":"A","ticket_type":"vip"})", true, 422,
       "/errors/ticket_type", nullptr},
      {"unknown currency", "POST", "/events", R"({"name":"A","currency_id":999})", true, 422, "/errors/currency_id",
       nullptr},
      {"unknown language", "POST", "/events", R"({"name":"A","event_languages":[999]})", true, 422,
       "/errors/event_languages", nullptr},
      {"publish as text", "POST", "/events", R"({"name":"A","publish":"yes"})", true, 422, "/errors/publish", nullptr},
      {"body not an object", "POST", "/events", R"(["A"])", true, 422, "/success", false},
      {"malformed body", "POST", "/events", R"({"name":)", true, 400, "/success", false},
      {"without token", "POST", "/events", R"({"name":"A"})", false, 401, "/success", false},
      {"nothing was created", "GET", "/events?per_page=1", "", true, 200, "/meta/total", 6},
  });
}

TEST_F(EventsTest, ScheduleAndCategoryRules) {
  auto uuid = uuidOf("Tech Meetup Belgrade");
  auto base = "/events/" + uuid;
  auto slots = call("GET", base + "/schedule", "", demoToken()).body["data"];
  ASSERT_EQ(slots.size(), 2u);
  // The first date has paid orders, which the next check confirms. The table uses its id to show
  // that such a date can be neither changed nor deleted.
  auto soldSlot = std::to_string(slots[0]["id"].get<std::int64_t>());
  EXPECT_EQ(slots[0]["has_paid_orders"], true);
  // This event belongs to the same account, so the 404 for deleting the sold date through it comes
  // from the mismatch of event and date, not from ownership.
  auto otherEvent = "/events/" + uuidOf("Jazz Evening at the Fortress");
  // A valid body used twice. As a POST it creates a date, with 18:00 at +02:00 stored as 16:00
  // UTC. As a PUT on the sold date it is refused, and since the body itself is fine, the paid
  // orders are the reason.
  const std::string good =
      R"({"date_start":"2025-08-01T18:00:00+02:00","date_end":"2025-08-01T20:00:00+02:00","capacity":40})";
  // Two rows succeed and leave data for the steps after the table: a third date and the VIP
  // category. The id of the standard category is fetched while the table is being built, before
  // any row has run.
  runCases({
      {"end before start", "POST", base + "/schedule",
       R"({"date_start":"2025-08-01T20:00:00Z","date_end":"2025-08-01T19:00:00Z"})", true, 422, "/errors/date_end",
       nullptr},
      {"not a date", "POST", base + "/schedule", R"({"date_start":"tomorrow","date_end":"2025-08-01T19:00:00Z"})", true,
       422, "/errors/date_start", nullptr},
      {"impossible day", "POST", base + "/schedule",
       R"({"date_start":"2025-02-30T10:00:00Z","date_end":"2025-03-01T10:00:00Z"})", true, 422, "/errors/date_start",
       nullptr},
      {"negative capacity", "POST", base + "/schedule",
       R"({"date_start":"2025-08-01T18:00:00Z","date_end":"2025-08-01T18:00:00Z","capacity":-1})", true, 422,
       "/errors/capacity", nullptr},
      {"zone offset is applied", "POST", base + "/schedule", good, true, 201, "/data/date_start",
       "2025-08-01T16:00:00Z"},
      {"sold date cannot change", "PUT", base + "/schedule/" + soldSlot, good, true, 422, "/code",
       "date_has_paid_orders"},
      {"sold date cannot go", "DELETE", base + "/schedule/" + soldSlot, "", true, 422, "/code", "date_has_paid_orders"},
      {"date of another event", "DELETE", otherEvent + "/schedule/" + soldSlot, "", true, 404, "/success", false},
      {"date id not a number", "DELETE", base + "/schedule/abc", "", true, 404, "/success", false},
      {"standard category is fixed", "PUT",
       base + "/ticket-categories/" +
           std::to_string(
               call("GET", base + "/ticket-categories", "", demoToken()).body["data"][0]["id"].get<std::int64_t>()),
       R"({"name":"Renamed"})", true, 422, "/code", "system_category"},
      {"bad colour", "POST", base + "/ticket-categories", R"({"name":"VIP","color":"red"})", true, 422, "/errors/color",
       nullptr},
      {"category needs a name", "POST", base + "/ticket-categories", R"({"price":5})", true, 422, "/errors/name",
       nullptr},
      {"new category", "POST", base + "/ticket-categories",
       R"({"name":"VIP","color":"#A51858","price":30,"quantity":10})", true, 201, "/data/sold", 0},
  });
  auto cats = call("GET", base + "/ticket-categories", "", demoToken()).body["data"];
  ASSERT_EQ(cats.size(), 3u);
  // The two existing categories keep their places and the new one is listed last, hence index 2.
  auto vip = base + "/ticket-categories/" + std::to_string(cats[2]["id"].get<std::int64_t>());
  // A null clears a member, while one left out keeps its value: price is emptied and the name
  // stays VIP.
  auto updated = call("PUT", vip, R"({"price":null,"quantity":null})", demoToken());
  EXPECT_EQ(updated.status, 200) << updated.raw;
  EXPECT_EQ(updated.body["data"]["price"], nullptr);
  EXPECT_EQ(updated.body["data"]["name"], "VIP");
  EXPECT_EQ(call("DELETE", vip, "", demoToken()).status, 200);
  EXPECT_EQ(call("GET", base, "", demoToken()).body["data"]["ticket_categories_count"], 2);
  // The new date and its removal.
  auto added = call("GET", base + "/schedule", "", demoToken()).body["data"];
  ASSERT_EQ(added.size(), 3u);
  std::string freshId;
  // Picks a date that can still be edited. The loop does not stop at the first hit, so the last
  // date without paid orders is the one used.
  for (const auto& s : added)
    if (!s["has_paid_orders"].get<bool>()) freshId = std::to_string(s["id"].get<std::int64_t>());
  auto edited = call(
      "PUT", base + "/schedule/" + freshId,
      R"({"name":" Late show ","date_start":"2025-08-02T18:00:00Z","date_end":"2025-08-02T19:00:00Z","visible":false})",
      demoToken());
  ASSERT_EQ(edited.status, 200) << edited.raw;
  EXPECT_EQ(edited.body["data"]["name"], "Late show");
  EXPECT_EQ(edited.body["data"]["visible"], false);
  // The same request was refused for the sold date; it succeeds here because this date has no paid
  // orders.
  EXPECT_EQ(call("DELETE", base + "/schedule/" + freshId, "", demoToken()).status, 200);
}

TEST_F(EventsTest, PartialUpdateArchiveAndDuplicate) {
  auto uuid = uuidOf("Autumn Design Workshop");
  auto path = "/events/" + uuid;
  // Kept from before the update so that the venue, which the request does not mention, can be
  // compared afterwards.
  auto before = call("GET", path, "", demoToken()).body["data"];
  auto r =
      callJson("PUT", path,
               json{{"name", "Autumn Design Workshop II"},
                    {"age_limit", 16},
                    {"contacts", {{"email", "team@zentia.test"}, {"website", "zentia.test"}, {"phone_viber", true}}},
                    {"checkout_contact_fields", {{"phone", "required"}}}},
               demoToken());
  ASSERT_EQ(r.status, 200) << r.raw;
  auto after = r.body["data"];
  EXPECT_EQ(after["name"], "Autumn Design Workshop II");
  EXPECT_EQ(after["age_limit"], 16);
  EXPECT_EQ(after["contacts"]["phone"], nullptr);  // contacts arrive whole
  EXPECT_EQ(after["contacts"]["phone_viber"], true);
  // Only phone was sent, and full_name reads as off.
  EXPECT_EQ(after["checkout_contact_fields"]["full_name"], "off");
  EXPECT_EQ(after["venue"], before["venue"]);  // untouched members stay
  EXPECT_EQ(after["organizer_publish_status"], false);

  // A null venue clears both venue and place. The description is a string that happens to hold
  // JSON, and it must come back character for character. Publishing here also matters to the
  // duplicate step below.
  auto cleared = call("PUT", path, R"({"venue":null,"publish":true,"description":"{\"blocks\":[]}"})", demoToken());
  ASSERT_EQ(cleared.status, 200) << cleared.raw;
  EXPECT_EQ(cleared.body["data"]["venue"], nullptr);
  EXPECT_EQ(cleared.body["data"]["place"], nullptr);
  EXPECT_EQ(cleared.body["data"]["is_published"], true);
  EXPECT_EQ(cleared.body["data"]["description"], "{\"blocks\":[]}");

  // Errors in nested members are keyed by a dotted name such as contacts.email, which is one key
  // under errors and not a nested object. The final GET still finds the age limit of 16, so the
  // refused 120 was not stored.
  runCases({
      {"format must be known", "PUT", path, R"({"event_format":"hybrid"})", true, 422, "/errors/event_format", nullptr},
      {"age over 100", "PUT", path, R"({"age_limit":120})", true, 422, "/errors/age_limit", nullptr},
      {"bad contact e-mail", "PUT", path, R"({"contacts":{"email":"nope"}})", true, 422, "/errors/contacts.email",
       nullptr},
      {"bad checkout mode", "PUT", path, R"({"checkout_contact_fields":{"phone":"maybe"}})", true, 422,
       "/errors/checkout_contact_fields.phone", nullptr},
      {"venue without name or address", "PUT", path, R"({"venue":{"city":"Novi Sad"}})", true, 422,
       "/errors/venue.name", nullptr},
      {"refusal changed nothing", "GET", path, "", true, 200, "/data/age_limit", 16},
  });

  auto copy = call("POST", path + "/duplicate", "{}", demoToken());
  ASSERT_EQ(copy.status, 201) << copy.raw;
  EXPECT_NE(copy.body["data"]["uuid"], uuid);
  // The source was published a few steps earlier, yet its copy starts as a draft with its own
  // uuid. The ticket categories are carried over.
  EXPECT_EQ(copy.body["data"]["organizer_publish_status"], false);
  EXPECT_EQ(copy.body["data"]["ticket_categories_count"], 2);
  EXPECT_EQ(call("POST", path + "/archive", "{}", demoToken()).status, 200);
  // Archiving affects the original alone. The published search then finds neither: the original
  // has left that list and the copy is a draft.
  EXPECT_EQ(call("GET", "/events?status=archive&search=II", "", demoToken()).body["data"][0]["uuid"], uuid);
  EXPECT_EQ(call("GET", "/events?status=published&search=II", "", demoToken()).body["meta"]["total"], 0);
}

TEST_F(EventsTest, OrganizerTotalsAndMetadata) {
  runCases({
      {"totals", "GET", "/events/stats", "", true, 200, "/data/currency/code", "EUR"},
      {"metadata currencies", "GET", "/events/metadata", "", true, 200, "/data/currencies/0/code", "EUR"},
      {"metadata languages", "GET", "/events/metadata", "", true, 200, "/data/languages/2/code", "sr"},
  });
  // Checked apart from the table, which compares exact values; the number sold only has to be
  // above zero.
  EXPECT_GT(call("GET", "/events/stats", "", demoToken()).body["data"]["total_tickets_sold"].get<int>(), 0);
}

TEST_F(EventsTest, AnotherOrganizersEventIsNotFound) {
  auto uuid = uuidOf("Tech Meetup Belgrade");
  auto other = registerAccount("Other Org", "other@zentia.test");
  auto base = "/events/" + uuid;
  struct Row {
    std::string method, path, body;
  };
  // Each row uses a valid token and, where it sends data, a well-formed body, so the 404 is about
  // the event. The last row asks for a uuid that does not exist and gets the same answer as
  // another organizer's event.
  for (const auto& row : std::vector<Row>{
           {"GET", base, ""},
           {"PUT", base, R"({"name":"Mine now"})"},
           {"POST", base + "/archive", "{}"},
           {"POST", base + "/duplicate", "{}"},
           {"GET", base + "/schedule", ""},
           {"POST", base + "/schedule", R"({"date_start":"2025-08-01T18:00:00Z","date_end":"2025-08-01T19:00:00Z"})"},
           {"GET", base + "/ticket-categories", ""},
           {"POST", base + "/ticket-categories", R"({"name":"Mine"})"},
           {"GET", "/events/no-such-uuid", ""}}) {
    auto r = call(row.method, row.path, row.body, other);
    EXPECT_EQ(r.status, 404) << row.method << " " << row.path << ": " << r.raw;
    EXPECT_EQ(r.body["success"], false);
  }
  // These three reads look for side effects of the refused requests: no copy landed in the other
  // account, the name is unchanged, and the demo archive still holds just its one seeded event.
  EXPECT_EQ(call("GET", "/events?per_page=1", "", other).body["meta"]["total"], 0);
  EXPECT_EQ(call("GET", base, "", demoToken()).body["data"]["name"], "Tech Meetup Belgrade");
  EXPECT_EQ(call("GET", "/events?status=archive&per_page=1", "", demoToken()).body["meta"]["total"], 1);
}

}  // namespace
