// Payments: profile validation and derived status, provider connections whose settings are
// sealed at rest and never answered or logged, legal documents, a profile an event sells
// through, and custom payment methods with their all-or-nothing reorder.
#include <sys/stat.h>

#include <fstream>

#include "areas/payments/profile_methods_store.h"
#include "core/sandbox_settings.h"
#include "test_support.h"

namespace {

// Tests payment profiles and custom payment methods through the service's routes, and looks into
// the database and the settings file where an answer cannot show what was stored. Most tests
// create a profile from a valid base body, change it step by step and read it again. A profile's
// status is derived, so connecting a method or saving a document shows up on the next read. Sealed
// settings are opened with the key kept beside the database. The custom method tests work on one
// ordered list per organizer, which is reordered as a whole or not at all.
constexpr const char* kSecret = "sk_live_9f8e7d6c5b4a-SECRET";
// Both values end in "SECRET", so a search for that word finds either. They differ otherwise, so a
// replaced secret can be told from the old one.
constexpr const char* kSecondSecret = "tok_second_0a1b2c3d-SECRET";

// Starts from a record the service accepts and replaces single fields, so a refusal can be put
// down to the override. A null override sends null; it does not remove the field. The registration
// date is a real leap day, so each accepted profile also proves that 29 February is allowed in
// 2020.
json profileBody(json overrides = json::object()) {
  json body = {{"legal_name", "Acme Events d.o.o."},
               {"country_id", 1},
               {"default_currency_id", 3},
               {"contact_email", "finance@acme.test"},
               {"support_phone", nullptr},
               {"tax_number", nullptr},
               {"registration_number", nullptr},
               {"registration_date", "2020-02-29"},
               {"legal_address", nullptr},
               {"vat_applicable", false},
               {"vat_payer", false},
               {"vat_rate", nullptr},
               {"vat_reason_code", nullptr},
               {"vat_display_text", nullptr}};
  for (const auto& [key, value] : overrides.items()) body[key] = value;
  return body;
}

// The extra pair of braces round the block makes "blocks" an array with one object in it; without
// it the JSON library would build a plain object.
json paragraphDocument(const std::string& text) {
  return {{"time", 1},
          {"version", "2.28.2"},
          {"blocks", {{{"id", "a1"}, {"type", "paragraph"}, {"data", {{"text", text}}}}}}};
}

class PaymentsTest : public ServiceTest {
 protected:
  // Country 1 and currency 3 of the base body are Serbia and RSD in the service's data, as the
  // first test checks.
  std::int64_t createProfile(json overrides = json::object()) {
    auto r = callJson("POST", "/payment-profiles", profileBody(std::move(overrides)), demoToken());
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"]["id"].get<std::int64_t>();
  }
  json profile(std::int64_t id) {
    auto r = call("GET", "/payment-profiles/" + std::to_string(id), "", demoToken());
    EXPECT_EQ(r.status, 200) << r.raw;
    return r.body["data"];
  }
  std::string profilePath(std::int64_t id) { return "/payment-profiles/" + std::to_string(id); }
  // Reads the stored settings without going through a route, since no route answers them. The key
  // comes from the settings file that belongs to this test's database, so the values open only if
  // the service sealed them with that same key.
  std::optional<std::map<std::string, std::string>> storedSettings(std::int64_t profileId, std::int64_t methodId) {
    auto settings = SandboxSettings::loadOrCreate(SandboxSettings::pathFor((dir / "sandbox.db").string()));
    return ProfileMethodsStore(db(), *settings.connectionSecrets, profileId, 1, 0).openSettings(methodId);
  }
};

TEST_F(PaymentsTest, ProfileWriteRecordIsCheckedPerField) {
  // Each case passes a name for the trace, the fields to change and the key expected among the
  // errors.
  auto bad = [&](const std::string& name, json overrides, const std::string& field) {
    SCOPED_TRACE(name);
    auto r = callJson("POST", "/payment-profiles", profileBody(std::move(overrides)), demoToken());
    EXPECT_EQ(r.status, 422) << r.raw;
    EXPECT_TRUE(r.body["errors"].contains(field)) << r.raw;
  };
  bad("blank legal name", {{"legal_name", "   "}}, "legal_name");
  // The VAT cases switch VAT on, because without it the details are dropped, as the created
  // profile further down shows.
  bad("VAT rate as text", {{"vat_applicable", true}, {"vat_rate", "twelve"}}, "vat_rate");
  bad("VAT rate above 100", {{"vat_applicable", true}, {"vat_rate", 120}}, "vat_rate");
  bad("unknown reason code", {{"vat_applicable", true}, {"vat_reason_code", "REDUCED"}}, "vat_reason_code");
  // 2023 is not a leap year, so the date has the right form but does not exist.
  bad("not a leap year", {{"registration_date", "2023-02-29"}}, "registration_date");
  bad("date in another order", {{"registration_date", "14.03.2019"}}, "registration_date");
  bad("unknown country", {{"country_id", 999}}, "country_id");
  bad("unknown currency", {{"default_currency_id", 999}}, "default_currency_id");
  bad("e-mail without domain", {{"contact_email", "finance@acme"}}, "contact_email");

  auto list = call("GET", "/payment-profiles?per_page=50", "", demoToken());
  const auto before = list.body["meta"]["total"].get<int>();
  auto created = callJson(
      "POST", "/payment-profiles",
      profileBody(
          {{"legal_name", "  Acme  "}, {"vat_applicable", false}, {"vat_rate", 20}, {"vat_reason_code", "STANDARD"}}),
      demoToken());
  ASSERT_EQ(created.status, 201) << created.raw;
  // The spaces round the name are trimmed before it is stored; a name of spaces alone was refused
  // above.
  EXPECT_EQ(created.body["data"]["legal_name"], "Acme");
  EXPECT_EQ(created.body["data"]["vat_rate"], nullptr) << "VAT details are not kept without VAT";
  EXPECT_EQ(created.body["data"]["vat_reason_code"], nullptr);
  EXPECT_EQ(created.body["data"]["country"]["name"], "Serbia");
  EXPECT_EQ(created.body["data"]["currency"]["code"], "RSD");
  list = call("GET", "/payment-profiles?per_page=50", "", demoToken());
  EXPECT_EQ(list.body["meta"]["total"].get<int>(), before + 1) << "the refused records were not stored";
}

// Walks one profile through its statuses: needs_methods, needs_docs, active and back to
// needs_methods. A second profile without a country stays a draft.
TEST_F(PaymentsTest, StatusFollowsDescriptionMethodsAndDocuments) {
  auto draft = createProfile({{"country_id", nullptr}});
  EXPECT_EQ(profile(draft)["computed_status"], "draft");
  EXPECT_EQ(call("GET", profilePath(draft) + "/methods", "", demoToken()).body["data"], json::array())
      << "without a country nothing is offered";

  auto id = createProfile();
  auto p = profile(id);
  EXPECT_EQ(p["computed_status"], "needs_methods");
  EXPECT_EQ(p["pages_summary"], (json{{"completed", 0}, {"total", 3}}));
  // The comparison includes the order: offer, refund, privacy.
  EXPECT_EQ(p["missing_pages"], (json{"offer", "refund", "privacy"}));

  auto before = p["updated_at"];
  // Time has to pass between creation and connection, or the changed updated_at could not be told
  // from the old one.
  clock.advance(5);
  // Method 3 connects with no settings at all, unlike method 1, which is refused without its
  // api_secret.
  ASSERT_EQ(callJson("POST", profilePath(id) + "/methods/3", {{"connection_data", json::object()}}, demoToken()).status,
            201);
  p = profile(id);
  EXPECT_EQ(p["computed_status"], "needs_docs");
  EXPECT_EQ(p["connections_summary"]["active"], 1);
  EXPECT_NE(p["updated_at"], before) << "a connection change moves the profile's updated_at";

  // Each of the three documents has to be saved before the profile becomes active.
  for (const char* type : {"offer", "refund", "privacy"})
    ASSERT_EQ(callJson("PUT", profilePath(id) + "/pages/" + type,
                       {{"title", type}, {"content", paragraphDocument("Terms")}}, demoToken())
                  .status,
              200);
  EXPECT_EQ(profile(id)["computed_status"], "active");
  // All documents are still in place, yet the status falls back to needs_methods: methods are
  // judged before documents.
  ASSERT_EQ(callJson("PUT", profilePath(id) + "/methods/3", {{"is_active", false}}, demoToken()).status, 200);
  EXPECT_EQ(profile(id)["computed_status"], "needs_methods") << "an inactive connection does not count";
}

TEST_F(PaymentsTest, ConnectionSecretsAreSealedAndNeverAnsweredOrLogged) {
  auto id = createProfile();
  // The answers are kept in request order and checked later by position, so a request added in
  // between shifts the list of statuses and the indexes used below.
  std::vector<Response> answers;
  // Captures the log while the requests run. The checks wait until the capture has ended, because
  // a fatal failure in between would leave the test with stderr still captured.
  testing::internal::CaptureStderr();
  answers.push_back(callJson("POST", profilePath(id) + "/methods/1",
                             {{"connection_data", {{"merchant_id", "M-1"}}}, {"is_active", true}}, demoToken()));
  // The unknown field carries the secret as well, so the refusal has to name the field without
  // repeating its value.
  answers.push_back(callJson(
      "POST", profilePath(id) + "/methods/1",
      {{"connection_data", {{"merchant_id", "M-1"}, {"api_secret", kSecret}, {"bogus", kSecret}}}}, demoToken()));
  answers.push_back(callJson("POST", profilePath(id) + "/methods/1",
                             {{"connection_data", {{"merchant_id", "M-1"}, {"api_secret", kSecret}}}}, demoToken()));
  answers.push_back(call("GET", profilePath(id) + "/methods", "", demoToken()));
  answers.push_back(call("GET", profilePath(id), "", demoToken()));
  answers.push_back(call("GET", "/payment-profiles", "", demoToken()));
  // A secret of spaces and, next, a number are both refused; neither may replace the stored one.
  answers.push_back(
      callJson("PUT", profilePath(id) + "/methods/1", {{"connection_data", {{"api_secret", "  "}}}}, demoToken()));
  answers.push_back(
      callJson("PUT", profilePath(id) + "/methods/1", {{"connection_data", {{"api_secret", 42}}}}, demoToken()));
  // The body breaks off after the secret, without the closing braces. It is not valid JSON, so it
  // gives 400 rather than 422, and the error must not quote the text it failed on.
  answers.push_back(call("PUT", profilePath(id) + "/methods/1",
                         R"({"connection_data":{"api_secret":")" + std::string(kSecret) + R"(")", demoToken()));
  answers.push_back(callJson("PUT", profilePath(id) + "/methods/1", {{"is_active", false}}, demoToken()));
  auto log = testing::internal::GetCapturedStderr();

  std::vector<int> statuses;
  for (const auto& a : answers) statuses.push_back(a.status);
  EXPECT_EQ(statuses, (std::vector<int>{422, 422, 201, 200, 200, 200, 422, 422, 400, 200}));
  EXPECT_TRUE(answers[0].body["errors"].contains("connection_data.api_secret")) << answers[0].raw;
  EXPECT_TRUE(answers[1].body["errors"].contains("connection_data.bogus")) << answers[1].raw;
  // The search is case-sensitive, so a field name such as "api_secret" in an error does not match;
  // only the values do.
  for (const auto& a : answers) EXPECT_EQ(a.raw.find("SECRET"), std::string::npos) << a.raw;
  EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;

  // This list was read right after the connection was made, before is_active was set to false. The
  // successful request did not mention is_active, so true is the default.
  auto method = answers[3].body["data"][0];
  EXPECT_EQ(method["is_connected"], true);
  EXPECT_EQ(method["connection"], (json{{"is_active", true}})) << "the connection carries no settings";

  // Reads the column as stored: neither a piece of the secret nor the merchant id may be legible
  // in it.
  Stmt sealed(db(), "SELECT sealed_settings FROM payment_profile_connections WHERE profile_id = ? AND method_id = 1");
  sealed.with(id);
  ASSERT_TRUE(sealed.step());
  EXPECT_EQ(sealed.text(0).find("9f8e7d6c"), std::string::npos);
  EXPECT_EQ(sealed.text(0).find("M-1"), std::string::npos);
  // Opening the settings shows that sealing kept the values, and that the refused requests and the
  // switch to inactive, all sent after the connection, changed none of them.
  auto settings = storedSettings(id, 1);
  ASSERT_TRUE(settings.has_value()) << "the sealed settings open with the key of the settings file";
  EXPECT_EQ(settings->at("api_secret"), kSecret) << "is_active alone and refused changes left the secret as it was";
  EXPECT_EQ(settings->at("merchant_id"), "M-1");

  // The word struct is required, since stat is also the name of the function called below.
  struct stat info {};
  ASSERT_EQ(::stat(SandboxSettings::pathFor((dir / "sandbox.db").string()).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: 0600 lets the owner read and
  // write and gives others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The update sends the access token alone, so the account number has to survive from the first
// request. Settings are merged field by field, not replaced as a whole.
TEST_F(PaymentsTest, ChangedSettingsReplaceOnlyWhatWasTyped) {
  auto id = createProfile();
  ASSERT_EQ(callJson("POST", profilePath(id) + "/methods/2",
                     {{"connection_data", {{"account_number", "160-1"}, {"access_token", kSecret}}}}, demoToken())
                .status,
            201);
  ASSERT_EQ(callJson("PUT", profilePath(id) + "/methods/2",
                     {{"connection_data", {{"access_token", kSecondSecret}}}, {"is_active", true}}, demoToken())
                .status,
            200);
  auto settings = storedSettings(id, 2);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->at("account_number"), "160-1");
  EXPECT_EQ(settings->at("access_token"), kSecondSecret);

  ASSERT_EQ(call("DELETE", profilePath(id) + "/methods/2", "", demoToken()).status, 200);
  auto methods = call("GET", profilePath(id) + "/methods", "", demoToken()).body["data"];
  // Methods are listed in a fixed order, with method 2 at index 1, whether connected or not.
  EXPECT_EQ(methods[1]["is_connected"], false);
  EXPECT_TRUE(storedSettings(id, 2).has_value()) << "disconnecting keeps the settings for a later reconnect";
  // The settings are still stored, but a disconnected method counts as absent for DELETE and PUT;
  // only a new connection brings it back.
  EXPECT_EQ(call("DELETE", profilePath(id) + "/methods/2", "", demoToken()).status, 404);
  EXPECT_EQ(callJson("PUT", profilePath(id) + "/methods/2", {{"is_active", true}}, demoToken()).status, 404)
      << "a disconnected method is connected again, not updated";
  EXPECT_EQ(
      callJson("POST", profilePath(id) + "/methods/99", {{"connection_data", json::object()}}, demoToken()).status,
      404);
}

TEST_F(PaymentsTest, ProfileAnEventSellsThroughCannotBeDeleted) {
  auto id = createProfile();
  auto event = call("POST", "/events", R"({"name":"Jazz on the river"})", demoToken());
  ASSERT_EQ(event.status, 201) << event.raw;
  // The event is tied to the profile directly in the table, which is the state the delete has to
  // detect.
  Stmt use(db(), "UPDATE events SET payment_profile_id = ? WHERE uuid = ?");
  use.with(id, event.body["data"]["uuid"].get<std::string>()).run();

  auto refused = call("DELETE", profilePath(id), "", demoToken());
  EXPECT_EQ(refused.status, 409) << refused.raw;
  // The refusal names the event, so the user can see what holds the profile.
  EXPECT_NE(refused.body["message"].get<std::string>().find("Jazz on the river"), std::string::npos) << refused.raw;
  EXPECT_EQ(call("GET", profilePath(id), "", demoToken()).status, 200);

  // Once no event refers to the profile the same request succeeds, so the 409 came from the link
  // and nothing else.
  Stmt release(db(), "UPDATE events SET payment_profile_id = NULL WHERE payment_profile_id = ?");
  release.with(id).run();
  EXPECT_EQ(call("DELETE", profilePath(id), "", demoToken()).status, 200);
  EXPECT_EQ(call("GET", profilePath(id), "", demoToken()).status, 404);
}

TEST_F(PaymentsTest, OtherOrganizersProfilesAndMethodsAreNotFound) {
  auto id = createProfile();
  auto method = callJson("POST", "/custom-payment-methods",
                         {{"title", "Mine"}, {"instructions_text", paragraphDocument("Pay me")}}, demoToken());
  ASSERT_EQ(method.status, 201);
  auto stranger = registerAccount("Stranger", "stranger@zentia.test");
  // The method's id is real, so the 404 answers below are about who asks.
  auto methodPath = "/custom-payment-methods/" + std::to_string(method.body["data"]["id"].get<std::int64_t>());
  EXPECT_EQ(call("GET", profilePath(id), "", stranger).status, 404);
  EXPECT_EQ(call("GET", profilePath(id) + "/methods", "", stranger).status, 404);
  EXPECT_EQ(call("GET", profilePath(id) + "/pages/offer", "", stranger).status, 404);
  // The body is a valid one, so a 422 for its contents cannot stand in for the 404.
  EXPECT_EQ(callJson("PUT", profilePath(id), profileBody(), stranger).status, 404);
  EXPECT_EQ(call("DELETE", profilePath(id), "", stranger).status, 404);
  EXPECT_EQ(call("GET", methodPath, "", stranger).status, 404);
  EXPECT_EQ(call("DELETE", methodPath, "", stranger).status, 404);
  EXPECT_EQ(call("GET", "/payment-profiles", "", stranger).body["meta"]["total"], 0);
}

TEST_F(PaymentsTest, LegalDocumentsSayWhatIsMissing) {
  auto id = createProfile();
  auto pages = profilePath(id) + "/pages";
  // Spaces and a line break tag count as no text, so a document with this paragraph alone is
  // refused.
  json emptyParagraph = paragraphDocument(" <br> ");
  // The rows build on each other and need this order: the first reads find nothing, the refused
  // saves must leave the list empty, and only then are documents stored. Refund is saved before
  // offer but is listed second, so the list does not follow the order of saving. Content may be a
  // JSON object or the same object as text; text that is not a document is refused. The deletes
  // come last, the second finding nothing.
  runCases({
      {"absent before writing", "GET", pages + "/offer", "", true, 404, "/message", nullptr},
      {"unknown type", "GET", pages + "/terms", "", true, 404, "", nullptr},
      {"empty list", "GET", pages, "", true, 200, "/data", json::array()},
      {"blank title", "PUT", pages + "/offer", json{{"title", " "}, {"content", paragraphDocument("x")}}.dump(), true,
       422, "/errors/title", nullptr},
      {"only an empty paragraph", "PUT", pages + "/offer", json{{"title", "Offer"}, {"content", emptyParagraph}}.dump(),
       true, 422, "/errors/content", nullptr},
      {"no content at all", "PUT", pages + "/offer", R"({"title":"Offer"})", true, 422, "/errors/content", nullptr},
      {"content not a document", "PUT", pages + "/offer", R"({"title":"Offer","content":"plain words"})", true, 422,
       "/errors/content", nullptr},
      {"nothing was stored", "GET", pages, "", true, 200, "/data", json::array()},
      {"saved as JSON text", "PUT", pages + "/refund",
       json{{"title", " Refunds "}, {"content", paragraphDocument("Within 7 days").dump()}}.dump(), true, 200,
       "/data/content/blocks/0/data/text", "Within 7 days"},
      {"title trimmed", "GET", pages + "/refund", "", true, 200, "/data/title", "Refunds"},
      {"a code block alone counts", "POST", pages + "/offer",
       json{{"title", "Offer"}, {"content", {{"blocks", {{{"id", "c"}, {"type", "code"}, {"data", {{"code", "x"}}}}}}}}}
           .dump(),
       true, 200, "/data/has_content", true},
      {"listed with content", "GET", pages, "", true, 200, "/data/1/page_type", "refund"},
      {"deleted", "DELETE", pages + "/offer", "", true, 200, "", nullptr},
      {"deleting again", "DELETE", pages + "/offer", "", true, 404, "", nullptr},
  });
  // The offer has just been deleted, and the message describes it in words rather than by its type
  // key.
  auto missing = call("GET", profilePath(id) + "/pages/offer", "", demoToken());
  EXPECT_NE(missing.body["message"].get<std::string>().find("offer agreement"), std::string::npos) << missing.raw;
}

class CustomMethodsTest : public ServiceTest {
 protected:
  std::int64_t add(const std::string& title, bool active = true) {
    auto r =
        callJson("POST", "/custom-payment-methods",
                 {{"title", title}, {"instructions_text", paragraphDocument("Pay " + title)}, {"is_active", active}},
                 demoToken());
    EXPECT_EQ(r.status, 201) << r.raw;
    return r.body["data"]["id"].get<std::int64_t>();
  }
  // Sorted by sort_order, so the result is the order that the reorder requests change. Inactive
  // methods are included.
  std::vector<std::string> titles() {
    auto r = call("GET", "/custom-payment-methods?per_page=50&sort=sort_order&order=asc", "", demoToken());
    EXPECT_EQ(r.status, 200) << r.raw;
    std::vector<std::string> out;
    for (const auto& m : r.body["data"]) out.push_back(m["title"].get<std::string>());
    return out;
  }
  // Ids in the route's default order; the reorder test relies on the demo's "Bank transfer" coming
  // first.
  std::vector<std::int64_t> ids() {
    std::vector<std::int64_t> out;
    auto r = call("GET", "/custom-payment-methods?per_page=50", "", demoToken());
    for (const auto& m : r.body["data"]) out.push_back(m["id"].get<std::int64_t>());
    return out;
  }
};

TEST_F(CustomMethodsTest, CreationChecksTitleInstructionsAndImage) {
  const auto base = std::string("/custom-payment-methods");
  // Overrides are laid over a valid body, so each case has one faulty field. An empty override
  // sends the body unchanged and without is_active, which is how the last case sees the default.
  auto body = [](json overrides) {
    json b = {{"title", "Transfer"}, {"instructions_text", paragraphDocument("IBAN ...")}, {"image_url", nullptr}};
    for (const auto& [k, v] : overrides.items()) b[k] = v;
    return b.dump();
  };
  // The image address must be a web address, so another scheme such as "javascript:" is refused.
  // Sorting by title is refused too, with an error on "sort".
  runCases({
      {"blank title", "POST", base, body({{"title", "  "}}), true, 422, "/errors/title", nullptr},
      {"empty instructions", "POST", base, body({{"instructions_text", paragraphDocument("")}}), true, 422,
       "/errors/instructions_text", nullptr},
      {"image not a web address", "POST", base, body({{"image_url", "javascript:alert(1)"}}), true, 422,
       "/errors/image_url", nullptr},
      {"unknown sort", "GET", base + "?sort=title", "", true, 422, "/errors/sort", nullptr},
      {"created active by default", "POST", base, body({}), true, 201, "/data/is_active", true},
  });
}

TEST_F(CustomMethodsTest, SwitchReorderAndDelete) {
  auto before = ids();  // the demo's two methods
  auto a = add("Alpha");
  auto b = add("Beta", false);
  // New methods go to the end in the order they were created, the inactive one included.
  EXPECT_EQ(titles(), (std::vector<std::string>{"Bank transfer", "Cash at the box office", "Alpha", "Beta"}));

  auto toggled = callJson("PUT", "/custom-payment-methods/" + std::to_string(b), {{"is_active", true}}, demoToken());
  ASSERT_EQ(toggled.status, 200) << toggled.raw;
  EXPECT_EQ(toggled.body["data"]["is_active"], true);
  EXPECT_EQ(toggled.body["data"]["title"], "Beta") << "is_active alone keeps the rest";

  // A reorder has to name each of the organizer's methods exactly once; here the list of four is
  // turned round.
  std::vector<std::int64_t> order = {b, a, before[1], before[0]};
  auto reordered = callJson("POST", "/custom-payment-methods/update-sort-order", {{"methods", order}}, demoToken());
  ASSERT_EQ(reordered.status, 200) << reordered.raw;
  EXPECT_EQ(titles(), (std::vector<std::string>{"Beta", "Alpha", "Cash at the box office", "Bank transfer"}));

  auto stranger = registerAccount("Stranger", "stranger@zentia.test");
  auto foreign = callJson("POST", "/custom-payment-methods",
                          {{"title", "Theirs"}, {"instructions_text", paragraphDocument("x")}}, stranger);
  ASSERT_EQ(foreign.status, 201);
  auto foreignId = foreign.body["data"]["id"].get<std::int64_t>();
  struct Bad {
    std::string name;
    json methods;
  };
  // Each list breaks the rule differently. The foreign id and the repeated id both come in lists
  // of four, the right length, so comparing the number of entries would not be enough: {a, a, b,
  // before[0]} leaves out before[1].
  for (const auto& bad : std::vector<Bad>{{"a foreign id among ours", {a, b, before[0], foreignId}},
                                          {"one of ours missing", {a, b, before[0]}},
                                          {"an id twice", {a, a, b, before[0]}},
                                          {"not ids", {"a", "b"}}}) {
    SCOPED_TRACE(bad.name);
    auto r = callJson("POST", "/custom-payment-methods/update-sort-order", {{"methods", bad.methods}}, demoToken());
    EXPECT_EQ(r.status, 422) << r.raw;
    // Checked after each refusal, since a list rejected halfway must not leave the first methods
    // already moved.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Beta", "Alpha", "Cash at the box office", "Bank transfer"}))
        << "nothing moved";
  }
  // The same request also takes objects with an "id" in place of bare ids, and the list again has
  // to be complete.
  auto asObjects =
      callJson("POST", "/custom-payment-methods/update-sort-order",
               {{"methods", {{{"id", a}}, {{"id", b}}, {{"id", before[0]}}, {{"id", before[1]}}}}}, demoToken());
  EXPECT_EQ(asObjects.status, 200) << asObjects.raw;
  EXPECT_EQ(titles().front(), "Alpha");

  EXPECT_EQ(call("DELETE", "/custom-payment-methods/" + std::to_string(a), "", demoToken()).status, 200);
  EXPECT_EQ(call("GET", "/custom-payment-methods/" + std::to_string(a), "", demoToken()).status, 404);
  auto list = call("GET", "/custom-payment-methods?per_page=50&sort=sort_order&order=asc", "", demoToken());
  // The demo's two methods and Beta remain; the stranger's method is not counted.
  EXPECT_EQ(list.body["meta"]["total"], 3);
}

}  // namespace
