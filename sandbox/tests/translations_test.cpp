// Translation manifest, locale tables and conditional requests.
#include "areas/translations/translations_store.h"
#include "test_support.h"

namespace {

class TranslationsTest : public ServiceTest {};

TEST_F(TranslationsTest, ManifestListsBuiltInAndExtraLocalesWithoutToken) {
  // No token is passed, so this also shows that the manifest is public.
  auto r = call("GET", "/mobile/translations");
  ASSERT_EQ(r.status, 200);
  const auto& locales = r.body["data"]["locales"];
  for (auto code : {"en", "ru", "sr", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(locales.contains(code));
    EXPECT_TRUE(locales[code]["version"].is_string());
    // The clock still stands at the test's start, so that is the date given to tables loaded when
    // the service came up.
    EXPECT_EQ(locales[code]["updated_at"], "2025-06-15T15:06:40Z");
  }
}

TEST_F(TranslationsTest, LocaleTableMatchesManifestVersion) {
  // Takes the version from the manifest first. The table and its ETag must repeat it, with the
  // ETag adding the double quotes.
  auto version = call("GET", "/mobile/translations").body["data"]["locales"]["de"]["version"].get<std::string>();
  auto r = call("GET", "/mobile/translations/de");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["data"]["version"], version);
  EXPECT_EQ(r.body["data"]["translations"]["common"]["save"], "Speichern");
  EXPECT_EQ(r.header("ETag"), "\"" + version + "\"");
  EXPECT_TRUE(call("GET", "/mobile/translations/en").body["data"]["translations"]["common"].is_object());
}

TEST_F(TranslationsTest, ConditionalRequests) {
  auto version = call("GET", "/mobile/translations/ru").body["data"]["version"].get<std::string>();
  struct Row {
    const char* name;
    std::string ifNoneMatch;
    int status;
  };
  // The version matches bare, quoted, marked weak with W/, or as one entry of a list. Only a
  // version that doesn't match, or no header at all, gets the full table.
  for (const auto& row : std::vector<Row>{{"bare version", version, 304},
                                          {"quoted", "\"" + version + "\"", 304},
                                          {"weak", "W/\"" + version + "\"", 304},
                                          {"one of a list", "\"old\", \"" + version + "\"", 304},
                                          {"stale version", "0123456789abcdef", 200},
                                          {"empty", "", 200}}) {
    SCOPED_TRACE(row.name);
    httplib::Headers headers;
    // An empty string means the header isn't sent, not that it is sent empty.
    if (!row.ifNoneMatch.empty()) headers.emplace("If-None-Match", row.ifNoneMatch);
    auto r = call("GET", "/mobile/translations/ru", "", "", headers);
    EXPECT_EQ(r.status, row.status);
    if (row.status == 304) EXPECT_TRUE(r.raw.empty());
    // The ETag is expected on a 304 as well as on a 200.
    EXPECT_EQ(r.header("ETag"), "\"" + version + "\"");
  }
}

TEST_F(TranslationsTest, UnknownLocaleIs404) {
  EXPECT_EQ(call("GET", "/mobile/translations/xx").status, 404);
  // A name with dots and an encoded slash gets the same answer as an unknown code.
  EXPECT_EQ(call("GET", "/mobile/translations/..%2F..").status, 404);
}

// Loads the catalog several times over one database, as restarts would. The date is kept with the
// version: an unchanged table loaded 100 seconds later keeps the first date, while changed text
// loaded at 200 seconds gets a new version and that moment as its date.
TEST_F(TranslationsTest, VersionFollowsContentAndUpdatedAtSurvivesRestarts) {
  std::vector<embedded::LocaleTable> first{{"fr", R"({"common":{"save":"Enregistrer"}})", "test"}};
  std::vector<embedded::LocaleTable> changed{{"fr", R"({"common":{"save":"Sauvegarder"}})", "test"}};
  auto a = TranslationsCatalog::load(db(), clock, first);
  clock.advance(100);
  auto b = TranslationsCatalog::load(db(), clock, first);
  EXPECT_EQ(a.find("fr")->version, b.find("fr")->version);
  EXPECT_EQ(b.find("fr")->updatedAt, kTestStart);
  clock.advance(100);
  auto c = TranslationsCatalog::load(db(), clock, changed);
  EXPECT_NE(c.find("fr")->version, a.find("fr")->version);
  EXPECT_EQ(c.find("fr")->updatedAt, kTestStart + 200);
  // Valid JSON but an array, not an object, so load() must throw instead of accepting the table.
  std::vector<embedded::LocaleTable> broken{{"fr", "[1]", "test"}};
  EXPECT_THROW(TranslationsCatalog::load(db(), clock, broken), std::runtime_error);
}

}  // namespace
