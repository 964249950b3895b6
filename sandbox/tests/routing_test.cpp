// The routing mechanisms every area relies on: access declared per route, named path
// parameters with one id reader, and the organizer write scope's transaction.
#include <regex>
#include <set>
#include <stdexcept>

#include "areas/translations/translations_store.h"
#include "core/organizer_scope.h"
#include "http/router.h"
#include "test_support.h"

namespace {

class RoutingTest : public ServiceTest {
 protected:
  // The route's path with every parameter filled by a plausible value.
  static std::string filled(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size();) {
      if (path[i] != '{') {
        out += path[i++];
        continue;
      }
      auto end = path.find('}', i);
      auto colon = path.find(':', i);
      if (colon < end)
        EXPECT_TRUE(std::regex_match("1", std::regex(path.substr(colon + 1, end - colon - 1))))
            << "no plain value fits this parameter's own pattern: " << path;
      out += "1";
      i = end + 1;
    }
    return out;
  }
};

// A route that forgot to declare itself for signed-in organizers would answer here with
// something other than 401.
TEST_F(RoutingTest, EveryOrganizerRouteRefusesCallsWithoutAValidToken) {
  std::size_t checked = 0;
  for (const auto& route : service->routes()) {
    if (route.access != Access::Organizer) continue;
    auto path = filled(route.path);
    SCOPED_TRACE(route.method + " " + route.path);
    for (std::string token : {"", "not-a-token"}) {
      // The body is malformed on purpose: the sign-in check comes before the body is read.
      auto r = call(route.method, path, "{", token);
      EXPECT_EQ(r.status, 401) << (token.empty() ? "without a token: " : "with a bad token: ") << r.raw;
      EXPECT_EQ(r.body.value("code", ""), "unauthenticated");
    }
    ++checked;
  }
  EXPECT_GE(checked, 30u);
}

TEST_F(RoutingTest, OnlyTheseRoutesArePublic) {
  const std::set<std::string> expected = {
      "POST /auth/login",
      "POST /auth/register",
      "POST /auth/refresh",
      "POST /auth/forgot-password",
      "POST /auth/oauth/{provider}",
      "GET /mobile/translations",
      "GET /mobile/translations/{locale:[A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,8})?}",
      "GET /mobile/config",
      "GET /mobile/location",
      "GET /mobile/desktop/update/{target}/{arch}/{version}",
      // The Host's updater fetches the package without a token; its signature is what counts.
      "GET /mobile/desktop/packages/{file}",
      // A direct ticket link opens with its own key instead of the token; without a key the
      // handler asks for the token itself.
      "GET /orders/{signature}/order-items/{item}/ticket-pdf",
      // Image elements send no token; the names are the service's own and unguessable.
      "GET /media/logos/{name:[0-9]+-[0-9a-f]{32}\\.(?:png|jpg|webp|heic|heif)}",
      // Image and video elements of event pages alike.
      "GET /media/events/{name:[0-9]+-[0-9a-f]{32}\\.(?:jpg|png|webp|gif|mp4|mov|webm)}",
      // The bot proves itself with its shared secret instead of a user's token.
      "POST /telegram/bot/link",
      // The gazetteer stands in for an outside place-search service, which the app asks without a token.
      "GET /places/search",
      "GET /places/details",
      "GET /places/in-view",
  };
  std::set<std::string> open, all;
  for (const auto& route : service->routes()) {
    auto key = route.method + " " + route.path;
    EXPECT_TRUE(all.insert(key).second) << "registered twice: " << key;
    if (route.access == Access::Public) open.insert(key);
  }
  EXPECT_EQ(open, expected);
}

