// Cabinet preferences and lookup lists, including isolation between organizers.
#include "test_support.h"

namespace {

class SettingsTest : public ServiceTest {};

// Builds a PUT body whose customer_locales holds the first n codes of the table. The table has 22
// entries and n isn't checked, so it must stay between 0 and 22. codes(20) ends with "ro" at index
// 19, which two of the cases below look for; codes(21) adds "hu" and is one more than the service
// accepts.
std::string codes(int n) {
  static const char* all[] = {"en", "ru", "sr", "de", "fr", "es", "it", "pt", "nl", "pl", "uk",
                              "tr", "cs", "sk", "hr", "bs", "sl", "mk", "bg", "ro", "hu", "el"};
  // Starting from json::array() makes codes(0) give an empty list; a default json value would be
  // dumped as null.
  json list = json::array();
  for (int i = 0; i < n; ++i) list.push_back(all[i]);
  return json{{"customer_locales", list}}.dump();
}

// The cases run in order against one service and build on each other, so moving one can break
// those after it. The full record saves the locale "de", and the partial update that sends just a
// timezone still expects "de" back. The last case reads the twenty languages saved before the run
// of refused requests.
TEST_F(SettingsTest, PreferencesReadAndWrite) {
  const std::string path = "/settings/cabinet-preferences";
  // Where the expected value is nullptr, runCases() checks that the pointer exists and ignores
  // what it holds, so those cases don't depend on the wording of an error.
  runCases({
      {"demo preferences", "GET", path, "", true, 200, "/data/timezone", "Europe/Belgrade"},
      {"demo currency", "GET", path, "", true, 200, "/data/currency_id", 1},
      {"without token", "GET", path, "", false, 401, "/success", false},
      {"full record", "PUT", path,
       R"({"locale":"de","timezone":"Europe/Berlin","currency_id":2,"customer_locales":["de","en"]})", true, 200,
       "/data/customer_locales", json::array({"de", "en"})},
      {"saved", "GET", path, "", true, 200, "/data/locale", "de"},
      {"partial keeps the rest", "PUT", path, R"({"timezone":"UTC"})", true, 200, "/data/locale", "de"},
      {"partial saved", "GET", path, "", true, 200, "/data/timezone", "UTC"},
      {"duplicates collapse", "PUT", path, R"({"customer_locales":["sr","en","sr"]})", true, 200,
       "/data/customer_locales", json::array({"sr", "en"})},
      {"twenty languages", "PUT", path, codes(20), true, 200, "/data/customer_locales/19", "ro"},
      {"unknown locale", "PUT", path, R"({"locale":"xx"})", true, 422, "/errors/locale/0",
       "The selected locale is invalid."},
      {"unknown timezone", "PUT", path, R"({"timezone":"Mars/Olympus"})", true, 422, "/errors/timezone", nullptr},
      {"unknown currency", "PUT", path, R"({"currency_id":999})", true, 422, "/errors/currency_id", nullptr},
      {"currency as text", "PUT", path, R"({"currency_id":"1"})", true, 422, "/errors/currency_id", nullptr},
      {"twenty-one languages", "PUT", path, codes(21), true, 422, "/errors/customer_locales", nullptr},
      {"languages not a list", "PUT", path, R"({"customer_locales":"en"})", true, 422, "/errors/customer_locales",
       nullptr},
      {"unknown customer language", "PUT", path, R"({"customer_locales":["en","zz"]})", true, 422,
       "/errors/customer_locales", nullptr},
      {"refusal changed nothing", "GET", path, "", true, 200, "/data/customer_locales/19", "ro"},
  });
}

TEST_F(SettingsTest, ARefusedUpdateSavesNoPartOfIt) {
  auto token = demoToken();
  // A valid timezone is sent with an invalid locale. If fields were saved one at a time as they
  // passed, UTC would still be there after the 422.
  auto r = call("PUT", "/settings/cabinet-preferences", R"({"timezone":"UTC","locale":"xx"})", token);
  EXPECT_EQ(r.status, 422);
  EXPECT_EQ(call("GET", "/settings/cabinet-preferences", "", token).body["data"]["timezone"], "Europe/Belgrade");
}

TEST_F(SettingsTest, CurrencyCanBeCleared) {
  auto token = demoToken();
  // null is a value to store, unlike a key left out, which keeps what was saved. The demo account
  // starts with currency 1, so the change comes from this request.
  auto r = call("PUT", "/settings/cabinet-preferences", R"({"currency_id":null})", token);
  EXPECT_EQ(r.status, 200);
  EXPECT_TRUE(r.body["data"]["currency_id"].is_null());
  EXPECT_TRUE(call("GET", "/settings/cabinet-preferences", "", token).body["data"]["currency_id"].is_null());
}

TEST_F(SettingsTest, EachOrganizerSeesOnlyItsOwnPreferences) {
  auto demo = demoToken();
  auto other = registerAccount("Other Org", "other@zentia.test");
  // Just the new account writes, and then both are read. Preferences shared between organizers
  // would show up as "fr" on the demo side.
  call("PUT", "/settings/cabinet-preferences", R"({"locale":"fr","timezone":"Europe/Paris"})", other);
  auto demoPrefs = call("GET", "/settings/cabinet-preferences", "", demo).body["data"];
  EXPECT_EQ(demoPrefs["locale"], "en");
  EXPECT_EQ(demoPrefs["timezone"], "Europe/Belgrade");
  auto otherPrefs = call("GET", "/settings/cabinet-preferences", "", other).body["data"];
  EXPECT_EQ(otherPrefs["locale"], "fr");
  EXPECT_EQ(call("GET", "/auth/me", "", other).body["data"]["organizer"]["name"], "Other Org");
}

TEST_F(SettingsTest, NewAccountTakesItsLanguageFromTheRequest) {
  // Uses call() directly because registerAccount() has no way to pass extra headers. The header's
  // language becomes the locale and also the single entry of customer_locales.
  auto r = call("POST", "/auth/register", R"({"name":"Mila","email":"mila@zentia.test","password":"12345678"})", "",
                {{"X-Language", "sr"}});
  ASSERT_EQ(r.status, 200);
  auto token = r.body["data"]["access_token"].get<std::string>();
  auto prefs = call("GET", "/settings/cabinet-preferences", "", token).body["data"];
  EXPECT_EQ(prefs["locale"], "sr");
  EXPECT_EQ(prefs["customer_locales"], json::array({"sr"}));
}

TEST_F(SettingsTest, LookupLists) {
  // Pointers count from 0, so /data/21/code exists only if the list has at least 22 languages.
  runCases({
      {"languages", "GET", "/settings/languages", "", true, 200, "/data/0",
       json{{"id", 1}, {"code", "en"}, {"name", "English"}}},
      {"more than twenty languages", "GET", "/settings/languages", "", true, 200, "/data/21/code", nullptr},
      {"currencies", "GET", "/settings/currencies", "", true, 200, "/data/0/code", "EUR"},
      {"timezones are names", "GET", "/settings/timezones", "", true, 200, "/data/1", "Europe/Belgrade"},
      {"countries", "GET", "/settings/countries", "", true, 200, "/data/0/name", nullptr},
      {"lookups need a token", "GET", "/settings/languages", "", false, 401, "/success", false},
  });
  // runCases() can require that a pointer is present but not that it is absent, so the lack of
  // meta is checked by hand.
  auto r = call("GET", "/settings/languages", "", demoToken());
  EXPECT_FALSE(r.body.contains("meta"));
}

}  // namespace
