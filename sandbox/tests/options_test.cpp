// Command-line flags.
#include <gtest/gtest.h>

#include "util/options.h"

namespace {

// Checks parseOptions on plain argument lists: the defaults, then values given as flags, and
// finally lists that have to be refused. Each call returns a fresh options object or throws, so
// the checks share no state.
TEST(OptionsTest, DefaultsAndValues) {
  auto d = parseOptions({});
  EXPECT_EQ(d.address, "127.0.0.1");
  EXPECT_EQ(d.port, 47810);
  EXPECT_EQ(d.seed, "");
  EXPECT_EQ(d.demoPassword, "demo12345");

  // Both spellings are covered, "--port=0" and a value as the next argument. Port 0 is accepted,
  // unlike a --token-ttl or --deletion-grace-days of 0.
  auto o = parseOptions({"--address", "0.0.0.0", "--port=0", "--db", "/tmp/x.db", "--seed", "demo", "--scale", "100000",
                         "--token-ttl", "1", "--demo-password", "another-secret", "--deletion-grace-days", "14"});
  EXPECT_EQ(o.address, "0.0.0.0");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.dbPath, "/tmp/x.db");
  EXPECT_EQ(o.seed, "demo");
  EXPECT_EQ(o.scale, 100000);
  EXPECT_EQ(o.tokenTtl, 1);
  EXPECT_EQ(o.demoPassword, "another-secret");
  EXPECT_EQ(o.deletionGraceDays, 14);
  EXPECT_TRUE(parseOptions({"--help"}).help);
  EXPECT_EQ(parseOptions({"--seed", "none"}).seed, "");
}

TEST(OptionsTest, BadFlagsAreRefused) {
  // Each list breaks one rule: 70000 lies above the largest port, 65535, "12ab" must not be read
  // as 12, and the lone "--port" has no value to take.
  const std::vector<std::vector<std::string>> bad = {{"--port", "70000"},
                                                     {"--port", "12ab"},
                                                     {"--port"},
                                                     {"--seed", "full"},
                                                     {"--token-ttl", "0"},
                                                     {"--scale", "-1"},
                                                     {"--verbose"},
                                                     {"--db", ""},
                                                     {"--demo-password", "short"},
                                                     {"--demo-email", "not-an-address"},
                                                     {"--deletion-grace-days", "0"},
                                                     {"--dns-resolver", "system"},
                                                     {"--public-host", "zentia.test/x"},
                                                     {"--media-dir", ""}};
  for (const auto& args : bad) EXPECT_THROW(parseOptions(args), std::invalid_argument) << args[0];
}

}  // namespace
