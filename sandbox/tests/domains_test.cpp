// The service subdomain and the custom domain with its check through the stub resolver.
#include "areas/domains/domain_checks.h"
#include "test_support.h"

namespace {

// Takes an organizer's two web addresses through their life cycle at the settings endpoints, then
// tests the host name rules by direct function calls. The subdomain is changeable until one change
// is accepted, then locked. The custom domain goes from nothing to pending_dns on connect, to
// active or failed on verify, and back to nothing on delete. The state belongs to the account
// behind the token, so the order of calls within a test matters: a step that needs an empty or a
// connected account relies on the calls before it.
class DomainsTest : public ServiceTest {};

TEST_F(DomainsTest, TheSubdomainChangesOnceFromTheCabinet) {
  const std::string path = "/settings/zentia-subdomain";
  // A second account must hold taken-one before the table runs. Otherwise the "taken" row would be
  // accepted and use up the demo account's one change.
  auto other = registerAccount("Other", "other@zentia.test");
  ASSERT_EQ(callJson("PUT", path, {{"subdomain", "taken-one"}}, other).status, 200);
  // The rows build on one another. The refusals come first, and the GET after them shows that a
  // refused PUT does not use up the change. Then " my-brand " is stored trimmed as my-brand,
  // can_change turns false, and even a free, well-formed name gets 422.
  runCases({
      {"demo subdomain", "GET", path, "", true, 200, "/data/full_url", "https://zentia-demo.zentia.test"},
      {"changeable", "GET", path, "", true, 200, "/data/can_change", true},
      {"public host", "GET", path, "", true, 200, "/data/public_host", "zentia.test"},
      {"two characters", "PUT", path, R"({"subdomain":"ab"})", true, 422, "/errors/subdomain", nullptr},
      {"capitals", "PUT", path, R"({"subdomain":"MyBrand"})", true, 422, "/errors/subdomain", nullptr},
      {"leading hyphen", "PUT", path, R"({"subdomain":"-brand"})", true, 422, "/errors/subdomain", nullptr},
      {"reserved", "PUT", path, R"({"subdomain":"www"})", true, 422, "/errors/subdomain", nullptr},
      {"the stored one", "PUT", path, R"({"subdomain":"zentia-demo"})", true, 422, "/errors/subdomain/0",
       "This is already your subdomain."},
      {"taken", "PUT", path, R"({"subdomain":"taken-one"})", true, 422, "/errors/subdomain/0",
       "This subdomain is already taken."},
      {"still changeable after refusals", "GET", path, "", true, 200, "/data/can_change", true},
      {"changed", "PUT", path, R"({"subdomain":" my-brand "})", true, 200, "/data/subdomain", "my-brand"},
      {"now locked", "GET", path, "", true, 200, "/data/can_change", false},
      {"a second change is refused", "PUT", path, R"({"subdomain":"another"})", true, 422, "/errors/subdomain",
       nullptr},
  });
}

TEST_F(DomainsTest, VerificationSucceedsWhenTheRecordIsInPlace) {
  auto token = demoToken();
  auto none = call("GET", "/settings/custom-domain", "", token);
  EXPECT_TRUE(none.body["data"].is_null());
  EXPECT_EQ(none.body["meta"]["cname_target"], "pages.zentia.test");

  // The input carries outer spaces, capitals and a trailing dot. All three are gone in the stored
  // name, tickets.demo-events.example, and the challenge record's name is built from that cleaned
  // form.
  ASSERT_EQ(callJson("POST", "/settings/custom-domain", {{"domain", " Tickets.Demo-Events.Example. "}}, token).status,
            200);
  auto pending = call("GET", "/settings/custom-domain", "", token).body["data"];
  EXPECT_EQ(pending["domain"], "tickets.demo-events.example");
  EXPECT_EQ(pending["status"], "pending_dns");
  EXPECT_EQ(pending["dns"]["type"], "TXT");
  EXPECT_EQ(pending["dns"]["name"], "_zentia-challenge.tickets.demo-events.example");

  // The verify answer reports only on propagation here; the new status is read back with a
  // separate GET, which shows that it was stored.
  auto verified = call("POST", "/settings/custom-domain/verify", "", token);
  EXPECT_EQ(verified.body["data"]["dns_still_propagating"], false);
  EXPECT_EQ(call("GET", "/settings/custom-domain", "", token).body["data"]["status"], "active");

  EXPECT_EQ(call("DELETE", "/settings/custom-domain", "", token).status, 200);
  EXPECT_TRUE(call("GET", "/settings/custom-domain", "", token).body["data"].is_null());
}

TEST_F(DomainsTest, VerificationOutcomesFollowTheResolver) {
  auto token = demoToken();
  struct Row {
    const char* name;
    const char* domain;
    bool propagating;
    const char* status;
    bool error;
  };
  for (const auto& row : std::vector<Row>{
           {"no record yet", "new.demo-events.example", true, "pending_dns", false},
           {"a record with another value", "wrong.demo-events.example", false, "failed", true},
       }) {
    // Clears the domain left by the previous row, because a connect while one is connected gets
    // 422. In the first round there is nothing to delete, so the status is not checked.
    call("DELETE", "/settings/custom-domain", "", token);
    ASSERT_EQ(callJson("POST", "/settings/custom-domain", {{"domain", row.domain}}, token).status, 200) << row.name;
    auto r = call("POST", "/settings/custom-domain/verify", "", token);
    EXPECT_EQ(r.body["data"]["dns_still_propagating"], row.propagating) << row.name;
    auto record = call("GET", "/settings/custom-domain", "", token).body["data"];
    EXPECT_EQ(record["status"], row.status) << row.name;
    // An error text is expected only for the failed outcome. While the record is merely absent,
    // the domain stays pending and the field is not a string.
    EXPECT_EQ(record["verification_error"].is_string(), row.error) << row.name;
  }
}

TEST_F(DomainsTest, ConnectAndChangeRefusals) {
  auto token = demoToken();
  auto other = registerAccount("Other", "other@zentia.test");
  // Takes theirs.example first, so that THEIRS.example in the table collides with it after
  // lowercasing.
  ASSERT_EQ(callJson("POST", "/settings/custom-domain", {{"domain", "theirs.example"}}, other).status, 200);
  // The 404 rows and the name refusals need an account with no domain, so they precede the
  // "connected" row. After it, a second POST is refused and only a PUT to a different name
  // replaces mine.example.
  runCases({
      {"change without a domain", "PUT", "/settings/custom-domain", R"({"domain":"a.example"})", true, 404, "",
       nullptr},
      {"verify without a domain", "POST", "/settings/custom-domain/verify", "", true, 404, "", nullptr},
      {"not a host name", "POST", "/settings/custom-domain", R"({"domain":"https://x.example/"})", true, 422,
       "/errors/domain", nullptr},
      {"a single label", "POST", "/settings/custom-domain", R"({"domain":"localhost"})", true, 422, "/errors/domain",
       nullptr},
      {"under the service's domain", "POST", "/settings/custom-domain", R"({"domain":"shop.zentia.test"})", true, 422,
       "/errors/domain", nullptr},
      {"another account's", "POST", "/settings/custom-domain", R"({"domain":"THEIRS.example"})", true, 422,
       "/errors/domain/0", "This domain is connected to another account."},
      {"connected", "POST", "/settings/custom-domain", R"({"domain":"mine.example"})", true, 200, "", nullptr},
      {"a second connect", "POST", "/settings/custom-domain", R"({"domain":"more.example"})", true, 422,
       "/errors/domain", nullptr},
      {"change to the same", "PUT", "/settings/custom-domain", R"({"domain":"mine.example"})", true, 422,
       "/errors/domain", nullptr},
      {"changed", "PUT", "/settings/custom-domain", R"({"domain":"new.example"})", true, 200, "", nullptr},
      {"starts over", "GET", "/settings/custom-domain", "", true, 200, "/data/domain", "new.example"},
  });
}

TEST(DomainChecks, CustomDomainNames) {
  struct Row {
    const char* typed;
    bool valid;
  };
  // Two labels are the minimum, hyphens may not begin or end a label, and example.123 fails on its
  // numeric last label. The last row is the service's own domain, passed below as the second
  // argument.
  for (const auto& row : std::vector<Row>{{"tickets.example.com", true},
                                          {"a.b.c.example", true},
                                          {"xn--80ak6aa92e.xn--p1ai", true},
                                          {"example", false},
                                          {"-bad.example", false},
                                          {"bad-.example", false},
                                          {"under_score.example", false},
                                          {"a..example", false},
                                          {"example.123", false},
                                          {"zentia.test", false}}) {
    // The result is empty when the name is acceptable, hence the negation. Names are normalized
    // first, as the check is given the cleaned form.
    auto problem = customDomainProblem(normalizeDomain(row.typed), "zentia.test");
    EXPECT_EQ(!problem, row.valid) << row.typed;
  }
}

}  // namespace
