// Configuration, location, desktop heartbeat and the desktop update check.
#include "test_support.h"
#include "util/semver.h"

#include <fstream>

namespace {

class MobileTest : public ServiceTest {};

TEST_F(MobileTest, PublicConfigurationAndLocation) {
  // An expected value of nullptr does not ask for a JSON null: the row for /data/lat passes
  // although the lines below require a number there. The second row names no platform and gets
  // "web".
  runCases({
      {"config without token", "GET", "/mobile/config?platform=web", "", false, 200,
       "/data/account_deletion_grace_days", 30},
      {"config has no meta", "GET", "/mobile/config", "", false, 200, "/data/platform", "web"},
      {"location", "GET", "/mobile/location", "", false, 200, "/data/lat", nullptr},
  });
  auto loc = call("GET", "/mobile/location").body["data"];
  EXPECT_TRUE(loc["lat"].is_number());
  EXPECT_TRUE(loc["lng"].is_number());
}

TEST_F(MobileTest, HeartbeatIsStoredForTheSignedInOrganizer) {
  // Only two of these five calls are accepted, so exactly two rows must be found in the table
  // afterwards.
  runCases({
      {"needs token", "POST", "/mobile/desktop/heartbeat", R"({"version":"1.0.0"})", false, 401, "/success", false},
      {"accepted", "POST", "/mobile/desktop/heartbeat",
       R"({"version":"1.0.0","install_id":"abc-123","target":"darwin"})", true, 200, "/success", true},
      {"minimal", "POST", "/mobile/desktop/heartbeat", R"({"version":"1.0.0"})", true, 200, "/success", true},
      {"missing version", "POST", "/mobile/desktop/heartbeat", R"({"target":"linux"})", true, 422, "/errors/version",
       nullptr},
      {"unknown target", "POST", "/mobile/desktop/heartbeat", R"({"version":"1.0.0","target":"amiga"})", true, 422,
       "/errors/target", nullptr},
  });
  // The join asks for the user and the organizer to match, so a heartbeat stored under another
  // organizer than its user's would drop out and fail the first step.
  Stmt rows(db(),
            "SELECT h.version, h.install_id, h.target, h.received_at, u.email FROM desktop_heartbeats h"
            " JOIN users u ON u.id = h.user_id AND u.organizer_id = h.organizer_id ORDER BY h.id");
  ASSERT_TRUE(rows.step());
  EXPECT_EQ(rows.text(0), "1.0.0");
  EXPECT_EQ(rows.text(1), "abc-123");
  EXPECT_EQ(rows.text(2), "darwin");
  // The time comes from the clock the tests set, not from that of the machine, which is why it can
  // be compared exactly.
  EXPECT_EQ(rows.integer(3), kTestStart);
  EXPECT_EQ(rows.text(4), kDemoEmail);
  ASSERT_TRUE(rows.step());
  // The second heartbeat sent no install_id, which must be stored as NULL and not as an empty
  // text.
  EXPECT_TRUE(rows.isNull(1));
  EXPECT_FALSE(rows.step());
}

TEST_F(MobileTest, UpdateCheckAnswers204UntilANewerBuildIsOffered) {
  // The path carries the target, the architecture and the version the caller runs now.
  const std::string path = "/mobile/desktop/update/darwin/x86_64/1.0.0";
  auto none = call("GET", path);
  EXPECT_EQ(none.status, 204);
  EXPECT_TRUE(none.raw.empty());

  // Neither row fits the caller: 0.9.0 is older than its 1.0.0, and 2.0.0 is built for linux.
  db().exec(
      "INSERT INTO desktop_releases (target, arch, version, url, signature) VALUES"
      " ('darwin', 'x86_64', '0.9.0', 'http://127.0.0.1/old.tar.gz', 'sig-old'),"
      " ('linux', 'x86_64', '2.0.0', 'http://127.0.0.1/linux.tar.gz', 'sig-linux')");
  EXPECT_EQ(call("GET", path).status, 204);

  // Both rows are newer than 1.0.0. The beta must win, since 1.2.0-beta.1 ranks above 1.1.0 and
  // pre-releases are not left out.
  db().exec(
      "INSERT INTO desktop_releases (target, arch, version, notes, pub_date, url, signature) VALUES"
      " ('darwin', 'x86_64', '1.1.0', 'Faster scanning', '2025-06-01T00:00:00Z', 'http://127.0.0.1/1.1.tar.gz', "
      "'sig-11'),"
      " ('darwin', 'x86_64', '1.2.0-beta.1', NULL, NULL, 'http://127.0.0.1/beta.tar.gz', 'sig-beta')");
  auto r = call("GET", path);
  ASSERT_EQ(r.status, 200);
  EXPECT_FALSE(r.body.contains("success"));  // the Host reads a bare manifest
  EXPECT_EQ(r.body["version"], "1.2.0-beta.1");
  EXPECT_EQ(r.body["platforms"]["darwin-x86_64"]["signature"], "sig-beta");
  // A final 1.2.0 ranks above its own beta, so that caller has nothing to gain. A caller on 1.1.5
  // lies below the beta and gets it.
  EXPECT_EQ(call("GET", "/mobile/desktop/update/darwin/x86_64/1.2.0").status, 204);
  EXPECT_EQ(call("GET", "/mobile/desktop/update/darwin/x86_64/1.1.5").body["version"], "1.2.0-beta.1");
  // A version that cannot be parsed is answered like an up-to-date one, not with an error.
  EXPECT_EQ(call("GET", "/mobile/desktop/update/darwin/x86_64/garbage").status, 204);
}

// Packages placed in the updates folder, as the sandbox offers them to the desktop app.
class UpdateFolderTest : public ServiceTest {
 protected:
  // Creates the folder and names it in the configuration of the service. It also sets the path
  // that place() writes to, so place() must not be used earlier.
  void configure(ServiceSetup& setup) override {
    updates = dir / "updates";
    std::filesystem::create_directories(updates);
    setup.config.updatesDir = updates.string();
  }
  void place(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next request looks for it.
    std::ofstream(updates / name, std::ios::binary) << bytes;
  }
  std::filesystem::path updates;
};

TEST_F(UpdateFolderTest, OffersTheNewestSignedPackageOfTheCallersPlatform) {
  const std::string path = "/mobile/desktop/update/linux/x86_64/1.0.0";
  EXPECT_EQ(call("GET", path).status, 204);

  place("zentia-1.0.1-linux-x86_64.tar.gz", "package-bytes");
  EXPECT_EQ(call("GET", path).status, 204) << "an unsigned package is not offered";

  // The signature and the notes end in a line break here, while the answer must carry them without
  // it.
  place("zentia-1.0.1-linux-x86_64.tar.gz.sig", "c2lnbmF0dXJl\n");
  place("zentia-1.0.1-linux-x86_64.tar.gz.notes", "Faster check-in\n");
  // None of these may be offered: 0.9.0 is older than the caller, 2.0.0 is for another platform,
  // and 3.0.0 has the wrong extension.
  place("zentia-0.9.0-linux-x86_64.tar.gz", "old");
  place("zentia-0.9.0-linux-x86_64.tar.gz.sig", "old");
  place("zentia-2.0.0-darwin-x86_64.tar.gz", "mac");
  place("zentia-2.0.0-darwin-x86_64.tar.gz.sig", "mac");
  place("zentia-3.0.0-linux-x86_64.zip", "wrong name");
  auto r = call("GET", path);
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["version"], "1.0.1");
  EXPECT_EQ(r.body["notes"], "Faster check-in");
  const auto& entry = r.body["platforms"]["linux-x86_64"];
  EXPECT_EQ(entry["signature"], "c2lnbmF0dXJl");
  // The address is absolute and includes the port this test run listens on, so the app can
  // download from it directly.
  EXPECT_EQ(entry["url"], "http://127.0.0.1:" + std::to_string(port) +
                              "/api/organizer/v1/mobile/desktop/packages/zentia-1.0.1-linux-x86_64.tar.gz");
  EXPECT_EQ(call("GET", "/mobile/desktop/update/linux/x86_64/1.0.1").status, 204) << "no downgrade, no same version";

