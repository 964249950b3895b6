// Envelope answers for everything the routes do not handle, body limits, internal errors
// and cross-origin access.
#include <atomic>

#include "test_support.h"

namespace {

// Adds nothing to ServiceTest; it only gives the cases below a suite name of their own in the test
// report.
class HttpTest : public ServiceTest {};

TEST_F(HttpTest, RefusalsComeAsJsonEnvelopes) {
  // A row reads: label, method, path, body, whether a token is sent, expected status, JSON pointer
  // into the answer, and the value expected there.
  runCases({
      {"unknown route", "GET", "/no/such/thing", "", false, 404, "/success", false},
      {"unknown route message", "GET", "/no/such/thing", "", false, 404, "/message", "Not found."},
      {"outside the API base", "GET", "/index.html", "", false, 404, "/success", false},
      {"malformed JSON", "POST", "/auth/login", "{\"email\": ", false, 400, "/code", "malformed_json"},
      {"JSON that is not an object", "POST", "/auth/login", "[1,2]", false, 422, "/code", "body_not_object"},
      {"wrong type", "POST", "/auth/login", R"({"email": 5, "password": "x"})", false, 422, "/errors/email/0",
       "The email field must be a string."},
      {"malformed JSON behind a token", "PUT", "/settings/cabinet-preferences", "{locale:", true, 400, "/success",
       false},
  });
}

TEST_F(HttpTest, OversizedBodyIsRefusedWith413Envelope) {
  // The JSON is well formed, so a 400 for bad syntax cannot stand in for the 413. The address
  // alone is one byte over the limit, and the wrapping adds 12 more.
  std::string big = "{\"email\":\"" + std::string(ServiceConfig{}.maxBodyBytes + 1, 'a') + "\"}";
  auto r = call("POST", "/auth/login", big);
  EXPECT_EQ(r.status, 413);
  ASSERT_TRUE(r.body.is_object()) << r.raw.substr(0, 200);
  EXPECT_EQ(r.body["success"], false);
  // The service keeps serving afterwards.
  EXPECT_EQ(call("GET", "/mobile/config").status, 200);
}

TEST_F(HttpTest, InternalFailureAnswersGeneric500AndHidesTheCause) {
  auto token = demoToken();
  // Dropping the table under a running service makes the query behind this route fail, while the
  // token taken before still gets the call past the sign-in check.
  db().exec("DROP TABLE cabinet_preferences");
  auto r = call("GET", "/settings/cabinet-preferences", "", token);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body["message"], "Internal server error.");
  // Database errors for a missing table usually name it, so finding the name in the raw answer
  // would mean that the error text leaked through.
  EXPECT_EQ(r.raw.find("cabinet_preferences"), std::string::npos) << r.raw;
  EXPECT_EQ(call("GET", "/mobile/config").status, 200);
}

TEST_F(HttpTest, PreflightAllowsAppAndLoopbackOrigins) {
  for (std::string origin :
       {"zentia-app://app", "http://127.0.0.1:5173", "http://localhost:47999", "http://localhost"}) {
    SCOPED_TRACE(origin);
    auto r = call("OPTIONS", "/auth/me", "", "",
                  {{"Origin", origin},
                   {"Access-Control-Request-Method", "GET"},
                   {"Access-Control-Request-Headers",
                    "authorization, content-type, x-client-platform, x-client-version, x-language, if-none-match, "
                    "accept-language"}});
    EXPECT_EQ(r.status, 204);
    // The caller's own origin has to come back, so a wildcard would fail here.
    EXPECT_EQ(r.header("Access-Control-Allow-Origin"), origin);
    // Browsers refuse a preflight whose allow-origin header comes twice.
    EXPECT_EQ(r.headers.count("Access-Control-Allow-Origin"), 1u);
    auto allowed = r.header("Access-Control-Allow-Headers");
    // The search is case-sensitive, so the answer must list these header names in lower case.
    for (auto h :
         {"authorization", "content-type", "x-client-platform", "x-language", "if-none-match", "accept-language"})
      EXPECT_NE(allowed.find(h), std::string::npos) << h << " missing from " << allowed;
    EXPECT_NE(r.header("Access-Control-Allow-Methods").find("PUT"), std::string::npos);
  }
}

TEST_F(HttpTest, ForeignOriginsGetNoCorsGrant) {
  // Most of these resemble an allowed origin: a loopback address or localhost as a mere prefix of
  // another host, or the right host under https. Browsers send "null" for opaque origins, such as
  // sandboxed frames.
  for (std::string origin : {"https://evil.example", "http://127.0.0.1.evil.example", "http://localhost.evil:80",
                             "https://localhost:5173", "null"}) {
    SCOPED_TRACE(origin);
    auto pre = call("OPTIONS", "/auth/me", "", "", {{"Origin", origin}, {"Access-Control-Request-Method", "GET"}});
    EXPECT_EQ(pre.status, 403);
    EXPECT_EQ(pre.header("Access-Control-Allow-Origin"), "");
    // A plain GET is still answered with 200. Without the allow-origin header the browser keeps
    // the answer from the calling page.
    auto get = call("GET", "/mobile/config", "", "", {{"Origin", origin}});
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.header("Access-Control-Allow-Origin"), "");
  }
}

TEST_F(HttpTest, ActualAnswersCarryCorsHeadersEvenOnErrors) {
  auto ok = call("GET", "/mobile/translations/en", "", "", {{"Origin", "zentia-app://app"}});
  EXPECT_EQ(ok.header("Access-Control-Allow-Origin"), "zentia-app://app");
  // Scripts on another origin can't read ETag unless the answer exposes it.
  EXPECT_NE(ok.header("Access-Control-Expose-Headers").find("ETag"), std::string::npos);
  auto missing = call("GET", "/nothing-here", "", "", {{"Origin", "http://localhost:3000"}});
  EXPECT_EQ(missing.status, 404);
  // Without this header on errors, a browser would show the app a bare network failure instead of
  // the 404 or 401.
  EXPECT_EQ(missing.header("Access-Control-Allow-Origin"), "http://localhost:3000");
  auto unauthorized = call("GET", "/auth/me", "", "", {{"Origin", "http://localhost:3000"}});
  EXPECT_EQ(unauthorized.status, 401);
  EXPECT_EQ(unauthorized.header("Access-Control-Allow-Origin"), "http://localhost:3000");
}

TEST_F(HttpTest, ConcurrentCallsAreAllServed) {
  auto token = demoToken();
  std::vector<std::thread> threads;
  // Workers count failures here and the test asserts once at the end. In all, 8 threads x 25
  // rounds x 2 calls make 400 requests.
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      // Each thread has its own client, so the requests reach the service over separate
      // connections.
      httplib::Client client("127.0.0.1", port);
      for (int i = 0; i < 25; ++i) {
        auto r = client.Get("/api/organizer/v1/auth/me", {{"Authorization", "Bearer " + token}});
        // An empty result means that no answer came at all; it must be tested before the status is
        // read.
        if (!r || r->status != 200) ++failures;
        auto p = client.Put("/api/organizer/v1/settings/cabinet-preferences", {{"Authorization", "Bearer " + token}},
                            R"({"timezone":"Europe/Berlin"})", "application/json");
        if (!p || p->status != 200) ++failures;
      }
    });
  // The threads use the token and the counter by reference, so they must end before these go out
  // of scope. Destroying a thread that was not joined would also terminate the program.
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