TEST(RoutePathTest, NamedParametersBecomeCaptures) {
  struct Row {
    std::string path, pattern;
    std::vector<std::string> names;
  };
  const std::vector<Row> rows = {
      {"/events", "/events", {}},
      {"/events/{uuid}/dates/{id}", "/events/([^/]+)/dates/([^/]+)", {"uuid", "id"}},
      // The pattern's own braces do not end the parameter.
      {"/t/{locale:[a-z]{2,3}(?:-[a-z]{2})?}", "/t/([a-z]{2,3}(?:-[a-z]{2})?)", {"locale"}},
  };
  for (const auto& row : rows) {
    auto compiled = compilePath(row.path);
    EXPECT_EQ(compiled.pattern, row.pattern) << row.path;
    EXPECT_EQ(compiled.names, row.names) << row.path;
  }
  EXPECT_THROW(compilePath("/events/{uuid"), std::logic_error);
}

TEST(RoutePathTest, OnlyPositiveIntegersAreIds) {
  for (std::string bad : {"", "abc", "0", "-1", "1.5", "1e3", " 1", "1 ", "+1", "99999999999999999999"})
    EXPECT_FALSE(parseId(bad).has_value()) << '"' << bad << '"';
  EXPECT_EQ(parseId("1"), 1);
  EXPECT_EQ(parseId("9223372036854775807"), INT64_MAX);
}

// Ids that name nothing answer 404 with the thing's name, as they did before the router read
// parameters by name.
TEST_F(RoutingTest, BadPathIdsAnswerNotFound) {
  auto events = call("GET", "/events?per_page=1", "", demoToken());
  ASSERT_EQ(events.status, 200) << events.raw;
  std::string base = "/events/" + events.body["data"][0]["uuid"].get<std::string>();
  std::vector<Case> cases;
  for (std::string bad : {"abc", "0", "-4", "2.5", "99999999999999999999"}) {
    cases.push_back(
        {"check-in " + bad, "DELETE", "/tickets/scan/" + bad, "", true, 404, "/message", "Check-in not found."});
    cases.push_back({"date " + bad, "DELETE", base + "/schedule/" + bad, "", true, 404, "/message", "Date not found."});
    cases.push_back({"category " + bad, "PUT", base + "/ticket-categories/" + bad, "{}", true, 404, "/message",
                     "Ticket category not found."});
  }
  cases.push_back({"unknown event", "GET", "/events/no-such-event/schedule", "", true, 404, "/success", false});
  runCases(cases);
}

class WriteScopeTest : public ServiceTest {
 protected:
  std::int64_t scopedRows() {
    Stmt s(db(), "SELECT count(*) FROM organizers WHERE name = 'Scoped'");
    s.step();
    return s.integer(0);
  }
  template <class Work>
  void runInScope(Work work) {
    ServiceConfig config;
    TranslationsCatalog catalog;
    LoginThrottle throttle;
    AppContext app{service->db(), clock, config, catalog, throttle};
    httplib::Request request;
    std::vector<std::string> noParams;
    Call c(request, app, noParams);
    c.setPrincipal(Principal{1, 1, 1});
    OrganizerScope::write(c, work);
  }
  static void insertRow(OrganizerScope& s) {
    Stmt(s.db(), "INSERT INTO organizers (name, created_at) VALUES ('Scoped', 0)").run();
  }
};

TEST_F(WriteScopeTest, CommitsWhenTheWorkReturns) {
  runInScope([](OrganizerScope& s) {
    insertRow(s);
    return Reply::ok(nullptr);
  });
  EXPECT_EQ(scopedRows(), 1);
}

TEST_F(WriteScopeTest, RollsBackEverythingWhenTheWorkThrows) {
  EXPECT_THROW(runInScope([](OrganizerScope& s) -> Reply {
                 insertRow(s);
                 insertRow(s);
                 throw ApiError(422, "refused", "Refused half way.");
               }),
               ApiError);
  EXPECT_THROW(runInScope([](OrganizerScope& s) -> Reply {
                 insertRow(s);
                 throw std::runtime_error("a store failed");
               }),
               std::runtime_error);
  EXPECT_EQ(scopedRows(), 0);
  // The connection went back to the pool without a transaction left open on it.
  runInScope([](OrganizerScope& s) {
    insertRow(s);
    return Reply::ok(nullptr);
  });
  EXPECT_EQ(scopedRows(), 1);
}

}  // namespace