  // A newer build among the release rows wins over the folder.
  db().exec(
      "INSERT INTO desktop_releases (target, arch, version, url, signature) VALUES"
      " ('linux', 'x86_64', '1.1.0', 'http://127.0.0.1/rows.tar.gz', 'sig-rows')");
  EXPECT_EQ(call("GET", path).body["version"], "1.1.0");
  // The files appear while the service is running and must be offered on the next call, without a
  // restart. Now the folder holds the higher version and wins over the 1.1.0 row.
  place("zentia-1.2.0-linux-x86_64.tar.gz", "newer");
  place("zentia-1.2.0-linux-x86_64.tar.gz.sig", "sig-newer");
  EXPECT_EQ(call("GET", path).body["version"], "1.2.0");
}

TEST_F(UpdateFolderTest, ServesOnlyPackagesOfTheFolderWithTheirSize) {
  const std::string bytes(300 * 1024, 'p');
  place("zentia-1.0.1-linux-x86_64.tar.gz", bytes);
  place("zentia-1.0.1-linux-x86_64.tar.gz.sig", "sig");
  std::ofstream(dir / "secret.tar.gz") << "outside";
  // The link has a well-formed package name and sits inside the folder, but leads to a file
  // outside it. Its 404 below therefore cannot be explained by the name.
  std::filesystem::create_symlink(dir / "secret.tar.gz", updates / "zentia-9.9.9-linux-x86_64.tar.gz");

  auto r = call("GET", "/mobile/desktop/packages/zentia-1.0.1-linux-x86_64.tar.gz");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.raw, bytes);
  // The size must be announced exactly: 300 x 1024 = 307200.
  EXPECT_EQ(r.header("Content-Length"), std::to_string(bytes.size()));
  EXPECT_EQ(r.header("Content-Type"), "application/gzip");
  // The signature file does exist in the folder but is not a package. The encoded paths try to
  // step out of the folder, and 2.0.0 has a valid name but no file.
  for (auto bad : {"zentia-1.0.1-linux-x86_64.tar.gz.sig", "..%2Fsecret.tar.gz", "%2E%2E%2Fsecret.tar.gz",
                   "zentia-9.9.9-linux-x86_64.tar.gz", "zentia-2.0.0-linux-x86_64.tar.gz", "secret.tar.gz"})
    EXPECT_EQ(call("GET", std::string("/mobile/desktop/packages/") + bad).status, 404) << bad;
}

TEST(SemVerTest, Order) {
  struct Row {
    const char* a;
    const char* b;
    int sign;
  };
  // The rows cover the rules that plain text comparison gets wrong. Numbers compare as numbers, so
  // 1.10.0 is above 1.9.9 and alpha.2 below alpha.10. A pre-release is below its release, a
  // shorter one below its longer form, and a numeric part below a word. Build data after the plus
  // sign does not count.
  for (const auto& row : std::vector<Row>{{"1.0.0", "1.0.0", 0},
                                          {"1.0.1", "1.0.0", 1},
                                          {"1.10.0", "1.9.9", 1},
                                          {"2.0.0", "10.0.0", -1},
                                          {"1.0.0-alpha", "1.0.0", -1},
                                          {"1.0.0-alpha.2", "1.0.0-alpha.10", -1},
                                          {"1.0.0-alpha", "1.0.0-alpha.1", -1},
                                          {"1.0.0-1", "1.0.0-alpha", -1},
                                          {"1.0.0+build.5", "1.0.0", 0}}) {
    SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
    auto a = parseSemVer(row.a), b = parseSemVer(row.b);
    // Both values are dereferenced next, so a failed parse has to stop the test here.
    ASSERT_TRUE(a && b);
    int c = compareSemVer(*a, *b);
    // Reduces the result to -1, 0 or 1, so the size of the number compareSemVer returns does not
    // matter: for 5 this gives 1 - 0 = 1.
    EXPECT_EQ((c > 0) - (c < 0), row.sign);
  }
  // Each breaks one rule: a missing third number, a leading zero, an empty pre-release, letters
  // for numbers, an empty part between dots, and no text at all.
  for (auto bad : {"1.0", "01.0.0", "1.0.0-", "x.y.z", "1.0.0-a..b", ""}) EXPECT_FALSE(parseSemVer(bad)) << bad;
}

}  // namespace
